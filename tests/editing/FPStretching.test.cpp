/*
 * Checks stretching of plan items. It covers corner, edge and locked-aspect stretches on each
 * stretchable class, the markers each class shows, a minimum size, quantisation to the user's
 * units, and snapping. It also covers neighbouring rooms dragged along as slaves, clean-up of
 * redundant vertices, and doors kept on their walls. Every stretch goes through a begin, one or
 * more progress calls, and endStretch or cancelStretch. Each progress translation is measured from
 * the outline at the begin. Refused stretches are checked by comparing the saved floor text or the
 * corners before and after.
 */
#include "MoveTestSupport.hpp"
#include "TestHome.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBoxLand.hpp"
#include "plan/FPFreedrawShapeCircle.hpp"
#include "plan/FPFreedrawShapeCircleOval.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPSketch.hpp"
#include "plan/FPWall.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace {

class FPStretchingTest : public TestHome, public MoveFixture {
protected:
    void TearDown() override
    {
        // The quantisation test installs a units source that captures one of its rows. Clearing it
        // here keeps later tests from reading it.
        FPUserUnits::setSource(nullptr);
        TestHome::TearDown();
    }

    std::shared_ptr<FPRoom> addPolygonRoom(std::vector<KTVector2> vertices)
    {
        auto room = std::make_shared<FPRoom>(KTPolygon(std::move(vertices)), &floor(), "ROOM");
        floor().rooms().push_back(room);
        return room;
    }
    std::shared_ptr<FPOpening> addDoor(FPRoom& room, const QVVector2& centre)
    {
        auto door = std::make_shared<FPOpening>(centre, 0.82, CGSize {0.82, 1.64}, &floor(), "door-single.png",
                                                FPOpeningTypeScaled);
        // A failed insert is recorded as a test failure, but the door is still returned so the
        // test can go on.
        EXPECT_TRUE(room.attemptToInsertOpening(door));
        return door;
    }
    // A room stretched as the editor does: the rooms of the floor may follow.
    static void stretchRoomEdge(FPRoom& room, const QVVector2& point, const QVVector2& translation)
    {
        // Rooms of the floor offered as possible slaves. Passing nullptr instead, as elsewhere,
        // stretches the item alone.
        const auto candidates = room.roomsOfFloorAsStretchCandidates();
        room.beginStretchOfEdgeThatContainsPoint(KTVector2(point), room, &candidates);
        room.progressStretchWithUserTranslation(translation);
        room.endStretch();
    }
    static void hideWall(FPRoom& room, std::size_t index)
    {
        room.walls()[index]->setVisible(false, false);
    }
};

std::vector<QVVector2> cornersOf(const FPPolygon& item)
{
    std::vector<QVVector2> corners;
    // Corners are collected in stored order, so comparisons depend on both the order and the
    // starting corner.
    for (const KTVector2& v : item.polygon().polygonVertices())
        corners.push_back(v.vector2());
    return corners;
}

::testing::AssertionResult sameCorners(const std::vector<QVVector2>& actual, const std::vector<QVVector2>& expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " corners, expected " << expected.size();
    // Each corner must match within 1e-6; only the first mismatch is reported.
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (!near(actual[i], expected[i], 1e-6))
            return ::testing::AssertionFailure() << "corner " << i << ": (" << actual[i].x << ", " << actual[i].y
                                                 << "), expected (" << expected[i].x << ", " << expected[i].y << ")";
    return ::testing::AssertionSuccess();
}

// ---- The three kinds of stretch on each class --------------------------------------------------

struct StretchRow {
    const char* name;
    // Builds a fresh item on the given floor for each row, so the rows do not affect one another.
    std::function<std::shared_ptr<FPStretchablePolygon>(FPFloor&)> make;
    // Selects which of the three begin calls is used below.
    std::int64_t type;
    QVVector2 grab;
    QVVector2 drag;
    std::vector<QVVector2> expected;
};

