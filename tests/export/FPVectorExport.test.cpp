/*
 * Exercises the vector exports of a floor drawing. FPSVGWriter turns a drawing list into an SVG
 * sheet at a paper size and scale, FPDrawingPlacement fits a drawing onto the paper,
 * FPDrawingSheet parses scale text, and FPDXFWriter writes the same drawing as DXF in millimetres.
 * Most tests draw the first building floor of the two-bedroom-flat fixture, parse the output back
 * (the SVG with pugixml, the DXF as code and value pairs) and measure its geometry against the
 * plan's metres.
 */
#include "export/FPDXFWriter.hpp"
#include "export/FPSVGWriter.hpp"

#include "../drawing/DrawingFixtures.hpp"

#include "drawing/FPFloorDrawing.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace {

// A3 landscape.
FPDrawingSheet a3(std::optional<double> scale)
{
    // Width and height in millimetres, then the scale's denominator, where none means fit to the
    // paper, and a 10 mm margin, as the fitting test's usable 400 x 277 shows.
    return {420, 297, scale, 10};
}

FPDrawingList flatDrawing()
{
    auto block = loadFixturePlan("two-bedroom-flat.plist");
    // at() throws if the fixture has no building floor.
    return FPFloorDrawing::drawingOfFloor(*block->buildingFloors().at(0));
}

// The points of an SVG path's "M x,y L x,y ... Z".
std::vector<QVVector2> pathPoints(const char* data)
{
    std::vector<QVVector2> points;
    std::istringstream in(data);
    std::string word;
    // Each word is a command letter joined to "x,y": "L50,0" gives (50, 0). Starting at index 1
    // skips the letter, and the closing Z ends the list, so a closed rectangle yields four points.
    while (in >> word) {
        if (word == "Z")
            break;
        const auto comma = word.find(',');
        points.push_back({std::stod(word.substr(1, comma - 1)), std::stod(word.substr(comma + 1))});
    }
    return points;
}

