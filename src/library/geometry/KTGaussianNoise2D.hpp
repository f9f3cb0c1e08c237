#pragma once

#include "library/geometry/QVVector2.hpp"

#include <cstdint>
#include <random>

// A source of two-dimensional Gaussian noise: each sample has independent x and y components with
// the given means and standard deviations. Used to roughen curves (KTBezier::addNoise). The
// generator is our own (Box-Muller over a Mersenne twister), so a seeded source gives the same
// samples on every platform.
class KTGaussianNoise2D {
public:
    // Seeded from the program's random source (KTRandom), so seeding that makes noise repeatable too.
    KTGaussianNoise2D(const QVVector2& mean, const QVVector2& standardDeviation);
    KTGaussianNoise2D(const QVVector2& mean, const QVVector2& standardDeviation, std::uint64_t seed);
    // Zero mean, the same deviation on both axes.
    explicit KTGaussianNoise2D(double standardDeviation);

    QVVector2 sample();

    const QVVector2& mean() const { return mean_; }
    const QVVector2& standardDeviation() const { return standardDeviation_; }

private:
    double uniformOpenClosed(); // (0, 1]

    QVVector2 mean_;
    QVVector2 standardDeviation_;
    std::mt19937_64 engine_;
};
