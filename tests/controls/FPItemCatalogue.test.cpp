/*
 * Checks FPItemCatalogue::newItemFromButtonID, which turns a button ID into a room, garage,
 * opening, fitout, kitchen bench, land box or freedraw placed at kP on the fixture block's edited
 * floor. Tables of rows give the expected class, name, size in both unit systems and contents for
 * each ID. Opening and fitout sizes are cross-checked against resources/artwork/catalogue.tsv and
 * its SVG files. Further tests drive creation through FPButtonManager, check naming against rooms
 * already on the floor, round-trip each item through its dictionary, and capture stdout to read
 * the warning printed for unknown IDs.
 */
#include "controls/FPItemCatalogue.hpp"

#include "ButtonTestSupport.hpp"

#include "library/device/KTDevice.hpp"
#include "library/geometry/KTBoundingRect.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPFreedrawShapeBoxLand.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPItemFactory.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPRoomGarage.hpp"
#include "plan/FPUtilities.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr double kTolerance = 0.001;
// Metres per foot and per yard, used to turn the imperial sizes in the tables into the metres the
// polygons hold.
constexpr double kFoot = 0.3048;
constexpr double kYard = 0.9144;
// Placement point for every item the fixture makes; the origins of placed items are compared
// against it.
const QVVector2 kP{3, -2};

struct Size {
    double width, height;
};

Size boundingSize(const FPPolygon& item)
{
    // Width and height of the polygon's bounding rectangle.
    const KTBoundingRect& box = *item.polygon().boundingRect();
    return {box.width(), box.height()};
}

CGRect bounds(const FPPolygon& item)
{
    const KTBoundingRect& box = *item.polygon().boundingRect();
    // The same rectangle as a CGRect whose origin is the minimum corner, so it can be compared
    // with kP.
    return {{box.xMin(), box.yMin()}, {box.width(), box.height()}};
}

// Each room of the catalogue as a user sees it: its kind, name and size in both unit systems.
struct RoomRow {
    std::int64_t id;
    const char* classString;
    const char* name;
    // Width and height in metres when made with metric units.
    Size metric;
    // Width and height in feet when made with imperial units; the test multiplies both by kFoot.
    Size imperialFeet;
    // Expected for both showLabelName and showLabelDimensions.
    bool labelsShown;
    // Number of fitouts the room holds when created.
    std::size_t fitouts;
};

// For example HALL in imperial is 3 by 22 ft, which is 0.9144 by 6.7056 m. ID 2006 is absent here
// and appears among the unknown IDs tested later.
const RoomRow kRoomRows[] = {
    {2001, "FPRoom", "LIVING", {4.5, 4.5}, {16, 16}, true, 0},
    {2002, "FPRoom", "BATHROOM", {3, 2}, {10, 8}, true, 0},
    {2003, "FPRoom", "BED 1", {4.5, 4.5}, {16, 16}, true, 0},
    {2004, "FPRoomGarage", "GARAGE", {3, 6}, {10, 20}, true, 1},
    {2005, "FPRoom", "HALL", {0.9, 7}, {3, 22}, false, 0},
    {2007, "FPRoom", "ROOM", {3, 3}, {10, 10}, false, 0},
    {20010, "FPRoom", "DINING", {4, 4}, {14, 14}, true, 0},
    {20011, "FPRoom", "KITCHEN", {4, 4}, {14, 14}, true, 0},
    {20020, "FPRoom", "ENSUITE", {3, 2}, {10, 8}, true, 0},
    {20021, "FPRoom", "WC", {1.8, 1}, {6, 3.5}, false, 1},
    {20022, "FPRoom", "LAUNDRY", {3, 1.8}, {10, 6}, true, 0},
    {20030, "FPRoom", "BED 2", {3.5, 4}, {12, 14}, true, 0},
    {20031, "FPRoom", "WIR", {2, 2}, {6, 6}, true, 0},
    {20032, "FPRoom", "ROBE", {0.6, 1.5}, {2, 5}, false, 0},
    {20040, "FPRoomGarage", "DOUBLE GARAGE", {6, 6}, {20, 20}, true, 1},
};

