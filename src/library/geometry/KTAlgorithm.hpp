#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

// Numerical searches shared by the curves. f is any callable from double to double.
class KTAlgorithm {
public:
    KTAlgorithm() = delete;

    // 1 - 1/phi: where a golden-section probe sits within the larger part of the bracket.
    static constexpr double kGoldenSectionFraction = 0.38196601125010515;
    // Two function values this close are taken as equal, which ends the search.
    static constexpr double kFunctionValueTolerance = 1e-7;
    // A bracket shrinks by at least a constant factor per step, so this is never reached by a finite
    // search; it only stops searches on NaN values or a zero tau.
    static constexpr int kMaximumSteps = 4096;

    // The minimum of f on [lo, hi]: first sampled at s evenly spaced points (when s > 2) to find the
    // valley, then refined by golden-section search within one sample step either side.
    template <typename F>
    static double goldenSectionSearchWithFunction1D(F&& f, double lo, double hi, std::int64_t samples, double tau)
    {
        if (samples > 2) {
            double step = (hi - lo) / static_cast<double>(samples - 1);
            double best = lo;
            double bestValue = f(lo);
            for (std::int64_t i = 1; i < samples; ++i) {
                double x = lo + static_cast<double>(i) * step;
                double value = f(x);
                if (value < bestValue) {
                    best = x;
                    bestValue = value;
                }
            }
            double narrowedLo = std::fmax(lo, best - step);
            double narrowedHi = std::fmin(hi, best + step);
            lo = narrowedLo;
            hi = narrowedHi;
        }
        return goldenSectionSearchWithFunction1D(std::forward<F>(f), lo, hi, tau);
    }

    template <typename F>
    static double goldenSectionSearchWithFunction1D(F&& f, double lo, double hi, double tau)
    {
        double b = (lo + hi) / 2.0;
        return goldenSectionSearchWithFunction1D(std::forward<F>(f), lo, b, f(b), hi, tau);
    }

    // Golden-section search within the bracket a < b < c, with f(b) known. Stops when the bracket is
    // narrower than tau relative to the probes, or when a probe's value is within
    // kFunctionValueTolerance of f(b); answers the bracket's middle.
    template <typename F>
    static double goldenSectionSearchWithFunction1D(F&& f, double a, double b, double fb, double c, double tau)
    {
        for (int step = 0; step < kMaximumSteps; ++step) {
            bool probeRightOfB = c - b > b - a;
            double x = probeRightOfB ? b + kGoldenSectionFraction * (c - b) : b - kGoldenSectionFraction * (b - a);
            if (std::fabs(c - a) < tau * (std::fabs(b) + std::fabs(x)))
                break;
            double fx = f(x);
            if (std::fabs(fx - fb) <= kFunctionValueTolerance)
                break;
            if (fx < fb) {
                (probeRightOfB ? a : c) = b;
                b = x;
                fb = fx;
            } else {
                (probeRightOfB ? c : a) = x;
            }
        }
        return (a + c) / 2.0;
    }
};
