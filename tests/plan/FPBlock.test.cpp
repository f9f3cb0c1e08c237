/*
 * Tests the block that holds a plan's land, sketch and building floors: its defaults, how its
 * settings are saved and read back, how bad or oversized files are trimmed with warnings, the
 * limits on creating, copying and deleting floors, its bounding rectangles, and how wall thickness
 * changes reach the rooms. Most tests build a block directly or through the plan fixture and
 * capture standard output to compare exact warning texts. Loading tests build plist dictionaries
 * by hand to stand in for files, so each case changes one key or item of an otherwise valid plan.
 */
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

#include "PlanTestSupport.hpp"
#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

namespace {

// Builds a colour as a dictionary with r, g, b and a keys, the form the older colour keys take in
// these tests.
KTPlistDictionary colourVector(double r, double g, double b, double a)
{
    KTPlistDictionary d;
    d.set("r", r), d.set("g", g), d.set("b", b), d.set("a", a);
    return d;
}

// The state every block must start in, whether new or loaded: land and sketch floors exist,
// exactly one building floor is being edited in slot 1, and the land floor's snap stretch is 100
// times the sketch floor's.
void expectSetUpBlock(const FPBlock& block)
{
    EXPECT_TRUE(block.landFloor());
    EXPECT_TRUE(block.sketchFloor());
    // ASSERT stops the check here if the count is wrong, since the next line indexes the first
    // floor.
    ASSERT_EQ(block.buildingFloors().size(), 1u);
    EXPECT_EQ(block.floorBeingEdited(), block.buildingFloors()[0].get());
    EXPECT_EQ(block.floorSlotBeingEdited(), FPFloorSlotBuilding1);
    EXPECT_EQ(block.landFloor()->vertexSnapDistanceStretch(), 1000);
    EXPECT_EQ(block.sketchFloor()->vertexSnapDistanceStretch(), 10);
    EXPECT_TRUE(block.blockIsCompletelyEmpty());
}

} // namespace

TEST(FPBlockSetUp, NewAndEmptyBlocksHaveTheDefaults)
{
    FPBlock fresh(nullptr);
    // An empty dictionary is a file with no keys at all; it must give the same defaults as a new
    // block.
    FPBlock loaded(KTPlistDictionary(), nullptr);
    for (const FPBlock* block : {&fresh, &loaded}) {
        EXPECT_EQ(block->externalWallThickness(), 0.23);
        EXPECT_EQ(block->internalWallThickness(), 0.09);
        EXPECT_EQ(block->defaultCeilingHeight(), 2.8);
        EXPECT_EQ(block->gridOpacity(), 0.3);
        EXPECT_EQ(block->fitoutDefaultColourHSLA().rgba(), QVColour(0, 0, 0, 1));
        EXPECT_EQ(block->groundColourRGBA().qvColour(), QVColour(0.95, 0.95, 0.95, 1));
        expectSetUpBlock(*block);
    }
}

TEST(FPBlockSetUp, SettingsAreWrittenInSinglePrecisionAndReadBack)
{
    FPBlock block(nullptr);
    block.setDefaultCeilingHeight(2.7);
    KTPlistDictionary saved = block.dictionaryCopy();
    // The setting is written as a float, so the saved real is 0.23 widened from single precision,
    // not the double 0.23.
    EXPECT_EQ(*saved.find("ExternalWallThickness")->asReal(), 0.23000000417232513);
    EXPECT_EQ(*saved.find("DefaultCeilingHeight")->asReal(), static_cast<double>(2.7f));
    // The test expects exactly these keys, in this order and no others.
    const char* order[] = {"ExternalWallThickness", "InternalWallThickness", "DefaultCeilingHeight", "GridOpacity",
                           "FitoutDefaultColourHSLA", "ExportOptions", "LandFloor", "SketchFloor", "BuildingFloors"};
    ASSERT_EQ(saved.size(), std::size(order));
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(saved.entries()[i].key, order[i]);
    FPBlock loaded(saved, nullptr);
    // Loading what was saved and saving again gives an equal dictionary, so a round trip changes
    // nothing.
    EXPECT_EQ(loaded.dictionaryCopy(), saved);
}

