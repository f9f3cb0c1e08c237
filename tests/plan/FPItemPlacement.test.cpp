/*
 * Tests where plan items land when placed: openings onto room walls, fitouts and freedraws into
 * the room that holds them or else the floor's own lists, sketches onto floors. Each test starts
 * from a 4 by 3 room on its block's floor and places items through the floor's attempt-to-insert
 * calls. Ownership is then checked through the room's and floor's lists. Further tests cover tap
 * selection, floor bounds, save and load round trips (dropping bad entries and moving old
 * sketches), floor copying and whole-floor moves. savedText rounds reals so that two serialised
 * plans can be compared as text.
 */
#include "library/storage/KTPlistXML.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPFreedrawShapeBoxLand.hpp"
#include "plan/FPFreedrawShapeCircle.hpp"
#include "plan/FPFreedrawShapeCircleOval.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoomGarage.hpp"
#include "plan/FPSketch.hpp"

#include "PlanTestSupport.hpp"
#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <regex>
#include <set>

namespace {

// A 4 x 3 room at the origin on a floor of its own block; items are made on that floor.
class FPItemPlacementTest : public TestHome {
protected:
    // A fresh plan per test; room is replaced in every SetUp.
    PlanFixture plan;
    std::shared_ptr<FPRoom> room;

    void SetUp() override
    {
        TestHome::SetUp();
        // The base SetUp runs before the room is added to the fixture's floor.
        room = plan.addRect(0, 0, 4, 3);
    }
    FPFloor& floor() { return plan.floor(); }

    std::shared_ptr<FPOpening> door(const QVVector2& centre, double width = 0.82)
    {
        // A square scaled door, 0.82 wide by default, made on this floor but not yet placed.
        return std::make_shared<FPOpening>(centre, width, CGSize {width, width}, &floor(), "door-single.png",
                                           FPOpeningTypeScaled);
    }
    std::shared_ptr<FPFitout> fitout(const CGRect& rect)
    {
        // A fitout in rect, made on this floor but not yet placed.
        return std::make_shared<FPFitout>(rect, &floor(), "bedroom-kingBed.png");
    }
    std::shared_ptr<FPFreedrawLine> line(const QVVector2& from, double length, bool curvable)
    {
        // Width 0.05, middle offset zero, no arrowheads.
        return std::make_shared<FPFreedrawLine>(from, length, QVVector2 {0, 0}, 0.05, curvable, false, false, &floor());
    }
    // A text is laid out from its lower-left corner at the font's size; this one is centred on the point.
    std::shared_ptr<FPFreedrawText> text(const QVVector2& centre, const std::string& words)
    {
        auto item = std::make_shared<FPFreedrawText>(centre, words, &floor());
        // Shifts the text by the gap between the wanted centre and the centroid it got.
        item->moveFPPolygon(centre - item->polygon().centroid());
        return item;
    }
    template <typename Item>
    static bool holds(const std::vector<std::shared_ptr<Item>>& items, const std::shared_ptr<Item>& item)
    {
        // Compares shared pointers, so it finds that exact item, not an equal one.
        return std::find(items.begin(), items.end(), item) != items.end();
    }
};

// The saved text with every real rounded to 1e-6: edge directions are compared in single precision,
// so re-placing an opening on its wall may turn it by about 1e-7 radians.
std::string savedText(const KTPlistDictionary& plan)
{
    // Captures the number inside each real element; compiled once for every call.
    static const std::regex real("<real>([^<]*)</real>");
    const std::string text = KTPlistXML::serialize(KTPlistValue(plan));
    std::string rounded;
    auto last = text.cbegin();
    // Copies the text between matches unchanged and rewrites each real in place.
    for (std::sregex_iterator match(text.begin(), text.end(), real), end; match != end; ++match) {
        rounded.append(last, (*match)[0].first);
        char value[64];
        // Adding 0.0 turns a negative zero positive; a tiny negative still prints as -0.000000, so
        // the next line maps that to 0.000000 as well.
        std::snprintf(value, sizeof value, "%.6f", std::stod((*match)[1].str()) + 0.0);
        rounded += std::string("<real>") + (std::string(value) == "-0.000000" ? "0.000000" : value) + "</real>";
        last = (*match)[0].second;
    }
    // Keeps the text after the last real.
    rounded.append(last, text.cend());
    return rounded;
}

} // namespace