TEST_F(FPStretchingTest, CornerEdgeAndLockedAspectStretchesOfEachClass)
{
    const CGRect box {{0, 0}, {4, 3}};
    // Snapping is turned off so the drag lands exactly instead of being quantised.
    auto room = [box](FPFloor& f) {
        auto r = std::make_shared<FPRoom>(box, &f, "ROOM");
        r->setSnapDuringStretch(false);
        return r;
    };
    // Worked rows: corner (4,3) + (1,0.5) gives (5,3.5). The room edge drag keeps only its x of 1.
    // The fitout's top edge moves up 1, to y = 4. The sketch drag (0.8,0.6) is 1.0 along the unit
    // diagonal (0.8,0.6) of a diagonal 5 long, giving scale 1.2 and a size of 4.8 by 3.6. The drag
    // (1.4,-0.2) projects to 1.12 - 0.12 = 1.0, giving the same result. The oval's right edge
    // moves to 3.
    const StretchRow rows[] = {
        {"room corner follows the finger freely", room, FPStretchPoint::kCorner, {4, 3}, {1, 0.5},
         {{0, 0}, {4, 0}, {5, 3.5}, {0, 3}}},
        {"room edge moves only along its normal", room, FPStretchPoint::kEdge, {4, 1.5}, {1, 0.7},
         {{0, 0}, {5, 0}, {5, 3}, {0, 3}}},
        {"fitout edge", [box](FPFloor& f) { return std::make_shared<FPFitout>(box, &f, "sofa.png"); },
         FPStretchPoint::kEdge, {2, 3}, {0.3, 1}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"sketch keeps its proportions about the opposite corner",
         [box](FPFloor& f) { return std::make_shared<FPSketch>(box, &f, std::nullopt); },
         FPStretchPoint::kLockedAspectCorner, {4, 3}, {0.8, 0.6}, {{0, 0}, {4.8, 0}, {4.8, 3.6}, {0, 3.6}}},
        {"sketch dragged across its diagonal still keeps its proportions",
         [box](FPFloor& f) { return std::make_shared<FPSketch>(box, &f, std::nullopt); },
         FPStretchPoint::kLockedAspectCorner, {4, 3}, {1.4, -0.2}, {{0, 0}, {4.8, 0}, {4.8, 3.6}, {0, 3.6}}},
        {"oval edge", [box](FPFloor& f) { return std::make_shared<FPFreedrawShapeCircleOval>(box, false, &f); },
         FPStretchPoint::kEdge, {4, 1.5}, {-1, 0}, {{0, 0}, {3, 0}, {3, 3}, {0, 3}}},
        {"line corner",
         [](FPFloor& f) {
             return std::make_shared<FPFreedrawLine>(QVVector2 {0, 0}, 4, QVVector2 {0, 0}, 0.1, false, false, false, &f);
         },
         FPStretchPoint::kCorner, {4, 0}, {0, 2}, {{0, 0}, {4, 2}}},
    };
    for (const StretchRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto item = row.make(floor());
        if (row.type == FPStretchPoint::kLockedAspectCorner)
            item->beginStretchLockedAspectOfVertexNearestToPoint(KTVector2(row.grab));
        else if (row.type == FPStretchPoint::kEdge)
            item->beginStretchOfEdgeThatContainsPoint(KTVector2(row.grab), *item, nullptr);
        else
            item->beginStretchOfVertexNearestToPoint(KTVector2(row.grab), *item, nullptr);
        ASSERT_TRUE(item->stretchInProgress());
        item->progressStretchWithUserTranslation(row.drag);
        // Each update starts again from the outline at the begin: nothing accumulates.
        item->progressStretchWithUserTranslation(row.drag);
        EXPECT_TRUE(item->validStretch());
        item->endStretch();
        EXPECT_FALSE(item->stretchInProgress());
        // Calling progress twice with the same drag must give a single drag's result.
        EXPECT_TRUE(sameCorners(cornersOf(*item), row.expected));
    }
}

TEST_F(FPStretchingTest, AnEdgeStretchBegunOffTheOutlineDoesNotStart)
{
    auto room = addRect(0, 0, 4, 3);
    testing::internal::CaptureStdout();
    room->beginStretchOfEdgeThatContainsPoint(KTVector2(2.0, 1.0), *room, nullptr);
    // The edge grab at (2,1) lies inside the room, not on its outline, so the begin only warns.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING: Cannot begin stretch - point doesn't lie on polygon");
    EXPECT_FALSE(room->stretchInProgress());
}