TEST(FPBlockSetUp, BadSettingsInAFileTakeTheLimitsOrDefaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* key;
        KTPlistValue value;
        // A pointer to a const getter of FPBlock, so one row type can check any of the settings
        // through the same call.
        double (FPBlock::*read)() const;
        double expected;
    };
    // The rows show the limits: external thickness is kept between 0.1 and 0.5, internal from 0.05
    // up to 0.23 as a float, ceiling height between 1 and 4, and grid opacity at most 1. A NaN or
    // a string falls back to the default.
    const Row rows[] = {
        {"ExternalWallThickness", KTPlistValue(-1.0), &FPBlock::externalWallThickness, 0.1},
        {"ExternalWallThickness", KTPlistValue(1e9), &FPBlock::externalWallThickness, 0.5},
        {"ExternalWallThickness", KTPlistValue(nan), &FPBlock::externalWallThickness, 0.23},
        {"InternalWallThickness", KTPlistValue(0.4), &FPBlock::internalWallThickness, static_cast<double>(0.23f)},
        {"InternalWallThickness", KTPlistValue(0.0), &FPBlock::internalWallThickness, 0.05},
        {"InternalWallThickness", KTPlistValue("thick"), &FPBlock::internalWallThickness, 0.09},
        {"DefaultCeilingHeight", KTPlistValue(50.0), &FPBlock::defaultCeilingHeight, 4},
        {"DefaultCeilingHeight", KTPlistValue(-2.0), &FPBlock::defaultCeilingHeight, 1},
        {"GridOpacity", KTPlistValue(3.0), &FPBlock::gridOpacity, 1},
    };
    for (const Row& row : rows) {
        KTPlistDictionary d;
        d.set(row.key, row.value);
        // Each block loads a dictionary holding only that one key, so every other setting takes
        // its default.
        FPBlock block(d, nullptr);
        EXPECT_DOUBLE_EQ((block.*row.read)(), row.expected) << row.key;
    }
}

TEST(FPBlockSetUp, OldFitoutColourWinsAndOldFloorsBecomeBuildingFloors)
{
    KTPlistDictionary floor;
    floor.set("FloorWallColour", colourVector(0, 1, 0, 1));
    // Both the old RGB key and the newer HSLA key are present. The test expects the old one to
    // win, for the floor's wall colour and below for the fitout default.
    floor.set("FloorWallColourHSLA", KTColourHSLA(KTColourRGBA(1, 0, 0, 1)).dictionaryCopy());
    KTPlistDictionary d;
    d.set("FitoutDefaultColour", colourVector(0, 0, 1, 1));
    d.set("FitoutDefaultColourHSLA", KTColourHSLA(KTColourRGBA(1, 0, 0, 1)).dictionaryCopy());
    // Both entries under the old "Floors" key are loaded as building floors.
    d.set("Floors", KTPlistArray {KTPlistValue(floor), KTPlistValue(floor)});
    FPBlock block(d, nullptr);
    EXPECT_NEAR(block.fitoutDefaultColourHSLA().rgba().b(), 1, 1e-9);
    ASSERT_EQ(block.buildingFloors().size(), 2u);
    EXPECT_NEAR(block.buildingFloors()[1]->floorWallColourHSLA().rgba().g(), 1, 1e-9);
    // Saving writes only the newer key, so the old one does not come back after a round trip.
    EXPECT_FALSE(block.dictionaryCopy().contains("Floors"));
}

