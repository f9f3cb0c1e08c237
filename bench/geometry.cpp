// Triangulation, point-in-polygon and polygon-overlap costs for room-sized outlines (4 to 64 corners).
#include "library/geometry/KTPolygon.hpp"

#include "../tests/library/geometry/KTPolygonReference.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// A star-shaped room of n corners, 3 to 6 m across, the same for every run.
std::vector<KTVector2> room(int n, QVVector2 centre, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<KTVector2> vertices;
    for (int i = 0; i < n; ++i) {
        double angle = 2.0 * std::numbers::pi * (i + 0.4 * (unit(random) - 0.5)) / n;
        double radius = 3.0 + 3.0 * unit(random);
        vertices.emplace_back(centre + QVVector2 {radius * std::cos(angle), radius * std::sin(angle)});
    }
    return vertices;
}

void LiteralTriangulation(benchmark::State& state)
{
    std::vector<KTVector2> vertices = room(static_cast<int>(state.range(0)), {0, 0}, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(KTPolygonReference::literalEars(vertices));
}

void Triangulation(benchmark::State& state)
{
    KTPolygon p(room(static_cast<int>(state.range(0)), {0, 0}, 1));
    for (auto _ : state) {
        p.polygonVerticesHaveBeenEdited();
        benchmark::DoNotOptimize(p.ears().data());
    }
}

// One drag step of a corner: move it, then recompute (what stretching a room does per frame).
void VertexDragStep(benchmark::State& state)
{
    KTPolygon p(room(static_cast<int>(state.range(0)), {0, 0}, 1));
    double step = 0.001;
    for (auto _ : state) {
        p.moveVertexAtUnregulatedIndex(0, {step, 0});
        step = -step;
        benchmark::DoNotOptimize(p.polygonIsSimple());
    }
}

void WholePolygonMove(benchmark::State& state)
{
    KTPolygon p(room(static_cast<int>(state.range(0)), {0, 0}, 1));
    double step = 0.01;
    for (auto _ : state) {
        p.move({step, step});
        step = -step;
        benchmark::DoNotOptimize(p.centroid());
    }
}

void PointInPolygon(benchmark::State& state)
{
    KTPolygon p(room(static_cast<int>(state.range(0)), {0, 0}, 1));
    std::mt19937 random(2);
    std::uniform_real_distribution<double> coordinate(-7.0, 7.0);
    std::vector<QVVector2> points(256);
    for (QVVector2& point : points)
        point = {coordinate(random), coordinate(random)};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(p.simplePolygonBoundsPointIncludingEdges(points[i++ % points.size()]));
}

// Two rooms whose rectangles overlap: offset 4 m they overlap, offset 12 m they are apart.
void PolygonOverlap(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    KTPolygon a(room(n, {0, 0}, 1));
    KTPolygon b(room(n, {static_cast<double>(state.range(1)), 0}, 3));
    for (auto _ : state)
        benchmark::DoNotOptimize(a.simplePolygonOverlapsOtherSimplePolygonExcludingEdges(b));
}

// Two rooms sharing a diagonal wall of n - 1 corners: their rectangles coincide, so the rectangle
// test rejects nothing and ear pairs along the wall must be separated one by one (the worst case).
void PolygonSharingAWall(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    std::vector<KTVector2> below;
    std::vector<KTVector2> above;
    for (int i = 0; i <= n - 2; ++i) {
        double d = 5.0 * i / (n - 2);
        below.emplace_back(5.0 - d, 5.0 - d);
        above.emplace_back(d, d);
    }
    below.emplace_back(5.0, 0.0);
    above.emplace_back(0.0, 5.0);
    KTPolygon a(below);
    KTPolygon b(above);
    if (!a.polygonIsSimple() || !b.polygonIsSimple() || a.simplePolygonOverlapsOtherSimplePolygonExcludingEdges(b))
        state.SkipWithError("rooms are not two simple neighbours");
    for (auto _ : state)
        benchmark::DoNotOptimize(a.simplePolygonOverlapsOtherSimplePolygonExcludingEdges(b));
}

} // namespace

BENCHMARK(Triangulation)->RangeMultiplier(2)->Range(4, 64);
BENCHMARK(LiteralTriangulation)->RangeMultiplier(2)->Range(4, 64);
BENCHMARK(VertexDragStep)->RangeMultiplier(2)->Range(4, 64);
BENCHMARK(WholePolygonMove)->RangeMultiplier(2)->Range(4, 64);
BENCHMARK(PointInPolygon)->RangeMultiplier(2)->Range(4, 64);
BENCHMARK(PolygonOverlap)->ArgsProduct({{4, 8, 16, 32, 64}, {4, 12}});
BENCHMARK(PolygonSharingAWall)->RangeMultiplier(2)->Range(4, 64);

BENCHMARK_MAIN();
