// Whole-floor wall generation on grids of rooms that share their walls, the fast form beside the
// straightforward one; and loading and saving a plan of five floors of 500 rooms each.
#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

#include "../tests/plan/FPWallReference.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// Rooms in rows and columns of irregular widths (2.5 to 5 m), so every inner edge is shared by two
// rooms and every inner corner joins four walls.
void fillFloorWithGrid(FPFloor& floor, int rooms, unsigned seed)
{
    // The fixed seed gives every run, and both wall generators, the same floor; the five-floor
    // plan gives each floor its own seed so the floors differ.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(5, 10);
    // The column count is the ceiling of the square root, and the row count rounds up, so every
    // room has a cell: 500 rooms give 23 columns and 22 rows, and the last row holds only 17
    // rooms.
    int columns = static_cast<int>(std::ceil(std::sqrt(rooms)));
    int rows = (rooms + columns - 1) / columns;
    std::vector<double> xs {0}, ys {0};
    // xs and ys hold running edge positions, one more than the columns or rows, so cell i spans
    // xs[i] to xs[i+1] and neighbours get the very same coordinate for the edge between them.
    for (int i = 0; i < columns; ++i)
        xs.push_back(xs.back() + step(random) * 0.5);
    for (int j = 0; j < rows; ++j)
        ys.push_back(ys.back() + step(random) * 0.5);
    for (int k = 0; k < rooms; ++k) {
        // Rooms are laid row by row: room k sits in column k % columns of row k / columns.
        int i = k % columns, j = k / columns;
        CGRect rect {{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
        floor.rooms().push_back(std::make_shared<FPRoom>(rect, &floor, "ROOM " + std::to_string(k + 1)));
    }
}

void BM_WallGenerationFast(benchmark::State& state)
{
    FPBlock block(nullptr);
    FPFloor& floor = *block.floorBeingEdited();
    fillFloorWithGrid(floor, static_cast<int>(state.range(0)), 1);
    // Each iteration regenerates every wall of the same floor, so only the generation is timed.
    for (auto _ : state)
        floor.generateAllWallVerts();
    // Giving the room count as N lets Complexity() fit how the time grows over the 50, 500 and
    // 2000 runs.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WallGenerationFast)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_WallGenerationStraightforward(benchmark::State& state)
{
    FPBlock block(nullptr);
    FPFloor& floor = *block.floorBeingEdited();
    fillFloorWithGrid(floor, static_cast<int>(state.range(0)), 1);
    for (auto _ : state)
        FPWallReference::generateWallVertsForGroup(floor.rooms(), false);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WallGenerationStraightforward)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

// Bytes of heap in use.
double heapBytesInUse() { return static_cast<double>(mallinfo2().uordblks); }

KTPlistDictionary fiveFloorsOf500Rooms()
{
    FPBlock block(nullptr);
    for (int f = 0; f < 5; ++f) {
        // The first floor is the one the block starts with; each later floor is created and made
        // the floor being edited before it is filled.
        if (f > 0)
            block.createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(true);
        fillFloorWithGrid(*block.floorBeingEdited(), 500, static_cast<unsigned>(f + 1));
    }
    return block.dictionaryCopy();
}

const std::string& planPath()
{
    // The process id keeps benchmarks run side by side from sharing one file; the static builds
    // the name once.
    static const std::string path = "/tmp/tessaly_bench_walls_" + std::to_string(getpid()) + "_block.plist";
    return path;
}

void BM_LoadPlanOfFiveFloorsOf500Rooms(benchmark::State& state)
{
    // The plan is written once, before timing, so each iteration measures only reading and
    // building.
    KTStorage::writePlistToFilePath(planPath(), fiveFloorsOf500Rooms());
    double memory = 0;
    for (auto _ : state) {
        double before = heapBytesInUse();
        auto dictionary = KTStorage::readPlistAtFilePath(planPath());
        auto block = std::make_unique<FPBlock>(*dictionary, nullptr);
        // The dictionary goes before the heap is measured, so the figure counts what the loaded
        // block holds; it is the last iteration's.
        dictionary.reset();
        memory = heapBytesInUse() - before;
        benchmark::DoNotOptimize(block.get());
    }
    state.counters["MB_heap_once_loaded"] = memory / 1e6;
    std::remove(planPath().c_str());
}
BENCHMARK(BM_LoadPlanOfFiveFloorsOf500Rooms)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SavePlanOfFiveFloorsOf500Rooms(benchmark::State& state)
{
    FPBlock block(fiveFloorsOf500Rooms(), nullptr);
    // Each iteration copies the block to a dictionary and writes the file again over the same
    // path.
    for (auto _ : state)
        KTStorage::writePlistToFilePath(planPath(), block.dictionaryCopy());
    std::remove(planPath().c_str());
}
BENCHMARK(BM_SavePlanOfFiveFloorsOf500Rooms)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