TEST_F(FPItemPlacementTest, OpeningsNeedTheirCentreAndBothEndsOnTheOutline)
{
    // A second room whose bottom edge is split by a straight vertex at (12, 0).
    auto split = plan.addRoom({{10, 0}, {12, 0}, {14, 0}, {14, 3}, {10, 3}});
    struct Case {
        const char* name;
        QVVector2 centre;
        bool accepted;
        FPRoom* room;
        std::int64_t wallIndex;
    } cases[] = {
        {"in the middle of a wall", {2, 0}, true, room.get(), 0},
        {"end overhangs the wall's end into space", {3.8, 0}, false, nullptr, -1},
        {"centre off every wall", {2, 0.5}, false, nullptr, -1},
        {"end reaches round a corner onto the next wall", {11.9, 0}, true, split.get(), 0},
        {"centre on the corner itself", {12, 0}, true, split.get(), 0},
    };
    for (const Case& c : cases) {
        auto opening = door(c.centre);
        // Sentinels: on refusal the check must leave both outputs untouched.
        double angle = 99;
        std::int64_t index = 99;
        // The check alone, then the real insertion, must agree for each case.
        EXPECT_EQ(floor().anyRoomIsAbleToInsertOpening(*opening, angle, index), c.accepted) << c.name;
        EXPECT_EQ(floor().attemptToInsertOpeningIntoAnyRoom(opening), c.accepted) << c.name;
        EXPECT_EQ(opening->owningRoom(), c.room) << c.name;
        EXPECT_EQ(floor().openingIsOwnedByAnyRoom(opening.get()), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(index, c.wallIndex) << c.name;
            EXPECT_EQ(opening->edgeIndex(), c.wallIndex) << c.name;
            // A second insertion of an owned opening fails.
            EXPECT_FALSE(floor().attemptToInsertOpeningIntoAnyRoom(opening)) << c.name;
        } else {
            EXPECT_EQ(angle, 99) << c.name << ": nothing is stored on refusal";
            EXPECT_EQ(index, 99) << c.name;
        }
    }
    // The room took only the first case; the split room took the last two.
    EXPECT_EQ(room->openings().size(), 1u);
    EXPECT_EQ(split->openings().size(), 2u);
}

TEST_F(FPItemPlacementTest, FitoutsGoIntoTheRoomThatHoldsThemElseTheFloor)
{
    struct Case {
        const char* name;
        CGRect rect;
        bool inRoom;
    } cases[] = {
        {"inside", {{1, 1}, {1, 1}}, true},
        {"exactly along the edges", {{0, 0}, {4, 1}}, true},
        {"one corner 1 cm outside", {{-0.01, 1}, {1, 1}}, false},
        {"far away", {{10, 10}, {1, 1}}, false},
    };
    for (const Case& c : cases) {
        auto item = fitout(c.rect);
        // Insertion succeeds either way; only the list the fitout lands in differs.
        EXPECT_TRUE(floor().attemptToInsertFitoutIntoFloor(item)) << c.name;
        EXPECT_EQ(holds(room->fitouts(), item), c.inRoom) << c.name;
        EXPECT_EQ(holds(floor().floorFitouts(), item), !c.inRoom) << c.name;
        EXPECT_TRUE(floor().fitoutIsOwnedByFloor(item.get())) << c.name;
        EXPECT_FALSE(floor().attemptToInsertFitoutIntoFloor(item)) << c.name << ": already owned";
    }

    // Moved out of the room and placed again, the first fitout lands in the floor's list.
    auto moved = room->fitouts().front();
    moved->moveFPPolygon({10, 0});
    EXPECT_TRUE(floor().reinsertFitoutIntoFloor(moved));
    EXPECT_FALSE(holds(room->fitouts(), moved));
    EXPECT_TRUE(holds(floor().floorFitouts(), moved));

    EXPECT_TRUE(floor().attemptToRemoveFitoutFromFloor(moved.get()));
    // Removal reports false once the fitout is no longer owned; inserting nullptr is refused.
    EXPECT_FALSE(floor().attemptToRemoveFitoutFromFloor(moved.get()));
    EXPECT_FALSE(floor().attemptToInsertFitoutIntoFloor(nullptr));
}

