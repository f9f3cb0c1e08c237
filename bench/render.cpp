// Drawing a floor of 50, 500 or 2000 furnished rooms, each with a door, a window and two pieces of
// furniture: one frame of the plan renderer on an offscreen target with its draw calls, one frame
// right after a room was renamed (so the floor's batches are brought up to date), and the whole
// render command (read the plan, draw it, write the PNG) for the 500 rooms saved to a file.
#include "app/cli/FPPlanRenderCommand.hpp"
#include "drawing/FPPlanRenderer.hpp"
#include "FurnishedFloor.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "rendering/KTOpenGLCamera.hpp"
#include "rendering/SHDrawing.hpp"
#include "rendering/SHGLView.hpp"
#include "rendering/SHRenderTarget.hpp"
#include "rendering/SHTextureAtlas.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The rooms of FurnishedFloor.hpp in a grid of so many columns and rows; none when an item could
// not be placed.
std::unique_ptr<FPBlock> furnishedFloorOfRooms(int columns, int rows)
{
    auto block = std::make_unique<FPBlock>(nullptr);
    return furnishFloorWithRooms(*block->floorBeingEdited(), columns, rows) ? std::move(block) : nullptr;
}

// The export's page for the floor: its rooms padded by the external wall, then by 12 % of the
// larger side, with the given pixels on the longer side.
KTOpenGLCamera pageCamera(const FPBlock& block, const FPFloor& floor, int longSide)
{
    KTBoundingRect bounds = KTBoundingRect::byCopyingBoundingRect(floor.minimumBoundingRect(),
                                                                  block.externalWallThickness());
    KTBoundingRect page =
        KTBoundingRect::byCopyingBoundingRect(bounds, 0.12 * std::max(bounds.width(), bounds.height()));
    double larger = std::max(page.width(), page.height());
    double width = std::floor(longSide * page.width() / larger);
    double height = std::floor(longSide * page.height() / larger);
    return KTOpenGLCamera({width, height}, width / page.width(), page.centre());
}

// Columns and rows of the three sizes measured.
std::unique_ptr<FPBlock> furnishedFloor(std::int64_t rooms)
{
    switch (rooms) {
    case 50:
        return furnishedFloorOfRooms(10, 5);
    case 2000:
        return furnishedFloorOfRooms(50, 40);
    default:
        return furnishedFloorOfRooms(25, 20);
    }
}

