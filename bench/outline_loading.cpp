// What one outline of many corners costs to load: the room built from its saved dictionary
// (triangulation and vertex data) and the walls of its floor generated, as opening a plan does.
// FPPolygon::kMaximumNumberOfVertices is set from these figures: the largest outline that still
// loads in a blink.
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// A hand-traced outline: corners around a circle at irregular radii (a land boundary, a curved wall).
std::vector<KTVector2> traced(int n)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> radius(18.0, 22.0);
    std::vector<KTVector2> vertices;
    for (int i = 0; i < n; ++i) {
        double angle = 2 * std::numbers::pi * i / n;
        double r = radius(random);
        vertices.emplace_back(r * std::cos(angle), r * std::sin(angle));
    }
    return vertices;
}

// A comb: every other corner reflex, the hard case for ear clipping.
std::vector<KTVector2> comb(int n)
{
    int teeth = n / 4;
    std::vector<KTVector2> vertices;
    for (int t = 0; t < teeth; ++t) {
        double x = 0.5 * t;
        vertices.emplace_back(x, 0);
        vertices.emplace_back(x, 5);
        vertices.emplace_back(x + 0.25, 5);
        vertices.emplace_back(x + 0.25, 1);
    }
    vertices.emplace_back(0.5 * teeth, 1);
    vertices.emplace_back(0.5 * teeth, -1);
    vertices.emplace_back(0, -1);
    return vertices;
}

// A spiral strip, a corridor wound round a point: ears are found only near its two ends.
std::vector<KTVector2> spiral(int n)
{
    const int half = n / 2;
    const double turns = 6, pitch = 1.0, width = 0.5;
    std::vector<KTVector2> vertices;
    for (int i = 0; i < half; ++i) {
        double t = 2 * std::numbers::pi * turns * i / (half - 1);
        double r = 2 + pitch * t / (2 * std::numbers::pi);
        vertices.emplace_back(r * std::cos(t), r * std::sin(t));
    }
    for (int i = half - 1; i >= 0; --i) {
        double t = 2 * std::numbers::pi * turns * i / (half - 1);
        double r = 2 + width + pitch * t / (2 * std::numbers::pi);
        vertices.emplace_back(r * std::cos(t), r * std::sin(t));
    }
    return vertices;
}

void loadOutline(benchmark::State& state, const std::vector<KTVector2>& vertices)
{
    FPBlock block(nullptr);
    FPFloor& floor = *block.floorBeingEdited();
    KTPlistDictionary saved = FPRoom(KTPolygon(vertices), &floor, "TRACED").dictionaryCopy();
    for (auto _ : state) {
        floor.rooms().assign(1, std::make_shared<FPRoom>(saved, &floor));
        floor.generateAllWallVerts();
    }
    state.counters["corners"] = static_cast<double>(vertices.size());
}

void BM_LoadTracedOutline(benchmark::State& state) { loadOutline(state, traced(static_cast<int>(state.range(0)))); }
void BM_LoadCombOutline(benchmark::State& state) { loadOutline(state, comb(static_cast<int>(state.range(0)))); }
void BM_LoadSpiralOutline(benchmark::State& state) { loadOutline(state, spiral(static_cast<int>(state.range(0)))); }

} // namespace

BENCHMARK(BM_LoadTracedOutline)->RangeMultiplier(2)->Range(250, 8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCombOutline)->RangeMultiplier(2)->Range(250, 8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSpiralOutline)->RangeMultiplier(2)->Range(250, 8000)->Arg(1280)->Arg(1536)->Arg(1792)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