TEST_F(FPItemPlacementTest, FreedrawsArePlacedByTheirReferencePoint)
{
    struct Case {
        const char* name;
        std::shared_ptr<FPFreedraw> item;
        bool inRoom;
    } cases[] = {
        // Vertex 1 of a straight line is its end, of a curvable line its middle.
        {"straight line ending inside", line({-1, 1}, 2, false), true},
        {"straight line ending outside", line({3, 1}, 2, false), false},
        {"curvable line with its middle outside", line({-3, 1}, 4, true), false},
        {"curvable line with its middle inside", line({1, 1}, 4, true), true},
        {"text centred inside", text({2, 1}, "Pantry"), true},
        {"box overhanging with its centroid inside", std::make_shared<FPFreedrawShapeBox>(CGRect {{3, 1}, {1.8, 1}}, false, &floor()), true},
        {"circle with its centroid outside", std::make_shared<FPFreedrawShapeCircle>(CGRect {{3.5, 1}, {2, 2}}, false, &floor()), false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(floor().attemptToInsertFreedrawIntoFloor(c.item)) << c.name;
        EXPECT_EQ(holds(room->freedraws(), c.item), c.inRoom) << c.name;
        EXPECT_EQ(holds(floor().floorFreedraws(), c.item), !c.inRoom) << c.name;
    }

    // After the room moves away, every freedraw is placed again where it now lies.
    room->moveFPPolygon({2, 0});
    room->reinsertRoomAndBlockFreedrawsIntoBlock();
    std::set<std::string> inRoom;
    for (const auto& freedraw : room->freedraws())
        inRoom.insert(freedraw->referenceID());
    for (const Case& c : cases) {
        // Expected ownership is asked of the room at its new place, not fixed in advance.
        const bool expected = room->roomIsAbleToInsertFreedraw(*c.item);
        EXPECT_EQ(inRoom.count(c.item->referenceID()) == 1, expected) << c.name;
        EXPECT_TRUE(floor().freedrawIsOwnedByFloor(c.item.get())) << c.name;
    }
    // Every item is in exactly one list: none lost or duplicated.
    EXPECT_EQ(room->freedraws().size() + floor().floorFreedraws().size(), std::size(cases));
}

TEST_F(FPItemPlacementTest, ARoomCarriesItsItemsAndItsOpeningsKeepTheirPlaceOnTheWall)
{
    // (1, 3) lies on the room's top edge.
    auto opening = door({1, 3});
    auto bed = fitout({{1, 1}, {1, 1}});
    auto study = text({2, 2}, "Study");
    ASSERT_TRUE(floor().attemptToInsertOpeningIntoAnyRoom(opening));
    ASSERT_TRUE(floor().attemptToInsertFitoutIntoFloor(bed));
    ASSERT_TRUE(floor().attemptToInsertFreedrawIntoFloor(study));
    const double position = opening->normalisedEdgePosition();

    // Moving the room by (5, 1) moves the door, the bed and the text with it.
    room->moveFPPolygon({5, 1});
    EXPECT_TRUE(near(opening->polygon().centroid(), {6, 4}, 1e-5));
    EXPECT_TRUE(near(bed->polygon().centroid(), {6.5, 2.5}, 1e-5));
    EXPECT_TRUE(near(study->polygon().centroid(), {7, 3}, 1e-5));
    // The edge coordinates still describe where the opening is.
    opening->recalculatePositionFromEdgeCoordinates();
    EXPECT_TRUE(near(opening->polygon().centroid(), {6, 4}, 1e-5));
    EXPECT_NEAR(opening->normalisedEdgePosition(), position, 1e-9);

    // A room that lets the opening go leaves it without an owner.
    EXPECT_TRUE(floor().attemptToRemoveOpeningFromAnyRoom(opening.get()));
    EXPECT_EQ(opening->owningRoom(), nullptr);
    ASSERT_TRUE(floor().attemptToInsertOpeningIntoAnyRoom(opening));
    // After both the floor's list and the test's handle to the room are dropped, the opening
    // reports no owning room.
    floor().rooms().clear();
    room.reset();
    EXPECT_EQ(opening->owningRoom(), nullptr);
}

TEST_F(FPItemPlacementTest, TapsPreferItemsOnRoomsThenTheNearestRoomOrSketch)
{
    // The bed's centre is (3.5, 2.5) and it lies on the room, whose centre is (2, 1.5).
    auto bed = fitout({{3, 2}, {1, 1}});
    ASSERT_TRUE(floor().attemptToInsertFitoutIntoFloor(bed));
    auto sketch = std::make_shared<FPSketch>(CGRect {{3.5, -1}, {4, 4}}, &floor(), std::nullopt);
    ASSERT_TRUE(floor().attemptToInsertSketchIntoFloor(sketch));
    // A sketch already on the floor is refused a second time.
    EXPECT_FALSE(floor().attemptToInsertSketchIntoFloor(sketch));

    // (3.2, 2.2) is nearer the room's centre than the bed's, but the bed lies on the room.
    EXPECT_EQ(floor().selectablePolygonThatBoundsOpenGLPoint({3.2, 2.2}), bed);
    // The room and the sketch overlap: the nearer centre wins.
    EXPECT_EQ(floor().selectablePolygonThatBoundsOpenGLPoint({2.5, 1}), room);
    // At (3.9, 1) the sketch's centre (5.5, 1) is 1.6 away, nearer than the room's at about 1.96;
    // at (2.5, 1) the room's is nearer.
    EXPECT_EQ(floor().selectablePolygonThatBoundsOpenGLPoint({3.9, 1}), sketch);
    EXPECT_EQ(floor().selectablePolygonThatBoundsOpenGLPoint({20, 20}), nullptr);

    bed->selectObject();
    EXPECT_EQ(floor().currentlySelectedPolygonInFloor(), bed);
    // Unselecting clears the selection on the bed itself.
    floor().unselectEverythingInFloor();
    EXPECT_FALSE(bed->selected());
    EXPECT_EQ(floor().polygonInFloorMatchingReferenceID(sketch->referenceID()), sketch);
}

TEST_F(FPItemPlacementTest, FloorBoundsIncludeItsOwnItemsAndSketches)
{
    // The fitout at (10, 10) lies outside the room, so it goes to the floor's own list.
    floor().attemptToInsertFitoutIntoFloor(fitout({{10, 10}, {1, 1}}));
    floor().attemptToInsertSketchIntoFloor(std::make_shared<FPSketch>(CGRect {{-5, -2}, {1, 1}}, &floor(), std::nullopt));
    // Called after the items are added, before the bounds are read below.
    floor().sourceBoundingRectsHaveChanged();
    // Bounds span x from -5 to 11 and y from -2 to 11: 16 by 13.
    const CGRect bounds = floor().minimumBoundingRect().rect();
    EXPECT_NEAR(bounds.origin.x, -5, 1e-9);
    EXPECT_NEAR(bounds.origin.y, -2, 1e-9);
    EXPECT_NEAR(bounds.size.width, 16, 1e-9);
    EXPECT_NEAR(bounds.size.height, 13, 1e-9);
    // The rooms-only bounds leave out fitouts and sketches: just the 4-wide room.
    EXPECT_NEAR(floor().roomsOnlyBoundingRect().rect().size.width, 4, 1e-9);

    PlanFixture other;
    EXPECT_TRUE(other.floor().isEmpty());
    // A floor-owned freedraw alone makes a floor non-empty.
    other.floor().attemptToInsertFreedrawIntoFloor(std::make_shared<FPFreedrawText>(QVVector2 {0, 0}, "x", &other.floor()));
    EXPECT_FALSE(other.floor().isEmpty());
}

TEST_F(FPItemPlacementTest, EveryItemKindSurvivesSavingAndLoading)
{
    // The garage spans x 4 to 7 and y 0 to 6; the 2.4 door at (5.5, 6) sits on its top edge.
    auto garage = std::make_shared<FPRoomGarage>(CGRect {{4, 0}, {3, 6}}, &floor(), "GARAGE");
    floor().rooms().push_back(garage);
    floor().attemptToInsertOpeningIntoAnyRoom(door({2, 0}));
    floor().attemptToInsertOpeningIntoAnyRoom(door({5.5, 6}, 2.4));
    floor().attemptToInsertFitoutIntoFloor(fitout({{1, 1}, {1.5, 1}}));
    floor().attemptToInsertFitoutIntoFloor(fitout({{-3, 0}, {1, 1}}));
    floor().attemptToInsertFreedrawIntoFloor(line({0.5, 2.5}, 2, true));
    // The text carries a byte that is not valid UTF-8.
    floor().attemptToInsertFreedrawIntoFloor(text({2, 1.5}, "Kitchen \xff"));
    floor().attemptToInsertFreedrawIntoFloor(std::make_shared<FPFreedrawShapeBox>(CGRect {{5, 1}, {1, 1}}, true, &floor()));
    floor().attemptToInsertFreedrawIntoFloor(std::make_shared<FPFreedrawShapeCircle>(CGRect {{-4, 4}, {1, 1}}, false, &floor()));
    floor().attemptToInsertFreedrawIntoFloor(std::make_shared<FPFreedrawShapeCircleOval>(CGRect {{-4, 6}, {2, 1}}, true, &floor()));
    // Land boxes go on the block's land floor and sketches on its sketch floor.
    FPFloor& land = *plan.block->landFloor();
    land.attemptToInsertFreedrawIntoFloor(std::make_shared<FPFreedrawShapeBoxLand>(CGRect {{-10, -10}, {30, 25}}, false, &land));
    FPFloor& sketches = *plan.block->sketchFloor();
    sketches.attemptToInsertSketchIntoFloor(std::make_shared<FPSketch>(CGRect {{0, 0}, {8, 6}}, &sketches, std::nullopt));
    ASSERT_EQ(room->openings().size(), 1u);
    ASSERT_EQ(garage->openings().size(), 1u);

    // Settings are saved in single precision, so the first load moves points by up to 1e-7; from
    // then on saving and loading change nothing.
    FPBlock loaded(plan.block->dictionaryCopy(), nullptr);
    const auto before = plan.block->allFPPolygonsInBlock();
    const auto after = loaded.allFPPolygonsInBlock();
    ASSERT_EQ(after.size(), before.size());
    // Two rooms, two openings, two fitouts, five freedraws, the land box and the sketch.
    EXPECT_EQ(before.size(), 13u);
    // Both blocks list their polygons in the same order, so entries are compared index by index.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i]->classString(), before[i]->classString()) << i;
        EXPECT_EQ(after[i]->referenceID(), before[i]->referenceID()) << i;
        EXPECT_TRUE(areNear(after[i]->polygon(), before[i]->polygon(), 1e-6)) << before[i]->classString();
        EXPECT_EQ(after[i]->textureFilename(), before[i]->textureFilename()) << i;
        EXPECT_NEAR(after[i]->thickness(), before[i]->thickness(), 1e-6) << i;
    }
    const KTPlistDictionary once = loaded.dictionaryCopy();
    EXPECT_EQ(savedText(FPBlock(once, nullptr).dictionaryCopy()), savedText(once));

    const FPFloor& floorLoaded = *loaded.buildingFloors().front();
    ASSERT_EQ(floorLoaded.rooms().size(), 2u);
    const auto& garageOpening = floorLoaded.rooms()[1]->openings().front();
    EXPECT_EQ(garageOpening->owningRoom(), floorLoaded.rooms()[1].get());
    // The garage's opening is loaded with an edge height 0.24 above the block's opening thickness.
    EXPECT_NEAR(garageOpening->edgeHeight(), loaded.openingThickness() + 0.24, 1e-6);
    EXPECT_EQ(floorLoaded.floorFitouts().size(), 1u);
    // Left on the floor's own lists: the fitout at (-3, 0), and the circle and oval drawn outside
    // both rooms.
    EXPECT_EQ(floorLoaded.floorFreedraws().size(), 2u);
}