// The flat's living room is 5 m by 4 m with its corner at the plan's origin: at 1:100 its 5 m
// edge measures 50 mm on the paper, read back from the document.
TEST(FPVectorExportTest, SVGIsAtTrueScaleOnItsPaperWithOneLayerPerCategory)
{
    std::string error;
    const auto svg = FPSVGWriter::svgDocument(flatDrawing(), a3(100), "FLOOR 1", error);
    ASSERT_TRUE(svg) << error;
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(svg->c_str()));
    const pugi::xml_node root = document.child("svg");
    // The width and height carry mm and the viewBox repeats the same numbers, so one user unit is
    // one millimetre of paper.
    EXPECT_STREQ(root.attribute("width").value(), "420mm");
    EXPECT_STREQ(root.attribute("height").value(), "297mm");
    EXPECT_STREQ(root.attribute("viewBox").value(), "0 0 420 297");
    std::vector<std::string> layers;
    for (const pugi::xml_node group : root.children("g")) {
        EXPECT_STREQ(group.attribute("inkscape:groupmode").value(), "layer");
        layers.push_back(group.attribute("inkscape:label").value());
    }
    EXPECT_EQ(layers, (std::vector<std::string> {"sketches", "rooms", "walls", "furniture", "openings", "drawings",
                                                 "dimensions", "text"}));
    const pugi::xml_node rooms = root.find_child_by_attribute("g", "inkscape:label", "rooms");
    // The first path on the rooms layer is taken as the living room. At 1:100 its 5 m edge is 5000
    // mm / 100 = 50 mm and its 4 m edge 40 mm, with point 0 to 1 running along x and 1 to 2 along
    // y.
    const auto living = pathPoints(rooms.child("path").attribute("d").value());
    ASSERT_EQ(living.size(), 4u);
    EXPECT_NEAR(std::hypot(living[1].x - living[0].x, living[1].y - living[0].y), 50.0, 0.01);
    EXPECT_NEAR(std::hypot(living[2].x - living[1].x, living[2].y - living[1].y), 40.0, 0.01);
    // SVG y grows down the paper, so moving up the plan must lower y.
    EXPECT_LT(living[2].y, living[1].y) << "the plan's y runs up the page";
    std::vector<std::string> texts;
    for (const pugi::xml_node text : root.find_child_by_attribute("g", "inkscape:label", "text").children("text"))
        texts.push_back(text.child_value());
    for (const char* name : {"LIVING", "KITCHEN"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
}

// Fitted, the drawing fills the paper's room inside the margins one way; too large for a fixed
// scale, it is refused with the largest usual scale that fits, which then works.
TEST(FPVectorExportTest, FitsThePaperOrNamesTheScaleThatFits)
{
    const FPDrawingList drawing = flatDrawing();
    std::string error;
    const auto fitted = FPDrawingPlacement::place(drawing.bounds(), a3(std::nullopt), error);
    ASSERT_TRUE(fitted) << error;
    // paperPoint flips y, so the plan's lowest corner lands at the bottom left of the paper and
    // its highest at the top right.
    const QVVector2 low = fitted->paperPoint({drawing.bounds().xMin(), drawing.bounds().yMin()});
    const QVVector2 high = fitted->paperPoint({drawing.bounds().xMax(), drawing.bounds().yMax()});
    // Fitting means one side fills the space inside the margins exactly: 420 - 2 * 10 = 400 across
    // or 297 - 2 * 10 = 277 down, whichever binds first.
    EXPECT_TRUE(std::fabs(high.x - low.x - 400) < 1e-6 || std::fabs(low.y - high.y - 277) < 1e-6);
    // The left edge and the top edge both keep at least the 10 mm margin.
    EXPECT_GE(std::min(low.x, high.y), 10 - 1e-6);

    // A4 portrait at 1:10 is too small for the flat, so the writer refuses and names a scale that
    // fits in the error.
    const FPDrawingSheet a4 {210, 297, 10, 10};
    EXPECT_FALSE(FPSVGWriter::svgDocument(drawing, a4, "", error));
    const std::string named = "the largest scale that fits is ";
    const auto at = error.find(named);
    ASSERT_NE(at, std::string::npos) << error;
    std::optional<double> fitting;
    // parseScale refuses trailing text such as "1:100mm", so the message must end right after the
    // scale it names.
    ASSERT_TRUE(FPDrawingSheet::parseScale(error.substr(at + named.size()), fitting)) << error;
    EXPECT_TRUE(FPSVGWriter::svgDocument(drawing, {210, 297, fitting, 10}, "", error)) << error;
}

TEST(FPVectorExportTest, RefusesBadScalesAndDrawingsWithNothingOrNonFiniteNumbers)
{
    struct ScaleRow {
        const char* text;
        bool accepted;
        std::optional<double> denominator;
    };
    for (const ScaleRow& row : {ScaleRow {"1:100", true, 100}, ScaleRow {"FIT", true, std::nullopt},
                                ScaleRow {"1:0", false, {}}, ScaleRow {"1:-50", false, {}}, ScaleRow {"1:nan", false, {}},
                                ScaleRow {"1:inf", false, {}}, ScaleRow {"2:100", false, {}}, ScaleRow {"100", false, {}},
                                ScaleRow {"1:100mm", false, {}}}) {
        SCOPED_TRACE(row.text);
        // Seeded with 7 so an accepted row must overwrite it; "FIT" has to clear it to no value
        // rather than leave it.
        std::optional<double> denominator = 7.0;
        EXPECT_EQ(FPDrawingSheet::parseScale(row.text, denominator), row.accepted);
        if (row.accepted) {
            EXPECT_EQ(denominator, row.denominator);
        }
    }
    FPDrawingList nonFinite;
    FPDrawingPath notANumber;
    notANumber.points = {{0, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}};
    nonFinite.addPath(notANumber);
    struct DrawingRow {
        const char* name;
        FPDrawingList drawing;
    };
    for (const DrawingRow& row : {DrawingRow {"empty", {}}, DrawingRow {"not finite", nonFinite}}) {
        SCOPED_TRACE(row.name);
        std::string error;
        // Neither writer accepts a drawing with no content or with a NaN coordinate, and each must
        // say why.
        EXPECT_FALSE(FPSVGWriter::svgDocument(row.drawing, a3(100), "", error));
        EXPECT_FALSE(error.empty());
        // Cleared so the DXF writer's own message is the one checked.
        error.clear();
        EXPECT_FALSE(FPDXFWriter::dxfDocument(row.drawing, error));
        EXPECT_FALSE(error.empty());
    }
}

// The DXF's group pairs: code, value.
std::vector<std::pair<int, std::string>> dxfGroups(const std::string& text)
{
    std::vector<std::pair<int, std::string>> groups;
    std::istringstream in(text);
    std::string code, value;
    // DXF text alternates a group-code line and a value line; stoi skips leading spaces on a code
    // line, and a trailing unpaired line is dropped.
    while (std::getline(in, code) && std::getline(in, value))
        groups.emplace_back(std::stoi(code), value);
    return groups;
}

// Millimetres declared in the header; the living room's 5 m edge is 5000 units long.
TEST(FPVectorExportTest, DXFDeclaresMillimetresAndHoldsTheRoomsAtTrueSize)
{
    std::string error;
    const auto dxf = FPDXFWriter::dxfDocument(flatDrawing(), error);
    ASSERT_TRUE(dxf) << error;
    const auto groups = dxfGroups(*dxf);
    // A header variable appears as group 9 holding its name, followed by the group holding its
    // value; a variable that is absent gives an empty string.
    auto valueAfter = [&](const std::string& variable) -> std::string {
        for (std::size_t i = 0; i + 1 < groups.size(); ++i)
            if (groups[i] == std::pair<int, std::string> {9, variable})
                return groups[i + 1].second;
        return "";
    };
    EXPECT_EQ(valueAfter("$ACADVER"), "AC1015");
    EXPECT_EQ(valueAfter("$INSUNITS"), "4");
    EXPECT_EQ(valueAfter("$MEASUREMENT"), "1");
    // The first polyline on the rooms layer: the living room.
    std::vector<QVVector2> living;
    bool inRoom = false;
    // Each code 0 opens an entity: an LWPOLYLINE starts collecting, a layer group 8 other than
    // rooms cancels it, and each code 10 x is paired with the y in the group after it. The next
    // entity after a rooms polyline ends the scan.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].first == 0) {
            if (inRoom)
                break;
            inRoom = groups[i].second == "LWPOLYLINE" && i + 4 < groups.size();
        }
        if (inRoom && groups[i].first == 8 && groups[i].second != "rooms")
            inRoom = false;
        if (inRoom && groups[i].first == 10)
            living.push_back({std::stod(groups[i].second), std::stod(groups[i + 1].second)});
    }
    ASSERT_EQ(living.size(), 4u);
    // Metres become millimetres, so the 5 m edge is 5000 units.
    EXPECT_NEAR(std::hypot(living[1].x - living[0].x, living[1].y - living[0].y), 5000.0, 1e-3);
    EXPECT_NE(dxf->find("\nLIVING\n"), std::string::npos);
}

