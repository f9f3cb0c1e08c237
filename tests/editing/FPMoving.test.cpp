#include "FurnishedPlan.hpp"
#include "MoveTestSupport.hpp"
#include "MoveEndReference.hpp"
#include "TestHome.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPDesignSceneInterface.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFreedrawShapeCircle.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPSketch.hpp"
#include "plan/FPWall.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>

namespace {

class FPMovingTest : public TestHome, public MoveFixture {};

// Containment of an exact vertex, used to find T-junctions added at points such as (4, 2).
bool hasVertex(const FPRoom& room, const QVVector2& point) { return room.polygon().containsVertex(point); }

// Returns the rooms' count when the room is not in the floor, so a failed lookup never matches a
// real index.
std::size_t indexOf(const FPFloor& floor, const FPRoom* room)
{
    for (std::size_t i = 0; i < floor.rooms().size(); ++i)
        if (floor.rooms()[i].get() == room)
            return i;
    return floor.rooms().size();
}

// Each pair is tested once, with j after i; shared edges are excluded, so rooms meeting wall to
// wall do not count as overlapping.
bool anyTwoRoomsOverlap(const FPFloor& floor)
{
    const auto& rooms = floor.rooms();
    for (std::size_t i = 0; i < rooms.size(); ++i)
        for (std::size_t j = i + 1; j < rooms.size(); ++j)
            if (rooms[i]->polygon().simplePolygonOverlapsOtherSimplePolygonExcludingEdges(rooms[j]->polygon()))
                return true;
    return false;
}

// ---- Snapping during a move ------------------------------------------------------------------

TEST_F(FPMovingTest, RoomCornerNearAnotherLinesUpInXOnlyWithAVerticalGuide)
{
    addRect(0, 0, 4, 4);
    auto moving = addRect(10, 0, 3, 3);
    settle();
    moving->beginMove();
    // Corner (10, 0) goes to (4.1, 1.7): 0.1 right of the corner (4, 0) in x, 1.7 above it.
    moving->progressMoveWithUserTranslation({-5.9, 1.7});
    // x is pulled from -5.9 to -6 so the corner lines up with x = 4, while y stays 1.7 because no
    // corner lies within reach in y.
    EXPECT_TRUE(near(moving->moveTranslation(), QVVector2 {-6, 1.7}, 1e-12));
    EXPECT_EQ(block->constructionLocationsVertical(), std::vector<double> {4});
    EXPECT_TRUE(block->constructionLocationsHorizontal().empty());
    EXPECT_TRUE(block->constructionCircles().empty());
    // Each pan update starts again from the whole drag: nothing accumulates.
    moving->progressMoveWithUserTranslation({-5.9, 1.7});
    EXPECT_TRUE(near(moving->moveTranslation(), QVVector2 {-6, 1.7}, 1e-12));
    moving->endMove();
    EXPECT_TRUE(block->constructionLocationsVertical().empty());
    // After the drop the guides are gone and the corner sits at 4, 1.7 as snapped, not at the 4.1
    // the drag asked for.
    EXPECT_TRUE(near(moving->polygon().vertexPositionAtUnregulatedIndex(0), QVVector2 {4, 1.7}));
}

TEST_F(FPMovingTest, WithSnappingOffTheDragIsTakenAsItIs)
{
    addRect(0, 0, 4, 4);
    auto moving = addRect(10, 0, 3, 3);
    moving->setSnapDuringMove(false);
    moving->beginMove();
    moving->progressMoveWithUserTranslation({-5.9, 0.05});
    // A tolerance of 0: the translation is exactly what the drag gave, with no snap applied.
    EXPECT_TRUE(near(moving->moveTranslation(), QVVector2 {-5.9, 0.05}, 0));
    EXPECT_TRUE(block->constructionLocationsVertical().empty());
    EXPECT_TRUE(block->constructionLocationsHorizontal().empty());
    moving->cancelMove();
}

TEST_F(FPMovingTest, EachKindSnapsOnlyToItsOwnKind)
{
    // The two rooms, two fitouts, two freedraw shapes and the sketch sit apart, so any vertex
    // offered across kinds would show up as an extra entry.
    auto room = addRect(0, 0, 6, 6);
    auto otherRoom = addRect(6, 0, 4, 4);
    auto fitout = std::make_shared<FPFitout>(CGRect {{1, 1}, {1, 1}}, &floor(), "bedroom-bedside.png");
    auto floorFitout = std::make_shared<FPFitout>(CGRect {{20, 20}, {1, 1}}, &floor(), "bedroom-bedside.png");
    auto box = std::make_shared<FPFreedrawShapeBox>(CGRect {{3, 3}, {1, 1}}, false, &floor());
    auto circle = std::make_shared<FPFreedrawShapeCircle>(CGRect {{30, 30}, {2, 2}}, false, &floor());
    auto sketch = std::make_shared<FPSketch>(CGRect {{40, 40}, {2, 2}}, &floor(), std::nullopt);
    for (const auto& f : {fitout, floorFitout})
        ASSERT_TRUE(floor().attemptToInsertFitoutIntoFloor(f));
    ASSERT_TRUE(floor().attemptToInsertFreedrawIntoFloor(box));
    ASSERT_TRUE(floor().attemptToInsertFreedrawIntoFloor(circle));
    ASSERT_TRUE(floor().attemptToInsertSketchIntoFloor(sketch));

    // Turns points into sorted pairs, so the lists compare without regard to the order the items
    // add them in.
    auto sorted = [](std::vector<KTVector2> points) {
        std::vector<std::pair<double, double>> out;
        for (const auto& p : points)
            out.emplace_back(p.x(), p.y());
        std::sort(out.begin(), out.end());
        return out;
    };
    auto verticesOf = [&](std::initializer_list<const FPPolygon*> items) {
        std::vector<KTVector2> all;
        for (const FPPolygon* item : items)
            item->addMyReferenceVerticesForSnappingToArray(all);
        return sorted(all);
    };
    // Gathered while moving: the item itself offers nothing.
    room->beginMove();
    // The moving room sees only the other room, not the fitouts, shapes or sketch lying around it.
    EXPECT_EQ(sorted(room->snappingReferenceVertices()), verticesOf({otherRoom.get()}));
    room->cancelMove();
    fitout->beginMove();
    EXPECT_EQ(sorted(fitout->snappingReferenceVertices()), verticesOf({floorFitout.get()}));
    fitout->cancelMove();
    box->beginMove();
    // A circle offers the middles of its sides.
    EXPECT_EQ(sorted(box->snappingReferenceVertices()),
              sorted({{31.0, 30.0}, {32.0, 31.0}, {31.0, 32.0}, {30.0, 31.0}}));
    box->cancelMove();
    EXPECT_EQ(sorted(circle->verticesToSnapInMovingPolygon()), sorted({{31.0, 30.0}, {32.0, 31.0}, {31.0, 32.0}, {30.0, 31.0}}));
    sketch->beginMove();
    // Nothing at all: no other sketch lies in the floor for it to snap to.
    EXPECT_TRUE(sketch->snappingReferenceVertices().empty());
    sketch->cancelMove();
}

// ---- Transit ---------------------------------------------------------------------------------

TEST_F(FPMovingTest, AMovingItemIsOutOfItsFloorUntilItIsDropped)
{
    auto first = addRect(0, 0, 4, 4);
    auto second = addRect(4, 0, 4, 4);
    auto third = addRect(8, 0, 4, 4);
    auto fitout = std::make_shared<FPFitout>(CGRect {{1, 1}, {1, 1}}, &floor(), "bedroom-bedside.png");
    ASSERT_TRUE(floor().attemptToInsertFitoutIntoFloor(fitout));
    settle();
    second->beginMove();
    EXPECT_TRUE(editor.objectsAreInTransit());
    // Three rooms less the one being moved.
    EXPECT_EQ(floor().rooms().size(), 2u);
    EXPECT_EQ(editor.objectsInTransit().front().get(), second.get());
    second->progressMoveWithUserTranslation({0, 10});
    second->endMove();
    EXPECT_FALSE(editor.objectsAreInTransit());
    // The room is dropped well clear of the others, at 10 m up, and it goes back to its old index
    // rather than to the end of the list.
    EXPECT_EQ(indexOf(floor(), second.get()), 1u) << "a moved room keeps its place among the rooms";

    fitout->beginMove();
    EXPECT_TRUE(first->fitouts().empty());
    // The fitout at (1, 1) in the first room lands at (9, 1), inside the third room, which spans x
    // 8 to 12.
    fitout->progressMoveWithUserTranslation({8, 0});
    fitout->endMove();
    ASSERT_EQ(third->fitouts().size(), 1u) << "a fitout joins the room it now lies in";
    EXPECT_EQ(third->fitouts()[0].get(), fitout.get());
}

// ---- Rooms against rooms ---------------------------------------------------------------------

TEST_F(FPMovingTest, RoomDroppedOnAnotherGoesBackAndTheFloorIsAsItWas)
{
    auto left = addRect(0, 0, 4, 4);
    addRect(4, 0, 4, 2);
    addRect(4, 2, 4, 2);
    // A door on the left room's bottom wall and a hidden wall give the saved text more state that
    // a refused move must restore.
    auto door = std::make_shared<FPOpening>(QVVector2 {2, 0}, 0.8, CGSize {0.8, 0.8}, &floor(), "door-single.png",
                                            FPOpeningTypeScaled);
    ASSERT_TRUE(floor().attemptToInsertOpeningIntoAnyRoom(door));
    left->walls()[1]->toggleVisibility();
    left->visibilityHasChanged();
    settle();
    // The left room's wall at x = 4 has the neighbours' T-junction at (4, 2).
    ASSERT_TRUE(hasVertex(*left, {4, 2}));
    const std::string before = savedFloor();
    left->beginMove();
    // A shift of 2 across and 1 up lands it on both right-hand rooms.
    left->progressMoveWithUserTranslation({2, 1});
    EXPECT_FALSE(left->validMove());
    left->endMove();
    // Compared as saved text, so hidden walls, the door and the T-junction all have to come back.
    EXPECT_TRUE(sameText(savedFloor(), before));
    EXPECT_EQ(indexOf(floor(), left.get()), 0u);
    EXPECT_FALSE(editor.objectsAreInTransit());
}

TEST_F(FPMovingTest, RoomDroppedEdgeToEdgeGainsAndGivesTJunctionsWithInternalWallsBetween)
{
    auto big = addRect(0, 0, 6, 6);
    auto small = addRect(20, 0, 2, 2);
    settle();
    // Its left side lies along the big room's right wall, from y 1 to 3.
    drag(*small, {-14, 1});
    ASSERT_FALSE(small->moveInProgress());
    EXPECT_TRUE(near(small->polygon().vertexPositionAtUnregulatedIndex(0), QVVector2 {6, 1}));
    EXPECT_TRUE(hasVertex(*big, {6, 1}));
    EXPECT_TRUE(hasVertex(*big, {6, 3}));
    // The big room's four corners plus the two junctions at (6, 1) and (6, 3).
    EXPECT_EQ(big->polygon().numberOfSides(), 6);
    // The stretch of the big room's wall between the junctions is shared: internal on both sides.
    int shared = 0;
    for (const auto& wall : big->walls()) {
        const KTPointLine& line = wall->wallLine();
        // A wall counts as shared when both ends lie on x = 6 and its y range lies within 1 to 3,
        // with a small tolerance for rounding.
        const bool between = std::abs(line.point1().x() - 6) < 1e-9 && std::abs(line.point2().x() - 6) < 1e-9 &&
                             std::min(line.point1().y(), line.point2().y()) > 0.999 &&
                             std::max(line.point1().y(), line.point2().y()) < 3.001;
        if (between) {
            ++shared;
            EXPECT_FALSE(wall->externalWall());
        } else {
            EXPECT_TRUE(wall->externalWall());
        }
    }
    EXPECT_EQ(shared, 1);
    EXPECT_FALSE(small->walls()[3]->externalWall()) << "the small room's left wall";
    EXPECT_TRUE(small->walls()[0]->externalWall());

    // Dropped with its corner on the middle of the big room's wall the other way: the big room's
    // corner (6, 6) lies inside the small room's left wall.
    drag(*small, {0, 4});
    EXPECT_TRUE(hasVertex(*small, {6, 6}));
    EXPECT_TRUE(hasVertex(*big, {6, 5}));
    EXPECT_FALSE(hasVertex(*big, {6, 1})) << "junctions left behind are cleaned up";
}

// The first two rooms of a fixture plan: the sizes rooms are drawn at.
std::pair<KTBoundingRect, KTBoundingRect> firstTwoRoomsOf(const std::string& fixture)
{
    // The path is built from the fixtures directory given at build time.
    auto plan = KTStorage::readPlistAtFilePath(std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans/" + fixture);
    EXPECT_TRUE(plan) << fixture;
    // A missing file has already failed the check above; an empty dictionary then builds a block,
    // and at() throws when the rooms it needs are not there.
    FPBlock block(plan ? *plan : KTPlistDictionary(), nullptr);
    const auto& rooms = block.buildingFloors().at(0)->rooms();
    return {*rooms.at(0)->polygon().boundingRect(), *rooms.at(1)->polygon().boundingRect()};
}

// Two rooms whose drawn walls touch face to face have outlines further apart than corners snap
// (each external wall stands E - I/2 outside its room): the dragged room is pulled across so that
// one internal wall stands between them.
TEST_F(FPMovingTest, RoomsDroppedFaceToFaceShareOneInternalWall)
{
    const double faceToFace = 2 * block->externalWallThickness() - block->internalWallThickness();
    // One external wall thickness plus the construction tolerance is the farthest gap that still
    // joins, so the last two rows sit 0.01 either side of it.
    const double reach = block->externalWallThickness() + FPDesignSceneInterface::kConstructionTolerance;
    ASSERT_GT(faceToFace, FPDesignSceneInterface::kConstructionTolerance) << "corners alone would not join them";
    for (const char* fixture : {"two-bedroom-flat.plist", "l-shaped-house.plist"}) {
        const auto [first, second] = firstTwoRoomsOf(fixture);
        struct Row {
            const char* name;
            double gap; // between the centre-lines when let go
            bool joins;
        };
        for (const Row& row : {Row {"walls face to face", faceToFace, true}, Row {"slightly overlapping", -0.1, true},
                               Row {"just within reach", reach - 0.01, true}, Row {"out of reach", reach + 0.01, false}}) {
            SCOPED_TRACE(std::string(fixture) + ": " + row.name);
            // A new fixture per row, so each drop starts from the same two rooms rather than from
            // the last row's result.
            MoveFixture fixtureFloor;
            auto still = fixtureFloor.addRect(0, 0, first.width(), first.height());
            auto moving = fixtureFloor.addRect(first.width() + 10, 0, second.width(), second.height());
            fixtureFloor.settle();
            // Let go with its left edge the gap away from the first room's right edge, a little higher.
            moving->beginMove();
            // The room starts 10 to the right of the first one, so a translation of gap - 10
            // leaves its left edge exactly gap from the first room's right edge.
            moving->progressMoveWithUserTranslation({row.gap - 10, 0.3});
            const auto band = fixtureFloor.block->sharedWallHighlight();
            // The shared-wall highlight exists during the move exactly when the drop will join.
            ASSERT_EQ(band.has_value(), row.joins);
            moving->endMove();
            const KTBoundingRect dropped = *moving->polygon().boundingRect();
            if (!row.joins) {
                // Out of reach, nothing pulls the room, so it lands where it was let go, within
                // 1e-9.
                EXPECT_NEAR(dropped.xMin(), first.width() + row.gap, 1e-9);
                continue;
            }
            // The band lies along the stretch the rooms now share.
            EXPECT_NEAR(dropped.xMin(), first.width(), 1e-9);
            EXPECT_NEAR(band->first.x, first.width(), 1e-9);
            EXPECT_NEAR(band->second.x, first.width(), 1e-9);
            // The band's length is the overlap of the two rooms' y ranges; the dropped room is
            // raised 0.3, so that overlap depends on the two heights.
            EXPECT_NEAR(std::abs(band->second.y - band->first.y),
                        std::min(first.height(), dropped.yMax()) - std::max(0.0, dropped.yMin()), 1e-9);
            int internal = 0;
            for (const auto& room : {still, moving})
                for (const auto& wall : room->walls())
                    internal += wall->externalWall() ? 0 : 1;
            // Every other wall of the two rooms stays external.
            EXPECT_EQ(internal, 2) << "one shared stretch, seen from each room";
        }
    }
}

TEST_F(FPMovingTest, CopyDroppedOnARoomIsDeletedAndItsNeighboursAreUntouched)
{
    auto left = addRect(0, 0, 4, 4, "BED 2");
    addRect(4, 0, 4, 2);
    addRect(4, 2, 4, 2);
    settle();
    const std::string before = savedFloor();
    // The copy comes back already moving and selected, with its own reference ID, while the
    // original is unselected.
    auto copy = editor.beginMoveOfCopyOfItem(*left);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->selected());
    EXPECT_FALSE(left->selected());
    EXPECT_NE(copy->referenceID(), left->referenceID());
    // Its name is expected to follow on from the original's, so a copy of BED 2 is BED 3.
    EXPECT_EQ(std::dynamic_pointer_cast<FPRoom>(copy)->name(), "BED 3");
    copy->progressMoveWithUserTranslation({1, 1});
    EXPECT_FALSE(copy->validMove());
    // Only the transit list holds it now: the end deletes it while it runs.
    const std::weak_ptr<FPMoveablePolygon> watch = copy;
    // A raw pointer is kept because the test's shared pointer is dropped to let the end delete the
    // copy; it must not be used after endMove.
    FPMoveablePolygon* dropped = copy.get();
    copy.reset();
    dropped->endMove();
    EXPECT_TRUE(watch.expired()) << "the copy is gone";
    EXPECT_FALSE(editor.objectsAreInTransit());
    EXPECT_TRUE(sameText(savedFloor(), before));
}

TEST_F(FPMovingTest, CopiedOpeningDroppedOffTheWallsIsDeleted)
{
    addRect(0, 0, 4, 4);
    auto door = std::make_shared<FPOpening>(QVVector2 {2, 0}, 0.8, CGSize {0.8, 0.8}, &floor(), "door-single.png",
                                            FPOpeningTypeScaled);
    ASSERT_TRUE(floor().attemptToInsertOpeningIntoAnyRoom(door));
    const std::string before = savedFloor();
    auto copy = editor.beginMoveOfCopyOfItem(*door);
    ASSERT_TRUE(std::dynamic_pointer_cast<FPOpening>(copy));
    // Twenty metres up is far from every wall of the 4 m room, so the copied door has nowhere to
    // sit.
    copy->progressMoveWithUserTranslation({2, 20});
    EXPECT_FALSE(copy->validMove());
    // Only the transit list holds it now: the end deletes it while it runs.
    const std::weak_ptr<FPMoveablePolygon> watch = copy;
    FPMoveablePolygon* dropped = copy.get();
    copy.reset();
    dropped->endMove();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(editor.objectsAreInTransit());
    EXPECT_TRUE(sameText(savedFloor(), before));
}

TEST_F(FPMovingTest, CopyDroppedInAFreePlaceStays)
{
    auto room = addRect(0, 0, 4, 4, "BED 1");
    auto fitout = std::make_shared<FPFitout>(CGRect {{1, 1}, {1, 1}}, &floor(), "bedroom-bedside.png");
    ASSERT_TRUE(floor().attemptToInsertFitoutIntoFloor(fitout));
    auto roomCopy = editor.beginMoveOfCopyOfItem(*room);
    // Ten across puts the copy at x 10 to 14, clear of the original at 0 to 4.
    roomCopy->progressMoveWithUserTranslation({10, 0});
    roomCopy->endMove();
    EXPECT_EQ(floor().rooms().size(), 2u);
    EXPECT_FALSE(roomCopy->deleteOnMoveCancel());
    auto fitoutCopy = editor.beginMoveOfCopyOfItem(*fitout);
    ASSERT_TRUE(std::dynamic_pointer_cast<FPFitout>(fitoutCopy));
    // The copied fitout at (1, 1) lands at (11, 1), inside the copied room at index 1.
    fitoutCopy->progressMoveWithUserTranslation({10, 0});
    fitoutCopy->endMove();
    ASSERT_EQ(floor().rooms()[1]->fitouts().size(), 1u);
    EXPECT_EQ(floor().rooms()[1]->fitouts()[0].get(), fitoutCopy.get());
}

// Part-way refusals of every kind of item leave the saved floor exactly as it was.
TEST_F(FPMovingTest, RefusedMovesOfEveryKindLeaveTheFloorByteIdentical)
{
    FurnishedPlan::fillFloor(floor(), 6, 7);
    settle();
    const std::string before = savedFloor();
    // The lower rooms hold the doors of the rooms above them too.
    auto room = floor().rooms()[1];
    ASSERT_FALSE(room->openings().empty());
    ASSERT_FALSE(room->fitouts().empty());
    // An opening dragged far from every wall, a room onto its neighbour, a drag called off.
    auto opening = room->openings()[0];
    // Each drag is made and checked in turn, so a failure names the kind of item whose refusal
    // changed the floor.
    drag(*opening, {50, 50});
    EXPECT_TRUE(sameText(savedFloor(), before)) << "opening";
    drag(*room, {1, 1});
    EXPECT_TRUE(sameText(savedFloor(), before)) << "room";
    auto fitout = room->fitouts()[0];
    fitout->beginMove();
    fitout->progressMoveWithUserTranslation({3, 3});
    fitout->cancelMove();
    EXPECT_TRUE(sameText(savedFloor(), before)) << "fitout";
    room->beginMove();
    room->progressMoveWithUserTranslation({30, 0});
    room->cancelMove();
    // A cancel with no refusal restores the floor just as a refused drop does.
    EXPECT_TRUE(sameText(savedFloor(), before)) << "room called off";
}

TEST_F(FPMovingTest, OpeningSlidesToTheNearestWallAndStaysOnIt)
{
    auto room = addRect(0, 0, 4, 4);
    auto door = std::make_shared<FPOpening>(QVVector2 {2, 0}, 0.8, CGSize {0.8, 0.8}, &floor(), "door-single.png",
                                            FPOpeningTypeScaled);
    ASSERT_TRUE(floor().attemptToInsertOpeningIntoAnyRoom(door));
    door->beginMove();
    // From the bottom wall's middle at (2, 0), the drag aims near (3.9, 1.5), which lies nearest
    // the right wall at x = 4.
    door->progressMoveWithUserTranslation({1.9, 1.5});
    EXPECT_TRUE(door->validMove());
    door->endMove();
    ASSERT_EQ(room->openings().size(), 1u);
    EXPECT_EQ(door->owningRoom(), room.get());
    // The right wall is expected at edge index 1, and the door's centre lands on it at x = 4.
    EXPECT_EQ(door->edgeIndex(), 1);
    EXPECT_NEAR(door->polygon().centroid().x, 4, 1e-9);
}

// ---- Property: rooms never overlap -----------------------------------------------------------

TEST_F(FPMovingTest, RoomsNeverOverlapAndRefusedMovesChangeNothing)
{
    // A fixed seed keeps every run the same, so a failing plan and step can be replayed.
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> offset(-7, 7);
    int accepted = 0, refused = 0;
    for (int plan = 0; plan < 25; ++plan) {
        MoveFixture fixture;
        // Plans hold 4 to 9 rooms as plan counts up, each with its own fill seed.
        FurnishedPlan::fillFloor(fixture.floor(), 4 + plan % 6, static_cast<unsigned>(plan + 1));
        fixture.settle();
        captureStdout([&] {
            for (int step = 0; step < 16; ++step) {
                auto& rooms = fixture.floor().rooms();
                auto room = rooms[random() % rooms.size()];
                // Snapping is off on every third step, so moves taken exactly as dragged are
                // tested too.
                room->setSnapDuringMove(step % 3 != 0);
                const std::string before = fixture.savedFloor();
                // Half the drags on the half-metre grid, so rooms often land edge to edge.
                QVVector2 translation {offset(random), offset(random)};
                if (step % 2 == 0)
                    translation = {std::round(translation.x * 2) / 2, std::round(translation.y * 2) / 2};
                room->beginMove();
                // A half-way update comes first; the second gives the whole drag again, so only
                // the final translation should count.
                room->progressMoveWithUserTranslation({translation.x / 2, translation.y / 2});
                room->progressMoveWithUserTranslation(translation);
                const bool valid = room->validMove();
                room->endMove();
                const std::string context = "plan " + std::to_string(plan) + ", step " + std::to_string(step);
                // Checked after every move, accepted or refused, across the whole floor and not
                // only the moved room.
                ASSERT_FALSE(anyTwoRoomsOverlap(fixture.floor())) << context;
                if (valid) {
                    ++accepted;
                } else {
                    ++refused;
                    ASSERT_TRUE(sameText(fixture.savedFloor(), before)) << context;
                }
            }
        });
        // The ASSERTs inside the lambda return only from it, so a fatal failure stops the loop
        // here instead of running further plans on a broken state.
        if (HasFatalFailure())
            return;
    }
    // Both branches were exercised.
    EXPECT_GT(accepted, 50);
    EXPECT_GT(refused, 50);
}

TEST_F(FPMovingTest, MoveAndOppositeMoveGiveBackTheSavedFloor)
{
    FurnishedPlan::fillFloor(floor(), 9, 3);
    settle();
    const KTPlistDictionary before = floor().dictionaryCopy();
    // Index 8 needs the nine rooms filled above; the drags land far outside the plan and then come
    // back.
    for (std::size_t i : {0u, 4u, 8u}) {
        auto room = floor().rooms()[i];
        const QVVector2 centre = room->polygon().centroid();
        drag(*room, {40, 25});
        // This centroid check confirms the room really went out and was not refused before it is
        // brought back.
        ASSERT_TRUE(near(room->polygon().centroid(), centre + QVVector2 {40, 25}));
        drag(*room, {-40, -25});
    }
    // floorsAgree compares the dictionaries as whole floors, so junctions added and then removed
    // by the two moves must also net out.
    EXPECT_TRUE(floorsAgree(floor().dictionaryCopy(), before));
}

// The pass skips rooms whose rectangles are apart; it must insert exactly what the
// straightforward pass does.
TEST_F(FPMovingTest, MoveEndPassesAgreeWithTheirStraightforwardForms)
{
    std::size_t inserted = 0, removed = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        MoveFixture fast, reference;
        // Seeds 1 to 12 give floors of 9 to 42 rooms, filled identically in both fixtures.
        const int rooms = 6 + static_cast<int>(seed * 3);
        MoveEndReference::fillFloorWithStaggeredRows(fast.floor(), rooms, seed);
        MoveEndReference::fillFloorWithStaggeredRows(reference.floor(), rooms, seed);
        std::size_t cornersBefore = 0;
        for (const auto& room : fast.floor().rooms())
            cornersBefore += room->polygon().polygonVertices().size();
        for (std::size_t k = 0; k < fast.floor().rooms().size(); ++k) {
            // Both passes run room by room in the same order, so a difference points at the room
            // where the fast pass skipped something it should not.
            fast.floor().rooms()[k]->addRequiredVerticesToParentLand();
            MoveEndReference::addRequiredVerticesToParentLand(*reference.floor().rooms()[k]);
        }
        std::size_t cornersAfter = 0;
        auto expectSameRooms = [&] {
            for (std::size_t k = 0; k < fast.floor().rooms().size(); ++k) {
                const FPRoom& a = *fast.floor().rooms()[k];
                const FPRoom& b = *reference.floor().rooms()[k];
                ASSERT_EQ(a.polygon().polygonVertices().size(), b.polygon().polygonVertices().size()) << seed << " " << k;
                for (std::size_t i = 0; i < a.polygon().polygonVertices().size(); ++i)
                    EXPECT_TRUE(near(a.polygon().polygonVertices()[i].vector2(), b.polygon().polygonVertices()[i].vector2(), 0));
                EXPECT_EQ(a.wallVisibilityBoolArray(), b.wallVisibilityBoolArray());
            }
        };
        for (std::size_t k = 0; k < fast.floor().rooms().size(); ++k) {
            const FPRoom& a = *fast.floor().rooms()[k];
            const FPRoom& b = *reference.floor().rooms()[k];
            ASSERT_EQ(a.polygon().polygonVertices().size(), b.polygon().polygonVertices().size()) << seed << " " << k;
            for (std::size_t i = 0; i < a.polygon().polygonVertices().size(); ++i)
                EXPECT_TRUE(near(a.polygon().polygonVertices()[i].vector2(), b.polygon().polygonVertices()[i].vector2(), 0));
            EXPECT_EQ(a.wallVisibilityBoolArray(), b.wallVisibilityBoolArray());
            cornersAfter += a.polygon().polygonVertices().size();
        }
        // The corners gained across all rooms are the junctions inserted, added up over every
        // seed.
        inserted += cornersAfter - cornersBefore;
        // A group of every other row alone: the junctions that the rows left out put there are
        // redundant, and go, the same ones either way.
        std::vector<double> rowBottoms;
        for (const auto& room : fast.floor().rooms())
            rowBottoms.push_back(room->polygon().boundingRect()->yMin());
        std::sort(rowBottoms.begin(), rowBottoms.end());
        // Each distinct bottom y is one row, so a room's row is the index of its bottom in this
        // sorted list.
        rowBottoms.erase(std::unique(rowBottoms.begin(), rowBottoms.end()), rowBottoms.end());
        FPFloor::RoomGroup fastGroup, referenceGroup;
        for (std::size_t k = 0; k < fast.floor().rooms().size(); ++k) {
            const double bottom = fast.floor().rooms()[k]->polygon().boundingRect()->yMin();
            const auto row = std::find(rowBottoms.begin(), rowBottoms.end(), bottom) - rowBottoms.begin();
            // Odd rows are left out of both groups, so the junctions they put into the even rows
            // are now redundant.
            if (row % 2 != 0)
                continue;
            fastGroup.push_back(fast.floor().rooms()[k]);
            referenceGroup.push_back(reference.floor().rooms()[k]);
        }
        FPFloor::removeAllRedundantPolygonVerticesFromGroup(fastGroup);
        MoveEndReference::removeAllRedundantPolygonVerticesFromGroup(referenceGroup);
        expectSameRooms();
        std::size_t cornersLeft = 0;
        for (const auto& room : fast.floor().rooms())
            cornersLeft += room->polygon().polygonVertices().size();
        // Nothing is inserted by the removal pass, so the drop in corners is what it removed.
        removed += cornersAfter - cornersLeft;
    }
    EXPECT_GT(inserted, 100u) << "the floors were full of junctions";
    EXPECT_GT(removed, 20u);
}

