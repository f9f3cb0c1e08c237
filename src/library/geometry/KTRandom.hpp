#pragma once

#include <cstdint>

// The random source behind the geometry's random points, edges and noise. One generator for the whole
// program (everything runs on the main thread); tests seed it to make random results repeatable.
class KTRandom {
public:
    KTRandom() = delete;

    static void seed(std::uint64_t seedValue);
    // A uniformly distributed 32-bit number.
    static std::uint32_t random32();
    // A random 32-bit number masked to 31 bits and divided by 2^31 - 1: uniform in [0, 1], both ends
    // included.
    static double randomUnitValue();
};