TEST(FPBlockSetUp, AFileWithTooManyBuildingFloorsKeepsTheFirstFive)
{
    // Seven entries, of which the third is a string, not a floor dictionary.
    KTPlistArray floors(7, KTPlistValue(KTPlistDictionary()));
    floors[2] = KTPlistValue("not a floor");
    KTPlistDictionary d;
    d.set("BuildingFloors", floors);
    FPBlock block(d, nullptr);
    // Five floors are kept, and exactly one item is counted as dropped, with a description of the
    // excess that names the limit.
    EXPECT_EQ(block.buildingFloors().size(), 5u);
    EXPECT_EQ(block.numberOfItemsDroppedWhileLoading(), 1u);
    EXPECT_EQ(block.descriptionsOfItemsDroppedWhileLoading(),
              std::vector<std::string> {"1 building floors - a plan holds at most 5"});
}

TEST(FPBlockFloors, CreatingCopyingAndDeletingKeepTheLimits)
{
    FPBlock block(nullptr);
    // Four new floors on top of the first reach the limit of five; each new floor becomes the one
    // being edited, so editing ends in slot 5.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(block.createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(true));
    EXPECT_EQ(block.floorSlotBeingEdited(), FPFloorSlotBuilding5);
    // At the limit both creating and copying fail and the count stays at five.
    EXPECT_FALSE(block.createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(true));
    EXPECT_FALSE(block.canCopyFloor(block.buildingFloors()[0].get()));
    EXPECT_FALSE(block.attemptToCopyFloor(block.buildingFloors()[0].get()));
    EXPECT_EQ(block.buildingFloors().size(), 5u);
    // Land and sketch floors can be neither deleted nor copied, whatever the count.
    for (FPFloor* special : {block.landFloor(), block.sketchFloor()}) {
        EXPECT_FALSE(block.canDeleteFloor(special));
        EXPECT_FALSE(block.attemptToDeleteFloor(special));
        EXPECT_FALSE(block.canCopyFloor(special));
    }

    // Deleting the floor being edited hands editing to the first building floor.
    block.setFloorBeingEditedAsSlot(FPFloorSlotBuilding3);
    FPFloor* third = block.floorBeingEdited();
    EXPECT_TRUE(block.attemptToDeleteFloor(third));
    EXPECT_EQ(block.floorBeingEdited(), block.buildingFloors()[0].get());
    // Deletes from the back until one building floor is left; that last one cannot be deleted.
    while (block.buildingFloors().size() > 1)
        EXPECT_TRUE(block.attemptToDeleteFloor(block.buildingFloors().back().get()));
    EXPECT_FALSE(block.canDeleteFloor(block.buildingFloors()[0].get()));
    EXPECT_FALSE(block.attemptToDeleteFloor(block.buildingFloors()[0].get()));
}

TEST(FPBlockFloors, CopyingAFloorCopiesItsRoomsWithNewNamesAndIdentities)
{
    // Both rooms are named ENSUITE, so the copies show how names are made unique on the new floor.
    PlanFixture plan;
    auto ensuite = plan.addRect(0, 0, 2, 2, "ENSUITE");
    plan.addRect(2, 0, 2, 2, "ENSUITE");
    FPFloor* source = plan.block->floorBeingEdited();
    // A successful copy becomes the floor being edited, which is how the next line finds it.
    ASSERT_TRUE(plan.block->attemptToCopyFloor(source));
    FPFloor* copy = plan.block->floorBeingEdited();
    ASSERT_NE(copy, source);
    ASSERT_EQ(copy->rooms().size(), 2u);
    // Named as new rooms of the floor the copies are made on.
    EXPECT_EQ(copy->rooms()[1]->name(), "ENSUITE 2");
    const FPRoom& room = *copy->rooms()[0];
    EXPECT_EQ(room.name(), "ENSUITE");
    EXPECT_EQ(room.parentFloor(), copy);
    // The copied room has its own reference ID, not the one of the room it came from.
    EXPECT_NE(room.referenceID(), ensuite->referenceID());
    EXPECT_TRUE(room.walls()[0]->externalWall());
    EXPECT_FALSE(room.walls()[1]->externalWall()); // the copies' walls are generated together
    // 0.045 is half the default internal wall thickness of 0.09.
    EXPECT_EQ(room.walls()[0]->insideHalfThickness(), 0.045);
}

