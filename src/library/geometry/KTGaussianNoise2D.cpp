#include "library/geometry/KTGaussianNoise2D.hpp"

#include "library/geometry/KTRandom.hpp"

#include <cmath>
#include <numbers>

KTGaussianNoise2D::KTGaussianNoise2D(const QVVector2& mean, const QVVector2& standardDeviation)
    : KTGaussianNoise2D(mean, standardDeviation,
                        (static_cast<std::uint64_t>(KTRandom::random32()) << 32) | KTRandom::random32())
{
}

KTGaussianNoise2D::KTGaussianNoise2D(const QVVector2& mean, const QVVector2& standardDeviation, std::uint64_t seed)
    : mean_(mean), standardDeviation_(standardDeviation), engine_(seed)
{
}

KTGaussianNoise2D::KTGaussianNoise2D(double standardDeviation)
    : KTGaussianNoise2D({0.0, 0.0}, {standardDeviation, standardDeviation})
{
}

double KTGaussianNoise2D::uniformOpenClosed()
{
    // 53 random bits give a double in [0, 1); one minus it never reaches 0, so its logarithm is finite.
    return 1.0 - static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

QVVector2 KTGaussianNoise2D::sample()
{
    // Box-Muller: two uniform numbers give two independent standard normal numbers.
    double radius = std::sqrt(-2.0 * std::log(uniformOpenClosed()));
    double angle = 2.0 * std::numbers::pi * (1.0 - uniformOpenClosed());
    return {mean_.x + standardDeviation_.x * radius * std::cos(angle),
            mean_.y + standardDeviation_.y * radius * std::sin(angle)};
}
