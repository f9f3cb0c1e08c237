#include "library/geometry/KTAlgorithm.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(KTAlgorithm, GoldenSectionStopsWhenTwoValuesAgreeWithinTolerance)
{
    int evaluations = 0;
    auto f = [&](double t) {
        ++evaluations;
        return (t - 0.3) * (t - 0.3);
    };
    double found = KTAlgorithm::goldenSectionSearchWithFunction1D(f, 0.0, 1.0, 10, 1e-6);
    // Values near the minimum differ by less than 1e-7 long before the bracket is 1e-6 wide, so the
    // search stops about 1e-4 short of 0.3.
    EXPECT_NEAR(found, 0.29990, 5e-5);
    EXPECT_GT(std::fabs(found - 0.3), 1e-5);
    EXPECT_LT(evaluations, 40);
}

TEST(KTAlgorithm, GoldenSectionFindsTheMinimumOfEachForm)
{
    auto f = [](double x) { return std::fabs(x - 2.0) + 1.0; };
    EXPECT_NEAR(KTAlgorithm::goldenSectionSearchWithFunction1D(f, -10.0, 10.0, 1e-9), 2.0, 1e-6);
    EXPECT_NEAR(KTAlgorithm::goldenSectionSearchWithFunction1D(f, 1.0, 3.0, f(3.0), 4.0, 1e-9), 2.0, 1e-6);
    // Two samples (or fewer) skip the sampling and search the whole interval.
    EXPECT_NEAR(KTAlgorithm::goldenSectionSearchWithFunction1D(f, -10.0, 10.0, 2, 1e-9), 2.0, 1e-6);
    // The sampling picks the valley of a function that is not unimodal on the whole interval.
    auto twoValleys = [](double x) { return std::min((x - 1.0) * (x - 1.0) + 0.5, (x - 8.0) * (x - 8.0)); };
    EXPECT_NEAR(KTAlgorithm::goldenSectionSearchWithFunction1D(twoValleys, 0.0, 10.0, 21, 1e-9), 8.0, 1e-3);
}

TEST(KTAlgorithm, GoldenSectionEndsOnValuesItCannotCompare)
{
    auto notANumber = [](double) { return std::numeric_limits<double>::quiet_NaN(); };
    double found = KTAlgorithm::goldenSectionSearchWithFunction1D(notANumber, 0.0, 1.0, 5, 0.0);
    EXPECT_GE(found, 0.0);
    EXPECT_LE(found, 1.0);
    // A zero tau only stops on equal values, which a strictly sloping function reaches once the
    // bracket can shrink no further.
    auto slope = [](double x) { return -x; };
    EXPECT_NEAR(KTAlgorithm::goldenSectionSearchWithFunction1D(slope, 0.0, 1.0, 0.0), 1.0, 1e-6);
}

} // namespace
