/*
 * Keeps a single Mersenne Twister engine, seeded from std::random_device on first use. seed,
 * random32 and randomUnitValue all draw from it.
 */
#include "library/geometry/KTRandom.hpp"

#include <random>

namespace {

std::mt19937& generator()
{
    static std::mt19937 engine(std::random_device {}());
    return engine;
}

} // namespace

void KTRandom::seed(std::uint64_t seedValue) { generator().seed(static_cast<std::mt19937::result_type>(seedValue)); }

std::uint32_t KTRandom::random32() { return static_cast<std::uint32_t>(generator()()); }

double KTRandom::randomUnitValue() { return static_cast<double>(random32() & 0x7fffffffu) / 2147483647.0; }
