/*
 * Tests the axis-aligned bounding rectangle: point and rectangle containment with an edge
 * tolerance, measures, conversion to and from CGRect, rotation, normalised coordinates, random
 * points and growth. Two parameterised suites read rows of expected answers. The PrintTo overloads
 * make Google Test show each row by its name instead of as raw bytes. rectFrom builds a rectangle
 * from two corners.
 */
#include "library/geometry/KTBoundingRect.hpp"

#include "GeometryExpect.hpp"
#include "library/geometry/KTRandom.hpp"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

// The corners may come in any order; later, (4,1) and (1,5) give an xMin of 1.
KTBoundingRect rectFrom(QVVector2 a, QVVector2 b) { return KTBoundingRect(a, b); }

struct PointRow {
    std::string name;
    QVVector2 point;
    bool onEdge;
    bool includingEdges;
    bool excludingEdges;
};

void PrintTo(const PointRow& row, std::ostream* out) { *out << row.name; }

class KTBoundingRectPoints : public ::testing::TestWithParam<PointRow> {};

TEST_P(KTBoundingRectPoints, AgainstTheRectangleFromOriginToTwoOne)
{
    KTBoundingRect rect = rectFrom({0, 0}, {2, 1});
    const PointRow& row = GetParam();
    // The rows show the edge tolerance: a point 0.0005 outside an edge or 0.0009 inside one counts
    // as on it. Such points count as contained only when edges are included. A point beyond a
    // corner in both directions is not on an edge. NaN gives false for all three checks.
    EXPECT_EQ(rect.pointIsOnEdge(row.point), row.onEdge);
    EXPECT_EQ(rect.containsPointIncludingEdges(row.point), row.includingEdges);
    EXPECT_EQ(rect.containsPointExcludingEdges(row.point), row.excludingEdges);
}

// The lambda uses each row's name as the test suffix, so names must be unique and valid as
// identifiers.
INSTANTIATE_TEST_SUITE_P(Points, KTBoundingRectPoints,
                         ::testing::Values(PointRow {"JustOutsideTheRightEdge", {2.0005, 0.5}, true, true, false},
                                           PointRow {"Inside", {1, 0.5}, false, true, true},
                                           PointRow {"BeyondACorner", {2.0005, 1.5}, false, false, false},
                                           PointRow {"JustInsideTheBottomEdge", {1, 0.0009}, true, true, false},
                                           PointRow {"AtACorner", {0, 1}, true, true, false},
                                           PointRow {"FarAway", {5, 5}, false, false, false},
                                           PointRow {"NotANumber", {std::nan(""), 0.5}, false, false, false}),
                         [](const auto& info) { return info.param.name; });

struct PairRow {
    std::string name;
    KTBoundingRect other;
    bool touching;
    bool overlapsFast;
    bool overlapsExcludingEdges;
};

void PrintTo(const PairRow& row, std::ostream* out) { *out << row.name; }

class KTBoundingRectPairs : public ::testing::TestWithParam<PairRow> {};

TEST_P(KTBoundingRectPairs, AgainstTheUnitSquare)
{
    KTBoundingRect unit = rectFrom({0, 0}, {1, 1});
    const PairRow& row = GetParam();
    EXPECT_EQ(unit.boundingRectIsOnEdge(row.other), row.touching);
    EXPECT_EQ(unit.overlapsWithBoundingRectFast(row.other), row.overlapsFast);
    // In every row, overlap including edges is expected to equal touching or fast overlap.
    EXPECT_EQ(unit.overlapsWithBoundingRectIncludingEdges(row.other), row.touching || row.overlapsFast);
    EXPECT_EQ(unit.overlapsWithBoundingRectExcludingEdges(row.other), row.overlapsExcludingEdges);
    // Swapping the receiver and the argument must give the same touching answer.
    EXPECT_EQ(row.other.boundingRectIsOnEdge(unit), row.touching); // symmetric
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, KTBoundingRectPairs,
    ::testing::Values(PairRow {"SideBySideHalfAMillimetreApart", rectFrom({1.0005, 0}, {2, 1}), true, false, false},
                      PairRow {"CornerToCorner", rectFrom({1, 1}, {2, 2}), true, false, false},
                      PairRow {"SharingAnEdgeAndOverlappingALittle", rectFrom({0.9995, 0}, {2, 1}), true, true, false},
                      PairRow {"OverlappingByACentimetre", rectFrom({0.99, 0}, {2, 1}), false, true, true},
                      PairRow {"ApartByACentimetre", rectFrom({1.01, 0}, {2, 1}), false, false, false},
                      PairRow {"AlignedButFarAbove", rectFrom({1, 5}, {2, 6}), false, false, false},
                      PairRow {"Inside", rectFrom({0.25, 0.25}, {0.75, 0.75}), false, true, true}),
    [](const auto& info) { return info.param.name; });

TEST(KTBoundingRect, EmptyRectangleReadsAsZeros)
{
    // A default rectangle is empty and reads as zeros. The first point included makes a zero-size
    // rectangle at that point rather than one stretching from the origin.
    KTBoundingRect empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.xMin(), 0);
    EXPECT_EQ(empty.yMax(), 0);
    EXPECT_EQ(empty.area(), 0);
    empty.updateToIncludeKTVector2({3, -4});
    EXPECT_TRUE(near(empty, rectFrom({3, -4}, {3, -4})));
}

