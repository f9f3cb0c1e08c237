#include "drawing/FPFloorDrawing.hpp"

#include "DrawingFixtures.hpp"

#include "plan/FPFloor.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPWall.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

bool samePoints(const std::vector<QVVector2>& points, const KTPolygon& polygon, const QVVector2& offset = {0, 0})
{
    const auto& vertices = polygon.polygonVertices();
    if (points.size() != vertices.size())
        return false;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!areNear(points[i], vertices[i].vector2() + offset))
            return false;
    return true;
}

const FPDrawingText* textNamed(const FPDrawingList& drawing, const std::string& text)
{
    for (const FPDrawingText& each : drawing.texts())
        if (each.text == text)
            return &each;
    return nullptr;
}

// Every room of both fixtures' floors: its outline filled on the rooms layer, its name over it,
// every visible wall's outline on the walls layer exactly once (a wall two rooms share is one
// outline), its openings and fitouts as named outlines.
TEST(FPFloorDrawingTest, RoomsWallsOpeningsAndLabelsFollowTheModel)
{
    for (const char* fixture : {"two-bedroom-flat.plist", "l-shaped-house.plist"}) {
        SCOPED_TRACE(fixture);
        auto block = loadFixturePlan(fixture);
        const FPFloor& floor = *block->buildingFloors().at(0);
        const FPDrawingList drawing = FPFloorDrawing::drawingOfFloor(floor);
        const auto rooms = pathsOfLayer(drawing, FPDrawingLayer::Rooms);
        const auto walls = pathsOfLayer(drawing, FPDrawingLayer::Walls);
        ASSERT_EQ(rooms.size(), floor.rooms().size());
        std::size_t openings = 0, fitouts = 0, offCentre = 0;
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            const FPRoom& room = *floor.rooms()[i];
            SCOPED_TRACE(room.name());
            EXPECT_TRUE(rooms[i].closed && rooms[i].fill);
            EXPECT_TRUE(samePoints(rooms[i].points, room.polygon()));
            // The name at the label's size shown in the plan (a freedrawn text may say the same),
            // unless the room hides it (the house's entry).
            EXPECT_EQ(room.showLabelName(), std::any_of(drawing.texts().begin(), drawing.texts().end(), [&](const FPDrawingText& text) {
                return text.text == room.name() && std::fabs(text.height - 48 * 0.0125) < 1e-9 &&
                       room.polygon().boundingRect()->containsPointExcludingEdges(text.position);
            }));
            for (const auto& wall : room.walls()) {
                if (!wall->visible())
                    continue;
                const auto drawn = [&](const FPWall& candidate) {
                    return std::count_if(walls.begin(), walls.end(), [&](const FPDrawingPath& path) {
                        return samePoints(path.points, candidate.wallPolygon());
                    });
                };
                const auto coincident = wall->coincidentWall();
                EXPECT_EQ(drawn(*wall) + (coincident ? drawn(*coincident) : 0), 1);
            }
            openings += room.openings().size();
            fitouts += room.fitouts().size();
            // An opening stands on its wall's centre-line, off the room's edge on an external wall.
            for (const auto& opening : room.openings()) {
                const auto drawnOpenings = pathsOfLayer(drawing, FPDrawingLayer::Openings);
                const QVVector2 offset = opening->openingWallOffset();
                offCentre += std::hypot(offset.x, offset.y) > 0.01;
                EXPECT_TRUE(std::any_of(drawnOpenings.begin(), drawnOpenings.end(), [&](const FPDrawingPath& path) {
                    return samePoints(path.points, opening->polygon(), offset) &&
                           path.name.starts_with("door") == opening->textureFilename()->starts_with("door");
                }));
            }
        }
        EXPECT_GT(offCentre, 0u) << "the fixture has openings in external walls";
        EXPECT_EQ(pathsOfLayer(drawing, FPDrawingLayer::Openings).size(), openings);
        EXPECT_EQ(pathsOfLayer(drawing, FPDrawingLayer::Furniture).size(), fitouts + floor.floorFitouts().size());
        EXPECT_TRUE(drawing.isFinite());
    }
}

// The house's land floor: a box, a line and two texts drawn freely, at their sizes on the plan.
TEST(FPFloorDrawingTest, FreedrawsKeepTheirShapesWidthsAndTexts)
{
    auto block = loadFixturePlan("l-shaped-house.plist");
    const FPDrawingList drawing = FPFloorDrawing::drawingOfFloor(*block->landFloor());
    const auto drawings = pathsOfLayer(drawing, FPDrawingLayer::Drawings);
    const auto line = std::find_if(drawings.begin(), drawings.end(), [](const FPDrawingPath& path) { return !path.closed; });
    ASSERT_NE(line, drawings.end());
    ASSERT_EQ(line->points.size(), 2u);
    EXPECT_TRUE(areNear(line->points.front(), {16.5, 17.5}));
    EXPECT_TRUE(areNear(line->points.back(), {16.5, 20}));
    EXPECT_NEAR(line->strokeWidth, 0.06, 1e-6);
    const auto driveway = std::find_if(drawings.begin(), drawings.end(), [](const FPDrawingPath& path) {
        return path.closed && path.points.size() == 4 && areNear(path.points.front(), {0.6, 15.19}, 0.01);
    });
    ASSERT_NE(driveway, drawings.end());
    EXPECT_NEAR(driveway->strokeWidth, 0.02, 1e-6);
    struct Row {
        const char* text;
        double fontSize;
        QVVector2 middle;
    };
    for (const Row& row : {Row {"DRIVEWAY", 32, {3, 21}}, Row {"N", 40, {16.5, 20.8}}}) {
        SCOPED_TRACE(row.text);
        const FPDrawingText* text = textNamed(drawing, row.text);
        ASSERT_NE(text, nullptr);
        EXPECT_NEAR(text->height, row.fontSize * 0.0125, 1e-9);
        EXPECT_NEAR(text->position.x, row.middle.x, 0.01);
        // The baseline lies a little under the middle of the text's rectangle.
        EXPECT_LT(text->position.y, row.middle.y);
        EXPECT_GT(text->position.y, row.middle.y - text->height);
    }
}

} // namespace