// The freedraws: kind and size of the outline's bounding rectangle.
struct FreedrawRow {
    std::int64_t id;
    const char* classString;
    // Vertex count of the created polygon; 0 means the count is not checked.
    std::size_t corners;
};

const FreedrawRow kFreedrawRows[] = {
    {49001, "FPFreedrawShapeCircle", 0},  {49002, "FPFreedrawShapeCircleOval", 0}, {49003, "FPFreedrawLine", 2},
    {49013, "FPFreedrawLine", 2},         {49004, "FPFreedrawLine", 3},            {49014, "FPFreedrawLine", 3},
    {49005, "FPFreedrawText", 4},         {49020, "FPFreedrawText", 4},            {49021, "FPFreedrawText", 4},
    {49022, "FPFreedrawText", 4},         {49010, "FPFreedrawShapeBox", 3},        {49011, "FPFreedrawShapeBox", 4},
    {49012, "FPFreedrawShapeBox", 4},
};

// The plan symbols as the artwork draws them: name to width and depth.
std::map<std::string, Size> artworkCatalogue()
{
    // Returns an empty map if there is no resources directory or the file cannot be read, which
    // trips the assert in the artwork test.
    std::map<std::string, Size> rows;
    std::optional<std::string> resources = KTDevice::resourcesDirectoryPath();
    if (!resources)
        return rows;
    std::ifstream file(*resources + "/artwork/catalogue.tsv");
    std::string line;
    while (std::getline(file, line)) {
        // Blank lines and lines starting with '#' are skipped.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        std::string name;
        Size size{};
        in >> name >> size.width >> size.height;
        rows[name] = size;
    }
    return rows;
}

// Drops the last four characters, the .png extension, to get the name used in the catalogue and in
// the SVG path.
std::string stem(const std::string& png) { return png.substr(0, png.size() - 4); }

class ItemCatalogue : public ::testing::Test {
protected:
    void TearDown() override { FPUserUnits::setSource(nullptr); }
    std::shared_ptr<FPMoveablePolygon> make(std::int64_t id, std::int64_t units = FPUnitsMetric)
    {
        // Places the item at kP on the block's edited floor in the given units, metric by default.
        return FPItemCatalogue::newItemFromButtonID(id, kP, block.floorBeingEdited(), units);
    }
    // A fresh block for each test, made without a scene, so rooms added in one test never reach
    // another.
    FPBlock block{nullptr};
};

} // namespace

TEST_F(ItemCatalogue, EveryRoomHasItsKindNameAndSizeInBothUnitSystems)
{
    for (const RoomRow& row : kRoomRows) {
        SCOPED_TRACE(row.id);
        // Each row is made in both unit systems; class, name, labels and fitout count must not
        // depend on the units.
        for (std::int64_t units : {std::int64_t(FPUnitsMetric), std::int64_t(FPUnitsImperial)}) {
            auto item = make(row.id, units);
            auto* room = dynamic_cast<FPRoom*>(item.get());
            ASSERT_TRUE(room);
            EXPECT_EQ(room->classString(), row.classString);
            EXPECT_EQ(room->name(), row.name);
            // Imperial sizes are converted from feet; for example BATHROOM's 10 by 8 ft becomes
            // 3.048 by 2.4384 m.
            Size expected = units == FPUnitsMetric ? row.metric
                                                   : Size{row.imperialFeet.width * kFoot, row.imperialFeet.height * kFoot};
            CGRect box = bounds(*room);
            EXPECT_NEAR(box.origin.x, kP.x, kTolerance);
            EXPECT_NEAR(box.origin.y, kP.y, kTolerance);
            EXPECT_NEAR(box.size.width, expected.width, kTolerance);
            EXPECT_NEAR(box.size.height, expected.height, kTolerance);
            EXPECT_EQ(room->showLabelName(), row.labelsShown);
            EXPECT_EQ(room->showLabelDimensions(), row.labelsShown);
            EXPECT_EQ(room->fitouts().size(), row.fitouts);
        }
    }
}