TEST(KTBoundingRect, MeasuresAndRectangles)
{
    // Width 3 and height 4 give a diagonal of √(9 + 16) = 5.
    KTBoundingRect rect = rectFrom({4, 1}, {1, 5});
    EXPECT_DOUBLE_EQ(rect.width(), 3);
    EXPECT_DOUBLE_EQ(rect.height(), 4);
    EXPECT_DOUBLE_EQ(rect.area(), 12);
    EXPECT_DOUBLE_EQ(rect.diagonalLength(), 5);
    EXPECT_TRUE(near(rect.centre(), KTVector2(2.5, 3)));
    EXPECT_EQ(rect.centreV2(), (GLKVector2 {2.5f, 3.0f}));
    // The origin is the minimum corner and the size is positive. Padding 1 moves each side out by
    // 1.
    EXPECT_EQ(rect.rect(), (CGRect {{1, 1}, {3, 4}}));
    EXPECT_EQ(rect.rectWithPadding(1), (CGRect {{0, 0}, {5, 6}}));
    EXPECT_TRUE(near(KTBoundingRect(CGRect {{1, 1}, {3, 4}}), rect));
    // A rectangle with a negative size covers the same ground.
    EXPECT_TRUE(near(KTBoundingRect(CGRect {{4, 5}, {-3, -4}}), rect));
    EXPECT_TRUE(near(KTBoundingRect::byCopyingBoundingRect(rect, 0.5), rectFrom({0.5, 0.5}, {4.5, 5.5})));
}

TEST(KTBoundingRect, RotatedRectangleBoundsTheRotatedCorners)
{
    KTBoundingRect rect = rectFrom({0, 0}, {2, 1});
    // Rotating about its own centre (1, 0.5) by π/2 turns the 2×1 rectangle into a 1×2 one with
    // the same centre. Rotating about the origin takes corner (2,1) to (−1,2).
    EXPECT_TRUE(
        near(KTBoundingRect::byRotatingBoundingRect(rect, std::numbers::pi / 2), rectFrom({0.5, -0.5}, {1.5, 1.5})));
    EXPECT_TRUE(
        near(KTBoundingRect::byRotatingBoundingRect(rect, std::numbers::pi / 2, {0, 0}), rectFrom({-1, 0}, {0, 2})));
    // A 2×2 square turned by π/4 has corners √2 = 2·√0.5 out along the axes.
    double s = std::sqrt(0.5);
    EXPECT_TRUE(near(KTBoundingRect::byRotatingBoundingRect(rectFrom({-1, -1}, {1, 1}), std::numbers::pi / 4),
                     rectFrom({-2 * s, -2 * s}, {2 * s, 2 * s})));
}

TEST(KTBoundingRect, MapsNormalisedPointsAndKeepsRandomPointsInside)
{
    KTBoundingRect rect = rectFrom({-2, 10}, {2, 20});
    EXPECT_TRUE(near(rect.denormaliseNormalisedPoint({0.5, 0.5}, false), rect.centre()));
    // Normalised (0,1) maps to xMin and yMax, so normalised y rises toward yMax.
    EXPECT_TRUE(near(rect.denormaliseNormalisedX(0, 1, false), KTVector2(-2, 20))); // top-left
    // (3 + 2) / 4 = 1.25 for x. With the flag true, the result is clamped to 1.
    EXPECT_TRUE(near(rect.normaliseDenormalisedPoint({3, 15}, false), KTVector2(1.25, 0.5)));
    EXPECT_TRUE(near(rect.normaliseDenormalisedPoint({3, 15}, true), KTVector2(1, 0.5)));
    EXPECT_TRUE(near(rect.imposeLimitsOnPoint({-7, 30}), KTVector2(-2, 20)));

    // A fixed seed makes the 500 random points repeatable.
    KTRandom::seed(11);
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(rect.containsPointIncludingEdges(rect.randomPointInRect()));
}

TEST(KTBoundingRect, GrowsFromPointsRectanglesAndPadding)
{
    std::vector<KTVector2> points {KTVector2(1, 1), KTVector2(-1, 3)};
    KTBoundingRect rect(points);
    std::vector<KTBoundingRect> others {rectFrom({5, 5}, {6, 6}), KTBoundingRect()};
    // The points give (−1,1)–(1,3), and (5,5)–(6,6) extends that to (6,6). The empty rectangle
    // does not pull the bounds toward the origin.
    rect.updateToIncludeBoundingRectArray(others);
    EXPECT_TRUE(near(rect, rectFrom({-1, 1}, {6, 6})));
    // A width of 7 minus 20 would be negative, so the rectangle collapses at its centre x, (−1 +
    // 6) / 2 = 2.5.
    rect.addPaddingX(-10); // collapses to its middle rather than turning inside out
    EXPECT_TRUE(near(rect, rectFrom({2.5, 1}, {2.5, 6})));
    // After the move, the rectangle is (3.5,2)–(3.5,7). Including (0,0) then gives (0,0)–(3.5,7).
    rect.move({1, 1});
    rect.updateToIncludeCGPoint({0, 0});
    EXPECT_TRUE(near(rect, rectFrom({0, 0}, {3.5, 7})));
}

} // namespace
