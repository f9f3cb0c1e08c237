/*
 * Checks a spline made of Bézier curves, where the global t is shared equally among its curves. It
 * covers evaluation at a global t or at a discrete step, tangents and normal points, behaviour
 * with no curves, and smoothing the joins. It also covers arrowheads, lines through points, circle
 * arcs, reversal, reading from a dictionary with an offset, seeded random splines, nearest points,
 * and editing the curve list.
 */
#include "library/geometry/KTSpline.hpp"

#include "GeometryExpect.hpp"
#include "library/geometry/KTBezierPath.hpp"
#include "library/geometry/KTGaussianNoise2D.hpp"
#include "library/geometry/KTPolygon.hpp"
#include "library/geometry/KTRandom.hpp"
#include "support/TestHome.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Two curves that do not meet, so that which curve answers is visible.
KTSpline twoSeparateLines()
{
    // Each line takes half of the global t: 0..0.5 runs along the first line and 0.5..1 along the
    // second.
    return KTSpline(KTBezier::withStartPoint({0, 0}, {1, 0}), KTBezier::withStartPoint({5, 5}, {6, 5}));
}

// A named global t with the point the spline must give there.
struct SplitRow {
    std::string name;
    double t;
    QVVector2 expected;
};

// Prints only the row's name, so a failing case is reported by name.
void PrintTo(const SplitRow& row, std::ostream* out) { *out << row.name; }

class KTSplineSplit : public ::testing::TestWithParam<SplitRow> {};

TEST_P(KTSplineSplit, GlobalParameterFallsOnTheRightCurve)
{
    // The two lines are five units apart, so a point from the wrong curve misses the 1e-12
    // tolerance by far.
    EXPECT_TRUE(near(twoSeparateLines().interpolatedValueContinuousAtT(GetParam().t), GetParam().expected, 1e-12));
}