TEST_F(FPStretchingTest, TheMarkersOfEachClass)
{
    const CGRect box {{0, 0}, {4, 2}};
    // The array starts with one unrelated marker. The results hold no extra entry, so each update
    // replaces the array's contents.
    std::vector<FPStretchPoint> markers {FPStretchPoint::stretchEdgeWithPosition(KTVector2(9.0, 9.0), 0)};
    auto typesOf = [&](const FPStretchablePolygon& item) {
        item.updateStretchPointsInArray(markers);
        std::vector<std::int64_t> types;
        for (const auto& marker : markers)
            types.push_back(marker.stretchType());
        return types;
    };
    using V = std::vector<std::int64_t>;
    constexpr std::int64_t C = FPStretchPoint::kCorner, E = FPStretchPoint::kEdge, L = FPStretchPoint::kLockedAspectCorner;
    // A room shows a corner marker and then an edge marker for each of its four sides.
    EXPECT_EQ(typesOf(FPRoom(box, &floor(), "ROOM")), (V {C, E, C, E, C, E, C, E}));
    EXPECT_EQ(typesOf(FPFitout(box, &floor(), "sofa.png")), (V {E, E, E, E}));
    EXPECT_EQ(typesOf(FPSketch(box, &floor(), std::nullopt)), (V {L, L, L, L}));
    EXPECT_EQ(typesOf(FPFreedrawShapeCircle(box, false, &floor())), (V {L, L, L, L}));
    EXPECT_EQ(typesOf(FPFreedrawShapeCircleOval(box, false, &floor())), (V {E, E, E, E}));
    EXPECT_EQ(typesOf(FPFreedrawLine({0, 0}, 4, {0, 1}, 0.1, true, false, false, &floor())), (V {C, C, C}));
    // Base markers: the corner, then the middle of the edge that starts there, along its tangent.
    FPRoom room(box, &floor(), "ROOM");
    room.updateStretchPointsInArray(markers);
    // markers[3] is the edge marker of the second side, from (4,0) to (4,2), so its middle is
    // (4,1) and its tangent points straight up, at pi/2.
    EXPECT_TRUE(near(markers[3].displayPosition().vector2(), QVVector2 {4, 1}));
    EXPECT_NEAR(markers[3].tangentAngle(), std::numbers::pi / 2, 1e-6);
}

TEST_F(FPStretchingTest, AnOpeningShowsAMarkerAtEachEndOnTheWallCentreAndResizesAlongItsWall)
{
    auto room = addRect(0, 0, 4, 3);
    settle();
    auto door = addDoor(*room, {2, 0});
    std::vector<FPStretchPoint> markers;
    door->updateStretchPointsInArray(markers);
    ASSERT_EQ(markers.size(), 2u);
    // The markers are drawn shifted by this offset from their outline positions, so the offset
    // must be non-zero.
    const QVVector2 shift = door->openingWallOffset();
    EXPECT_GT(std::hypot(shift.x, shift.y), 0.0);
    for (const auto& marker : markers) {
        EXPECT_EQ(marker.stretchType(), FPStretchPoint::kEdge);
        EXPECT_TRUE(near(marker.displayPosition().vector2(), marker.polygonPosition().vector2() + shift));
    }
    // Picks whichever marker lies right of the door's centre at x = 2.
    const FPStretchPoint& right = markers[0].polygonPosition().x() > 2 ? markers[0] : markers[1];
    door->beginStretchOfEdgeThatContainsPoint(right.polygonPosition(), *door, nullptr);
    // Worked: only the 0.3 along the wall counts. The width grows from 0.82 to 1.12 and only the
    // right end moves, so the centre moves by half, to 2.15.
    door->progressStretchWithUserTranslation({0.3, 0.4});
    EXPECT_TRUE(door->validStretch());
    door->endStretch();
    EXPECT_NEAR(door->edgeWidth(), 1.12, 1e-6);
    EXPECT_NEAR(door->polygon().centroid().x, 2.15, 1e-6);
    // The wall position follows the new centre: the next change of the room keeps it there.
    EXPECT_NEAR(door->normalisedEdgePosition(), 2.15 / 4, 1e-6);

    // Past the corner the door would hang off its wall.
    door->beginStretchOfEdgeThatContainsPoint(KTVector2(door->polygon().midpointOfEdgeAtStartingIndex(1)), *door, nullptr);
    // A further 1.5 to the right would carry the door past the room's corner at x = 4.
    door->progressStretchWithUserTranslation({1.5, 0});
    EXPECT_FALSE(door->validStretch());
    door->endStretch();
    // The refused stretch leaves the width at 1.12.
    EXPECT_NEAR(door->edgeWidth(), 1.12, 1e-6);
}

