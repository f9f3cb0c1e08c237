/*
 * Checks a set of numeric helpers: angle wrapping, even for inputs that can't be stepped into
 * range; wrapping of array indices; rounding to a factor; clamping, normalising and interpolation;
 * placing points in rectangles and on a shared screen size; spacing objects; and easing curves for
 * playback, with a warning for unknown kinds.
 */
#include "library/geometry/KTUtilities.hpp"

#include "support/TestHome.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(KTUtilities, AnglesComeIntoTheirHalfOpenRanges)
{
    struct Row {
        double angle;
        double minusPiToPi;
        double zeroToTwoPi;
    };
    // 7 pi wraps to pi, and -5.5 pi + 6 pi = pi/2. -pi/2 becomes 1.5 pi in the zero-based range.
    const Row rows[] = {
        {-kPi, kPi, kPi},          // -pi is outside (-pi, pi]
        {2 * kPi, 0.0, 0.0},       // 2 pi is outside [0, 2 pi)
        {kPi, kPi, kPi},
        {-kPi / 2, -kPi / 2, 1.5 * kPi},
        {7 * kPi, kPi, kPi},
        {-5.5 * kPi, kPi / 2, kPi / 2},
        {0.0, 0.0, 0.0},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(KTUtilities::angleInRangeMinusPiToPi(row.angle), row.minusPiToPi, 1e-12) << row.angle;
        EXPECT_NEAR(KTUtilities::angleInRangeZeroToTwoPi(row.angle), row.zeroToTwoPi, 1e-12) << row.angle;
    }
}

// Huge, infinite and NaN inputs must still come back inside the half-open range.
TEST(KTUtilities, AnglesThatCannotBeSteppedIntoRangeStillAnswer)
{
    // Stepping by 2 pi would never end for these.
    for (double angle : {1e300, -1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        double a = KTUtilities::angleInRangeMinusPiToPi(angle);
        double b = KTUtilities::angleInRangeZeroToTwoPi(angle);
        EXPECT_TRUE(a > -kPi && a <= kPi) << angle;
        EXPECT_TRUE(b >= 0 && b < 2 * kPi) << angle;
    }
}

TEST(KTUtilities, RegulatesArrayIndicesIntoRange)
{
    struct Row {
        std::int64_t index;
        std::int64_t length;
        std::int64_t expected;
    };
    // -1 wraps to 3 and 9 to 1 in a length of 4, and -9 wraps to 3. A length of 0 returns the
    // index unchanged. The int64 extremes must wrap without overflow.
    const Row rows[] = {{-1, 4, 3}, {9, 4, 1}, {4, 4, 0}, {-8, 4, 0}, {-9, 4, 3}, {5, 0, 5},
                        {std::numeric_limits<std::int64_t>::min(), 3, 1},
                        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(), 0}};
    for (const Row& row : rows)
        EXPECT_EQ(KTUtilities::regulateArrayIndex(row.index, row.length), row.expected)
            << row.index << " mod " << row.length;
}

