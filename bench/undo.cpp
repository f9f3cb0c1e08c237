// Undo on a plan of five floors of 500 furnished rooms.
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

#include "../tests/editing/FurnishedPlan.hpp"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

FPBlock& plan()
{
    static std::unique_ptr<FPBlock> block = FurnishedPlan::block(5, 500);
    return *block;
}

void BM_Baseline_DictionaryCopy(benchmark::State& state)
{
    FPBlock& block = plan();
    for (auto _ : state)
        benchmark::DoNotOptimize(block.dictionaryCopy());
}
BENCHMARK(BM_Baseline_DictionaryCopy)->Unit(benchmark::kMillisecond);

void BM_Baseline_FloorDictionaryCopy(benchmark::State& state)
{
    FPBlock& block = plan();
    for (auto _ : state)
        benchmark::DoNotOptimize(block.floorBeingEdited()->dictionaryCopy());
}
BENCHMARK(BM_Baseline_FloorDictionaryCopy)->Unit(benchmark::kMillisecond);

void BM_Baseline_Rebuild(benchmark::State& state)
{
    KTPlistDictionary d = plan().dictionaryCopy();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_unique<FPBlock>(d, nullptr));
}
BENCHMARK(BM_Baseline_Rebuild)->Unit(benchmark::kMillisecond);

void BM_Baseline_FloorRebuild(benchmark::State& state)
{
    KTPlistDictionary d = plan().floorBeingEdited()->dictionaryCopy();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_shared<FPFloor>(d, &plan()));
}
BENCHMARK(BM_Baseline_FloorRebuild)->Unit(benchmark::kMillisecond);

void BM_Baseline_FloorWalls(benchmark::State& state)
{
    for (auto _ : state)
        plan().floorBeingEdited()->generateAllWallVerts();
}
BENCHMARK(BM_Baseline_FloorWalls)->Unit(benchmark::kMillisecond);

void BM_Baseline_Compare(benchmark::State& state)
{
    KTPlistDictionary a = plan().dictionaryCopy();
    KTPlistDictionary b = plan().dictionaryCopy();
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_Baseline_Compare)->Unit(benchmark::kMillisecond);

void BM_Baseline_Memory(benchmark::State& state)
{
    for (auto _ : state) {
        double before = static_cast<double>(mallinfo2().uordblks);
        KTPlistDictionary d = plan().dictionaryCopy();
        state.counters["MB_per_snapshot"] = (static_cast<double>(mallinfo2().uordblks) - before) / 1e6;
    }
}
BENCHMARK(BM_Baseline_Memory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
