/*
 * Tests face snapping: outwardEdgesOf turns a polygon into edges with outward normals, and
 * faceToFaceSnap compares a moving room's edges with its neighbours' edges within a reach and a
 * tolerance. When the moving room joins, the optional result holds the move that brings its facing
 * edge onto the neighbour's face and the stretch the two share on the neighbour's edge. The tests
 * cover both vertex windings, which placements join, and the choice between two neighbours.
 */
#include "plan/FPFaceSnap.hpp"

#include "library/geometry/KTPolygon.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The rows below put gaps of 0.35 and 0.4 inside this reach and a gap of 0.5 beyond it.
constexpr double kReach = 0.48;
constexpr double kTolerance = 0.25;

KTPolygon polygonOf(std::vector<QVVector2> points)
{
    std::vector<KTVector2> vertices;
    for (const QVVector2& point : points)
        vertices.emplace_back(point);
    return KTPolygon(std::move(vertices));
}

// The corners run counter-clockwise with y pointing up, starting at the lower-left corner (x, y).
KTPolygon square(double x, double y, double side) { return polygonOf({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}); }

// The same outline with its vertices the other way round.
KTPolygon reversed(const KTPolygon& polygon)
{
    std::vector<QVVector2> points;
    // Reading the vertices backwards gives the same corners clockwise, which exercises the other
    // winding.
    for (auto it = polygon.polygonVertices().rbegin(); it != polygon.polygonVertices().rend(); ++it)
        points.push_back(it->vector2());
    return polygonOf(points);
}

TEST(FPFaceSnap, OutwardNormalsPointAwayFromTheInsideWhicheverWayTheVerticesRun)
{
    for (const KTPolygon& room : {square(0, 0, 2), reversed(square(0, 0, 2))}) {
        const auto edges = FPFaceSnap::outwardEdgesOf(room);
        ASSERT_EQ(edges.size(), 4u);
        for (const auto& edge : edges) {
            const QVVector2 middle = (edge.start + edge.end) / 2;
            // Each edge middle of the side-2 square lies one unit from the centre (1, 1), straight
            // out, so a unit outward normal gives a dot product of about 1 and an inward one gives
            // about -1.
            EXPECT_GT(dot(middle - QVVector2 {1, 1}, edge.outwardNormal), 0.99);
        }
    }
}

TEST(FPFaceSnap, OnlyEdgesFacingEachOtherAlongEnoughOfTheirLengthJoin)
{
    // The neighbour spans 0 to 4 on both axes, so its right face is x = 4 and its top face is y =
    // 4.
    const auto neighbour = FPFaceSnap::outwardEdgesOf(square(0, 0, 4));
    struct Row {
        const char* name;
        KTPolygon moving;
        bool joins;
        QVVector2 offset;
    };
    const double tilt = 0.05; // about 3 degrees
    // Each offset moves the facing edge onto the neighbour's face: a square starting at x = 4.35
    // moves by -0.35, and one starting at 3.9 moves by +0.1. The corner row overlaps the right
    // face only from y 3.98 to 4, which is 0.02 of its side, so it does not join.
    const Row rows[] = {
        {"to the right, a gap of 0.35", square(4.35, 1, 2), true, {-0.35, 0}},
        {"above, pulled down", square(1, 4.4, 2), true, {0, -0.4}},
        {"overlapping a little, pulled out", square(3.9, 1, 2), true, {0.1, 0}},
        {"on the wall already", reversed(square(4, 1, 2)), true, {0, 0}},
        {"out of reach", square(4.5, 1, 2), false, {}},
        {"beside only a corner", square(4.3, 3.98, 2), false, {}},
        {"tilted", polygonOf({{4.3, 1}, {6.3, 1 + 2 * tilt}, {6.3 - 2 * tilt, 3}, {4.3 - 2 * tilt, 3 - 2 * tilt}}), false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto snap = FPFaceSnap::faceToFaceSnap(FPFaceSnap::outwardEdgesOf(row.moving), neighbour, kReach, kTolerance);
        // Asserting here stops the loop before it reads the offset of a snap that is absent.
        ASSERT_EQ(snap.has_value(), row.joins);
        if (!snap)
            continue;
        EXPECT_NEAR(snap->offset.x, row.offset.x, 1e-9);
        EXPECT_NEAR(snap->offset.y, row.offset.y, 1e-9);
    }
}

TEST(FPFaceSnap, TheNearestNeighbourWinsAndTheSharedStretchIsOnItsEdge)
{
    // The left room ends at x = 4 and the right room starts at x = 6.3; the moving square spans x
    // 4.3 to 6.1.
    std::vector<FPFaceSnap::Edge> neighbours = FPFaceSnap::outwardEdgesOf(square(0, 0, 4));
    for (const auto& edge : FPFaceSnap::outwardEdgesOf(square(6.3, 0, 3)))
        neighbours.push_back(edge);
    // Between the two: 0.3 from the left room, 0.2 from the right one.
    const auto snap = FPFaceSnap::faceToFaceSnap(FPFaceSnap::outwardEdgesOf(square(4.3, 1, 1.8)), neighbours, kReach, kTolerance);
    ASSERT_TRUE(snap);
    EXPECT_NEAR(snap->offset.x, 0.2, 1e-9);
    EXPECT_NEAR(snap->offset.y, 0, 1e-9);
    // The shared stretch lies on the right room's face at x = 6.3 and runs the square's full side
    // of 1.8, from y 1 to 2.8, which falls inside the neighbour's 0 to 3.
    EXPECT_NEAR(snap->sharedStart.x, 6.3, 1e-9);
    EXPECT_NEAR(snap->sharedEnd.x, 6.3, 1e-9);
    EXPECT_NEAR(std::abs(snap->sharedEnd.y - snap->sharedStart.y), 1.8, 1e-9);
}

} // namespace