TEST(KTUtilities, RoundsToAFactorWithHalvesAwayFromZero)
{
    // 0.25 / 0.5 is exactly a half step, which rounds away from zero to 0.5, and to -0.5 for the
    // negative value. 1.24 / 0.05 = 24.8 rounds to 25, which is 1.25.
    EXPECT_DOUBLE_EQ(KTUtilities::roundValue(0.25, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(KTUtilities::roundValue(-0.25, 0.5), -0.5);
    EXPECT_DOUBLE_EQ(KTUtilities::roundValue(1.24, 0.05), 1.25);
    // Flooring -0.1 to a multiple of 0.5 goes down to -0.5.
    EXPECT_DOUBLE_EQ(KTUtilities::floorValue(-0.1, 0.5), -0.5);
    EXPECT_DOUBLE_EQ(KTUtilities::ceilValue(0.1, 0.5), 0.5);
}

TEST(KTUtilities, LimitsNormalisesAndInterpolates)
{
    EXPECT_EQ(KTUtilities::imposeLimitsOnValue(-3, 0, 1), 0);
    EXPECT_EQ(KTUtilities::imposeLimitsOnValue(3, 0, 1), 1);
    // (15 - 10) / 10 = 0.5. 30 gives 2 unclamped and 1 clamped.
    EXPECT_DOUBLE_EQ(KTUtilities::normaliseDenormalisedValue(15, 10, 20, false), 0.5);
    EXPECT_DOUBLE_EQ(KTUtilities::normaliseDenormalisedValue(30, 10, 20, false), 2.0);
    EXPECT_DOUBLE_EQ(KTUtilities::normaliseDenormalisedValue(30, 10, 20, true), 1.0);
    // -1 denormalises to 10 + (-1)·10 = 0, or to 10 when clamped.
    EXPECT_DOUBLE_EQ(KTUtilities::denormaliseNormalisedValue(-1, 10, 20, true), 10.0);
    EXPECT_DOUBLE_EQ(KTUtilities::denormaliseNormalisedValue(-1, 10, 20, false), 0.0);
    // 2 + 1.5·(4 - 2) = 5, or 4 when clamped.
    EXPECT_DOUBLE_EQ(KTUtilities::lerpFromValue(2, 4, 1.5), 5.0);
    EXPECT_DOUBLE_EQ(KTUtilities::lerpFromValue(2, 4, 1.5, true), 4.0);
    EXPECT_EQ(KTUtilities::lerpFromPoint({0, 0}, {2, 4}, -1, true), (QVVector2 {0, 0}));
    EXPECT_EQ(KTUtilities::lerpFromPoint({0, 0}, {2, 4}, 0.5), (QVVector2 {1, 2}));
    // 5 is halfway through 0..10, so it maps halfway through 100..200, to 150.
    EXPECT_DOUBLE_EQ(KTUtilities::linearCoordinateMapValue(5, 0, 10, 100, 200), 150.0);
}

TEST(KTUtilities, PlacesPointsInRectanglesAndOnTheScreen)
{
    CGRect rect {{10, 20}, {100, 50}};
    // From origin (10, 20) with size (100, 50), the fractions 0.5 and 1.0 give (10 + 50, 20 + 50).
    EXPECT_EQ(KTUtilities::positionOfPointInRect(rect, 0.5, 1.0), (CGPoint {60, 70}));
    EXPECT_EQ(KTUtilities::positionOfPointInRect(rect, CGPoint {0, 0}), (CGPoint {10, 20}));

    // The displayed size is shared state, so it is saved and put back for later tests.
    CGSize saved = KTUtilities::displayedSize();
    KTUtilities::setDisplayedSize({1024, 768});
    // Half of 1024 and a quarter of 768.
    EXPECT_EQ(KTUtilities::positionOfNormalisedScreenX(0.5, 0.25), (CGPoint {512, 192}));
    // Three buttons 100 apart, centred (group anchor 0.5) on the middle of the width.
    EXPECT_DOUBLE_EQ(KTUtilities::positionOfObjectWithIndex(0, 3, 100, 0.5, 0.5, true, false), 412.0);
    EXPECT_DOUBLE_EQ(KTUtilities::positionOfObjectWithIndex(0, 3, 100, 0.5, 0.5, true, true), 612.0);
    // With anchors at 0, index 2 sits at 2·100 plus the offset 7.
    EXPECT_DOUBLE_EQ(KTUtilities::positionOfObjectWithIndex(2, 3, 100, 0.0, 0.0, false, false, 7), 207.0);
    KTUtilities::setDisplayedSize(saved);

    // Five objects spread over 0..8 are 2 apart, so index 1 is at 2, or at 6 when counted from the
    // far end.
    EXPECT_DOUBLE_EQ(KTUtilities::positionOfObjectWithIndex(1, 5, 0.0, 8.0, false), 2.0);
    EXPECT_DOUBLE_EQ(KTUtilities::positionOfObjectWithIndex(1, 5, 0.0, 8.0, true), 6.0);
    // A single object sits at the start (the rule's k / (n - 1) would be 0 / 0).
    EXPECT_DOUBLE_EQ(KTUtilities::positionOfObjectWithIndex(0, 1, 3.0, 8.0, false), 3.0);
}

TEST(KTUtilities, AnimatesAlongThePlaybackCurves)
{
    struct Row {
        std::int64_t kind;
        double t;
        double expected;
    };
    // Kind 0 returns t unchanged, and kind 1 gives 0.5² = 0.25. Kind 2 gives 1 - 0.5² = 0.75. Kind
    // 3 gives 0.125 and 0.875 at the quarters and 0.5 at the middle.
    const Row rows[] = {{0, 0.3, 0.3},    {1, 0.5, 0.25},   {2, 0.5, 0.75},
                        {3, 0.25, 0.125}, {3, 0.75, 0.875}, {3, 0.5, 0.5}};
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(KTUtilities::animateNormalisedValue(row.t, row.kind, false), row.expected) << row.kind;
    // With clamping, t 1.5 is held to 1 before easing.
    EXPECT_DOUBLE_EQ(KTUtilities::animateNormalisedValue(1.5, 1, true), 1.0);
    double unknown = 0;
    // An unknown kind warns and returns t unchanged.
    EXPECT_EQ(captureStdout([&] { unknown = KTUtilities::animateNormalisedValue(0.4, 7, false); }),
              "WARNING: Unknown path playback type.");
    EXPECT_DOUBLE_EQ(unknown, 0.4);
}

} // namespace