TEST_F(ItemCatalogue, ALivingRoomInImperialUnitsIsSixteenFeetSquare)
{
    // Here the units come from FPUserUnits rather than an argument, so the manager has to read the
    // user's setting.
    FPUserUnits::setSource([] { return std::int64_t{FPUnitsImperial}; });
    RecordingButtonScene scene;
    // Scene hands the manager the fixture block and a pan point of (1, 2), which becomes the new
    // item's origin.
    struct Scene : RecordingButtonScene {
        FPBlock* b = nullptr;
        FPBlock* block() const override { return b; }
        QVVector2 initialPanPointOpenGL() const override { return {1, 2}; }
    } host;
    host.b = &block;
    auto manager = FPButtonManager::withDesignScene(&host, std::nullopt);
    auto item = manager->newItemFromButtonID(2001);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->parentFloor(), block.floorBeingEdited());
    CGRect box = bounds(*item);
    EXPECT_NEAR(box.origin.x, 1, kTolerance);
    EXPECT_NEAR(box.origin.y, 2, kTolerance);
    // 16 ft x 0.3048 = 4.8768 m.
    EXPECT_NEAR(box.size.width, 4.8768, kTolerance);
    EXPECT_NEAR(box.size.height, 4.8768, kTolerance);
    // A living room brings no secondary items.
    EXPECT_TRUE(manager->newSecondaryItemsFromButtonID(2001, item.get()).empty());
}

TEST_F(ItemCatalogue, NewRoomsTakeTheNextFreeNameOfTheFloor)
{
    // The floor is empty when the first room is made, so it takes BED 2; once that room is on the
    // floor, the second one moves on to BED 3.
    auto first = std::dynamic_pointer_cast<FPRoom>(make(20030));
    block.floorBeingEdited()->rooms().push_back(first);
    auto second = std::dynamic_pointer_cast<FPRoom>(make(20030));
    EXPECT_EQ(first->name(), "BED 2");
    EXPECT_EQ(second->name(), "BED 3");
}

TEST_F(ItemCatalogue, AWCHoldsItsToiletAgainstTheLeftWallCentredAcross)
{
    auto room = std::dynamic_pointer_cast<FPRoom>(make(20021));
    ASSERT_EQ(room->fitouts().size(), 1u);
    const FPFitout& toilet = *room->fitouts().front();
    EXPECT_EQ(toilet.textureFilename(), "wetAreas-toilet.png");
    CGRect box = bounds(toilet);
    // In the 1 m deep WC the toilet starts 0.05 m in from the left wall, with its centre at half
    // the depth, 0.5 m up; the fitout measures 0.73 by 0.43.
    EXPECT_NEAR(box.origin.x, kP.x + 0.05, kTolerance);
    EXPECT_NEAR(box.origin.y + box.size.height / 2, kP.y + 0.5, kTolerance);
    EXPECT_NEAR(box.size.width, 0.73, kTolerance);
    EXPECT_NEAR(box.size.height, 0.43, kTolerance);
}

TEST_F(ItemCatalogue, GaragesHoldTheirVehicleCentredOrInTheLeftBay)
{
    struct Row {
        std::int64_t id;
        double centreFromLeft;
    };
    // The double garage: two equal bays with equal gaps, (6 - 2 x 2.05) / 3 = 0.6333 each.
    for (Row row : {Row{2004, 1.5}, Row{20040, (6 - 2 * 2.05) / 3 + 2.05 / 2}}) {
        SCOPED_TRACE(row.id);
        auto garage = std::dynamic_pointer_cast<FPRoomGarage>(make(row.id));
        ASSERT_TRUE(garage);
        ASSERT_EQ(garage->fitouts().size(), 1u);
        const FPFitout& vehicle = *garage->fitouts().front();
        EXPECT_EQ(vehicle.textureFilename(), "outdoor-vehicle.png");
        CGRect box = bounds(vehicle);
        EXPECT_NEAR(box.origin.x + box.size.width / 2 - kP.x, row.centreFromLeft, kTolerance);
        // Both vehicles are centred 3 m up, half of the 6 m depth.
        EXPECT_NEAR(box.origin.y + box.size.height / 2 - kP.y, 3, kTolerance);
    }
    // Confirms that the double-garage expression evaluates to 1.6583.
    EXPECT_NEAR((6 - 2 * 2.05) / 3 + 2.05 / 2, 1.6583, kTolerance);
}

