/*
 * Checks KTVector2, a two-coordinate point type, across its constructors, its in-place transforms,
 * the tolerance comparisons, measurements, segment tests, projections, the dictionary round trip
 * and path building. Exact results are read back through vector2(). Results that pass through
 * trigonometry go through near() with an explicit tolerance. The segment cases sit in a table of
 * SegmentRow values that a parameterised suite runs three ways each. Most tests build their own
 * values and share no state.
 */
#include "library/geometry/KTVector2.hpp"

#include "GeometryExpect.hpp"
#include "library/geometry/KTBezierPath.hpp"
#include "library/geometry/KTBoundingRect.hpp"
#include "library/geometry/KTPointLine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

TEST(KTVector2, ConstructsFromEveryForm)
{
    EXPECT_EQ(KTVector2(0, 0).vector2(), (QVVector2 {0, 0})); // not mistaken for the dictionary form
    EXPECT_EQ(KTVector2(CGPoint {1, 2}).vector2(), (QVVector2 {1, 2}));
    // 0.5f and 2.0f are exact in both float and double, so exact equality holds after widening.
    EXPECT_EQ(KTVector2(GLKVector2 {0.5f, 2.0f}).vector2(), (QVVector2 {0.5, 2}));
    EXPECT_EQ(KTVector2::ktVector2WithX(3).vector2(), (QVVector2 {3, 0}));
    EXPECT_EQ(KTVector2::ktVector2WithY(3).vector2(), (QVVector2 {0, 3}));
    // Converting to GLKVector2 narrows to float; 1.25 and -2.5 survive that exactly.
    EXPECT_EQ(KTVector2(1.25, -2.5).GLKVector2(), (GLKVector2 {1.25f, -2.5f}));
}

TEST(KTVector2, RotatesScalesAndReflects)
{
    KTVector2 v(1, 0);
    // cos(π/2) is not exactly zero in double, so the quarter turn of (1, 0) to (0, 1) is checked
    // within 1e-12.
    v.rotate(std::numbers::pi / 2);
    EXPECT_TRUE(near(v, KTVector2(0, 1), 1e-12));
    KTVector2 w(3, 0);
    // A half turn about (2, 0) flips the offset (1, 0) to (-1, 0), giving (1, 0).
    w.rotate(std::numbers::pi, {2, 0});
    EXPECT_TRUE(near(w, KTVector2(1, 0), 1e-12));
    // Trace: (1, 0) scaled by (2, 3) is (2, 0), moved by (0, 1) is (2, 1), scaled by -1 is (-2,
    // -1).
    w.scaleV2({2, 3});
    w.move({0, 1});
    w.scale(-1);
    EXPECT_TRUE(near(w, KTVector2(-2, -1), 1e-12));

    KTVector2 p(2, 0);
    // The line through (0, 0) and (1, 1) is y = x, so reflecting swaps the coordinates: (2, 0)
    // becomes (0, 2).
    p.reflectAboutLine(KTPointLine(KTVector2(0, 0), KTVector2(1, 1)));
    EXPECT_TRUE(near(p, KTVector2(0, 2), 1e-6));
    KTVector2 q(3, 2);
    // Across the vertical line x = 1, x = 3 mirrors to -1 and y is unchanged.
    q.reflectAboutLine(KTPointLine(KTVector2(1, 0), KTVector2(1, 5)));
    EXPECT_TRUE(near(q, KTVector2(-1, 2), 1e-6));
}

TEST(KTVector2, PointsAreEqualWithinOneMillimetrePerCoordinate)
{
    KTVector2 a(1, 1);
    // The tolerance is per coordinate: 0.0009 off in both x and y still matches, but 0.0011 off in
    // x alone does not.
    EXPECT_TRUE(a.equalToPoint({1.0009, 0.9991}));
    EXPECT_FALSE(a.equalToPoint({1.0011, 1}));
    EXPECT_TRUE(KTVector2::point({5, 5}, {5.0005, 5}));
    std::vector<KTVector2> first {KTVector2(0, 0), KTVector2(1, 1)};
    std::vector<KTVector2> second {KTVector2(0.0004, 0), KTVector2(1, 0.9995)};
    // The arrays are compared pair by pair with the same tolerance. Dropping one element makes the
    // lengths differ, and that alone fails.
    EXPECT_TRUE(KTVector2::ktVector2Array(first, second));
    second.pop_back();
    EXPECT_FALSE(KTVector2::ktVector2Array(first, second));
}