TEST(FPBlockFloors, FloorsBelowAndNames)
{
    FPBlock block(nullptr);
    // After two creations there are three building floors, so sketches sit above the third.
    block.createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(false);
    block.createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(false);
    const auto& floors = block.buildingFloors();
    // Land has nothing below it, the first building floor stands on land, and the sketch floor is
    // over the top building floor.
    EXPECT_EQ(block.floorDirectlyBelowFloor(block.landFloor()), nullptr);
    EXPECT_EQ(block.floorDirectlyBelowFloor(floors[0].get()), block.landFloor());
    EXPECT_EQ(block.floorDirectlyBelowFloor(block.sketchFloor()), floors[2].get());
    EXPECT_EQ(block.floorAsText(block.landFloor()), "LAND");
    EXPECT_EQ(block.floorAsText(block.sketchFloor()), "SKETCHES");
    EXPECT_EQ(block.floorAsText(floors[2].get()), "FLOOR 3");
    // A floor that is not part of this block gets a placeholder name and index -1.
    FPFloor stranger(nullptr);
    EXPECT_EQ(block.floorAsText(&stranger), "FLOOR ???");
    EXPECT_EQ(block.indexOfBuildingFloor(&stranger), -1);
    // With three floors slot 4 is empty, and an unknown slot number such as 99 also gives null.
    EXPECT_EQ(block.getFloorAtSlot(FPFloorSlotBuilding4), nullptr);
    EXPECT_EQ(block.getFloorAtSlot(FPFloorSlotSketch), block.sketchFloor());
    EXPECT_EQ(block.getFloorAtSlot(99), nullptr);
}

TEST(FPBlockFloors, OutOfRangeRequestsWarnAndChangeNothing)
{
    FPBlock block(nullptr);
    // Index 3 is past the end of a one-floor list, so nothing is set. This warning ends without a
    // newline, while the next one has one.
    std::string out = captureStdout([&] { block.setBuildingFloor(std::make_shared<FPFloor>(&block), 3); });
    EXPECT_EQ(out, "WARNING: Cannot set building floor at index 3 - out of range");
    out = captureStdout([&] { block.editBuildingFloorWithIndex(4); });
    EXPECT_EQ(out, "WARNING: Cannot edit building floor with index 4 - floor does not exist.\n");
    // Neither request changed the floors or the slot being edited.
    EXPECT_EQ(block.buildingFloors().size(), 1u);
    EXPECT_EQ(block.floorSlotBeingEdited(), FPFloorSlotBuilding1);
}

TEST(FPBlockFloors, RemovingTheFloorBeingEditedLeavesNoDanglingReference)
{
    FPBlock block(nullptr);
    block.createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(true);
    // Clearing the floor at index 1, the one being edited, leaves no floor being edited and slot
    // None rather than a pointer to the removed floor.
    block.setBuildingFloor(nullptr, 1);
    EXPECT_EQ(block.floorBeingEdited(), nullptr);
    EXPECT_EQ(block.floorSlotBeingEdited(), FPFloorSlotNone);
    // Restores a floor to edit by choosing the first building floor.
    block.enforceThereIsAFloorBeingEdited();
    EXPECT_EQ(block.floorBeingEdited(), block.buildingFloors()[0].get());
}

