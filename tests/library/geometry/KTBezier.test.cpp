/*
 * Tests the cubic Bezier curve type: building it from two to four points, evaluating points,
 * tangents and normals, reversal, offset and scaled copies, nearest-point searches, reading
 * dictionaries, path export and noise. Several factories take points the curve passes through, at
 * given or default parameters, rather than control points. Results are compared with near at tight
 * or zero tolerances.
 */
#include "library/geometry/KTBezier.hpp"

#include "GeometryExpect.hpp"
#include "library/geometry/KTBezierPath.hpp"
#include "library/geometry/KTGaussianNoise2D.hpp"
#include "library/geometry/KTQuadraticBezier.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(KTBezier, StraightCurveRunsEvenlyAlongItsLine)
{
    // Two points give a straight curve that is linear in t, so at one third of the way to (3,0)
    // the point is (1,0).
    KTBezier line = KTBezier::withStartPoint({0, 0}, {3, 0});
    EXPECT_TRUE(near(line.outputAtT(1.0 / 3.0), QVVector2 {1, 0}, 1e-12));
    for (double t : {0.0, 0.2, 0.5, 1.0})
        EXPECT_DOUBLE_EQ(line.tangentAngleAtT(t), 0.0) << t;
    EXPECT_TRUE(near(line.outputKTV2AtT(1), KTVector2(3, 0), 1e-12));
}

TEST(KTBezier, OneThirdRulePassesThroughBothMidPoints)
{
    QVVector2 s {0, 0};
    QVVector2 m1 {1, 2};
    QVVector2 m2 {3, -1};
    QVVector2 e {4, 1};
    // The four points are points the curve passes through at t = 0, 1/3, 2/3 and 1, not control
    // points. The form that passes 1/3 and 2/3 explicitly must build the same curve.
    KTBezier curve = KTBezier::withStartPoint(s, m1, m2, e);
    EXPECT_TRUE(near(curve.outputAtT(0), s, 1e-12));
    EXPECT_TRUE(near(curve.outputAtT(1.0 / 3.0), m1, 1e-12));
    EXPECT_TRUE(near(curve.outputAtT(2.0 / 3.0), m2, 1e-12));
    EXPECT_TRUE(near(curve.outputAtT(1), e, 1e-12));
    EXPECT_TRUE(near(KTBezier::withStartPoint(s, m1, m2, e, 1.0 / 3.0, 2.0 / 3.0), curve, 1e-12));

    // Other parameters move where the middle points fall, here to t = 0.2 and t = 0.7.
    KTBezier general = KTBezier::withStartPoint(s, m1, m2, e, 0.2, 0.7);
    EXPECT_TRUE(near(general.outputAtT(0.2), m1, 1e-12));
    EXPECT_TRUE(near(general.outputAtT(0.7), m2, 1e-12));
}

TEST(KTBezier, TimingCurveStaysOnItsLineWithAVaryingSpeed)
{
    // The two numbers are the parameters at which the curve reaches one third and two thirds of
    // the segment: (1,0) at 0.5 and (2,0) at 0.8. y stays 0 throughout, so only the speed along
    // the line varies.
    KTBezier timing = KTBezier::withStartPoint({0, 0}, {3, 0}, 0.5, 0.8);
    EXPECT_TRUE(near(timing.outputAtT(0.5), QVVector2 {1, 0}, 1e-12));
    EXPECT_TRUE(near(timing.outputAtT(0.8), QVVector2 {2, 0}, 1e-12));
    for (double t = 0; t <= 1; t += 0.125)
        EXPECT_NEAR(timing.outputYAtT(t), 0.0, 1e-12);
}

TEST(KTBezier, QuadraticFormsAreExact)
{
    KTQuadraticBezier quadratic = KTQuadraticBezier::withControlPointQ0({0, 0}, {2, 4}, {4, 0});
    // A quadratic converts to a cubic exactly, giving the same point at every t tested.
    KTBezier cubic(quadratic);
    for (double t : {0.0, 0.25, 0.5, 0.9, 1.0})
        EXPECT_TRUE(near(cubic.outputAtT(t), quadratic.outputAtT(t), 1e-12)) << t;
    // With three points, the curve passes through the middle one at t = 0.5 by default, or at the
    // parameter given.
    KTBezier throughMid = KTBezier::withStartPoint({0, 0}, {2, 2}, {4, 0});
    EXPECT_TRUE(near(throughMid.outputAtT(0.5), QVVector2 {2, 2}, 1e-12));
    KTBezier throughEarlyMid = KTBezier::withStartPoint({0, 0}, {2, 2}, {4, 0}, 0.3);
    EXPECT_TRUE(near(throughEarlyMid.outputAtT(0.3), QVVector2 {2, 2}, 1e-12));
}