TEST(KTVector2, MeasuresAndQuantises)
{
    KTVector2 v(3, 4);
    EXPECT_DOUBLE_EQ(v.magnitude(), 5);
    EXPECT_DOUBLE_EQ(v.distanceSquaredToPoint({0, 0}), 25);
    // A point straight below comes out at -π/2, so angles under the x axis are negative.
    EXPECT_DOUBLE_EQ(KTVector2(0, 0).angleToPoint({0, -2}), -std::numbers::pi / 2);
    // 1·3 + 2·4 = 11.
    EXPECT_DOUBLE_EQ(KTVector2::vector2DotProductWithVector2({1, 2}, {3, 4}), 11);

    KTVector2 q(0.25, -0.25);
    // Trace: 0.25 / 0.5 = 0.5 rounds to 1 and gives 0.5; -0.25 / 0.5 = -0.5 rounds to -1 and gives
    // -0.5.
    q.quantiseWithRoundingFactor(0.5); // halves away from zero
    EXPECT_EQ(q.vector2(), (QVVector2 {0.5, -0.5}));

    KTVector2 r(5, -5);
    // Each coordinate is clamped separately: x = 5 drops to 2 and y = -5 rises to 0.
    r.restrictToBoundingRect(KTBoundingRect(QVVector2 {0, 0}, QVVector2 {2, 2}));
    EXPECT_EQ(r.vector2(), (QVVector2 {2, 0}));
}

TEST(KTVector2, NearestPointInAnArray)
{
    std::vector<KTVector2> points {KTVector2(5, 0), KTVector2(1, 1), KTVector2(0, 3)};
    // The squared distances from the origin are 25, 2 and 9, so the nearest gives 2.
    EXPECT_DOUBLE_EQ(KTVector2(0, 0).distanceSquaredToNearestPointInArray(points), 2);
    // An empty array gives the largest double rather than zero, and the unsquared form gives its
    // square root. Nothing is then reported as near.
    EXPECT_EQ(KTVector2(0, 0).distanceSquaredToNearestPointInArray({}), std::numeric_limits<double>::max());
    EXPECT_EQ(KTVector2(0, 0).distanceToNearestPointInArray({}), std::sqrt(std::numeric_limits<double>::max()));
    // x = (5 + 1 + 0) / 3 = 2 and y = (0 + 1 + 3) / 3 = 4/3.
    EXPECT_TRUE(near(KTVector2::averageOfKTVector2Array(points), KTVector2(2, 4.0 / 3.0)));
    // An empty array averages to the origin rather than dividing by zero.
    EXPECT_EQ(KTVector2::averageOfKTVector2Array({}).vector2(), (QVVector2 {0, 0}));
}

// withEnds and withoutEnds are the expected answers when the last argument is true and false.
struct SegmentRow {
    std::string name;
    QVVector2 a;
    QVVector2 b;
    QVVector2 point;
    bool withEnds;
    bool withoutEnds;
};

// gtest calls this to print a failing row, so failures show the row's name instead of its raw
// bytes.
void PrintTo(const SegmentRow& row, std::ostream* out) { *out << row.name; }

class KTVector2LineThroughPoint : public ::testing::TestWithParam<SegmentRow> {};

TEST_P(KTVector2LineThroughPoint, Answers)
{
    const SegmentRow& row = GetParam();
    EXPECT_EQ(KTVector2::lineDrawnFromLinePoint1(row.a, row.b, row.point, true), row.withEnds);
    EXPECT_EQ(KTVector2::lineDrawnFromLinePoint1(row.a, row.b, row.point, false), row.withoutEnds);
    EXPECT_EQ(KTVector2::lineDrawnFromLinePoint1(row.b, row.a, row.point, true), row.withEnds); // either direction
}

INSTANTIATE_TEST_SUITE_P(
    Segments, KTVector2LineThroughPoint,
    ::testing::Values(SegmentRow {"OneAndAHalfMillimetresAbove", {0, 0}, {2, 0}, {1, 0.0015}, true, true},
                      SegmentRow {"TwoAndAHalfMillimetresAbove", {0, 0}, {2, 0}, {1, 0.0025}, false, false},
                      SegmentRow {"OnTheLineBeyondTheEnd", {0, 0}, {2, 0}, {2.5, 0}, false, false},
                      SegmentRow {"AtAnEndWithinTolerance", {0, 0}, {2, 0}, {2, 0.0005}, true, false},
                      SegmentRow {"NearlyVerticalUsesTheYRange", {0, 0}, {0.0005, 2}, {0.0005, 1}, true, true},
                      SegmentRow {"NearlyVerticalBeyondTheEnd", {0, 0}, {0.0005, 2}, {0.001, 2.5}, false, false},
                      SegmentRow {"Diagonal", {0, 0}, {3, 3}, {1, 1.001}, true, true},
                      SegmentRow {"ZeroLengthSegment", {1, 1}, {1, 1}, {1.5, 1}, false, false},
                      SegmentRow {"NotANumber", {0, 0}, {2, 0}, {std::nan(""), 0}, false, false}),
    [](const auto& info) { return info.param.name; });