// ---- Sizes and quantisation -------------------------------------------------------------------

TEST_F(FPStretchingTest, AFitoutCannotBeStretchedBelowATenthOfAMetre)
{
    auto fitout = std::make_shared<FPFitout>(CGRect {{0, 0}, {1, 1}}, &floor(), "sofa.png");
    // Worked: dragging the right edge of a 1-wide fitout by -0.85 leaves 0.15, which is valid.
    // -0.95 leaves 0.05 and -1.05 leaves a negative width, and both are refused.
    const std::pair<double, bool> rows[] = {{-0.85, true}, {-0.95, false}, {-1.05, false}};
    for (auto [drag, valid] : rows) {
        fitout->beginStretchOfEdgeThatContainsPoint(KTVector2(1.0, 0.5), *fitout, nullptr);
        fitout->progressStretchWithUserTranslation({drag, 0});
        EXPECT_EQ(fitout->validStretch(), valid) << drag;
        // cancelStretch must restore the unit square after every row.
        fitout->cancelStretch();
        EXPECT_TRUE(sameCorners(cornersOf(*fitout), {{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    }
}

TEST_F(FPStretchingTest, RoomsAndLandQuantiseTheirSizeToTheUnitsStep)
{
    struct Row {
        const char* name;
        std::int64_t units;
        bool land;
        double drag;
        double expectedWidth;
    };
    // Worked: metric room widths 5.01/0.025 = 200.4 → 200 → 5.0, and 5.014 → 200.56 → 201 → 5.025.
    // Imperial room 5.01/0.0254 = 197.2 → 197 inches. Metric land 5.03/0.05 = 100.6 → 101 → 5.05.
    // Imperial land 5.03/0.04572 = 110.02 → 110 steps.
    const Row rows[] = {
        {"room, metric: 25 mm", FPUnitsMetric, false, 1.01, 5.0},
        {"room, metric, rounding up", FPUnitsMetric, false, 1.014, 5.025},
        {"room, imperial: one inch", FPUnitsImperial, false, 1.01, 0.0254 * 197},
        {"land, metric: 50 mm", FPUnitsMetric, true, 1.03, 5.05},
        {"land, imperial: 1.8 inches", FPUnitsImperial, true, 1.03, 0.04572 * 110},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FPUserUnits::setSource([units = row.units] { return units; });
        std::shared_ptr<FPStretchablePolygon> item;
        if (row.land) {
            item = std::make_shared<FPFreedrawShapeBoxLand>(CGRect {{0, 0}, {4, 3}}, false, block->landFloor());
            // Land snapping is turned on explicitly, while the room stretches with its default
            // setting.
            item->setSnapDuringStretch(true);
        } else {
            item = std::make_shared<FPRoom>(CGRect {{0, 0}, {4, 3}}, &floor(), "ROOM");
        }
        item->beginStretchOfEdgeThatContainsPoint(KTVector2(4.0, 1.5), *item, nullptr);
        item->progressStretchWithUserTranslation({row.drag, 0});
        item->endStretch();
        EXPECT_NEAR(item->polygon().boundingRect()->width(), row.expectedWidth, 1e-6);
        // A land box that stayed on the land floor would be the next row's snapping reference.
        if (row.land)
            block->landFloor()->attemptToRemoveFreedrawFromFloor(dynamic_cast<FPFreedraw*>(item.get()));
    }
}

TEST_F(FPStretchingTest, ARoomEdgeSnapsToANearbyCornerInsteadOfQuantising)
{
    addRect(6, 5, 2, 2);
    auto room = addRect(0, 0, 4, 3);
    settle();
    room->beginStretchOfEdgeThatContainsPoint(KTVector2(4.0, 1.5), *room, nullptr);
    // Worked: 4 + 1.8 = 5.8, which snaps to the other room's left side at x = 6, so the
    // translation becomes 2. A vertical construction line at 6 shows during the stretch and is
    // cleared on end.
    room->progressStretchWithUserTranslation({1.8, 0});
    EXPECT_TRUE(near(room->stretchTranslation(), QVVector2 {2, 0}, 1e-6));
    EXPECT_EQ(block->constructionLocationsVertical(), std::vector<double> {6});
    room->endStretch();
    EXPECT_TRUE(block->constructionLocationsVertical().empty());
}

// ---- Masters and slaves ----------------------------------------------------------------------

TEST_F(FPStretchingTest, AnEdgeStretchDragsTheNeighbourSharingTheWallAndTheWallStaysShared)
{
    auto left = addRect(0, 0, 4, 3, "LEFT");
    auto right = addRect(4, 0, 3, 3, "RIGHT");
    settle();
    const auto candidates = left->roomsOfFloorAsStretchCandidates();
    // With the floor's rooms as candidates, the right room, which shares the dragged wall, becomes
    // a slave of the left.
    left->beginStretchOfEdgeThatContainsPoint(KTVector2(4.0, 1.5), *left, &candidates);
    ASSERT_EQ(left->slaveWeakReferencePolygons().size(), 1u);
    EXPECT_TRUE(left->master());
    EXPECT_FALSE(right->master());
    EXPECT_TRUE(right->stretchInProgress());
    // The y of 0.4 is ignored by an edge stretch, so both rooms move their shared side to x = 5.
    left->progressStretchWithUserTranslation({1, 0.4});
    EXPECT_TRUE(left->validStretch());
    EXPECT_TRUE(right->validStretch());
    left->endStretch();
    EXPECT_FALSE(right->stretchInProgress());
    EXPECT_TRUE(sameCorners(cornersOf(*left), {{0, 0}, {5, 0}, {5, 3}, {0, 3}}));
    EXPECT_TRUE(sameCorners(cornersOf(*right), {{5, 0}, {7, 0}, {7, 3}, {5, 3}}));
    // One internal wall between them, each the other's coincident wall.
    const auto shared = left->walls()[1];
    // Both rooms must still refer to one wall between them, so the stretch must not split them
    // into two external walls.
    ASSERT_TRUE(shared->coincidentWall());
    EXPECT_EQ(shared->coincidentWall()->parentRoom(), right.get());
    EXPECT_FALSE(shared->externalWall());
}

TEST_F(FPStretchingTest, DraggingASharedCornerStretchesBothRoomsWithoutOverlap)
{
    auto left = addRect(0, 0, 4, 3);
    auto right = addRect(4, 0, 3, 3);
    settle();
    left->setSnapDuringStretch(false);
    const auto candidates = left->roomsOfFloorAsStretchCandidates();
    left->beginStretchOfVertexNearestToPoint(KTVector2(4.0, 3.0), *left, &candidates);
    // Worked: (4,3) + (0.5,1) = (4.5,4). Both rooms must now hold that point as a corner.
    left->progressStretchWithUserTranslation({0.5, 1});
    ASSERT_TRUE(left->validStretch());
    left->endStretch();
    EXPECT_TRUE(left->polygon().containsVertex({4.5, 4}));
    EXPECT_TRUE(right->polygon().containsVertex({4.5, 4}));
    EXPECT_FALSE(left->polygon().simplePolygonOverlapsOtherSimplePolygonExcludingEdges(right->polygon()));
}

TEST_F(FPStretchingTest, AStretchIntoAnotherRoomIsRefusedWithThePlanUnchanged)
{
    auto room = addRect(0, 0, 4, 3);
    addRect(6, 0, 3, 3);
    // A straight corner that the begin would tidy away on the other room.
    addPolygonRoom({{0, 5}, {2, 5}, {4, 5}, {4, 7}, {0, 7}});
    floor().generateAllWallVerts();
    const std::string before = savedFloor();
    const auto candidates = room->roomsOfFloorAsStretchCandidates();
    room->beginStretchOfEdgeThatContainsPoint(KTVector2(4.0, 1.5), *room, &candidates);
    // Worked: 4 + 3 = 7, which lies inside the room spanning x 6 to 9, so the stretch is invalid.
    room->progressStretchWithUserTranslation({3, 0});
    EXPECT_FALSE(room->validStretch());
    room->endStretch();
    EXPECT_FALSE(room->stretchInProgress());
    // The saved text also covers the third room, so its straight corner must be back after the
    // refused stretch.
    EXPECT_TRUE(sameText(savedFloor(), before));
}

TEST_F(FPStretchingTest, ACornerDraggedUntilTheOutlineCrossesItselfIsUndoneWhenLifted)
{
    auto room = addRect(0, 0, 4, 3);
    room->setSnapDuringStretch(false);
    settle();
    const std::string before = savedFloor();
    room->beginStretchOfVertexNearestToPoint(KTVector2(4.0, 3.0), *room, nullptr);
    // Worked: (4,3) + (-6,-1) = (-2,2), left of the room's left side, so the outline crosses
    // itself.
    room->progressStretchWithUserTranslation({-6, -1});
    EXPECT_FALSE(room->validStretch());
    room->endStretch();
    EXPECT_TRUE(sameText(savedFloor(), before));
}

// ---- Extra vertices and clean-up ---------------------------------------------------------------

TEST_F(FPStretchingTest, AnEdgeEndingInTheMiddleOfAStraightWallLeavesTheRestOfTheWallInPlace)
{
    auto room = addPolygonRoom({{0, 0}, {6, 0}, {6, 3}, {3, 3}, {0, 3}});
    room->setSnapDuringStretch(false);
    hideWall(*room, 3);
    // The grab is on the right half of the top wall, from (6,3) to (3,3). The hidden left half
    // from (3,3) to (0,3) must stay put.
    room->beginStretchOfEdgeThatContainsPoint(KTVector2(4.5, 3.0), *room, nullptr);
    room->progressStretchWithUserTranslation({0, 1});
    room->endStretch();
    // The corner (3,3) splits the top, so only (6,3) to (3,3) rises to y = 4, and a new wall from
    // (3,4) to (3,3) joins the two levels.
    EXPECT_TRUE(sameCorners(cornersOf(*room), {{0, 0}, {6, 0}, {6, 4}, {3, 4}, {3, 3}, {0, 3}}));
    // The new wall between the two levels is visible; the wall that stayed keeps its hidden flag.
    EXPECT_EQ(room->wallVisibilityBoolArray(), (std::vector<bool> {true, true, true, true, false, true}));
}

TEST_F(FPStretchingTest, AHiddenWallStaysHiddenThroughAStretchThatMergesCorners)
{
    // A notch at the top right; dragging its side out to the right wall merges two corners.
    auto room = addPolygonRoom({{0, 0}, {4, 0}, {4, 2}, {3, 2}, {3, 3}, {0, 3}});
    room->setSnapDuringStretch(false);
    settle();
    hideWall(*room, 3); // the dragged side of the notch
    hideWall(*room, 5); // the left wall, away from the merge
    // The notch side at x = 3 moves right by 1, to x = 4, which shrinks the notch's bottom wall to
    // zero length.
    room->beginStretchOfEdgeThatContainsPoint(KTVector2(3.0, 2.5), *room, nullptr);
    room->progressStretchWithUserTranslation({1, 0});
    // Already while the finger is down the merged outline carries the right flags.
    EXPECT_EQ(room->wallVisibilityBoolArray(), (std::vector<bool> {true, true, false, true, false}));
    // walls()[4] is the left wall, which was hidden before the merge.
    EXPECT_FALSE(room->walls()[4]->visible());
    room->endStretch();
    const std::vector<bool> expected {true, true, false, true, false};
    EXPECT_TRUE(sameCorners(cornersOf(*room), {{0, 0}, {4, 0}, {4, 2}, {4, 3}, {0, 3}}));
    EXPECT_EQ(room->wallVisibilityBoolArray(), expected);
    floor().generateAllWallVerts();
    EXPECT_FALSE(room->walls()[4]->visible());
    // A room rebuilt from the saved dictionary must carry the same flags, so the flags are saved
    // and not only kept in memory.
    FPRoom reloaded(room->dictionaryCopy(), &floor());
    EXPECT_EQ(reloaded.wallVisibilityBoolArray(), expected);
}

TEST_F(FPStretchingTest, TheCleanUpWalkEndsOnOutlinesWithAndWithoutSpikes)
{
    struct Row {
        const char* name;
        std::vector<KTVector2> outline;
        std::vector<QVVector2> expected;
    };
    // The spike goes out to (6,1) and back along the same line. The duplicate rows repeat (4,0)
    // and close on (0,0), and the expected result starts at (4,0), so the walk may change the
    // starting corner.
    const Row rows[] = {
        {"no spike", {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}},
        {"a spike out of the right wall", {{0, 0}, {4, 0}, {4, 1}, {6, 1}, {4, 1}, {4, 3}, {0, 3}},
         {{0, 0}, {4, 0}, {4, 1}, {4, 3}, {0, 3}}},
        {"adjacent duplicates", {{0, 0}, {4, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}}, {{4, 0}, {4, 3}, {0, 3}, {0, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FPRoom room(KTPolygon(row.outline), &floor(), "ROOM");
        room.removeRedundantStretchVertices();
        EXPECT_TRUE(sameCorners(cornersOf(room), row.expected));
    }
}

// ---- Openings ---------------------------------------------------------------------------------

TEST_F(FPStretchingTest, ADoorSurvivesStretchesAndASaveAndLoad)
{
    auto room = addRect(0, 0, 4, 3);
    settle();
    auto door = addDoor(*room, {3.3, 0});
    // Builds a room from the saved dictionary and counts its openings, checking the door is saved
    // as well as present.
    auto reloadedDoors = [&] { return FPRoom(room->dictionaryCopy(), &floor()).openings().size(); };

    // Dragging the left wall in pushes the door past the right corner: refused, the door stays.
    stretchRoomEdge(*room, {0, 1.5}, {2, 0});
    // Worked: the door sits at 3.3/4 = 0.825 of the wall. On a wall from 2 to 4 its centre would
    // be at 3.65, with its right end at 4.06, past the corner, so the stretch is refused.
    EXPECT_TRUE(sameCorners(cornersOf(*room), {{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
    EXPECT_EQ(reloadedDoors(), 1u);
    EXPECT_TRUE(near(door->polygon().centroid(), QVVector2 {3.3, 0}, 1e-6));

    // Dragging it out keeps the door at its place along the wall.
    stretchRoomEdge(*room, {0, 1.5}, {-2, 0});
    EXPECT_TRUE(sameCorners(cornersOf(*room), {{-2, 0}, {4, 0}, {4, 3}, {-2, 3}}));
    // Worked: the wall now runs from -2 to 4, so the centre is at -2 + 0.825 × 6 = 2.95.
    EXPECT_NEAR(door->polygon().centroid().x, -2 + 0.825 * 6, 1e-6);
    EXPECT_EQ(reloadedDoors(), 1u);
}

TEST_F(FPStretchingTest, ADoorOnTheDraggedWallOfASlaveAlsoDecides)
{
    auto left = addRect(0, 0, 4, 3);
    auto right = addRect(4, 0, 2, 3);
    settle();
    // The door spans 5.09 to 5.91 on the right room's bottom wall, which runs from 4 to 6.
    addDoor(*right, {5.5, 0});
    // The shared wall moves right by 0.8: the door of the right room would overhang its corner.
    stretchRoomEdge(*left, {4, 1.5}, {0.8, 0});
    // Worked: the right room would span 4.8 to 6, and keeping the door at 0.75 of its wall puts
    // its centre at 5.7 and its end at 6.11, past the corner. The right room therefore keeps its
    // corners.
    EXPECT_TRUE(sameCorners(cornersOf(*right), {{4, 0}, {6, 0}, {6, 3}, {4, 3}}));
    EXPECT_EQ(FPRoom(right->dictionaryCopy(), &floor()).openings().size(), 1u);
}

} // namespace
