/*
 * Checks a one-dimensional range. It starts uninitialised and widens to cover each value or range
 * fed to it. Padding widens or narrows it, and it maps values to and from the unit interval. A
 * seeded random draw must stay inside it.
 */
#include "library/geometry/KTRange.hpp"

#include "GeometryExpect.hpp"
#include "library/geometry/KTRandom.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(KTRange, StartsUninitialisedAndGrowsToIncludeValues)
{
    KTRange range;
    EXPECT_FALSE(range.rangeHasBeenInitialised());
    // Before any value arrives, both ends read 0 even though the range is uninitialised.
    EXPECT_EQ(range.minimum(), 0);
    EXPECT_EQ(range.maximum(), 0);

    range.updateRangeToIncludeValue(5); // the first value sets both ends, even away from 0
    EXPECT_TRUE(range.rangeHasBeenInitialised());
    EXPECT_EQ(range.minimum(), 5);
    EXPECT_EQ(range.maximum(), 5);
    range.updateRangeToIncludeValue(-2);
    range.updateRangeToIncludeValue(3);
    EXPECT_TRUE(near(range, KTRange(-2, 5)));
    // The spread is 5 - (-2) = 7, its square is 49, and the midpoint is (-2 + 5) / 2 = 1.5.
    EXPECT_DOUBLE_EQ(range.rangeSpread(), 7);
    EXPECT_DOUBLE_EQ(range.rangeSpreadSquared(), 49);
    EXPECT_DOUBLE_EQ(range.rangeMidpoint(), 1.5);

    range.updateRangeToIncludeRange(KTRange()); // uninitialised ranges add nothing
    EXPECT_TRUE(near(range, KTRange(-2, 5)));
    // KTRange(8) is a range of the single value 8, which moves only the top end.
    range.updateRangeToIncludeRange(KTRange(8));
    EXPECT_TRUE(near(range, KTRange(-2, 8)));

    std::vector<double> numbers {4, -1, 2};
    EXPECT_TRUE(near(KTRange(numbers), KTRange(-1, 4)));
    // The uninitialised entry is skipped, so the result covers only 1..2 and -3.
    std::vector<KTRange> ranges {KTRange(1, 2), KTRange(), KTRange(-3)};
    EXPECT_TRUE(near(KTRange(ranges), KTRange(-3, 2)));
}

TEST(KTRange, PaddingMovesTheEndsButNeverCrossesThem)
{
    KTRange range(0, 1);
    range.addPadding(0.5);
    EXPECT_TRUE(near(range, KTRange(-0.5, 1.5)));
    KTRange unit(0, 1);
    // A padding of -1 on [0, 1] would move the ends past each other, to 1 and 0, so they stop
    // where they meet at 0.5.
    unit.addPadding(-1);
    EXPECT_TRUE(near(unit, KTRange(0.5, 0.5)));
    KTRange shrunk(0, 1);
    shrunk.addPadding(-0.25);
    EXPECT_TRUE(near(shrunk, KTRange(0.25, 0.75)));
    shrunk.move(10);
    EXPECT_TRUE(near(shrunk, KTRange(10.25, 10.75)));
}

TEST(KTRange, MapsValuesAndPicksRandomOnesInside)
{
    KTRange range(10, 20);
    // (12.5 - 10) / 10 = 0.25. Denormalising 2 with the clamp flag set gives 20 rather than 30.
    EXPECT_DOUBLE_EQ(range.normaliseDenormalisedValue(12.5, false), 0.25);
    EXPECT_DOUBLE_EQ(range.denormaliseNormalisedValue(2, true), 20);
    EXPECT_DOUBLE_EQ(range.imposeLimitsOnValue(25), 20);

    // A fixed seed makes the draws repeatable. Across 2000 draws the values must reach within 0.1
    // of both ends, so the draw covers the whole range.
    KTRandom::seed(7);
    double lowest = 20;
    double highest = 10;
    for (int i = 0; i < 2000; ++i) {
        double v = range.randomValue();
        ASSERT_GE(v, 10);
        ASSERT_LE(v, 20);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 10.1);
    EXPECT_GT(highest, 19.9);
}

} // namespace
