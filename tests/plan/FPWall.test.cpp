/*
 * Tests wall generation on plan floors: single rooms, rooms sharing whole or partial edges,
 * visibility conflicts between paired walls, the cut of a wall end, removal of redundant vertices,
 * and the fill built from each outline. Each test adds rooms to a PlanFixture, runs the floor's
 * generation, and then checks thicknesses, coincident-wall links and the six-point outlines from
 * wallOutline. The last test builds 300 random floors twice and requires the floor's generation to
 * match FPWallReference's pairwise version bit for bit, including any warnings printed to stdout.
 */
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPWall.hpp"

#include "FPWallReference.hpp"
#include "PlanTestSupport.hpp"
#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <iostream>
#include <random>

namespace {

// The expected coordinates below take I/2 = 0.045 and E - I/2 = 0.185, so I = 0.09 and E = 0.23.
constexpr double I = FPBlock::kDefaultInternalWallThickness;
constexpr double E = FPBlock::kDefaultExternalWallThickness;

// Returns a copy sorted by x, then by y, so outlines that list the same corners from the other end
// compare equal.
std::vector<QVVector2> sortedPoints(std::vector<QVVector2> points)
{
    for (auto& p : points) // round away float noise so equal points sort alike
        p = {std::round(p.x * 1e6) / 1e6, std::round(p.y * 1e6) / 1e6};
    // Because of the rounding above, two x values that differ only past the sixth decimal count as
    // equal here, and y breaks the tie.
    std::sort(points.begin(), points.end(), [](const QVVector2& a, const QVVector2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    return points;
}

// Unlike sortedPoints, this check is order-sensitive. A size mismatch ends only this helper, not
// the calling test.
void expectOutline(const FPWall& wall, const std::vector<QVVector2>& expected)
{
    auto actual = wallOutline(wall);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(near(actual[i], expected[i])) << "point " << i;
}

} // namespace

// ---- A single room ----------------------------------------------------------------------------

TEST(FPWallSingleRoom, SquareWallsAreMitredTrapezoidsWithTheThickPartOutside)
{
    PlanFixture plan;
    auto room = plan.addRect(0, 0, 4, 4);
    plan.floor().generateAllWallVerts();

    ASSERT_EQ(room->walls().size(), 4u);
    for (const auto& wall : room->walls()) {
        EXPECT_TRUE(wall->externalWall());
        EXPECT_DOUBLE_EQ(wall->insideHalfThickness(), I / 2);
        // The two halves add up to the full external thickness: 0.045 + 0.185 = 0.23.
        EXPECT_DOUBLE_EQ(wall->outsideHalfThickness(), E - I / 2);
        EXPECT_EQ(wall->coincidentWall(), nullptr);
    }
    // Inner face 0.045 inside, outer face 0.185 outside, corners cut at 45 degrees.
    expectOutline(*room->walls()[0], {{-0.185, -0.185}, {0, 0}, {0.045, 0.045}, {3.955, 0.045}, {4, 0}, {4.185, -0.185}});
    // Wall 1 runs up the east edge from (4,0) to (4,4), so its outside is +x.
    expectOutline(*room->walls()[1], {{4.185, -0.185}, {4, 0}, {3.955, 0.045}, {3.955, 3.955}, {4, 4}, {4.185, 4.185}});
    // Each wall is a trapezoid with an outer face of 4 + 2 × 0.185 = 4.37, an inner face of 4 - 2
    // × 0.045 = 3.91, and a depth of 0.23. The centre-line points lie on the straight end cuts, so
    // they add no area.
    EXPECT_NEAR(room->areaOfExternalWalls(), 4 * (4.37 + 3.91) / 2 * 0.23, 1e-9);
}

TEST(FPWallSingleRoom, ClockwiseTwinGivesTheSameWalls)
{
    PlanFixture counterClockwise;
    auto ccw = counterClockwise.addRect(0, 0, 4, 4);
    counterClockwise.floor().generateAllWallVerts();
    PlanFixture clockwise;
    // The same square wound the other way, so its walls run in the opposite direction and in a
    // different index order.
    auto cw = clockwise.addRoom({{0, 0}, {0, 4}, {4, 4}, {4, 0}});
    clockwise.floor().generateAllWallVerts();

    for (const auto& wall : cw->walls()) {
        // Walls are matched by equal() rather than by index, because the two windings number them
        // differently.
        auto twin = std::find_if(ccw->walls().begin(), ccw->walls().end(), [&](const auto& w) { return w->equal(*wall); });
        ASSERT_NE(twin, ccw->walls().end());
        // Sorted, because the twin's outline starts from the other end.
        EXPECT_EQ(sortedPoints(wallOutline(*wall)), sortedPoints(wallOutline(**twin)));
    }
}

TEST(FPWallSingleRoom, HiddenWallHasNoThicknessAndCutsItsNeighboursFlush)
{
    PlanFixture plan;
    auto room = plan.addRect(0, 0, 4, 4);
    room->walls()[0]->setVisible(false, true);
    plan.floor().generateAllWallVerts();

    const FPWall& hidden = *room->walls()[0];
    // A hidden wall gets zero thickness on both sides, so its polygon collapses to its centre
    // line.
    EXPECT_EQ(hidden.insideHalfThickness(), 0);
    EXPECT_EQ(hidden.outsideHalfThickness(), 0);
    EXPECT_NEAR(hidden.wallPolygon().area(), 0, 1e-12);
    // The right wall's faces both end on the hidden wall's centre-line y = 0.
    expectOutline(*room->walls()[1], {{4.185, 0}, {4, 0}, {3.955, 0}, {3.955, 3.955}, {4, 4}, {4.185, 4.185}});
    expectOutline(*room->walls()[3], {{-0.185, 4.185}, {0, 4}, {0.045, 3.955}, {0.045, 0}, {0, 0}, {-0.185, 0}});
    EXPECT_EQ(room->wallVisibilityBoolArray(), (std::vector<bool> {false, true, true, true}));
    // Hidden walls add no external area.
    EXPECT_NEAR(room->areaOfExternalWalls(), (4.37 + 3.91) / 2 * 0.23 + 2 * (4.185 + 3.955) / 2 * 0.23, 1e-9);
}

// ---- Two rooms --------------------------------------------------------------------------------

TEST(FPWallTwoRooms, SharedEdgeIsOneInternalWallMitredIntoTheOuterWalls)
{
    PlanFixture plan;
    auto a = plan.addRect(0, 0, 4, 3, "A");
    auto b = plan.addRect(4, 0, 3, 3, "B");
    plan.floor().generateAllWallVerts();

    // a's wall 1 is its east edge at x = 4. b's wall 3 is its west edge, the same segment walked
    // the other way.
    FPWall& shared = *a->walls()[1];
    FPWall& twin = *b->walls()[3];
    EXPECT_EQ(shared.coincidentWall().get(), &twin);
    EXPECT_EQ(twin.coincidentWall().get(), &shared);
    for (FPWall* wall : {&shared, &twin}) {
        EXPECT_FALSE(wall->externalWall());
        // Together the two halves make one internal thickness, split evenly about the centre line.
        EXPECT_DOUBLE_EQ(wall->insideHalfThickness() + wall->outsideHalfThickness(), I);
        EXPECT_DOUBLE_EQ(wall->wallCentreOffset(), 0);
    }
    // T-junctions: the internal wall's faces meet the outer walls' inner faces; the outer walls run
    // straight through, their outer faces meeting square.
    expectOutline(shared, {{4.045, 0.045}, {4, 0}, {3.955, 0.045}, {3.955, 2.955}, {4, 3}, {4.045, 2.955}});
    EXPECT_EQ(sortedPoints(wallOutline(twin)), sortedPoints(wallOutline(shared)));
    // a's bottom wall ends square at (4, -0.185) on the outside, because b's bottom wall carries
    // the outer face on from there.
    expectOutline(*a->walls()[0], {{-0.185, -0.185}, {0, 0}, {0.045, 0.045}, {3.955, 0.045}, {4, 0}, {4, -0.185}});
    expectOutline(*b->walls()[0], {{4, -0.185}, {4, 0}, {4.045, 0.045}, {6.955, 0.045}, {7, 0}, {7.185, -0.185}});
    EXPECT_TRUE(a->walls()[0]->externalWall());
}

// a's east edge runs from (4,0) to (4,3) but b's west edge only from (4,1) to (4,2). Without a
// whole-edge match the walls are not paired, so each keeps its external thickness.
TEST(FPWallTwoRooms, PartlySharedEdgesStayExternalAndOverlap)
{
    PlanFixture plan;
    auto a = plan.addRect(0, 0, 4, 3);
    auto b = plan.addRect(4, 1, 3, 1);
    plan.floor().generateAllWallVerts();
    EXPECT_TRUE(a->walls()[1]->externalWall());
    EXPECT_TRUE(b->walls()[3]->externalWall());
    EXPECT_EQ(a->walls()[1]->coincidentWall(), nullptr);
}

struct VisibilityConflict {
    const char* name;
    // Selecting a room makes its time since selection the smallest, and the smaller time wins the
    // conflict.
    bool selectFirst;  // the first room was selected more recently
    bool selectSecond; // the second room was
    bool expected;     // the pair's visibility afterwards (the first room's wall is hidden)
};

class FPWallVisibilityConflict : public ::testing::TestWithParam<VisibilityConflict> {};

TEST_P(FPWallVisibilityConflict, TheMoreRecentlySelectedRoomDecides)
{
    const auto& row = GetParam();
    PlanFixture plan;
    auto a = plan.addRect(0, 0, 4, 3);
    auto b = plan.addRect(4, 0, 3, 3);
    // Only a's side of the shared edge is hidden. Generation gives both walls the visibility of
    // the wall whose room has the strictly smaller timeSinceSelected.
    a->walls()[1]->setVisible(false, false);
    if (row.selectFirst)
        a->selectObject();
    if (row.selectSecond)
        b->selectObject();
    plan.floor().generateAllWallVerts();
    EXPECT_EQ(a->walls()[1]->visible(), row.expected);
    EXPECT_EQ(b->walls()[3]->visible(), row.expected);
    EXPECT_EQ(a->wallVisibilityBoolArray()[1], row.expected);
    EXPECT_EQ(b->wallVisibilityBoolArray()[3], row.expected);
}

// In the third row neither room is selected, so the times tie and the second wall of the pair
// (b's, added later) passes its visibility to the first. The name lambda turns each row's name
// into its test name.
INSTANTIATE_TEST_SUITE_P(, FPWallVisibilityConflict,
                         ::testing::Values(VisibilityConflict {"HiddenRoomSelected", true, false, false},
                                           VisibilityConflict {"VisibleRoomSelected", false, true, true},
                                           VisibilityConflict {"EqualTimesTheLaterRoomDecides", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FPWallTwoRooms, RoomsBeingEditedHaveThinWallsOnTheirOwn)
{
    PlanFixture plan;
    auto a = plan.addRect(0, 0, 4, 3);
    auto b = plan.addRect(4, 0, 3, 3);
    // b is kept apart from the grouping, so its east-side neighbour a finds no partner for x = 4.
    plan.floor().generateAllWallVertsWithSeperateRooms({b});
    EXPECT_TRUE(a->walls()[1]->externalWall());
    for (const auto& wall : b->walls()) {
        EXPECT_FALSE(wall->externalWall());
        // Each of b's walls is thin and centred: I/2 on each side.
        EXPECT_DOUBLE_EQ(wall->insideHalfThickness(), I / 2);
        EXPECT_DOUBLE_EQ(wall->outsideHalfThickness(), I / 2);
    }
}

TEST(FPWallTwoRooms, ThreeWallsOnOneEdgeWarnAndPairTheFirstTwo)
{
    PlanFixture plan;
    auto a = plan.addRect(0, 0, 4, 3);
    auto b = plan.addRect(4, 0, 3, 3);
    // c is an exact copy of b. Edge x = 4 therefore has three walls (a[1], b[3] and c[3]), and
    // each of b's other edges has two.
    auto c = plan.addRect(4, 0, 3, 3);
    std::string out = captureStdout([&] { plan.floor().generateAllWallVerts(); });
    // The copy shares every edge with b, and the left edge with a too.
    EXPECT_EQ(out, "WARNING: 3 or more coincident walls.");
    // Of the three, the first two in room order are paired: a with b.
    EXPECT_EQ(a->walls()[1]->coincidentWall().get(), b->walls()[3].get());
    EXPECT_EQ(b->walls()[0]->coincidentWall().get(), c->walls()[0].get());
}

// ---- Junctions --------------------------------------------------------------------------------

TEST(FPWallJunction, AWallEndThatMeetsNothingIsCutSquare)
{
    // A standalone wall with no parent room, built with default thicknesses.
    FPWall wall({0, 0}, {4, 0}, true, nullptr);
    FPWallHalfSegment* end[] = {&wall.segment2()};
    // With a single half segment there is no neighbour to mitre against, so the end is cut on the
    // perpendicular through (4,0): 0.185 to the right and 0.045 to the left, walking from (0,0) to
    // (4,0).
    FPWallHalfSegment::calculateOuterPointsFromArrayOfCoincidentSegments(end);
    EXPECT_TRUE(near(*wall.segment2().rightOuterPoint(), {4, -0.185}));
    EXPECT_TRUE(near(*wall.segment2().leftOuterPoint(), {4, 0.045}));
}

TEST(FPWallJunction, DirectionsPiAndMinusPiAreTheSame)
{
    FPWallHalfSegment plus({2, 0}, {4, 0}, nullptr, false);
    // A y of -0.0 makes atan2 give -pi where +0 gives +pi, although both directions point along
    // -x.
    FPWallHalfSegment minus({2, -0.0}, {4, 0}, nullptr, false);
    // The expected value is the float atan2 result widened to double, and it must match exactly.
    ASSERT_EQ(plus.intersectionAngle(), static_cast<double>(std::atan2(0.0f, -2.0f)));
    ASSERT_LT(minus.intersectionAngle(), 0);
    EXPECT_TRUE(plus.sameIntersectionAngle(minus));
    // sameIntersectionAngle treats pi and -pi as one direction, yet compare still orders by the
    // raw values, putting +pi first.
    EXPECT_EQ(plus.compare(minus), FPWallHalfSegment::Ordering::Descending);
}

// ---- Redundant vertices -----------------------------------------------------------------------

TEST(FPWallRedundantVertices, AStraightVertexGoesUnlessAnotherRoomUsesIt)
{
    PlanFixture plan;
    // (2,0) lies on the straight bottom edge, so it is redundant. Removing it must also shrink the
    // wall list and the visibility array to match.
    auto room = plan.addRoom({{0, 0}, {2, 0}, {4, 0}, {4, 3}, {0, 3}});
    FPFloor::removeAllRedundantPolygonVerticesFromGroup(plan.floor().rooms());
    EXPECT_EQ(room->polygon().numberOfSides(), 4);
    EXPECT_EQ(room->walls().size(), 4u);
    EXPECT_EQ(room->wallVisibilityBoolArray().size(), 4u);

    PlanFixture shared;
    auto kept = shared.addRoom({{0, 0}, {2, 0}, {4, 0}, {4, 3}, {0, 3}});
    // This room has a corner at (2,0), so the vertex is in use and all five sides stay.
    shared.addRect(2, -3, 2, 3);
    FPFloor::removeAllRedundantPolygonVerticesFromGroup(shared.floor().rooms());
    EXPECT_EQ(kept->polygon().numberOfSides(), 5);
}

TEST(FPWallRedundantVertices, WallsOfDifferentVisibilityStaySeparate)
{
    PlanFixture plan;
    auto room = plan.addRoom({{0, 0}, {2, 0}, {4, 0}, {4, 3}, {0, 3}});
    // Wall 0, from (0,0) to (2,0), is hidden and wall 1 is not. Merging them would lose that
    // difference.
    room->walls()[0]->setVisible(false, false);
    FPFloor::removeAllRedundantPolygonVerticesFromGroup(plan.floor().rooms());
    EXPECT_EQ(room->polygon().numberOfSides(), 5);
}

// ---- The fast generation against the straightforward one --------------------------------------

namespace {

// Rooms laid out on an irregular grid of cells, so that neighbours share whole edges, partial
// edges (a room of two cells beside rooms of one) and corners; L-shapes of three cells; now and
// then a room on top of another. Some corners move by less than the point tolerance and a few by
// about the tolerance itself, so that equal points straddle the cells of the point hash.
struct RandomRoom {
    // Corners in winding order, one hidden flag per wall, and the target timeSinceSelected.
    std::vector<KTVector2> vertices;
    std::vector<bool> hidden;
    double selectedAgo = 0;
};

std::vector<RandomRoom> randomFloor(std::mt19937& random)
{
    // coin (0 to 9) serves as a percentage roll in steps of ten. step makes cells 0.5 to 3 wide,
    // and each grid is 2 to 6 cells in each direction.
    std::uniform_int_distribution<int> step(1, 6), coin(0, 9), cells(2, 6);
    std::uniform_real_distribution<double> jitter(-0.0004, 0.0004), edgeJitter(0.0009, 0.0011);
    const int columns = cells(random), rows = cells(random);
    std::vector<double> xs {0}, ys {0};
    for (int i = 0; i < columns; ++i)
        xs.push_back(xs.back() + step(random) * 0.5);
    for (int j = 0; j < rows; ++j)
        ys.push_back(ys.back() + step(random) * 0.5);
    // Row-major occupancy, with index j × columns + i.
    std::vector<char> used(static_cast<std::size_t>(columns * rows), 0);
    // Cells past the last column or row count as taken, so multi-cell rooms never leave the grid.
    // No lower bound is checked because i and j never go negative.
    auto free = [&](int i, int j) { return i < columns && j < rows && !used[static_cast<std::size_t>(j * columns + i)]; };
    auto take = [&](int i, int j) { used[static_cast<std::size_t>(j * columns + i)] = 1; };

    std::vector<RandomRoom> rooms;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            // About 20% of free cells stay empty, leaving outer walls inside the floor.
            if (!free(i, j) || coin(random) < 2)
                continue;
            RandomRoom room;
            int shape = coin(random);
            // The L takes three cells of a free 2 × 2 block and leaves the fourth for a later
            // room.
            if (shape < 2 && free(i + 1, j) && free(i, j + 1) && free(i + 1, j + 1)) { // L of three cells
                take(i, j), take(i + 1, j), take(i, j + 1);
                room.vertices = {{xs[i], ys[j]},         {xs[i + 2], ys[j]},     {xs[i + 2], ys[j + 1]},
                                 {xs[i + 1], ys[j + 1]}, {xs[i + 1], ys[j + 2]}, {xs[i], ys[j + 2]}};
            } else {
                // Otherwise a room is one cell, two cells wide (shapes 2 to 4) or two cells high
                // (shapes 7 to 9), whenever the extra cell is free.
                int w = shape < 5 && free(i + 1, j) ? 2 : 1;
                int h = shape >= 7 && free(i, j + 1) && (w == 1 || free(i + 1, j + 1)) ? 2 : 1;
                for (int a = 0; a < w; ++a)
                    for (int b = 0; b < h; ++b)
                        take(i + a, j + b);
                room.vertices = {{xs[i], ys[j]}, {xs[i + w], ys[j]}, {xs[i + w], ys[j + h]}, {xs[i], ys[j + h]}};
            }
            rooms.push_back(std::move(room));
        }
    // With a 30% chance, an exact copy of one room is stacked on it, giving three or more
    // coincident walls.
    if (!rooms.empty() && coin(random) < 3)
        rooms.push_back(rooms[static_cast<std::size_t>(coin(random)) % rooms.size()]);

    for (auto& room : rooms) {
        // About 30% of rooms are wound the other way.
        if (coin(random) < 3)
            std::reverse(room.vertices.begin(), room.vertices.end());
        for (auto& v : room.vertices) {
            // Rolls 0 to 3 (40%) jitter both coordinates below the tolerance, roll 4 (10%) shifts
            // x by about the tolerance, and the rest stay exact.
            int roll = coin(random);
            if (roll < 4)
                v = KTVector2(v.x() + jitter(random), v.y() + jitter(random));
            else if (roll == 4)
                v = KTVector2(v.x() + edgeJitter(random), v.y());
        }
        // Cleared because a stacked copy arrives with its original's flags. Each wall is then
        // hidden with a 10% chance.
        room.hidden.clear();
        for (std::size_t k = 0; k < room.vertices.size(); ++k)
            room.hidden.push_back(coin(random) == 0);
        // Half the rooms are selected now (0), and the rest 0 to 9 ago, so tied and untied times
        // both occur.
        room.selectedAgo = coin(random) < 5 ? 0 : coin(random);
    }
    return rooms;
}

void build(PlanFixture& plan, const std::vector<RandomRoom>& rooms)
{
    for (const auto& r : rooms) {
        auto room = plan.addRoom(r.vertices);
        for (std::size_t k = 0; k < r.hidden.size(); ++k)
            if (r.hidden[k])
                room->walls()[k]->setVisible(false, false);
        // update is passed the gap between the wanted time and the room's current
        // timeSinceSelected.
        room->update(r.selectedAgo - room->timeSinceSelected());
    }
}

// Maps each wall to its (room index, wall index). Coincident links can then be compared between
// two fixtures whose pointers differ.
std::map<const FPWall*, std::pair<std::size_t, std::size_t>> wallNames(const FPFloor& floor)
{
    std::map<const FPWall*, std::pair<std::size_t, std::size_t>> names;
    for (std::size_t r = 0; r < floor.rooms().size(); ++r)
        for (std::size_t w = 0; w < floor.rooms()[r]->walls().size(); ++w)
            names[floor.rooms()[r]->walls()[w].get()] = {r, w};
    return names;
}

} // namespace

// ---- Outline and fill, made when asked for ----------------------------------------------------

TEST(FPWallDrawing, OutlineAndFillFollowEveryGeneration)
{
    PlanFixture plan;
    auto room = plan.addRect(0, 0, 4, 4);
    const FPWall& east = *room->walls()[1];
    // No fill exists until the first generation.
    EXPECT_EQ(east.wallVerts(), nullptr) << "no fill before the first generation";
    EXPECT_TRUE(east.wallPolygon().polygonVertices().empty());

    // The fill is a fan of the outline's six points, refilled in place by the next generation
    // (here the east wall becomes internal when a neighbour joins).
    auto expectFillOfOutline = [&](const KTVerts* verts) {
        ASSERT_NE(verts, nullptr);
        const auto& outline = east.wallPolygon().polygonVertices();
        ASSERT_EQ(verts->numberOfVerts(), 6);
        ASSERT_EQ(outline.size(), 6u);
        // The fill's 2D positions must equal the outline's six points in order.
        const GLKVector2* points = verts->positionGLVertData()->vertData2D();
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_TRUE(near(QVVector2 {points[i].x, points[i].y}, outline[i].vector2())) << "point " << i;
    };
    plan.floor().generateAllWallVerts();
    const KTVerts* first = east.wallVerts();
    expectFillOfOutline(first);
    // Point 5 is the right corner at (4,4). While the wall is external it is mitred out to (4.185,
    // 4.185).
    EXPECT_TRUE(near(east.wallPolygon().polygonVertices()[5].vector2(), {4 + E - I / 2, 4 + E - I / 2}));
    EXPECT_NEAR(east.wallPolygonArea(), east.wallPolygon().area(), 1e-12);

    plan.addRect(4, 0, 4, 4);
    plan.floor().generateAllWallVerts();
    EXPECT_FALSE(east.externalWall());
    // The same KTVerts object is refilled rather than replaced.
    EXPECT_EQ(east.wallVerts(), first);
    expectFillOfOutline(east.wallVerts());
    EXPECT_TRUE(near(east.wallPolygon().polygonVertices()[5].vector2(), {4 + I / 2, 4 - I / 2}));
    EXPECT_NEAR(east.wallPolygonArea(), east.wallPolygon().area(), 1e-12);
}

TEST(FPWallGeneration, FastFormGivesExactlyTheWallsOfTheStraightforwardForm)
{
    // A fixed seed, so any failing floor reproduces.
    std::mt19937 random(20261216);
    int floors = 0, walls = 0, internalWalls = 0;
    for (; floors < 300; ++floors) {
        auto rooms = randomFloor(random);
        PlanFixture fast, reference;
        build(fast, rooms);
        build(reference, rooms);
        // Both runs' stdout is captured, so their warnings must match as well.
        std::string fastOut = captureStdout([&] { fast.floor().generateAllWallVerts(); });
        std::string referenceOut =
            captureStdout([&] { FPWallReference::generateWallVertsForGroup(reference.floor().rooms(), false); });
        ASSERT_EQ(fastOut, referenceOut);

        auto fastNames = wallNames(fast.floor());
        auto referenceNames = wallNames(reference.floor());
        for (std::size_t r = 0; r < rooms.size(); ++r) {
            const auto& fastRoom = *fast.floor().rooms()[r];
            const auto& referenceRoom = *reference.floor().rooms()[r];
            ASSERT_EQ(fastRoom.wallVisibilityBoolArray(), referenceRoom.wallVisibilityBoolArray());
            for (std::size_t w = 0; w < fastRoom.walls().size(); ++w) {
                const FPWall& f = *fastRoom.walls()[w];
                const FPWall& g = *referenceRoom.walls()[w];
                SCOPED_TRACE("floor " + std::to_string(floors) + " room " + std::to_string(r) + " wall " +
                             std::to_string(w));
                ASSERT_EQ(f.externalWall(), g.externalWall());
                ASSERT_EQ(f.visible(), g.visible());
                // Exact equality: both forms must do the same arithmetic.
                ASSERT_EQ(f.insideHalfThickness(), g.insideHalfThickness());
                ASSERT_EQ(f.outsideHalfThickness(), g.outsideHalfThickness());
                auto fc = f.coincidentWall(), gc = g.coincidentWall();
                ASSERT_EQ(fc == nullptr, gc == nullptr);
                if (fc) {
                    // A partner is compared by its (room, wall) position, since the two floors
                    // hold different objects.
                    ASSERT_EQ(fastNames.at(fc.get()), referenceNames.at(gc.get()));
                }
                auto fp = wallOutline(f), gp = wallOutline(g);
                ASSERT_EQ(fp.size(), gp.size());
                for (std::size_t k = 0; k < fp.size(); ++k)
                    ASSERT_EQ(fp[k], gp[k]) << "corner " << k; // the same arithmetic: bit for bit
                ++walls;
                internalWalls += f.externalWall() ? 0 : 1;
            }
        }
    }
    // The random floors do share edges: a good part of the walls are internal.
    EXPECT_GT(internalWalls, walls / 4);
    std::cout << floors << " floors, " << walls << " walls, " << internalWalls << " internal\n";
    // Adds the wall count to gtest's recorded test properties.
    RecordProperty("walls", walls);
}