TEST(FPBlockBounds, TheBlockEnclosesItsNonEmptyFloors)
{
    PlanFixture plan;
    plan.addRect(0, 0, 4, 3);
    plan.addRect(4, 0, 2, 5);
    // Tells the floor its source rectangles changed before the block's bounds are read.
    plan.floor().sourceBoundingRectsHaveChanged();
    const FPBlock& block = *plan.block;
    // The rooms span 0 to 6 by 0 to 5; the padded rectangle adds 2 on each side and the auto-zoom
    // rectangle adds 1.
    EXPECT_TRUE(areNear(block.roomsOnlyBoundingRectOfAllFloors(), KTBoundingRect(QVVector2 {0, 0}, QVVector2 {6, 5})));
    EXPECT_TRUE(areNear(block.paddedBoundingRectOfAllFloors(), KTBoundingRect(QVVector2 {-2, -2}, QVVector2 {8, 7})));
    EXPECT_TRUE(areNear(block.autoZoomBoundingRectOfAllFloors(), KTBoundingRect(QVVector2 {-1, -1}, QVVector2 {7, 6})));
    // The wall padding of 0.185 on each side matches the walls' outside half thickness: the 0.23
    // external wall minus 0.045, half the 0.09 internal wall.
    EXPECT_TRUE(areNear(block.roomsOnlyBoundingRectWithWallPaddingOfFloors(block.allFloorsInBlockExcludingEmptyFloors()),
                        KTBoundingRect(QVVector2 {-0.185, -0.185}, QVVector2 {6.185, 5.185})));
    EXPECT_FALSE(block.blockIsCompletelyEmpty());
    // Each of the two rooms counts as one polygon.
    EXPECT_EQ(block.allFPPolygonsInBlock().size(), 2u);
}

TEST(FPBlockSettings, NewWallThicknessesRedrawEveryFloor)
{
    PlanFixture plan;
    auto room = plan.addRect(0, 0, 4, 4);
    // Walls are generated first so that they have thicknesses to compare.
    plan.floor().generateAllWallVerts();
    plan.block->setExternalWallThickness(0.3, false);
    EXPECT_EQ(room->walls()[0]->outsideHalfThickness(), 0.185); // not redrawn while the slider moves
    plan.block->setExternalWallThickness(0.3, true);
    // 0.255 is 0.3 minus the 0.045 inside half, just as 0.185 was 0.23 minus 0.045.
    EXPECT_DOUBLE_EQ(room->walls()[0]->outsideHalfThickness(), 0.255);
    plan.block->setInternalWallThickness(0.1, true);
    // A new internal wall of 0.1 gives an inside half thickness of 0.05.
    EXPECT_DOUBLE_EQ(room->walls()[0]->insideHalfThickness(), 0.05);
}

