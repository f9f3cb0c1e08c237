/*
 * Checks inserting and removing split vertices on room outlines and on boxes, and toggling wall
 * visibility by tapping, on floors built from rectangles or explicit vertex lists. Inserting a
 * vertex on a shared wall must split the neighbour's wall too and carry wall visibility and door
 * positions across. Removing the vertex again must give back the saved floor text. Refused
 * removals, and taps on corners or interiors, must leave the saved floor and the per-wall
 * visibility flags unchanged.
 */
#include "MoveTestSupport.hpp"
#include "TestHome.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPFreedrawShapeBoxLand.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPWall.hpp"

#include <gtest/gtest.h>

namespace {

class FPSplittingTest : public TestHome, public MoveFixture {
protected:
    // Pushes the room straight into the floor's rooms vector, with no insertion checks. Tests that
    // need the wall objects rebuilt call generateAllWallVerts themselves.
    std::shared_ptr<FPRoom> addPolygonRoom(std::vector<KTVector2> vertices)
    {
        auto room = std::make_shared<FPRoom>(KTPolygon(std::move(vertices)), &floor(), "ROOM");
        floor().rooms().push_back(room);
        return room;
    }
};

TEST_F(FPSplittingTest, ACornerAddedToASharedWallAndRemovedAgainGivesBackTheSavedFloor)
{
    auto left = addRect(0, 0, 4, 3);
    auto right = addRect(4, 0, 3, 3);
    settle();
    auto door = std::make_shared<FPOpening>(QVVector2 {4, 2}, 0.82, CGSize {0.82, 1.64}, &floor(), "door-single.png",
                                            FPOpeningTypeScaled);
    ASSERT_TRUE(left->attemptToInsertOpening(door));
    // Hides the left room's shared wall, its x = 4 side. The split below checks that this hidden
    // state also reached the right room's matching wall.
    left->walls()[1]->toggleVisibility();
    const std::string before = savedFloor();

    // Worked for the arrays below: the left room's walls become bottom, (4,0)-(4,1), (4,1)-(4,3),
    // top, left, and both new halves keep the hidden flag.
    ASSERT_TRUE(left->userWantsToInsertSplitVertex({4, 1}));
    EXPECT_TRUE(left->polygon().containsVertex({4, 1}));
    EXPECT_TRUE(right->polygon().containsVertex({4, 1}));
    // Both halves of each split wall keep the wall's visibility (hidden, passed to the neighbour).
    EXPECT_EQ(left->wallVisibilityBoolArray(), (std::vector<bool> {true, false, false, true, true}));
    // The right room's corners run (4,0), (7,0), (7,3), (4,3), so its shared side is the last
    // wall. It is now split into two hidden halves at the end of the array.
    EXPECT_EQ(right->wallVisibilityBoolArray(), (std::vector<bool> {true, true, true, false, false}));
    // The door keeps its place on the wall, now on the upper half.
    EXPECT_TRUE(near(door->polygon().centroid(), QVVector2 {4, 2}, 1e-6));
    // The door at y = 2 lies on the upper half, which is now the third edge.
    EXPECT_EQ(door->edgeIndex(), 2);

    EXPECT_TRUE(left->splitVertexIsRemoveable({4, 1}));
    ASSERT_TRUE(left->userWantsToRemoveSplitVertex({4, 1}));
    EXPECT_TRUE(sameText(savedFloor(), before));
}

TEST_F(FPSplittingTest, CornersThatCannotBeRemovedAreRefusedWithThePlanUnchanged)
{
    auto triangle = addPolygonRoom({{10, 0}, {14, 0}, {10, 3}});
    auto arrow = addPolygonRoom({{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}});
    // Straight in the left room, a corner where the right room turns.
    auto left = addPolygonRoom({{0, 10}, {4, 10}, {4, 11.5}, {4, 13}, {0, 13}});
    addPolygonRoom({{4, 11.5}, {7, 11.5}, {7, 13}, {4, 13}});
    // The rooms here were only pushed into the vector, so their walls are built explicitly. The
    // hidden flag set next needs those walls to exist.
    floor().generateAllWallVerts();
    arrow->walls()[0]->setVisible(false, false);
    const std::string before = savedFloor();
    struct Row {
        const char* name;
        std::shared_ptr<FPRoom> room;
        QVVector2 corner;
    };
    const Row outlineRefuses[] = {
        {"a triangle would keep two corners", triangle, {14, 0}},
        {"the arrow would cross itself", arrow, {4, 0}},
    };
    // Worked: removing (4,0) from the arrow leaves (0,0), (4,4), (2,1), (0,4), whose edges cross.
    // Removing any corner of a triangle leaves only two.
    for (const Row& row : outlineRefuses)
        EXPECT_FALSE(row.room->attemptToRemoveVertexAtPoint(row.corner)) << row.name;
    const Row splitToolRefuses[] = {
        {"a corner where the outline turns", arrow, {2, 1}},
        {"straight here, but the room sharing it turns there", left, {4, 11.5}},
    };
    // The split tool removes only straight corners, and it also checks the shape of any room
    // sharing the point.
    for (const Row& row : splitToolRefuses) {
        EXPECT_FALSE(row.room->splitVertexIsRemoveable(row.corner)) << row.name;
        EXPECT_FALSE(row.room->userWantsToRemoveSplitVertex(row.corner)) << row.name;
    }
    // Confirms the left room's own corner is straight, so the refusal must come from the
    // neighbour, which turns at that point.
    EXPECT_TRUE(left->polygon().angleAtVertexIsPI({4, 11.5}));
    EXPECT_TRUE(sameText(savedFloor(), before));
}

TEST_F(FPSplittingTest, ARefusedCornerRemovalLeavesTheWallFlagsAsTheyWere)
{
    auto arrow = addPolygonRoom({{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}});
    // Wall 4 is the arrow's left side, from (0,4) to (0,0).
    arrow->walls()[4]->setVisible(false, false);
    const std::vector<bool> flags = arrow->wallVisibilityBoolArray();
    EXPECT_FALSE(arrow->attemptToRemoveVertexAtPoint({4, 0}));
    EXPECT_EQ(arrow->wallVisibilityBoolArray(), flags);
    // The walls are rebuilt from the outline after the refused removal. The hidden flag must
    // survive this rebuild too, not just the bool array.
    arrow->generateFPPolygonVerts();
    EXPECT_FALSE(arrow->walls()[4]->visible());
}

TEST_F(FPSplittingTest, RemovingACornerBetweenAHiddenAndAVisibleWallLeavesOneVisibleWall)
{
    // (2,0) is a straight corner. Wall 0 from (0,0) to (2,0) is hidden and wall 1 from (2,0) to
    // (4,0) is visible.
    auto room = addPolygonRoom({{0, 0}, {2, 0}, {4, 0}, {4, 3}, {0, 3}});
    room->walls()[0]->setVisible(false, false);
    EXPECT_TRUE(room->splitVertexIsRemoveable({2, 0}));
    ASSERT_TRUE(room->userWantsToRemoveSplitVertex({2, 0}));
    // The merged bottom wall takes the visible flag, so all four walls show.
    EXPECT_EQ(room->wallVisibilityBoolArray(), (std::vector<bool> {true, true, true, true}));
}

TEST_F(FPSplittingTest, BoxesSplitAloneAndLandUsesFourTimesTheTolerances)
{
    auto room = addRect(0, 0, 4, 3);
    FPFreedrawShapeBox box(CGRect {{0, 0}, {4, 3}}, false, &floor());
    // Land boxes live on the block's land floor, not on the test floor.
    FPFreedrawShapeBoxLand land(CGRect {{0, 0}, {40, 30}}, false, block->landFloor());
    EXPECT_TRUE(room->splittable());
    EXPECT_TRUE(box.splittable());
    EXPECT_FALSE(FPOpening({0, 0}, 1, {1, 1}, &floor(), std::nullopt, 0).splittable());
    // Worked: box tolerances are 0.25 and 0.5 and land's are 1 and 2, four times the box's. Room
    // tolerances are 0.5 and 1.
    EXPECT_DOUBLE_EQ(room->splitPointTouchRadiusScaled(), 0.5);
    EXPECT_DOUBLE_EQ(room->splitTouchMaxErrorDistanceScaled(), 1);
    EXPECT_DOUBLE_EQ(box.splitPointTouchRadiusScaled(), 0.25);
    EXPECT_DOUBLE_EQ(box.splitTouchMaxErrorDistanceScaled(), 0.5);
    EXPECT_DOUBLE_EQ(land.splitPointTouchRadiusScaled(), 1);
    EXPECT_DOUBLE_EQ(land.splitTouchMaxErrorDistanceScaled(), 2);

    // The split changes only the box. The room with the same outline keeps its four sides, so
    // boxes do not share splits.
    ASSERT_TRUE(box.userWantsToInsertSplitVertex({2, 0}));
    EXPECT_EQ(box.polygon().numberOfSides(), 5);
    EXPECT_EQ(room->polygon().numberOfSides(), 4);
    // A point 0.1 above the bottom edge is refused.
    EXPECT_FALSE(box.userWantsToInsertSplitVertex({2, 0.1}));
    EXPECT_TRUE(box.splitVertexIsRemoveable({2, 0}));
    // (4,0) is a real corner of the box, so it is not a split vertex that can be removed.
    EXPECT_FALSE(box.splitVertexIsRemoveable({4, 0}));
    EXPECT_FALSE(box.userWantsToRemoveSplitVertex({4, 0}));
    ASSERT_TRUE(box.userWantsToRemoveSplitVertex({2, 0}));
    EXPECT_EQ(box.polygon().numberOfSides(), 4);
}

TEST_F(FPSplittingTest, AWallTapTogglesTheWallAndItsNeighbourAndACornerTapChangesNothing)
{
    auto left = addRect(0, 0, 4, 3);
    auto right = addRect(4, 0, 3, 3);
    settle();
    const std::string before = savedFloor();
    // A tap on a corner and a tap inside the room both return false and change nothing.
    EXPECT_FALSE(left->toggleVisibilityOfWallThatContainsPoint({4, 3}));
    EXPECT_FALSE(left->toggleVisibilityOfWallThatContainsPoint({2, 1}));
    EXPECT_TRUE(sameText(savedFloor(), before));

    // A tap on the shared wall hides the left room's wall 1 and the right room's wall 3, its
    // matching side.
    EXPECT_TRUE(left->toggleVisibilityOfWallThatContainsPoint({4, 1.5}));
    EXPECT_EQ(left->wallVisibilityBoolArray(), (std::vector<bool> {true, false, true, true}));
    EXPECT_EQ(right->wallVisibilityBoolArray(), (std::vector<bool> {true, true, true, false}));
    // Rebuilds the wall objects so that walls()[1] reflects the flag.
    floor().generateAllWallVerts();
    EXPECT_FALSE(left->walls()[1]->visible());
    // A second tap on the same point makes both walls visible again, giving back the saved text.
    EXPECT_TRUE(left->toggleVisibilityOfWallThatContainsPoint({4, 1.5}));
    EXPECT_TRUE(sameText(savedFloor(), before));
}

} // namespace