TEST(KTBezier, CircleArcStaysNearTheCircle)
{
    // Radius 2, angles 0 to π/2 and centre (1,1) give a curve from (3,1) to (1,3).
    KTBezier arc = KTBezier::asApproxCircleArcWithRadius(2, 0, std::numbers::pi / 2, {1, 1});
    EXPECT_TRUE(near(arc.C0(), QVVector2 {3, 1}, 1e-12));
    EXPECT_TRUE(near(arc.C3(), QVVector2 {1, 3}, 1e-12));
    // Exactly on the circle at the thirds of the angle, and within 0.3% of the radius between them.
    EXPECT_TRUE(near(arc.outputAtT(1.0 / 3.0), QVVector2 {1 + 2 * std::cos(std::numbers::pi / 6), 2}, 1e-12));
    // Sampled every 0.05, the distance from the centre stays within 0.006 of radius 2, which is
    // the 0.3% bound above.
    for (double t = 0; t <= 1; t += 0.05) {
        QVVector2 p = arc.outputAtT(t) - QVVector2 {1, 1};
        EXPECT_NEAR(std::sqrt(dot(p, p)), 2.0, 0.006) << t;
    }
}

TEST(KTBezier, ReversedAndCopiedCurves)
{
    KTBezier curve = KTBezier::withOrigin({0, 0}, {1, 2}, {3, 2}, {4, 0});
    // A reversed curve's point at t equals the original's point at 1 − t.
    KTBezier reversed = KTBezier::byReversing(curve);
    for (double t : {0.0, 0.3, 0.6, 1.0})
        EXPECT_TRUE(near(reversed.outputAtT(t), curve.outputAtT(1 - t), 1e-12));
    EXPECT_TRUE(
        near(KTBezier::byCopyOffset(curve, {1, 1}).outputAtT(0.5), curve.outputAtT(0.5) + QVVector2 {1, 1}, 1e-12));
    // Each control point is scaled element by element, so C1 (1,2) times (2,−1) gives (2,−2).
    EXPECT_TRUE(near(KTBezier::byCopyMultiplier(curve, {2, -1}).C1(), QVVector2 {2, -2}, 1e-12));
    curve.setC3({8, 0}); // the coefficients follow the control point
    EXPECT_TRUE(near(curve.outputAtT(1), QVVector2 {8, 0}, 1e-12));
}

TEST(KTBezier, NormalPointsLieALineRadiusEitherSide)
{
    KTBezier line = KTBezier::withStartPoint({0, 0}, {4, 0});
    QVVector2 left;
    QVVector2 right;
    // The two points lie 0.1 from the curve point (2,0), one on each side along the normal.
    line.normalPointsAtT(0.5, 0.1, left, right);
    // (d.y, -d.x) of a curve heading along +x points to -y.
    EXPECT_TRUE(near(left, QVVector2 {2, -0.1}, 1e-12));
    EXPECT_TRUE(near(right, QVVector2 {2, 0.1}, 1e-12));

    // A curve that stands still has no normal: both points are the curve point, never NaN.
    KTBezier still = KTBezier::withStartPoint({1, 1}, {1, 1});
    still.normalPointsAtT(0.5, 0.1, left, right);
    EXPECT_EQ(left, (QVVector2 {1, 1}));
    EXPECT_EQ(right, (QVVector2 {1, 1}));
    KTBezier startsStill = KTBezier::withOrigin({0, 0}, {0, 0}, {1, 0}, {2, 0});
    startsStill.normalPointsAtT(0, 0.1, left, right);
    EXPECT_EQ(left, (QVVector2 {0, 0}));
}