// Openings and fitouts stand as inserts of blocks named after their pictures, stretched to their
// size and placed at their centre.
TEST(FPVectorExportTest, DXFInsertsOpeningsAndFitoutsAsNamedBlocks)
{
    const FPDrawingList drawing = flatDrawing();
    std::string error;
    const auto dxf = FPDXFWriter::dxfDocument(drawing, error);
    ASSERT_TRUE(dxf) << error;
    const auto groups = dxfGroups(*dxf);
    std::vector<std::map<int, std::string>> inserts;
    std::set<std::string> blocks;
    // Block definitions are recorded by their name group 2, and each INSERT's groups are kept by
    // code up to the next code 0; emplace keeps the first value of a repeated code.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i] == std::pair<int, std::string> {0, "BLOCK"})
            for (std::size_t k = i + 1; k < groups.size() && groups[k].first != 0; ++k)
                if (groups[k].first == 2)
                    blocks.insert(groups[k].second);
        if (groups[i] != std::pair<int, std::string> {0, "INSERT"})
            continue;
        inserts.emplace_back();
        for (std::size_t k = i + 1; k < groups.size() && groups[k].first != 0; ++k)
            inserts.back().emplace(groups[k].first, groups[k].second);
    }
    const auto openings = pathsOfLayer(drawing, FPDrawingLayer::Openings);
    // Each opening and fitout path becomes exactly one insert.
    ASSERT_EQ(inserts.size(), openings.size() + pathsOfLayer(drawing, FPDrawingLayer::Furniture).size());
    // Openings come after the furniture, as on the screen.
    const auto& door = inserts.at(inserts.size() - openings.size());
    const FPDrawingPath& first = openings.front();
    EXPECT_EQ(door.at(8), "openings");
    EXPECT_EQ(door.at(2), first.name);
    EXPECT_EQ(blocks.count(first.name), 1u);
    const QVVector2 along = first.points[1] - first.points[0];
    // Group 41 is the first edge's length in millimetres, and groups 10 and 20 are the midpoint of
    // opposite corners 0 and 2 times 1000: a 0.9 m edge gives 900.
    EXPECT_NEAR(std::stod(door.at(41)), 1000 * std::hypot(along.x, along.y), 1e-3);
    EXPECT_NEAR(std::stod(door.at(10)), 1000 * (first.points[0].x + first.points[2].x) / 2, 1e-3);
    EXPECT_NEAR(std::stod(door.at(20)), 1000 * (first.points[0].y + first.points[2].y) / 2, 1e-3);
}