TEST(KTVector2, ProjectsOntoLinesAndSegments)
{
    // The infinite line keeps x = 3, while the segment clamps it to the end (2, 0).
    EXPECT_TRUE(
        near(KTVector2::projectPointOntoLinePassingThroughPoint1Point2({3, 1}, {0, 0}, {2, 0}), KTVector2(3, 0)));
    EXPECT_TRUE(
        near(KTVector2::projectPointOntoLineSegmentBetweenPoint1Point2({3, 1}, {0, 0}, {2, 0}), KTVector2(2, 0)));
    // t = 0.0005 snaps to exactly the first point.
    QVVector2 a {0.3, 0.7};
    // Here t = 0.001 / 2, since the point lies 0.001 along a segment of length 2. EXPECT_EQ rather
    // than near() demands the stored first point bit for bit.
    EXPECT_EQ(KTVector2::projectPointOntoLineSegmentBetweenPoint1Point2({0.301, 5}, a, {2.3, 0.7}).vector2(), a);
    // The distance is measured to the infinite line y = 0, so x = 5 lying beyond the segment does
    // not matter: 2² = 4.
    EXPECT_DOUBLE_EQ(KTVector2::distanceSquaredFromPointToLinePoint1LinePoint2({5, 2}, {0, 0}, {2, 0}), 4);
    // The nearest segment point is the end (2, 0), giving 1² + 1² = 2.
    EXPECT_DOUBLE_EQ(KTVector2::distanceSquaredFromPointToSegmentPoint1SegmentPoint2({3, 1}, {0, 0}, {2, 0}), 2);
    // (1, 1) projects inside the segment onto (1, 0), giving 1.
    EXPECT_DOUBLE_EQ(KTVector2::distanceSquaredFromPointToSegmentPoint1SegmentPoint2({1, 1}, {0, 0}, {2, 0}), 1);
    // The third point is 0.0009 and 0.0011 off the line through the first two, which brackets the
    // same 0.001 tolerance.
    EXPECT_TRUE(KTVector2::pointsAreCollinear({0, 0}, {1, 0}, {2, 0.0009}));
    EXPECT_FALSE(KTVector2::pointsAreCollinear({0, 0}, {1, 0}, {2, 0.0011}));
}

TEST(KTVector2, DictionaryFormRoundTripsAndDefaultsToZero)
{
    // A value with a fractional part that binary cannot hold exactly and a large negative value
    // must both survive the dictionary exactly.
    KTVector2 v(0.1, -123456.789);
    KTPlistDictionary dictionary = v.dictionaryCopy();
    EXPECT_EQ(KTVector2(&dictionary, nullptr).vector2(), v.vector2());

    KTPlistDictionary onlyY;
    // Without an "x" key, x defaults to 0.
    onlyY.set("y", 2.5);
    EXPECT_EQ(KTVector2(&onlyY, nullptr).vector2(), (QVVector2 {0, 2.5}));
    // Without any dictionary, the result is the origin.
    EXPECT_EQ(KTVector2(nullptr, nullptr).vector2(), (QVVector2 {0, 0}));

    // Arrays of mixed classes find it by name.
    const auto* factory = KTDictionaryWritableClasses::factoryForClass("KTVector2");
    // The factory is looked up by the class name string, so arrays holding mixed classes can
    // rebuild each element.
    ASSERT_NE(factory, nullptr);
    auto loaded = (*factory)(&dictionary, nullptr);
    EXPECT_EQ(loaded->className(), "KTVector2");
    // The rebuilt object writes the same dictionary it was read from.
    EXPECT_EQ(loaded->dictionaryCopy(), dictionary);
}

TEST(KTVector2, PathThroughPoints)
{
    std::vector<KTVector2> points {KTVector2(0, 0), KTVector2(1, 0), KTVector2(1, 1)};
    // Three points give three elements when open. Closing adds exactly one Close element at the
    // end instead of a line back to the start.
    KTBezierPath open = KTVector2::bezierPathFromKTVector2Array(points, false);
    KTBezierPath closed = KTVector2::bezierPathFromKTVector2Array(points, true);
    ASSERT_EQ(open.elements().size(), 3u);
    EXPECT_EQ(open.elements()[2].kind, KTBezierPath::ElementKind::LineTo);
    ASSERT_EQ(closed.elements().size(), 4u);
    EXPECT_EQ(closed.elements()[3].kind, KTBezierPath::ElementKind::Close);
}

} // namespace