TEST_F(FPItemPlacementTest, LoadingDropsItemsOfTheWrongKindAndOpeningsOffTheWalls)
{
    KTPlistDictionary roomDictionary = room->dictionaryCopy();
    // The centre (2, 1.5) is inside the room but on none of its walls.
    KTPlistDictionary offTheWall = door({2, 1.5})->dictionaryCopy();
    roomDictionary.set("Openings", KTPlistArray {KTPlistValue(offTheWall), KTPlistValue(door({2, 0})->dictionaryCopy())});
    KTPlistDictionary d;
    d.set("Rooms", KTPlistArray {KTPlistValue(roomDictionary)});
    // A room's dictionary among the floor fitouts is of the wrong kind and is dropped.
    d.set("FloorFitouts", KTPlistArray {KTPlistValue(room->dictionaryCopy()), KTPlistValue(fitout({{9, 9}, {1, 1}})->dictionaryCopy())});
    KTPlistDictionary sketchNamedAsText = FPSketch(CGRect {{0, 0}, {2, 2}}, nullptr, std::nullopt).dictionaryCopy();
    // A sketch whose dictionary names the text class.
    sketchNamedAsText.set("ClassString", "FPFreedrawText");
    d.set("Sketches", KTPlistArray {KTPlistValue(sketchNamedAsText)});

    // The ASSERTs inside only leave the lambda, so the output check below still runs.
    std::string out = captureStdout([&] {
        FPFloor loaded(d, nullptr);
        ASSERT_EQ(loaded.rooms().size(), 1u);
        EXPECT_EQ(loaded.rooms()[0]->openings().size(), 1u);
        ASSERT_EQ(loaded.floorFitouts().size(), 1u);
        EXPECT_EQ(loaded.floorFitouts()[0]->classString(), "FPFitout");
        ASSERT_EQ(loaded.sketches().size(), 1u);
        // Listed under Sketches, the entry loads as a sketch whatever class it names.
        EXPECT_EQ(loaded.sketches()[0]->classString(), "FPSketch");
    });
    // Only the opening is reported; the wrong-kind fitout is dropped without a message.
    EXPECT_EQ(out, "WARNING: Could not load opening from file into room.");
}

