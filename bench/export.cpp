// The export of big plans: one 3600-pixel page of a floor of 500 furnished rooms composed (the plan,
// title block and footer), drawn and written as PNG; and every floor of a block of five such floors
// written as one PDF (five pages, each also as PNG and as its own PDF, as the editor's export does).
#include "FurnishedFloor.hpp"
#include "export/FPExportJob.hpp"
#include "export/FPExportPage.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPExportOptions.hpp"
#include "rendering/SHDrawing.hpp"
#include "rendering/SHGLView.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHRenderTarget.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A block of so many building floors, each of 500 furnished rooms; none when an item could not
// be placed.
std::unique_ptr<FPBlock> blockOfFurnishedFloors(int floors)
{
    auto block = std::make_unique<FPBlock>(nullptr);
    for (int i = 1; i < floors; ++i)
        block->createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(false);
    for (const auto& floor : block->buildingFloors())
        if (!furnishFloorWithRooms(*floor, 25, 20))
            return nullptr;
    block->setFloorBeingEdited(block->buildingFloors().front().get());
    return block;
}

std::unique_ptr<SHGLView> openContext(benchmark::State& state)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto view = SHGLView::open("tessaly bench", {64, 64}, error);
    if (!view)
        state.SkipWithError(("no drawing context: " + error).c_str());
    return view;
}

std::string scratchFolder()
{
    const std::string folder = std::filesystem::temp_directory_path().string() + "/tessaly-export-bench-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    return folder;
}

std::shared_ptr<SHImage> pageOf(FPBlock& block, FPFloor& floor, const FPExportOptions& options)
{
    const auto floors = FPExportPage::floorsToExportForBaseFloor(block, &floor, options.showSketches());
    const auto layout = FPExportPage::layoutForFloors(block, floors, FPExportPage::kMaximumHighResLongSide, 1.0);
    if (!layout)
        return nullptr;
    auto target = FPExportPage::exportToRenderTexture(block, floor, floors, *layout, options, "BENCH", FPUnitsMetric);
    return target ? target->newImage() : nullptr;
}

void BM_ExportPageAsPNG(benchmark::State& state)
{
    auto view = openContext(state);
    auto block = blockOfFurnishedFloors(1);
    if (!view || !block) {
        if (!block)
            state.SkipWithError("an item of the floor could not be placed");
        return;
    }
    const std::string folder = scratchFolder();
    FPExportOptions options;
    FPFloor& floor = *block->buildingFloors().front();
    // The first page uploads the pictures; the timed ones compose, draw and write.
    pageOf(*block, floor, options);
    for (auto _ : state) {
        auto page = pageOf(*block, floor, options);
        if (!page || !page->writePNGToFile(folder + "/page.png")) {
            state.SkipWithError("the page could not be made or written");
            break;
        }
        state.counters["pixels"] = double(page->pixelsWide()) * page->pixelsHigh();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExportPageAsPNG)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportFiveFloorsAsPDF(benchmark::State& state)
{
    auto view = openContext(state);
    auto block = blockOfFurnishedFloors(5);
    if (!view || !block) {
        if (!block)
            state.SkipWithError("an item of a floor could not be placed");
        return;
    }
    const std::string folder = scratchFolder();
    FPExportOptions options;
    options.toggleOptionWithButtonID(FPExportOptions::kCurrentFloorOnlyButtonID);
    options.toggleOptionWithButtonID(FPExportOptions::kExportAsPDFButtonID);
    pageOf(*block, *block->buildingFloors().front(), options);
    for (auto _ : state) {
        FPExportJob job(*block, options, folder, FPExportJob::Folder::emptiedWhole,
                        [&](FPFloor& floor) { return pageOf(*block, floor, options); });
        job.exportAllPages();
        if (!job.succeeded()) {
            state.SkipWithError(("the export failed: " + job.problem()).c_str());
            break;
        }
        state.counters["files"] = double(job.writtenFiles().size());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExportFiveFloorsAsPDF)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