TEST_F(ItemCatalogue, LandIsAFilledGreyBoxSizedInMetresOrYards)
{
    for (std::int64_t units : {std::int64_t(FPUnitsMetric), std::int64_t(FPUnitsImperial)}) {
        auto land = std::dynamic_pointer_cast<FPFreedrawShapeBoxLand>(make(460, units));
        ASSERT_TRUE(land);
        Size size = boundingSize(*land);
        // Land is 20 by 25 m, or 20 by 30 yd in imperial units, which is 18.288 by 27.432 m.
        EXPECT_NEAR(size.width, units == FPUnitsMetric ? 20 : 20 * kYard, kTolerance);
        EXPECT_NEAR(size.height, units == FPUnitsMetric ? 25 : 30 * kYard, kTolerance);
        EXPECT_TRUE(land->filled());
        // A custom primary colour of RGBA (0.75, 0.75, 0.75, 1) with a black secondary.
        EXPECT_EQ(land->currentPrimaryColourEnum(), FPColourCustom);
        EXPECT_EQ(land->customPrimaryColourHSLA().rgba(), QVColour(0.75, 0.75, 0.75, 1));
        EXPECT_EQ(land->customSecondaryColourHSLA().rgba(), QVColour(0, 0, 0, 1));
    }
}

TEST_F(ItemCatalogue, OpeningsAndFitoutsAreDrawnWithArtworkOfTheirOwnSize)
{
    std::map<std::string, Size> artwork = artworkCatalogue();
    // An empty map means the resources directory or the catalogue file was not found.
    ASSERT_FALSE(artwork.empty()) << "resources/artwork/catalogue.tsv is missing";
    std::optional<std::string> resources = KTDevice::resourcesDirectoryPath();
    for (const auto& entry : FPItemCatalogue::openings()) {
        SCOPED_TRACE(entry.buttonID);
        auto opening = std::dynamic_pointer_cast<FPOpening>(make(entry.buttonID));
        ASSERT_TRUE(opening);
        // Each opening must match its catalogue entry for texture, type and texture size, and its
        // first edge must have the entry's width.
        EXPECT_EQ(opening->textureFilename(), std::string(entry.filename));
        EXPECT_EQ(opening->openingType(), entry.openingType);
        EXPECT_NEAR(opening->textureWidth(), entry.textureWidth, kTolerance);
        EXPECT_NEAR(opening->textureHeight(), entry.textureHeight, kTolerance);
        EXPECT_NEAR(opening->polygon().lengthOfEdgeAtStartingIndex(0), entry.width, kTolerance);
        std::string name = stem(std::string(entry.filename));
        ASSERT_TRUE(artwork.count(name)) << name;
        // The entry's texture size must agree with the artwork's own width and depth, and an SVG
        // of that name must exist.
        EXPECT_NEAR(artwork[name].width, entry.textureWidth, kTolerance) << name;
        EXPECT_NEAR(artwork[name].height, entry.textureHeight, kTolerance) << name;
        EXPECT_TRUE(std::filesystem::exists(*resources + "/artwork/" + name + ".svg")) << name;
    }
    for (const auto& entry : FPItemCatalogue::fitouts()) {
        SCOPED_TRACE(entry.buttonID);
        // Made in imperial units, yet the size checked below must equal the artwork's metres.
        auto fitout = std::dynamic_pointer_cast<FPFitout>(make(entry.buttonID, FPUnitsImperial));
        ASSERT_TRUE(fitout);
        EXPECT_EQ(fitout->textureFilename(), std::string(entry.filename));
        CGRect box = bounds(*fitout);
        EXPECT_NEAR(box.origin.x, kP.x, kTolerance);
        EXPECT_NEAR(box.origin.y, kP.y, kTolerance);
        std::string name = stem(std::string(entry.filename));
        ASSERT_TRUE(artwork.count(name)) << name;
        // Metres whatever the units.
        EXPECT_NEAR(box.size.width, artwork[name].width, kTolerance) << name;
        EXPECT_NEAR(box.size.height, artwork[name].height, kTolerance) << name;
        EXPECT_TRUE(std::filesystem::exists(*resources + "/artwork/" + name + ".svg")) << name;
    }
}

