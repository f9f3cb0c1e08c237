/*
 * Checks a triangle's point containment and triangle overlap, each with and without edges, for
 * either winding. It also checks that the centroid and bounding rectangle follow moves and
 * rotations, and the tolerances for collinear and coincident corners.
 */
#include "library/geometry/KTTriangle.hpp"

#include "GeometryExpect.hpp"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace {

// A named point with whether it lies inside when edges count and when they don't.
struct ContainsRow {
    std::string name;
    QVVector2 point;
    bool includingEdges;
    bool excludingEdges;
};

void PrintTo(const ContainsRow& row, std::ostream* out) { *out << row.name; }

class KTTriangleContains : public ::testing::TestWithParam<ContainsRow> {};

TEST_P(KTTriangleContains, InBothDirections)
{
    const ContainsRow& row = GetParam();
    // The same corners in both windings must give the same answers.
    KTTriangle ccw({0, 0}, {4, 0}, {0, 4});
    KTTriangle cw({0, 0}, {0, 4}, {4, 0});
    for (const KTTriangle* t : {&ccw, &cw}) {
        EXPECT_EQ(t->containsPointIncludingEdges(row.point), row.includingEdges) << *t;
        EXPECT_EQ(t->containsPointExcludingEdges(row.point), row.excludingEdges) << *t;
    }
}

// A corner counts as edge, so it is inside only when edges are included. (5, 0) lies on an edge's
// line but past the corner, so it is outside either way.
INSTANTIATE_TEST_SUITE_P(Points, KTTriangleContains,
                         ::testing::Values(ContainsRow {"Inside", {1, 1}, true, true},
                                           ContainsRow {"OnAnEdge", {2, 0}, true, false},
                                           ContainsRow {"OnTheSlopingEdge", {2, 2}, true, false},
                                           ContainsRow {"JustBelowAnEdge", {2, -0.0002}, true, false},
                                           // The edge band is 0.001 in s, which grows with the edge's
                                           // length: along this 4 m edge it is a quarter millimetre.
                                           ContainsRow {"BelowALongEdgeBeyondItsBand", {2, -0.0009}, false, false},
                                           ContainsRow {"BelowAnEdge", {2, -0.003}, false, false},
                                           ContainsRow {"AtACorner", {0, 0}, true, false},
                                           ContainsRow {"OutsideTheSlopingEdge", {2.5, 2.5}, false, false},
                                           ContainsRow {"BeyondACornerOnAnEdgeLine", {5, 0}, false, false}),
                         [](const auto& info) { return info.param.name; });

// A named triangle with whether it overlaps the unit triangle when shared edges count and when
// they don't.
struct OverlapRow {
    std::string name;
    KTTriangle other;
    bool includingEdges;
    bool excludingEdges;
};

void PrintTo(const OverlapRow& row, std::ostream* out) { *out << row.name; }

class KTTriangleOverlap : public ::testing::TestWithParam<OverlapRow> {};

TEST_P(KTTriangleOverlap, WithTheUnitCornerTriangle)
{
    KTTriangle unit({0, 0}, {1, 0}, {0, 1});
    const OverlapRow& row = GetParam();
    // Passing false counts contact along edges and passing true does not. Both directions must
    // agree.
    EXPECT_EQ(unit.overlapsTriangle(row.other, false), row.includingEdges);
    EXPECT_EQ(unit.overlapsTriangle(row.other, true), row.excludingEdges);
    EXPECT_EQ(row.other.overlapsTriangle(unit, false), row.includingEdges);
    EXPECT_EQ(row.other.overlapsTriangle(unit, true), row.excludingEdges);
}

INSTANTIATE_TEST_SUITE_P(
    Triangles, KTTriangleOverlap,
    ::testing::Values(OverlapRow {"SharingAnEdge", KTTriangle({1, 0}, {1, 1}, {0, 1}), true, false},
                      OverlapRow {"Overlapping", KTTriangle({0.2, 0.2}, {2, 0.2}, {0.2, 2}), true, true},
                      OverlapRow {"Apart", KTTriangle({3, 3}, {4, 3}, {3, 4}), false, false},
                      // Their projections touch on the bottom edge's axis, but they are four metres
                      // apart: touching on one axis must not be taken for contact.
                      OverlapRow {"FarApartButLevelWithTheTopCorner", KTTriangle({5, 1}, {6, 1}, {5, 2}), false,
                                  false}),
    [](const auto& info) { return info.param.name; });

TEST(KTTriangle, KeepsCentroidAndRectangleWithItsCorners)
{
    // The centroid of (0, 0), (3, 0), (0, 3) is (3/3, 3/3) = (1, 1).
    KTTriangle t({0, 0}, {3, 0}, {0, 3});
    EXPECT_TRUE(near(t.centroid(), KTVector2(1, 1)));
    // Moving by (1, 2) must carry the centroid and rectangle along with the corners.
    t.move({1, 2});
    EXPECT_TRUE(near(t.centroid(), KTVector2(2, 3)));
    EXPECT_TRUE(near(t.boundingRect(), KTBoundingRect(QVVector2 {1, 2}, QVVector2 {4, 5})));
    // A quarter turn about the first corner (1, 2) takes (4, 2) to (1, 5) and (1, 5) to (-2, 2).
    t.rotate(std::numbers::pi / 2, {1, 2});
    EXPECT_TRUE(near(t, KTTriangle({1, 2}, {1, 5}, {-2, 2})));
    EXPECT_TRUE(near(t.centroid(), KTVector2(0, 3)));
    EXPECT_TRUE(near(t.boundingRect(), KTBoundingRect(QVVector2 {-2, 2}, QVVector2 {1, 5})));
}

TEST(KTTriangle, DegenerateCorners)
{
    // A 0.0004 rise over two units counts as collinear, while 0.01 does not.
    EXPECT_TRUE(KTTriangle({0, 0}, {1, 0}, {2, 0.0004}).verticesAreCollinear());
    EXPECT_FALSE(KTTriangle({0, 0}, {1, 0}, {2, 0.01}).verticesAreCollinear());
    // Corners 0.0005 apart count as equal. Two equal corners out of three do not.
    EXPECT_TRUE(KTTriangle({1, 1}, {1.0005, 1}, {1, 0.9995}).verticesAreAllEqual());
    EXPECT_FALSE(KTTriangle({1, 1}, {1, 1}, {1, 2}).verticesAreAllEqual());
}

} // namespace
