// Undo on a plan of five floors of 500 furnished rooms: the history as built (snapshots that share
// what did not change, undo that keeps the floors an edit did not touch) beside the straightforward
// form (a complete copy of the plan at each end of an edit, the whole block rebuilt on each undo).
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

#include "../tests/editing/FurnishedPlan.hpp"
#include "../tests/editing/UndoTestSupport.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include <memory>
#include <vector>

namespace {

constexpr int kFloors = 5;
constexpr int kRoomsPerFloor = 500;

// One scene per benchmark: the plan and a history that has seen it once.
std::unique_ptr<UndoTestScene> sceneWithPlan()
{
    auto scene = std::make_unique<UndoTestScene>(FurnishedPlan::block(kFloors, kRoomsPerFloor));
    scene->undoRedo().snapshotOfBlock();
    return scene;
}

FPRoom& someRoom(UndoTestScene& scene) { return *scene.floor().rooms()[kRoomsPerFloor / 2]; }

// A room of the floor being edited moved back and forth by a tenth of a metre: an edit.
void moveSomeRoom(UndoTestScene& scene, int step)
{
    someRoom(scene).moveFPPolygon(QVVector2 {step % 2 ? -0.1 : 0.1, 0});
}

// The same move as one undoable edit, bracketed as the design scene brackets it.
void moveSomeRoomAsAnEdit(UndoTestScene& scene, int step)
{
    scene.edit(FPUndoRedo::undoJobWithAction("MOVE", "ROOM"), [&] {
        moveSomeRoom(scene, step);
        return true;
    });
}

// Runs the body with standard output sent nowhere: every edit writes its console lines.
template <typename Body>
void quietly(Body body)
{
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    body();
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(null);
    ::close(saved);
}

double heapInUse() { return static_cast<double>(mallinfo2().uordblks); }

// A copy that shares no node: items answer the node they saved last when unchanged, so the
// straightforward history is given complete copies of its own.
KTPlistValue completeCopy(const KTPlistValue& value)
{
    if (const KTPlistDictionary* dictionary = value.asDictionary()) {
        KTPlistDictionary copy;
        copy.reserve(dictionary->size());
        for (const auto& entry : *dictionary)
            copy.set(entry.key, completeCopy(entry.value));
        return copy;
    }
    if (const KTPlistArray* array = value.asArray()) {
        KTPlistArray copy;
        copy.reserve(array->size());
        for (const KTPlistValue& element : *array)
            copy.push_back(completeCopy(element));
        return copy;
    }
    return value;
}

KTPlistValue completePlanCopy(const FPBlock& block) { return completeCopy(KTPlistValue(block.dictionaryCopy())); }

// ---- Taking a snapshot at either end of an edit ------------------------------------------------

void BM_Snapshot_Straightforward(benchmark::State& state)
{
    auto scene = sceneWithPlan();
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        moveSomeRoom(*scene, step++);
        state.ResumeTiming();
        benchmark::DoNotOptimize(completePlanCopy(scene->plan()));
    }
}
BENCHMARK(BM_Snapshot_Straightforward)->Unit(benchmark::kMillisecond);

void BM_Snapshot_Shared(benchmark::State& state)
{
    auto scene = sceneWithPlan();
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        moveSomeRoom(*scene, step++);
        state.ResumeTiming();
        benchmark::DoNotOptimize(scene->undoRedo().snapshotOfBlock());
    }
}
BENCHMARK(BM_Snapshot_Shared)->Unit(benchmark::kMillisecond);

// ---- One undo and one redo of moving a room -----------------------------------------------------

void BM_UndoRedo_Straightforward(benchmark::State& state)
{
    auto scene = sceneWithPlan();
    const KTPlistValue before = completePlanCopy(scene->plan());
    moveSomeRoom(*scene, 0);
    const KTPlistValue after = completePlanCopy(scene->plan());
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::make_unique<FPBlock>(*before.asDictionary(), nullptr));
        benchmark::DoNotOptimize(std::make_unique<FPBlock>(*after.asDictionary(), nullptr));
    }
}
BENCHMARK(BM_UndoRedo_Straightforward)->Unit(benchmark::kMillisecond);

void BM_UndoRedo_KeepingUnchangedFloors(benchmark::State& state)
{
    auto scene = sceneWithPlan();
    quietly([&] { moveSomeRoomAsAnEdit(*scene, 0); });
    for (auto _ : state) {
        quietly([&] {
            scene->undoRedo().undo();
            scene->undoRedo().redo();
        });
    }
}
BENCHMARK(BM_UndoRedo_KeepingUnchangedFloors)->Unit(benchmark::kMillisecond);

// ---- Memory held by 500 steps of moving one room -----------------------------------------------

// The straightforward history keeps two complete copies of the plan per step; 500 steps of them
// would take gigabytes, so it is measured over 50 steps and scaled to 500.
void BM_HistoryMemory_Straightforward(benchmark::State& state)
{
    for (auto _ : state) {
        auto scene = sceneWithPlan();
        const double before = heapInUse();
        std::vector<std::pair<KTPlistValue, KTPlistValue>> steps;
        for (int step = 0; step < 50; ++step) {
            KTPlistValue first = completePlanCopy(scene->plan());
            moveSomeRoom(*scene, step);
            steps.emplace_back(std::move(first), completePlanCopy(scene->plan()));
        }
        state.counters["MB_for_500_steps"] = (heapInUse() - before) * 10 / 1e6;
    }
}
BENCHMARK(BM_HistoryMemory_Straightforward)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HistoryMemory_Shared(benchmark::State& state)
{
    for (auto _ : state) {
        auto scene = sceneWithPlan();
        const double before = heapInUse();
        quietly([&] {
            for (int step = 0; step < 500; ++step)
                moveSomeRoomAsAnEdit(*scene, step);
        });
        state.counters["MB_for_500_steps"] = (heapInUse() - before) / 1e6;
        state.counters["steps"] = static_cast<double>(scene->undoRedo().undoManager().undoCount());
    }
}
BENCHMARK(BM_HistoryMemory_Shared)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