TEST_F(ItemCatalogue, KitchenBenchesAreUnfilledOutlinesInBenchModules)
{
    struct Row {
        std::int64_t id;
        Size size;
        double area;
    };
    // A module is 1.1 by 0.55; the U bench is 2.2 by 1.1 with a 1.1 by 0.55 notch at the top middle.
    for (Row row : {Row{33503, {1.1, 0.55}, 1.1 * 0.55}, Row{33504, {1.1, 1.1}, 1.5 * 1.1 * 0.55},
                    Row{33505, {2.2, 1.1}, 3 * 1.1 * 0.55}}) {
        SCOPED_TRACE(row.id);
        auto bench = std::dynamic_pointer_cast<FPFreedrawShapeBox>(make(row.id));
        ASSERT_TRUE(bench);
        // Benches are unfilled outlines 0.05 thick, with a custom secondary colour equal to the
        // block's fitout default.
        EXPECT_FALSE(bench->filled());
        EXPECT_NEAR(bench->thickness(), 0.05, kTolerance);
        EXPECT_EQ(bench->currentSecondaryColourEnum(), FPColourCustom);
        EXPECT_EQ(bench->customSecondaryColourHSLA().hsla(), block.fitoutDefaultColourHSLA().hsla());
        CGRect box = bounds(*bench);
        EXPECT_NEAR(box.origin.x, kP.x, kTolerance);
        EXPECT_NEAR(box.origin.y, kP.y, kTolerance);
        EXPECT_NEAR(box.size.width, row.size.width, kTolerance);
        EXPECT_NEAR(box.size.height, row.size.height, kTolerance);
        EXPECT_NEAR(std::fabs(bench->polygon().signedArea()), row.area, kTolerance);
    }
    auto u = make(33505);
    // The notch: the middle of the top edge is outside, the middle of the bottom row inside.
    EXPECT_FALSE(u->touchedByPoint(kP + QVVector2{1.1, 0.9}));
    EXPECT_TRUE(u->touchedByPoint(kP + QVVector2{1.1, 0.3}));
}