TEST_F(FPItemPlacementTest, OldPlansMoveTheSketchesOfEveryFloorToTheSketchFloor)
{
    auto sketchEntry = [](double x) {
        return KTPlistValue(FPSketch(CGRect {{x, 0}, {2, 2}}, nullptr, std::nullopt).dictionaryCopy());
    };
    KTPlistDictionary first = room->dictionaryCopy();
    KTPlistDictionary floorA;
    floorA.set("Rooms", KTPlistArray {KTPlistValue(first)});
    // Sketches at x 0 and 3 on the first floor, and at x 6 on the second.
    floorA.set("Sketches", KTPlistArray {sketchEntry(0), sketchEntry(3)});
    KTPlistDictionary floorB;
    floorB.set("Sketches", KTPlistArray {sketchEntry(6)});
    KTPlistDictionary d;
    d.set("Floors", KTPlistArray {KTPlistValue(floorA), KTPlistValue(floorB)});

    std::string out = captureStdout([&] {
        FPBlock block(d, nullptr);
        ASSERT_EQ(block.buildingFloors().size(), 2u);
        for (const auto& floor : block.buildingFloors())
            EXPECT_TRUE(floor->sketches().empty());
        EXPECT_EQ(block.buildingFloors()[0]->rooms().size(), 1u);
        EXPECT_TRUE(block.buildingFloors()[1]->isEmpty());
        const auto& moved = block.sketchFloor()->sketches();
        // Moved in floor order, so their centroids are at x 1, 4 and 7.
        ASSERT_EQ(moved.size(), 3u);
        for (std::size_t i = 0; i < moved.size(); ++i) {
            EXPECT_EQ(moved[i]->parentFloor(), block.sketchFloor());
            EXPECT_NEAR(moved[i]->polygon().centroid().x, 1 + 3.0 * static_cast<double>(i), 1e-9);
        }
        // The sketch floor's bounds run from x 0 to 8.
        EXPECT_NEAR(block.sketchFloor()->minimumBoundingRect().rect().size.width, 8, 1e-9);
    });
    // Moving the sketches prints nothing.
    EXPECT_EQ(out, "");
}