// ---- Room label ------------------------------------------------------------------------------

TEST_F(FPMovingTest, LabelFollowsTheWholeDragAndCancelPutsItBack)
{
    auto room = addRect(0, 0, 4, 4);
    room->beginMoveOfRoomLabel();
    // The second update replaces the first rather than adding to it, so the offset ends at 0.5,
    // 0.25.
    room->progressMoveOfRoomLabelWithUserTranslation({1, 0.5});
    room->progressMoveOfRoomLabelWithUserTranslation({0.5, 0.25});
    EXPECT_TRUE(near(room->roomLabelOffset().vector2(), QVVector2 {0.5, 0.25}, 0));
    room->cancelMoveOfRoomLabel();
    EXPECT_TRUE(near(room->roomLabelOffset().vector2(), QVVector2 {0, 0}, 0));
    // The cancel restores the offset and also drops the backup taken at the begin.
    EXPECT_FALSE(room->preMoveRoomLabelOffsetBackup());
    room->beginMoveOfRoomLabel();
    room->progressMoveOfRoomLabelWithUserTranslation({-1, 2});
    room->endMoveOfRoomLabel();
    EXPECT_FALSE(room->moveRoomLabelInProgress());
    EXPECT_TRUE(near(room->roomLabelOffset().vector2(), QVVector2 {-1, 2}, 0));
    // The room's centre (2, 2) plus the offset (-1, 2) gives the label at (1, 4).
    EXPECT_TRUE(near(room->coordsOfLabelOpenGL(), QVVector2 {1, 4}));
}

} // namespace
