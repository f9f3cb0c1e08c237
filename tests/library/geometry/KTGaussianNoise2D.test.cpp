/*
 * Tests the two-dimensional Gaussian noise source: the sample mean, deviation and correlation
 * against the requested values, and repeatability from seeds.
 */
#include "library/geometry/KTGaussianNoise2D.hpp"

#include "library/geometry/KTRandom.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(KTGaussianNoise2D, SamplesHaveTheAskedMeanAndDeviation)
{
    KTGaussianNoise2D noise({1, -2}, {0.5, 2}, 1234);
    // With 40000 samples, the standard error of the mean is about 0.5/200 = 0.0025 for x and 0.01
    // for y, well within the tolerances below.
    const int count = 40000;
    double sumX = 0, sumY = 0, sumXX = 0, sumYY = 0, sumXY = 0;
    for (int i = 0; i < count; ++i) {
        QVVector2 s = noise.sample();
        ASSERT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
        sumX += s.x;
        sumY += s.y;
        sumXX += s.x * s.x;
        sumYY += s.y * s.y;
        sumXY += s.x * s.y;
    }
    double meanX = sumX / count;
    double meanY = sumY / count;
    // The population variance is E[x²] − mean².
    double sdX = std::sqrt(sumXX / count - meanX * meanX);
    double sdY = std::sqrt(sumYY / count - meanY * meanY);
    double correlation = (sumXY / count - meanX * meanY) / (sdX * sdY);
    EXPECT_NEAR(meanX, 1.0, 0.02);
    EXPECT_NEAR(meanY, -2.0, 0.05);
    EXPECT_NEAR(sdX, 0.5, 0.02);
    EXPECT_NEAR(sdY, 2.0, 0.05);
    EXPECT_NEAR(correlation, 0.0, 0.03); // the two components are independent
}

TEST(KTGaussianNoise2D, SeededSourcesRepeat)
{
    KTGaussianNoise2D a({0, 0}, {1, 1}, 99);
    KTGaussianNoise2D b({0, 0}, {1, 1}, 99);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.sample(), b.sample());

    // Unseeded sources follow the program's random source.
    KTRandom::seed(8);
    QVVector2 first = KTGaussianNoise2D(0.3).sample();
    KTRandom::seed(8);
    EXPECT_EQ(KTGaussianNoise2D(0.3).sample(), first);
}

} // namespace