TEST_F(FPItemPlacementTest, CopiedFloorsPlaceCopiesOfEveryItem)
{
    FPFloor& original = floor();
    ASSERT_TRUE(floor().attemptToInsertOpeningIntoAnyRoom(door({2, 0})));
    ASSERT_TRUE(floor().attemptToInsertFitoutIntoFloor(fitout({{1, 1}, {1, 1}})));
    ASSERT_TRUE(floor().attemptToInsertFreedrawIntoFloor(line({1, 2}, 1, false)));
    ASSERT_TRUE(floor().attemptToInsertFitoutIntoFloor(fitout({{8, 8}, {1, 1}})));
    ASSERT_TRUE(floor().attemptToInsertSketchIntoFloor(std::make_shared<FPSketch>(CGRect {{0, 0}, {4, 3}}, &floor(), std::nullopt)));

    // The copy is appended as the last building floor.
    ASSERT_TRUE(plan.block->attemptToCopyFloor(&original));
    FPFloor& copy = *plan.block->buildingFloors().back();
    ASSERT_EQ(copy.rooms().size(), 1u);
    const FPRoom& copiedRoom = *copy.rooms()[0];
    ASSERT_EQ(copiedRoom.openings().size(), 1u);
    // The copied opening belongs to the copied room, not the original.
    EXPECT_EQ(copiedRoom.openings()[0]->owningRoom(), &copiedRoom);
    EXPECT_EQ(copiedRoom.fitouts().size(), 1u);
    EXPECT_EQ(copiedRoom.freedraws().size(), 1u);
    EXPECT_EQ(copy.floorFitouts().size(), 1u);
    EXPECT_EQ(copy.sketches().size(), 1u);

    std::set<std::string> ids;
    for (const auto& item : original.allFPPolygonsInFloor())
        ids.insert(item->referenceID());
    for (const auto& item : copy.allFPPolygonsInFloor()) {
        EXPECT_EQ(item->parentFloor(), &copy);
        // Copies get new reference IDs and belong to the new floor.
        EXPECT_EQ(ids.count(item->referenceID()), 0u) << item->classString() << " kept its identity";
    }
    EXPECT_EQ(copy.allFPPolygonsInFloor().size(), original.allFPPolygonsInFloor().size());
}