TEST(KTBezier, FindsTheNearestSampledAndProjectedPoints)
{
    KTBezier line = KTBezier::withStartPoint({0, 0}, {10, 0});
    // With 10 samples, the sample nearest (3.1,2) is (3,0), so the distance squared is 0.1² + 2² =
    // 4.01. With 0 samples, only the start point is considered.
    EXPECT_TRUE(near(line.closestPointOnSampledBezierFromPoint({3.1, 2}, 10), QVVector2 {3, 0}, 1e-12));
    EXPECT_DOUBLE_EQ(line.distanceSquaredToSampledBezierFromPoint({3.1, 2}, 10), 0.01 + 4);
    EXPECT_TRUE(near(line.closestPointOnSampledBezierFromPoint({3.1, 2}, 0), QVVector2 {0, 0}, 1e-12));

    // The projection refines beyond the samples to about t = 0.314.
    EXPECT_NEAR(line.projectedTValueClosestToPoint({3.14, 5}, 10, 1e-9), 0.314, 1e-3);
    EXPECT_TRUE(near(line.projectedPointClosestToPoint({3.14, 5}, 10, 1e-9), QVVector2 {3.14, 0}, 0.01));
    // Nothing on the curve is nearer than an end: the end itself.
    EXPECT_EQ(line.projectedTValueClosestToPoint({-3, 1}, 10, 1e-9), 0.0);
    EXPECT_EQ(line.projectedTValueClosestToPoint({13, 1}, 10, 1e-9), 1.0);
    EXPECT_EQ(line.projectedTValueClosestToPoint({std::nan(""), 1}, 10, 1e-9), 0.0);
}

TEST(KTBezier, ReadsBothCurveDictionaryForms)
{
    KTPlistDictionary straight;
    straight.set("StartPoint_x", 0.0);
    straight.set("StartPoint_y", 1.0);
    straight.set("EndPoint_x", 3.0);
    straight.set("EndPoint_y", 1.0);
    straight.set("P0_x", 99.0); // the straight form wins when both are present
    // A tolerance of 0 requires an exact match.
    EXPECT_TRUE(near(KTBezier(&straight), KTBezier::withStartPoint({0, 1}, {3, 1}), 0.0));

    KTPlistDictionary controls;
    controls.set("P0_x", 1.0);
    controls.set("P1_y", 2.0);
    // An integer value is read as the double 3.0, and missing coordinates read as 0.
    controls.set("P2_x", 3);
    controls.set("P3_x", 4.0);
    controls.set("P3_y", 5.0);
    EXPECT_TRUE(near(KTBezier(&controls), KTBezier::withOrigin({1, 0}, {0, 2}, {3, 0}, {4, 5}), 0.0));
    // A null dictionary gives all-zero control points.
    EXPECT_TRUE(near(KTBezier(nullptr), KTBezier::withOrigin({0, 0}, {0, 0}, {0, 0}, {0, 0}), 0.0));
}

TEST(KTBezier, PathAndNoise)
{
    KTBezier curve = KTBezier::withOrigin({0, 0}, {1, 2}, {3, 2}, {4, 0});
    KTBezierPath path = curve.bezierPath();
    // The path holds a move element and then a curve element. The curve element lists the end
    // point first and then the two control points.
    ASSERT_EQ(path.elements().size(), 2u);
    EXPECT_EQ(path.elements()[1], (KTBezierPath::Element {KTBezierPath::ElementKind::CurveTo, {4, 0}, {1, 2}, {3, 2}}));

    // Both sources use seed 42, so sameNoise reproduces the offset that noise adds to C2.
    KTGaussianNoise2D noise({0, 0}, {0.1, 0.1}, 42);
    KTGaussianNoise2D sameNoise({0, 0}, {0.1, 0.1}, 42);
    KTBezier roughened = curve;
    // addNoiseToC2 leaves C1 unchanged, while addNoise also moves C0. The point at t = 0 still
    // equals C0, so the coefficients are recomputed.
    roughened.addNoiseToC2(noise);
    EXPECT_TRUE(near(roughened.C2(), curve.C2() + sameNoise.sample(), 0.0));
    EXPECT_TRUE(near(roughened.C1(), curve.C1(), 0.0));
    roughened.addNoise(noise);
    EXPECT_FALSE(near(roughened.C0(), curve.C0(), 0.0));
    EXPECT_TRUE(near(roughened.outputAtT(0), roughened.C0(), 1e-12)); // coefficients follow
}

} // namespace
