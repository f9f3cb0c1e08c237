// Dragging a room on a floor of 500 furnished rooms sharing walls: one pan update of the move
// (snapping against every corner of the floor, validity against every room) and the end of the
// move (redundant corners, T-junctions, whole-floor walls); and the T-junction pass beside its
// straightforward form.
#include "EditedFloor.hpp"
#include "editing/FPEditorState.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

#include "../tests/editing/FurnishedPlan.hpp"
#include "../tests/editing/MoveEndReference.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRooms = 500;

void settle(FPFloor& floor)
{
    FPFloor::removeAllRedundantPolygonVerticesFromGroup(floor.rooms());
    for (const auto& room : floor.rooms())
        room->addRequiredVerticesToParentLand();
    floor.generateAllWallVerts();
    floor.sourceBoundingRectsHaveChanged();
}

// A pan update of a room in the middle of the floor, its corners near many others.
void BM_MoveProgressStep(benchmark::State& state)
{
    EditedFloor edited;
    FurnishedPlan::fillFloor(edited.floor(), kRooms, 1);
    settle(edited.floor());
    auto room = edited.floor().rooms()[kRooms / 2];
    room->beginMove();
    bool odd = false;
    for (auto _ : state) {
        room->progressMoveWithUserTranslation(odd ? QVVector2 {0.3, 0.1} : QVVector2 {0.1, 0.3});
        odd = !odd;
        benchmark::DoNotOptimize(room->validMove());
    }
    state.counters["references"] = static_cast<double>(room->snappingReferenceVertices().size());
    room->cancelMove();
}
BENCHMARK(BM_MoveProgressStep)->Unit(benchmark::kMicrosecond);

// The end of a move of a room of the bottom row, dropped 20 m below the floor and back again.
void BM_MoveEnd(benchmark::State& state)
{
    EditedFloor edited;
    FurnishedPlan::fillFloor(edited.floor(), kRooms, 1);
    settle(edited.floor());
    auto room = edited.floor().rooms()[3];
    double direction = -1;
    for (auto _ : state) {
        state.PauseTiming();
        room->beginMove();
        room->progressMoveWithUserTranslation({0, 20 * direction});
        direction = -direction;
        state.ResumeTiming();
        room->endMove();
    }
}
BENCHMARK(BM_MoveEnd)->Unit(benchmark::kMillisecond);

// The redundant-vertex removal of a whole settled floor full of junctions, fast and
// straightforward.
void BM_RedundantVertexRemoval(benchmark::State& state)
{
    EditedFloor edited;
    MoveEndReference::fillFloorWithStaggeredRows(edited.floor(), kRooms, 1);
    settle(edited.floor());
    for (auto _ : state)
        FPFloor::removeAllRedundantPolygonVerticesFromGroup(edited.floor().rooms());
}
BENCHMARK(BM_RedundantVertexRemoval)->Unit(benchmark::kMillisecond);

void BM_RedundantVertexRemovalStraightforward(benchmark::State& state)
{
    EditedFloor edited;
    MoveEndReference::fillFloorWithStaggeredRows(edited.floor(), kRooms, 1);
    settle(edited.floor());
    for (auto _ : state)
        MoveEndReference::removeAllRedundantPolygonVerticesFromGroup(edited.floor().rooms());
}
BENCHMARK(BM_RedundantVertexRemovalStraightforward)->Unit(benchmark::kMillisecond);

// The T-junction pass of a settled floor full of junctions (rows cut at different places), with
// the rooms whose rectangles meet passed over, and straightforwardly.
void BM_TJunctionPass(benchmark::State& state)
{
    EditedFloor edited;
    MoveEndReference::fillFloorWithStaggeredRows(edited.floor(), kRooms, 1);
    settle(edited.floor());
    auto room = edited.floor().rooms()[kRooms / 2];
    for (auto _ : state)
        room->addRequiredVerticesToParentLand();
}
BENCHMARK(BM_TJunctionPass)->Unit(benchmark::kMicrosecond);

void BM_TJunctionPassStraightforward(benchmark::State& state)
{
    EditedFloor edited;
    MoveEndReference::fillFloorWithStaggeredRows(edited.floor(), kRooms, 1);
    settle(edited.floor());
    auto room = edited.floor().rooms()[kRooms / 2];
    for (auto _ : state)
        MoveEndReference::addRequiredVerticesToParentLand(*room);
}
BENCHMARK(BM_TJunctionPassStraightforward)->Unit(benchmark::kMicrosecond);

// The end of a move on the staggered floor, whose neighbours gain and lose junctions.
void BM_MoveEndStaggered(benchmark::State& state)
{
    EditedFloor edited;
    MoveEndReference::fillFloorWithStaggeredRows(edited.floor(), kRooms, 1);
    settle(edited.floor());
    auto room = edited.floor().rooms()[1];
    double direction = -1;
    for (auto _ : state) {
        state.PauseTiming();
        room->beginMove();
        room->progressMoveWithUserTranslation({0, 20 * direction});
        direction = -direction;
        state.ResumeTiming();
        room->endMove();
    }
}
BENCHMARK(BM_MoveEndStaggered)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
