// Stretching a room by an edge on a floor of 500 furnished rooms sharing walls: one pan update
// (snapping, the master and the neighbours that share the wall, validity with the openings check)
// and the end of the stretch (clean-ups and the whole floor's walls).
#include "EditedFloor.hpp"
#include "editing/FPEditorState.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

#include "../tests/editing/FurnishedPlan.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRooms = 500;

// The middle of the right-hand edge of a room in the middle of the floor: a wall it shares with
// its neighbour.
KTVector2 sharedEdgePoint(const FPRoom& room)
{
    const CGRect bounds = room.polygon().boundingRect()->rect();
    return KTVector2(bounds.origin.x + bounds.size.width, bounds.origin.y + bounds.size.height / 2);
}

void BM_StretchProgressStep(benchmark::State& state)
{
    EditedFloor edited;
    FurnishedPlan::fillFloor(edited.floor(), kRooms, 1);
    auto room = edited.floor().rooms()[kRooms / 2];
    const auto candidates = room->roomsOfFloorAsStretchCandidates();
    room->beginStretchOfEdgeThatContainsPoint(sharedEdgePoint(*room), *room, &candidates);
    bool odd = false;
    for (auto _ : state) {
        room->progressStretchWithUserTranslation(odd ? QVVector2 {0.3, 0} : QVVector2 {-0.2, 0});
        odd = !odd;
        benchmark::DoNotOptimize(room->validStretch());
    }
    state.counters["slaves"] = static_cast<double>(room->slaveWeakReferencePolygons().size());
    room->cancelStretch();
}
BENCHMARK(BM_StretchProgressStep)->Unit(benchmark::kMicrosecond);

// A stretch out by 0.3 m and back again, timing each end.
void BM_StretchEnd(benchmark::State& state)
{
    EditedFloor edited;
    FurnishedPlan::fillFloor(edited.floor(), kRooms, 1);
    auto room = edited.floor().rooms()[kRooms / 2];
    double direction = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const auto candidates = room->roomsOfFloorAsStretchCandidates();
        room->beginStretchOfEdgeThatContainsPoint(sharedEdgePoint(*room), *room, &candidates);
        room->progressStretchWithUserTranslation({0.3 * direction, 0});
        direction = -direction;
        state.ResumeTiming();
        room->endStretch();
    }
}
BENCHMARK(BM_StretchEnd)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