// t 0.25 is local t 0.5 on the first line, (0.5, 0). t 0.5 already belongs to the second curve.
// Values outside 0..1 are clamped to the ends, and NaN yields the origin.
INSTANTIATE_TEST_SUITE_P(Parameters, KTSplineSplit,
                         ::testing::Values(SplitRow {"Start", 0.0, {0, 0}},
                                           SplitRow {"FirstCurveMiddle", 0.25, {0.5, 0}},
                                           SplitRow {"HalfIsTheSecondCurvesStart", 0.5, {5, 5}},
                                           SplitRow {"ThreeQuartersIsTheSecondCurvesMiddle", 0.75, {5.5, 5}},
                                           SplitRow {"OneIsTheLastCurvesEnd", 1.0, {6, 5}},
                                           SplitRow {"BeforeTheStartIsTheStart", -0.5, {0, 0}},
                                           SplitRow {"BeyondTheEndIsTheEnd", 1.5, {6, 5}},
                                           SplitRow {"NotANumberIsTheOrigin", std::nan(""), {0, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST(KTSpline, DiscreteStepsAndTangents)
{
    KTSpline spline = twoSeparateLines();
    // Step 3 of 4 is t 0.75, the middle of the second line, (5.5, 5).
    EXPECT_TRUE(near(spline.interpolatedValueDiscreteWithStepNumber(3, 4), QVVector2 {5.5, 5}, 1e-12));
    // Both lines point along +x, so the angle at t 0.9 is 0.
    EXPECT_DOUBLE_EQ(spline.interpolatedTangentAngleContinuousAtT(0.9), 0.0);
    QVVector2 left;
    QVVector2 right;
    // Step 1 of 4 is t 0.25, the point (0.5, 0). Its two normal points lie 0.5 either side: left
    // below at y -0.5, right above at y 0.5.
    spline.interpolatedNormalPointsDiscreteWithStepNumber(1, 4, 0.5, left, right);
    EXPECT_TRUE(near(left, QVVector2 {0.5, -0.5}, 1e-12));
    EXPECT_TRUE(near(right, QVVector2 {0.5, 0.5}, 1e-12));
    // No steps at all: 1/0 is past the end, 0/0 has no place on the spline.
    EXPECT_TRUE(near(spline.interpolatedValueDiscreteWithStepNumber(1, 0), QVVector2 {6, 5}, 1e-12));
    // The 0/0 case must give the origin exactly, not merely nearly.
    EXPECT_EQ(spline.interpolatedValueDiscreteWithStepNumber(0, 0), (QVVector2 {0, 0}));
}

TEST(KTSpline, WithoutCurvesAnswersZeroAndWarnsWhereItMust)
{
    // With no curves, evaluation gives the zero vector and zero angle, and both curve accessors
    // give null.
    KTSpline empty;
    EXPECT_EQ(empty.interpolatedValueContinuousAtT(0.5), (QVVector2 {0, 0}));
    EXPECT_EQ(empty.interpolatedTangentAngleContinuousAtT(0.5), 0.0);
    EXPECT_EQ(empty.firstCurve(), nullptr);
    EXPECT_EQ(empty.lastCurve(), nullptr);

    // The outputs start at 7 so that it shows whether each call wrote to them.
    QVVector2 left {7, 7};
    QVVector2 right {7, 7};
    QVVector2 value {7, 7};
    // The three calls each print the same warning. The normal-point calls leave their outputs
    // alone, while the discrete value call returns the origin.
    EXPECT_EQ(captureStdout([&] { empty.interpolatedNormalPointsContinuousAtT(0.5, 1, left, right); }),
              "WARNING: No beziers in spline.");
    EXPECT_EQ(captureStdout([&] { value = empty.interpolatedValueDiscreteWithStepNumber(1, 2); }),
              "WARNING: No beziers in spline.");
    EXPECT_EQ(captureStdout([&] { empty.interpolatedNormalPointsDiscreteWithStepNumber(1, 2, 1, left, right); }),
              "WARNING: No beziers in spline.");
    EXPECT_EQ(left, (QVVector2 {7, 7})); // untouched
    EXPECT_EQ(value, (QVVector2 {0, 0}));
}

TEST(KTSpline, SmoothingConnectsTheCurvesAndMirrorsTheControlThroughEachJoin)
{
    // The second curve starts at (3.5, 0.2), off the first curve's end at (3, 0), and its first
    // control point (9, 9) is far from any mirror.
    KTSpline spline(KTBezier::withOrigin({0, 0}, {1, 1}, {2, 1}, {3, 0}),
                    KTBezier::withOrigin({3.5, 0.2}, {9, 9}, {5, -1}, {6, 0}));
    spline.smoothSpline();
    const KTBezier& second = spline.beziers()[1];
    // Smoothing moves the second curve's start onto the first curve's end (3, 0). It then mirrors
    // the first curve's C2 (2, 1) through that join: 2·(3, 0) - (2, 1) = (4, -1).
    EXPECT_EQ(second.C0(), (QVVector2 {3, 0}));
    EXPECT_EQ(second.C1(), (QVVector2 {4, -1}));
    EXPECT_EQ(second.C2(), (QVVector2 {5, -1})); // the rest is kept
    // Since C2, the join and the new C1 are collinear, the tangent angle just before t 0.5 equals
    // the one at 0.5.
    EXPECT_NEAR(spline.interpolatedTangentAngleContinuousAtT(0.5 - 1e-9),
                spline.interpolatedTangentAngleContinuousAtT(0.5), 1e-6);
}

TEST(KTSpline, ArrowheadAtTheEndOfALine)
{
    // A ten-unit line along x, so the wing positions below can be read off directly.
    KTSpline line({0, 0}, {10, 0});
    // The arrowhead is two straight curves meeting at the tip (10, 0). The first runs in from the
    // wing at (9, 1) and the second runs out to (9, -1).
    KTSpline forward = line.createArrowtipSplineWithArrowHeadT(1, 1, 1, true);
    ASSERT_EQ(forward.numberOfBeziers(), 2);
    EXPECT_TRUE(near(forward.beziers()[0], KTBezier::withStartPoint({9, 1}, {10, 0}), 1e-9));
    EXPECT_TRUE(near(forward.beziers()[1], KTBezier::withStartPoint({10, 0}, {9, -1}), 1e-9));

    // With the head at t 0 and the flag false, the tip is the start (0, 0) and the wings sit at x
    // 1, on the far side of the tip from the forward case.
    KTSpline backward = line.createArrowtipSplineWithArrowHeadT(0, 1, 1, false);
    EXPECT_TRUE(near(backward.beziers()[0], KTBezier::withStartPoint({1, 1}, {0, 0}), 1e-9));
    EXPECT_TRUE(near(backward.beziers()[1], KTBezier::withStartPoint({0, 0}, {1, -1}), 1e-9));

    // This form places the wings at t 0.9 (x 9), offset 0.5 to each side, and starts from the
    // lower wing at y -0.5.
    KTSpline fromNormals = line.createArrowtipSplineWithArrowHeadT(1, 0.9, 0.5);
    EXPECT_TRUE(near(fromNormals.beziers()[0], KTBezier::withStartPoint({9, -0.5}, {10, 0}), 1e-9));
    EXPECT_TRUE(near(fromNormals.beziers()[1], KTBezier::withStartPoint({10, 0}, {9, 0.5}), 1e-9));
}

TEST(KTSpline, ClosedLinesThroughPointsAndPolygons)
{
    std::vector<KTVector2> corners {KTVector2(0, 0), KTVector2(2, 0), KTVector2(2, 2)};
    // Three corners give three line curves, the last closing back from (2, 2) to (0, 0), which is
    // why t 1 is the start again.
    KTSpline chain = KTSpline::asLineWithKTVector2Array(corners);
    ASSERT_EQ(chain.numberOfBeziers(), 3);
    EXPECT_TRUE(near(chain.interpolatedValueContinuousAtT(1), QVVector2 {0, 0}, 1e-12)); // back to the start
    // Building from a polygon must give the same closing edge exactly.
    EXPECT_TRUE(near(KTSpline(KTPolygon(corners)).beziers()[2], chain.beziers()[2], 0.0));
    // A single point gives no curves at all.
    EXPECT_EQ(KTSpline::asLineWithKTVector2Array(std::vector<KTVector2> {KTVector2(1, 1)}).numberOfBeziers(), 0);
}

TEST(KTSpline, CircleArcsAndReversal)
{
    // A full circle of radius 3 centred on (1, 2) is built from four curves.
    KTSpline circle = KTSpline::asCircleArcWithRadius(3, {1, 2});
    ASSERT_EQ(circle.numberOfBeziers(), 4);
    for (double t = 0; t <= 1; t += 0.01) {
        QVVector2 p = circle.interpolatedValueContinuousAtT(t) - QVVector2 {1, 2};
        // Cubic arcs only approximate the circle, so the radius may stray by 0.3%, 0.009 here.
        EXPECT_NEAR(std::sqrt(dot(p, p)), 3.0, 0.003 * 3) << t;
    }
    // An arc from 0 to pi around the origin has its middle at angle pi/2, which is (0, 1).
    KTSpline arc = KTSpline::asCircleArcWithRadius(1, {0, 0}, 0, std::numbers::pi);
    EXPECT_TRUE(near(arc.interpolatedValueContinuousAtT(0.5), QVVector2 {0, 1}, 1e-12));
    KTSpline reversed = KTSpline::byReversing(arc);
    // Reversing twice must restore every control point exactly. Once reversed, the spline at t
    // equals the arc at 1 - t.
    EXPECT_TRUE(near(KTSpline::byReversing(reversed), arc, 0.0));
    for (double t : {0.0, 0.1, 0.5, 0.8, 1.0})
        EXPECT_TRUE(near(reversed.interpolatedValueContinuousAtT(t), arc.interpolatedValueContinuousAtT(1 - t), 1e-12));
}

TEST(KTSpline, ReadsItsDictionaryWithTheOffset)
{
    // A straight curve is read from start and end keys.
    KTPlistDictionary straight;
    straight.set("StartPoint_x", 0.0);
    straight.set("StartPoint_y", 0.0);
    straight.set("EndPoint_x", 3.0);
    straight.set("EndPoint_y", 0.0);
    KTPlistDictionary cubic;
    // A cubic is read from four control-point keys. Unset keys read as 0 here, so P3 is (3, 3) and
    // the rest are (3, 0).
    for (const char* key : {"P0_x", "P1_x", "P2_x", "P3_x"})
        cubic.set(key, 3.0);
    cubic.set("P3_y", 3.0);
    KTPlistDictionary dictionary;
    dictionary.set("SplineOffsetX", 10.0);
    dictionary.set("SplineOffsetY", -1.0);
    dictionary.set("AllCurves",
                   KTPlistArray {KTPlistValue(straight), KTPlistValue("not a curve"), KTPlistValue(cubic)});
    KTSpline spline(&dictionary);
    ASSERT_EQ(spline.numberOfBeziers(), 2);
    // The offset (10, -1) is added to every point: (0, 0) becomes (10, -1), (3, 0) becomes (13,
    // -1) and P3 (3, 3) becomes (13, 2).
    EXPECT_TRUE(near(spline.beziers()[0], KTBezier::withStartPoint({10, -1}, {13, -1}), 1e-12));
    EXPECT_TRUE(near(spline.beziers()[1].C3(), QVVector2 {13, 2}, 1e-12));
    // A null dictionary gives an empty spline.
    EXPECT_EQ(KTSpline(nullptr).numberOfBeziers(), 0);
}

TEST(KTSpline, RandomHorizontalSplineIsPinnedSmoothAndRepeatable)
{
    KTGaussianNoise2D noise({0, 0}, {0.2, 0.2}, 5);
    // Five curves from x 0 to 10 at height 3, perturbed by seeded noise.
    auto spline = KTSpline::asRandomHorizontalSplineAtStartX(0, 10, 3, 5, noise);
    ASSERT_TRUE(spline.has_value());
    ASSERT_EQ(spline->numberOfBeziers(), 5);
    // The ends are pinned to exactly (0, 3) and (10, 3).
    EXPECT_EQ(spline->firstCurve()->C0(), (QVVector2 {0, 3}));
    EXPECT_EQ(spline->lastCurve()->C3(), (QVVector2 {10, 3}));
    for (std::size_t k = 1; k < spline->beziers().size(); ++k) {
        const KTBezier& previous = spline->beziers()[k - 1];
        const KTBezier& curve = spline->beziers()[k];
        EXPECT_EQ(curve.C0(), previous.C3());
        // Every join is smooth: each curve starts where the last ended, and its C1 mirrors the
        // previous C2 through the join.
        EXPECT_TRUE(near(curve.C1(), 2.0 * previous.C3() - previous.C2(), 1e-12));
    }
    // Noise built with the same seed must give an identical spline.
    KTGaussianNoise2D sameNoise({0, 0}, {0.2, 0.2}, 5);
    auto again = KTSpline::asRandomHorizontalSplineAtStartX(0, 10, 3, 5, sameNoise);
    EXPECT_TRUE(near(*again, *spline, 0.0));
    // Asking for zero curves gives no spline.
    EXPECT_FALSE(KTSpline::asRandomHorizontalSplineAtStartX(0, 10, 3, 0, noise).has_value());
}

TEST(KTSpline, NearestPointsAndProjection)
{
    KTSpline path(KTBezier::withStartPoint({0, 0}, {4, 0}), KTBezier::withStartPoint({4, 0}, {4, 4}));
    // With 4 samples per curve the vertical line is sampled at y 0, 1, 2, 3, 4. (5, 2.1) is
    // nearest (4, 2), at a distance of sqrt(1 + 0.01).
    EXPECT_TRUE(near(path.closestPointOnSampledSplineFromPoint({5, 2.1}, 4), QVVector2 {4, 2}, 1e-12));
    EXPECT_NEAR(path.distanceToSampledSplineFromPoint({5, 2.1}, 4), std::sqrt(1.01), 1e-6);
    // (4.5, 1) projects to (4, 1), a quarter of the way along the second curve: 0.5 + 0.25 · 0.5 =
    // 0.625.
    EXPECT_NEAR(path.projectedTValueClosestToPoint({4.5, 1}, 10, 1e-9), 0.625, 1e-3);
    EXPECT_TRUE(near(path.projectedPointClosestToPoint({4.5, 1}, 10, 1e-9), QVVector2 {4, 1}, 0.005));
    // A point before the start projects onto t 0.
    EXPECT_EQ(path.projectedTValueClosestToPoint({-1, -1}, 10, 1e-9), 0.0);
}

TEST(KTSpline, EditingTheCurveList)
{
    KTSpline spline = twoSeparateLines();
    KTBezier marker = KTBezier::withStartPoint({9, 9}, {9, 10});
    // Index 99 is past the end, so the curve is appended.
    spline.insertBezier(marker, 99);
    EXPECT_TRUE(near(*spline.lastCurve(), marker, 0.0));
    // Index -3 is before the start, so the curve is prepended.
    spline.insertBezier(marker, -3);
    EXPECT_TRUE(near(*spline.firstCurve(), marker, 0.0));
    // Appending the spline to itself doubles its four curves to eight.
    spline.appendBeziersInSpline(spline, true);
    EXPECT_EQ(spline.numberOfBeziers(), 8);

    KTBezierPath path = spline.bezierPath();
    // Although the curves don't meet, the path holds just one MoveTo across all eight.
    EXPECT_EQ(std::count_if(path.elements().begin(), path.elements().end(),
                            [](const auto& e) { return e.kind == KTBezierPath::ElementKind::MoveTo; }),
              1);
    spline.removeAllBeziers();
    EXPECT_EQ(spline.numberOfBeziers(), 0);
}

TEST(KTSpline, RandomValuesLieOnTheSpline)
{
    KTRandom::seed(3);
    KTSpline line({0, 0}, {10, 0});
    for (int i = 0; i < 100; ++i) {
        // On a ten-unit line, t in 0.2..0.4 means x between 2 and 4 at y 0.
        QVVector2 p = line.interpolatedValueRandomUniformBetweenMin(0.2, 0.4);
        EXPECT_GE(p.x, 2.0 - 1e-12);
        EXPECT_LE(p.x, 4.0 + 1e-12);
        EXPECT_EQ(p.y, 0.0);
    }
}

} // namespace