TEST_F(ItemCatalogue, FreedrawsHaveTheirKindAndSettings)
{
    for (const FreedrawRow& row : kFreedrawRows) {
        SCOPED_TRACE(row.id);
        auto item = make(row.id);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->classString(), row.classString);
        // Rows with 0 corners are the circle and the oval, whose vertex counts are not checked.
        if (row.corners) {
            EXPECT_EQ(item->polygon().polygonVertices().size(), row.corners);
        }
    }
    auto circle = make(49001), oval = make(49002), square = make(49011), oblong = make(49012), triangle = make(49010);
    // Bounding sizes: circle 2 wide, oval 2.5 by 1.5, oblong 4 by 2; areas: triangle 2, square 4.
    EXPECT_NEAR(boundingSize(*circle).width, 2, kTolerance);
    EXPECT_NEAR(boundingSize(*oval).width, 2.5, kTolerance);
    EXPECT_NEAR(boundingSize(*oval).height, 1.5, kTolerance);
    EXPECT_NEAR(boundingSize(*oblong).width, 4, kTolerance);
    EXPECT_NEAR(boundingSize(*oblong).height, 2, kTolerance);
    EXPECT_NEAR(std::fabs(triangle->polygon().signedArea()), 2, kTolerance);
    EXPECT_NEAR(std::fabs(square->polygon().signedArea()), 4, kTolerance);

    auto arrow = std::dynamic_pointer_cast<FPFreedrawLine>(make(49014));
    EXPECT_TRUE(arrow->curvable());
    EXPECT_TRUE(arrow->arrowheadFront());
    EXPECT_FALSE(arrow->arrowheadBack());
    EXPECT_NEAR(arrow->thickness(), 0.15, kTolerance);
    EXPECT_NEAR(arrow->polygon().vertexPositionAtUnregulatedIndex(1).y, kP.y + 1, kTolerance);
    // 49003 is not curvable and has no front arrowhead.
    auto line = std::dynamic_pointer_cast<FPFreedrawLine>(make(49003));
    EXPECT_FALSE(line->curvable());
    EXPECT_FALSE(line->arrowheadFront());

    auto text = std::dynamic_pointer_cast<FPFreedrawText>(make(49005));
    // A plain text freedraw starts with the shared placeholder string.
    EXPECT_EQ(text->text(), FPUtilities::placeholderStringForFreedrawText());
    struct Colour {
        std::int64_t id;
        QVColour hsla;
    };
    // The three coloured text IDs carry custom primary colours, compared in HSLA form.
    for (Colour c : {Colour{49020, {2.0 / 3.0, 1, 0.47, 1}}, Colour{49021, {0, 1, 0.47, 1}},
                     Colour{49022, {1.0 / 3.0, 1, 0.4, 1}}}) {
        auto coloured = make(c.id);
        EXPECT_EQ(coloured->currentPrimaryColourEnum(), FPColourCustom) << c.id;
        EXPECT_EQ(coloured->primaryColourHSLA().hsla(), c.hsla) << c.id;
    }
}

TEST_F(ItemCatalogue, EveryItemSavesAndLoadsBackIdentically)
{
    // Each catalogue ID is saved with dictionaryCopy and loaded back through FPItemFactory onto
    // the same floor; the class and the whole dictionary must match, and why carries the loader's
    // reason if loading fails.
    for (std::int64_t id : FPItemCatalogue::allButtonIDs()) {
        SCOPED_TRACE(id);
        auto item = make(id);
        ASSERT_TRUE(item);
        KTPlistDictionary saved = item->dictionaryCopy();
        std::string why;
        auto loaded = FPItemFactory::loadFPObjectFromDictionary(&saved, block.floorBeingEdited(), &why);
        ASSERT_TRUE(loaded) << why;
        EXPECT_EQ(loaded->classString(), item->classString());
        EXPECT_TRUE(loaded->dictionaryCopy() == saved);
    }
}

TEST_F(ItemCatalogue, UnknownIDsMakeNothingAndSaySo)
{
    // Each ID here, including the 2006 gap, 0, a negative and 33506 just past the benches, must
    // yield null and print exactly one warning line naming the ID.
    for (std::int64_t id : {2006, 0, -1, 33503 + 3, 10, 49000}) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(make(id), nullptr);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "WARNING: ButtonID '" + std::to_string(id) + "' is not associated with a new room\n");
    }
    ::testing::internal::CaptureStdout();
    // Asking the bench maker directly for 33502 returns null and prints a different warning with
    // no trailing newline.
    EXPECT_EQ(FPItemCatalogue::kitchenBenchWithButtonID(33502, kP, nullptr), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "WARNING: Cannot create kitchen bench.");
}

TEST_F(ItemCatalogue, ItemsWithoutAFloorStillGetMade)
{
    // With no floor, every ID still yields an item whose parentFloor is null; anything printed is
    // captured and not checked.
    for (std::int64_t id : FPItemCatalogue::allButtonIDs()) {
        ::testing::internal::CaptureStdout();
        auto item = FPItemCatalogue::newItemFromButtonID(id, kP, nullptr, FPUnitsMetric);
        std::string out = ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(item) << id;
        EXPECT_EQ(item->parentFloor(), nullptr) << id;
    }
}