TEST_F(FPItemPlacementTest, AWholeFloorMoveOffsetsOnlyTheDrawingUntilItEnds)
{
    auto bed = fitout({{1, 1}, {1, 1}});
    auto outside = fitout({{6, 0}, {1, 1}});
    auto sketch = std::make_shared<FPSketch>(CGRect {{0, 0}, {1, 1}}, &floor(), std::nullopt);
    floor().attemptToInsertFitoutIntoFloor(bed);
    floor().attemptToInsertFitoutIntoFloor(outside);
    floor().attemptToInsertSketchIntoFloor(sketch);

    // Progress before beginFloorMove is ignored.
    floor().progressFloorMoveWithUserTranslation({5, 5}); // not begun: ignored
    EXPECT_TRUE(near(floor().floorMoveTranslation(), {0, 0}));
    floor().beginFloorMove();
    floor().progressFloorMoveWithUserTranslation({2, -1});
    EXPECT_TRUE(floor().floorMoveInProgress());
    // While the move is in progress only the drawing is offset; the room is still at (2, 1.5).
    EXPECT_TRUE(near(room->polygon().centroid(), {2, 1.5}));
    floor().endFloorMove();
    EXPECT_FALSE(floor().floorMoveInProgress());
    EXPECT_TRUE(near(floor().floorMoveTranslation(), {0, 0}));
    // Each item moved exactly once: the room's bed with the room, the others by the floor.
    EXPECT_TRUE(near(room->polygon().centroid(), {4, 0.5}));
    EXPECT_TRUE(near(bed->polygon().centroid(), {3.5, 0.5}));
    EXPECT_TRUE(near(outside->polygon().centroid(), {8.5, -0.5}));
    EXPECT_TRUE(near(sketch->polygon().centroid(), {2.5, -0.5}));
    // The room's bottom edge now lies at y = -1.
    EXPECT_NEAR(floor().minimumBoundingRect().rect().origin.y, -1, 1e-9);

    floor().beginFloorMove();
    floor().progressFloorMoveWithUserTranslation({9, 9});
    // A cancelled move applies nothing when it ends.
    floor().cancelFloorMove();
    floor().endFloorMove();
    EXPECT_TRUE(near(room->polygon().centroid(), {4, 0.5}));
}

// The placement rules the editor relies on are checked where items are placed, so that a wrong
// placement fails loudly in the debug build rather than corrupting the plan.
TEST_F(FPItemPlacementTest, PlacingAnItemWronglyFailsLoudly)
{
    PlanFixture otherPlan;
    // Placed straight into the room.
    auto bed = fitout({{0.5, 0.5}, {1, 1}});
    ASSERT_TRUE(room->attemptToInsertFitout(bed));
    auto placedDoor = door({2, 0});
    ASSERT_TRUE(room->attemptToInsertOpening(placedDoor));
    const std::pair<const char*, std::function<void()>> wrong[] = {
        {"twice into one room", [&] { room->attemptToInsertFitout(bed); }},
        {"an opening on a second wall", [&] { room->attemptToInsertOpening(placedDoor); }},
        {"onto another floor", [&] {
             otherPlan.floor().attemptToInsertFitoutIntoFloor(fitout({{10, 10}, {1, 1}}));
         }},
    };
    // The program may have drawing threads by now: each death runs in a fresh process.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The threadsafe style re-runs the test binary for each death, and the previous style is
    // restored afterwards.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& [name, place] : wrong)
        EXPECT_DEBUG_DEATH(place(), "") << name;
    GTEST_FLAG_SET(death_test_style, style);
}
