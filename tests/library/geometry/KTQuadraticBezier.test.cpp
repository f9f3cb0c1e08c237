/*
 * Checks two ways of building a quadratic Bézier. Building through a mid point must hit that point
 * at the given t. Copying with an offset or a per-axis multiplier must move or scale the whole
 * curve.
 */
#include "library/geometry/KTQuadraticBezier.hpp"

#include "GeometryExpect.hpp"

#include <gtest/gtest.h>

namespace {

TEST(KTQuadraticBezier, PassesThroughItsMidPointAtTheGivenT)
{
    QVVector2 start {0, 0};
    QVVector2 mid {1, 2};
    QVVector2 end {4, 0};
    // Each tau changes where the curve must pass through mid, so Q1 must be recomputed each time,
    // while t 0 and 1 still land on start and end.
    for (double tau : {0.5, 0.25, 0.8}) {
        KTQuadraticBezier curve = KTQuadraticBezier::withStartPoint(start, mid, end, tau);
        EXPECT_TRUE(near(curve.outputAtT(0), start, 1e-12));
        EXPECT_TRUE(near(curve.outputAtT(tau), mid, 1e-12)) << tau;
        EXPECT_TRUE(near(curve.outputAtT(1), end, 1e-12));
    }
    // Q1 = 2 M - (S + E) / 2 for the middle.
    EXPECT_TRUE(near(KTQuadraticBezier::withStartPoint(start, mid, end).Q1(), QVVector2 {0, 4}, 1e-12));
}

TEST(KTQuadraticBezier, CopiesMoveAndScaleEveryControlPoint)
{
    KTQuadraticBezier curve = KTQuadraticBezier::withControlPointQ0({0, 0}, {1, 1}, {2, 0});
    KTQuadraticBezier moved = KTQuadraticBezier::byCopyOffset(curve, {1, -1});
    KTQuadraticBezier scaled = KTQuadraticBezier::byCopyMultiplier(curve, {2, 3});
    // Offsetting by (1, -1) and back by (-1, 1) must restore every control point exactly, so the
    // tolerance is 0.
    EXPECT_TRUE(near(KTQuadraticBezier::byCopyOffset(moved, {-1, 1}), curve, 0.0));
    for (double t : {0.0, 0.3, 1.0}) {
        EXPECT_TRUE(near(moved.outputAtT(t), curve.outputAtT(t) + QVVector2 {1, -1}, 1e-12));
        // The multiplier (2, 3) scales x and y independently, so the curve's x doubles and its y
        // triples at every t.
        EXPECT_DOUBLE_EQ(scaled.xAtGivenT(t), 2 * curve.xAtGivenT(t));
        EXPECT_DOUBLE_EQ(scaled.yAtGivenT(t), 3 * curve.yAtGivenT(t));
    }
}

} // namespace