// Arguments: rooms, pixels on the page's long side, and whether a room is renamed before each frame.
void BM_DrawFurnishedFloor(benchmark::State& state)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto view = SHGLView::open("tessaly bench", {64, 64}, error);
    if (!view) {
        state.SkipWithError(("no drawing context: " + error).c_str());
        return;
    }
    auto block = furnishedFloor(state.range(0));
    if (!block) {
        state.SkipWithError("an item of the floor could not be placed");
        return;
    }
    FPFloor& floor = *block->floorBeingEdited();
    KTOpenGLCamera camera = pageCamera(*block, floor, static_cast<int>(state.range(1)));
    const bool renameARoom = state.range(2) != 0;
    FPRoom& renamed = *floor.rooms()[floor.rooms().size() / 2];
    int renames = 0;
    SHRenderTarget target(static_cast<int>(camera.viewportSize().width), static_cast<int>(camera.viewportSize().height),
                          1.0);
    FPPlanRenderer renderer(*block);
    auto frame = [&] {
        target.begin();
        renderer.drawBaseFloorForExport(floor, camera, false, false, true);
        target.end();
        SHDrawing::finish();
    };
    // The first frame uploads the pictures and the vertex buffers; the timed ones draw only.
    frame();
    std::uint64_t calls = 0;
    FPPlanRenderer::RecordingTime gathering, recording;
    std::int64_t frames = 0, patched = 0;
    for (auto _ : state) {
        if (renameARoom)
            renamed.setName(++renames % 2 ? "RENAMED" : "ROOM");
        const std::uint64_t before = SHDrawing::drawCallCount();
        frame();
        calls = SHDrawing::drawCallCount() - before;
        gathering.seconds += renderer.lastGatheringTime().seconds;
        gathering.threadSeconds += renderer.lastGatheringTime().threadSeconds;
        gathering.batchSeconds += renderer.lastGatheringTime().batchSeconds;
        patched += renderer.lastGatheringTime().patchedInPlace ? 1 : 0;
        recording.seconds += renderer.lastRecordingTime().seconds;
        recording.threadSeconds += renderer.lastRecordingTime().threadSeconds;
        ++frames;
    }
    state.counters["draw_calls"] = static_cast<double>(calls);
    // The mean time of bringing the floor's batches up to date after the rename: walking the
    // floor's drawing, gathering what changed, remaking or patching the batches and uploading; on
    // the clock and in the main thread's processor time.
    const double perFrame = frames ? 1000.0 / static_cast<double>(frames) : 0;
    state.counters["rebuild_ms"] = renameARoom ? gathering.seconds * perFrame : 0;
    state.counters["rebuild_cpu_ms"] = renameARoom ? gathering.threadSeconds * perFrame : 0;
    // Of that, the batches' own part: gathering the new draws, patching or remaking, uploading.
    state.counters["batches_ms"] = renameARoom ? gathering.batchSeconds * perFrame : 0;
    // The share of those updates that patched the batches in place.
    state.counters["patched"] = renameARoom && frames ? static_cast<double>(patched) / static_cast<double>(frames) : 0;
    // The same for every frame's walk over the floor's drawing, with whatever that changed.
    state.counters["walk_ms"] = recording.seconds * perFrame;
    state.counters["walk_cpu_ms"] = recording.threadSeconds * perFrame;
    state.counters["gatherings"] = static_cast<double>(renderer.batchGatherings());
    state.counters["atlas_pages"] = static_cast<double>(SHTextureAtlas::shared().pageCount());
    state.counters["pixels"] = camera.viewportSize().width * camera.viewportSize().height;
}
BENCHMARK(BM_DrawFurnishedFloor)
    ->ArgNames({"rooms", "px", "renamed"})
    ->Args({50, 1600, 0})
    ->Args({500, 1600, 0})
    ->Args({2000, 1600, 0})
    ->Args({500, 3600, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFurnishedFloor)
    ->ArgNames({"rooms", "px", "renamed"})
    ->Args({50, 1600, 1})
    ->Args({500, 1600, 1})
    ->Args({2000, 1600, 1})
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);

// The command as run from the shell, in this process: it reads the plan, opens its own context,
// draws and writes the PNG each time.
void BM_RenderCommandOf500FurnishedRooms(benchmark::State& state)
{
    std::string stem = (std::filesystem::temp_directory_path() / ("tessaly_bench_render_" + std::to_string(getpid())))
                           .string();
    std::string plan = stem + ".plist", picture = stem + ".png";
    {
        auto block = furnishedFloor(500);
        if (!block || !KTStorage::writePlistToFilePath(plan, block->dictionaryCopy())) {
            state.SkipWithError("the plan could not be made");
            return;
        }
    }
    std::vector<std::string> arguments{plan, "-o", picture, "--long-side", std::to_string(state.range(0))};
    for (auto _ : state) {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        if (FPPlanRenderCommand::run(static_cast<int>(argv.size()), argv.data()) != 0) {
            state.SkipWithError("the render command failed");
            break;
        }
    }
    std::error_code ec;
    state.counters["MB_png"] = static_cast<double>(std::filesystem::file_size(picture, ec)) / 1e6;
    std::filesystem::remove(plan, ec);
    std::filesystem::remove(picture, ec);
}
BENCHMARK(BM_RenderCommandOf500FurnishedRooms)->Arg(3600)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