// A plan file is outside input and may hold items that cannot be plan geometry. Each one left
// out says what it was, where and why, once, and the block counts them.
TEST(FPBlockLoading, EveryItemLeftOutIsReportedWithItsFloorAndReason)
{
    PlanFixture plan;
    auto room = plan.addRect(0, 0, 4, 3, "KITCHEN");
    // A valid saved room that every broken row copies, so each row differs from it only in the one
    // field it breaks.
    const KTPlistDictionary sound = room->dictionaryCopy();
    // Copies the valid room with its polygon replaced by the given corners.
    auto withVertices = [&](std::vector<KTVector2> vertices) {
        KTPlistDictionary d = sound;
        d.set("Polygon", KTPolygon(std::move(vertices)).dictionaryCopy());
        return d;
    };
    std::vector<KTVector2> tooMany;
    // Places one corner more than the cap on a circle of radius 5, so only the count is wrong, not
    // the shape or the distance.
    for (std::size_t i = 0; i <= FPPolygon::kMaximumNumberOfVertices; ++i) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(FPPolygon::kMaximumNumberOfVertices + 1);
        tooMany.emplace_back(5 * std::cos(angle), 5 * std::sin(angle));
    }
    KTPlistDictionary unknown = sound;
    // A class name that is no kind of item; the row expects the warning to use it in place of
    // FPRoom.
    unknown.set("ClassString", "FPStaircase");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string cap = std::to_string(FPPolygon::kMaximumNumberOfVertices);
    const struct {
        const char* name;
        KTPlistDictionary room;
        std::string warning;
    } rows[] = {
        {"NaN corner", withVertices({{0, 0}, {nan, 0}, {1, 1}}), "Dropped FPRoom 'KITCHEN' on FLOOR 2 while loading - corners that are not finite numbers."},
        {"infinite corner", withVertices({{0, 0}, {std::numeric_limits<double>::infinity(), 0}, {1, 1}}), "Dropped FPRoom 'KITCHEN' on FLOOR 2 while loading - corners that are not finite numbers."},
        {"two corners", withVertices({{0, 0}, {1, 0}}), "Dropped FPRoom 'KITCHEN' on FLOOR 2 while loading - 2 corners, fewer than 3."},
        {"too many corners", withVertices(tooMany),
         "Dropped FPRoom 'KITCHEN' on FLOOR 2 while loading - " + std::to_string(tooMany.size()) + " corners, more than the " + cap + " allowed."},
        {"unknown kind", unknown, "Dropped FPStaircase 'KITCHEN' on FLOOR 2 while loading - 'FPStaircase' is not a kind of item."},
        {"corner 1e36 m away", withVertices({{0, 0}, {1e36, 0}, {1e36, 1e36}}), "Dropped FPRoom 'KITCHEN' on FLOOR 2 while loading - corners more than 100 km from the origin."},
        {"corner just past 100 km", withVertices({{70000, 70000}, {70720, 70000}, {70720, 70720}}), "Dropped FPRoom 'KITCHEN' on FLOOR 2 while loading - corners more than 100 km from the origin."},
    };
    for (const auto& row : rows) {
        KTPlistDictionary floor;
        // The valid room comes first and the broken one second, so exactly one room should
        // survive.
        floor.set("Rooms", KTPlistArray {KTPlistValue(sound), KTPlistValue(row.room)});
        KTPlistDictionary file;
        // The broken room sits on the second building floor, named FLOOR 2 in the warning; the
        // first is empty.
        file.set("BuildingFloors", KTPlistArray {KTPlistValue(KTPlistDictionary()), KTPlistValue(floor)});
        std::unique_ptr<FPBlock> block;
        // The block prints its warnings while it is constructed, so the capture wraps the
        // constructor.
        std::string out = captureStdout([&] { block = std::make_unique<FPBlock>(file, nullptr); });
        EXPECT_EQ(out, "WARNING: " + row.warning + "\n") << row.name;
        EXPECT_EQ(block->numberOfItemsDroppedWhileLoading(), 1u) << row.name;
        // What the person is told: the warning without its frame.
        std::string told = row.warning.substr(std::string("Dropped ").size());
        told.erase(told.find(" while loading"), std::string(" while loading").size());
        told.pop_back();
        EXPECT_EQ(block->descriptionsOfItemsDroppedWhileLoading(), std::vector<std::string> {told}) << row.name;
        // One item dropped and one description, so nothing is reported twice.
        EXPECT_EQ(block->numberOfDroppedItemsDescribed(), 1u) << row.name;
        // Only the valid room is left on the floor.
        EXPECT_EQ(block->buildingFloors()[1]->rooms().size(), 1u) << row.name;
    }
}