// Circles and ovals drawn freely go to the DXF as CIRCLE and ELLIPSE (major axis along the longer
// side, whichever way the oval is turned), texts beyond ASCII as the format's escapes.
TEST(FPVectorExportTest, DXFWritesCirclesOvalsAndTextsAsTheirOwnEntities)
{
    FPDrawingList drawing;
    // A circle of radius 1 at (1, 1) and an oval at (4, 1) that is 0.5 across and 1.5 up, so its
    // longer side is vertical.
    for (const KTEllipse& ellipse : {KTEllipse({1, 1}, 1, 1, 0), KTEllipse({4, 1}, 0.5, 1.5, 0)}) {
        FPDrawingPath path;
        path.points = {ellipse.ellipsePointAtAngle(0), ellipse.ellipsePointAtAngle(2), ellipse.ellipsePointAtAngle(4)};
        path.closed = true;
        path.ellipse = ellipse;
        drawing.addPath(path);
    }
    drawing.addText({FPDrawingLayer::Text, "K\xc3\xbc\x01", {0, 3}, 0.4, 0, {0, 0, 0, 1}});
    std::string error;
    const auto dxf = FPDXFWriter::dxfDocument(drawing, error);
    ASSERT_TRUE(dxf) << error;
    const auto groups = dxfGroups(*dxf);
    // Merges the groups of every entity of the given type into one map; with one entity of each
    // type here, that is just its own groups.
    auto entity = [&](const std::string& type) {
        std::map<int, std::string> values;
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i] == std::pair<int, std::string> {0, type})
                for (std::size_t k = i + 1; k < groups.size() && groups[k].first != 0; ++k)
                    values.emplace(groups[k].first, groups[k].second);
        return values;
    };
    auto circle = entity("CIRCLE");
    // Centre x and radius in millimetres, so 1 m gives 1000.
    EXPECT_EQ(circle[10], "1000");
    EXPECT_EQ(circle[40], "1000");
    auto oval = entity("ELLIPSE");
    // The major axis follows the longer, vertical radius, so its end relative to the centre is (0,
    // 1500), and group 40 holds the ratio 0.5 / 1.5 = 1/3.
    EXPECT_EQ(oval[10], "4000");
    EXPECT_EQ(oval[11], "0");
    EXPECT_EQ(oval[21], "1500");
    EXPECT_NEAR(std::stod(oval[40]), 1.0 / 3, 1e-6);
    EXPECT_EQ(entity("TEXT")[1], "K\\U+00FC ");
}

} // namespace