// Coordinates far beyond any plan are finite numbers, but every size derived from the floor's
// extent would be without bound: such items are left out, those within reach are kept, and a
// room label saved that far from its room goes back to the room.
TEST(FPBlockLoading, ItemsBeyondAHundredKilometresAreLeftOut)
{
    // Builds a rectangle polygon dictionary from a corner, a width and a height.
    auto outline = [](double x, double y, double w, double h) {
        return KTPolygon(std::vector<KTVector2> {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}).dictionaryCopy();
    };
    // A freedraw text item 2 by 1 m with its corner at x, y.
    auto text = [&](double x, double y) {
        KTPlistDictionary d;
        d.set("ClassString", "FPFreedrawText");
        d.set("Text", "HELLO");
        d.set("Polygon", outline(x, y, 2, 1));
        return KTPlistValue(d);
    };
    // A room with a square outline and its own list of freedraws.
    auto room = [&](const char* name, double x, double y, double side, KTPlistArray freedraws) {
        KTPlistDictionary d;
        d.set("ClassString", "FPRoom");
        d.set("Name", name);
        d.set("Polygon", outline(x, y, side, side));
        d.set("Freedraws", std::move(freedraws));
        return KTPlistValue(d);
    };
    KTPlistDictionary farLabel;
    // A label offset 1e36 m from its room: finite, yet far beyond any plan.
    farLabel.set("x", 1e36), farLabel.set("y", 0.0);
    // EDGE spans 99990 to 99995 m, inside 100 km, and holds a text within that range, so both are
    // kept.
    KTPlistValue edge = room("EDGE", 99990, 0, 5, {text(99991, 1)});
    edge.asDictionary()->set("RoomLabelOffset", farLabel);
    KTPlistDictionary floor;
    // HUGE reaches 1e36 m and its text starts at 1e35, so both are dropped.
    floor.set("Rooms", KTPlistArray {room("HUGE", 0, 0, 1e36, {text(1e35, 1e35)}), edge});
    // Of the floor's own texts, the one at 1e36 is dropped, and the one at -99000 is kept and
    // becomes the floor's left edge.
    floor.set("FloorFreedraws", KTPlistArray {text(1e36, 1e36), text(-99000, 500)});
    KTPlistDictionary file;
    file.set("BuildingFloors", KTPlistArray {KTPlistValue(floor)});
    std::unique_ptr<FPBlock> block;
    const std::string out = captureStdout([&] { block = std::make_unique<FPBlock>(file, nullptr); });
    // The text in the huge room is left out as its room loads, before the room itself.
    const std::string far = " on FLOOR 1 while loading - corners more than 100 km from the origin.\n";
    // The third warning is the floor-level text, reported after the rooms.
    EXPECT_EQ(out, "WARNING: Dropped FPFreedrawText" + far + "WARNING: Dropped FPRoom 'HUGE'" + far +
                       "WARNING: Dropped FPFreedrawText" + far);
    EXPECT_EQ(block->numberOfItemsDroppedWhileLoading(), 3u);
    const FPFloor& loaded = *block->buildingFloors()[0];
    ASSERT_EQ(loaded.rooms().size(), 1u);
    EXPECT_EQ(loaded.rooms()[0]->name(), "EDGE");
    EXPECT_EQ(loaded.rooms()[0]->freedraws().size(), 1u);
    EXPECT_TRUE(areNear(loaded.rooms()[0]->roomLabelOffset(), KTVector2(0, 0)));
    EXPECT_EQ(loaded.floorFreedraws().size(), 1u);
    // The extent runs from the kept text at -99000 to EDGE's right side at 99995, so no dropped
    // item widens it.
    const KTBoundingRect& extent = loaded.minimumBoundingRect();
    EXPECT_NEAR(extent.xMin(), -99000, 0.01);
    EXPECT_NEAR(extent.xMax(), 99995, 0.01);
}

// Undo and redo find the selected item again by its ID: every item after the first with an ID
// gets a new one, on whatever floor or in whatever room it is.
TEST(FPBlockLoading, RepeatedReferenceIDsGetNewOnesWithAWarning)
{
    PlanFixture plan;
    KTPlistDictionary hall = plan.addRect(0, 0, 4, 3, "HALL")->dictionaryCopy();
    KTPlistDictionary bed = plan.addRect(4, 0, 4, 3, "BED")->dictionaryCopy();
    // Both rooms carry the same ID, and BED appears again on the first floor, so "same" is used
    // three times in the file.
    hall.set("ReferenceID", "same");
    bed.set("ReferenceID", "same");
    KTPlistDictionary ground, first;
    ground.set("Rooms", KTPlistArray {KTPlistValue(hall), KTPlistValue(bed)});
    first.set("Rooms", KTPlistArray {KTPlistValue(bed)});
    KTPlistDictionary file;
    file.set("BuildingFloors", KTPlistArray {KTPlistValue(ground), KTPlistValue(first)});

    std::unique_ptr<FPBlock> block;
    std::string out = captureStdout([&] { block = std::make_unique<FPBlock>(file, nullptr); });
    // The first holder keeps "same" and the other two are renamed, which gives three distinct IDs
    // in the block.
    EXPECT_EQ(out, "WARNING: Gave 2 items a new ReferenceID while loading - their ID was used by an item before them.\n");
    std::set<std::string> ids;
    for (const auto& item : block->allFPPolygonsInBlock())
        ids.insert(item->referenceID());
    EXPECT_EQ(ids.size(), 3u);
    // The first item in load order, the hall on the ground floor, keeps its ID.
    EXPECT_EQ(block->buildingFloors()[0]->rooms()[0]->referenceID(), "same");

    // What the block writes loads again as it is, without a word.
    const KTPlistDictionary saved = block->dictionaryCopy();
    // The saved block has only unique IDs, so reloading prints nothing and keeps every ID as
    // written.
    out = captureStdout([&] { block = std::make_unique<FPBlock>(saved, nullptr); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(block->buildingFloors()[1]->rooms()[0]->referenceID(),
              *saved.array("BuildingFloors")->at(1).asDictionary()->array("Rooms")->at(0).asDictionary()->string("ReferenceID"));
}

// Rooms and items are counted per floor in the file, before anything is built; only the floors
// loading keeps count, and the first floor over the limit is named with its count.
TEST(FPBlockLoading, APlanWithTooManyRoomsAndItemsOnAFloorCannotBeLoaded)
{
    // Counts are taken from the file before any floor is built, so empty dictionaries are enough
    // as entries.
    const std::size_t limit = FPBlock::kMaximumItemsPerFloor;
    auto entries = [](std::size_t count) { return KTPlistArray(count, KTPlistValue(KTPlistDictionary())); };
    auto floorWith = [&](const char* key, std::size_t count) {
        KTPlistDictionary floor;
        floor.set(key, entries(count));
        return KTPlistValue(floor);
    };
    // One room holding one fitout: with limit − 1 other rooms, the floor holds limit rooms plus
    // the fitout, limit + 1 items in all.
    KTPlistDictionary furnishedRoom;
    furnishedRoom.set("Fitouts", entries(1));
    KTPlistDictionary fullFloorAndAFitout;
    KTPlistArray rooms = entries(limit - 1);
    rooms.push_back(KTPlistValue(furnishedRoom));
    fullFloorAndAFitout.set("Rooms", rooms);
    auto plan = [](const char* key, KTPlistValue value) {
        KTPlistDictionary d;
        d.set(key, std::move(value));
        return d;
    };
    // Turns a list of floor values into one array value.
    auto floors = [](std::vector<KTPlistValue> list) { return KTPlistValue(KTPlistArray(list.begin(), list.end())); };
    const KTPlistValue empty {KTPlistDictionary()};
    // The tail of every refusal below, each with a count one past the limit.
    const std::string over = " holds " + std::to_string(limit + 1) + " rooms and items, more than the " + std::to_string(limit) +
                             " a floor can hold";
    const struct {
        const char* name;
        KTPlistDictionary plan;
        std::optional<std::string> why;
    } rows[] = {
        {"a full floor", plan("BuildingFloors", floors({floorWith("Rooms", limit)})), std::nullopt},
        {"a full floor and a room's fitout", plan("BuildingFloors", floors({KTPlistValue(fullFloorAndAFitout)})),
         "FLOOR 1" + over},
        {"land freedraws", plan("LandFloor", floorWith("FloorFreedraws", limit + 1)), "LAND" + over},
        {"sketches", plan("SketchFloor", floorWith("Sketches", limit + 1)), "SKETCHES" + over},
        {"old floors", plan("Floors", floors({empty, floorWith("FloorFitouts", limit + 1)})),
         "FLOOR 2" + over},
        {"a sixth floor, left out", plan("BuildingFloors", floors({empty, empty, empty, empty, empty, floorWith("Rooms", limit + 1)})),
         std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FPBlock::whyPlanCannotBeLoaded(row.plan), row.why) << row.name;
}
