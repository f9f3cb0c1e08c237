// One frame of the plan editor while a room is dragged on a floor of 500 furnished rooms, at the
// tablet's 1024 by 768 points: the drag step alone (snapping and moving), and the whole frame as the
// main loop runs it (the drag step, the scene's update and its drawing), once without a drawing
// context (every GL call a no-op, so the time is our code's) and once drawn offscreen through the
// driver, with the draw calls per frame and the time the driver then needs to finish them.
#include "app/scenes/FPDesignScene.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"
#include "rendering/KTOpenGLCamera.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHDrawing.hpp"
#include "rendering/SHGLView.hpp"

#include "../tests/editing/FurnishedPlan.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kRooms = 500;
constexpr CGSize kView {1024, 768};

// The editor with the plan, its camera on the plan's middle room, that room grabbed by a pan.
struct DraggingEditor {
    std::unique_ptr<SHGLView> view;
    std::shared_ptr<FPDesignScene> scene;
    CGPoint grabbed;
    std::string error;

    // Without a drawing context every GL call is a no-op: what remains of a frame is our code.
    explicit DraggingEditor(bool withDrawingContext)
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const auto home = std::filesystem::temp_directory_path() / ("tessaly_bench_editor_" + std::to_string(getpid()));
        std::filesystem::create_directories(home);
        ::setenv("TESSALY_HOME", home.c_str(), 1);
        SHDirector& director = SHDirector::sharedDirector();
        if (withDrawingContext) {
            view = SHGLView::open("tessaly bench", kView, error);
            if (!view)
                return;
            director.setView(view.get());
            director.setViewSize(view->sizeInPoints(), view->contentScaleFactor());
        } else {
            director.setViewSize(kView, 1);
        }
        scene = FPScene::create<FPDesignScene>();
        director.runWithScene(scene);
        auto plan = std::make_unique<FPBlock>(scene.get());
        FurnishedPlan::fillFloor(*plan->floorBeingEdited(), kRooms, 1);
        scene->setBlock(std::move(plan));
        FPRoom& room = *scene->block()->floorBeingEdited()->rooms()[kRooms / 2];
        KTOpenGLCamera& camera = *scene->screenCamera();
        camera.setCameraPosition(KTVector2(room.coordsOfCentreOpenGL()));
        // Grabbed near its top right corner, where no furniture stands: the room itself moves.
        const KTBoundingRect box = *room.polygon().boundingRect();
        const KTVector2 corner = camera.cartesianViewportPointFromOpenGLPoint(KTVector2(box.xMax() - 0.3, box.yMax() - 0.3));
        grabbed = {corner.x(), corner.y()};
        // Buttons settle and the pictures upload before the drag starts.
        for (int i = 0; i < 30; ++i)
            director.stepMainLoop(1.0 / 30);
        scene->panStartedAtScreenPoint(grabbed, openGLPoint(grabbed));
        if (scene->selectedObject().get() != &room || !scene->objectsAreInTransit())
            error = "the room was not grabbed";
    }
    ~DraggingEditor()
    {
        if (scene)
            scene->panEnded();
        SHDirector::sharedDirector().reset();
        SHDirector::sharedDirector().setView(nullptr);
    }
    CGPoint openGLPoint(CGPoint screen) const
    {
        KTVector2 point = scene->screenCamera()->openGLPointFromCartesianViewportPoint(KTVector2(screen));
        return {point.x(), point.y()};
    }
    // The pan at the step's offset from where the room was grabbed (back and forth across 3 m).
    void dragStep(int step)
    {
        const double offset = 20.0 * (step % 10);
        const CGPoint at {grabbed.x + offset, grabbed.y + offset / 2};
        const CGPoint from = openGLPoint(grabbed), to = openGLPoint(at);
        scene->setPanTranslationScreen(KTVector2(at.x - grabbed.x, at.y - grabbed.y),
                                       KTVector2(to.x - from.x, to.y - from.y));
    }
};

void BM_EditorDragStep(benchmark::State& state)
{
    DraggingEditor editor(false);
    if (!editor.scene || !editor.error.empty()) {
        state.SkipWithError(("no drawing context: " + editor.error).c_str());
        return;
    }
    int step = 0;
    for (auto _ : state)
        editor.dragStep(++step);
}
BENCHMARK(BM_EditorDragStep)->Unit(benchmark::kMillisecond);

// Arg 1: drawn through the GL driver (llvmpipe here); arg 0: without a context, our code alone.
void BM_EditorFrameWhileDragging(benchmark::State& state)
{
    DraggingEditor editor(state.range(0) != 0);
    if (!editor.scene || !editor.error.empty()) {
        state.SkipWithError(("no drawing context: " + editor.error).c_str());
        return;
    }
    SHDirector& director = SHDirector::sharedDirector();
    int step = 0;
    double driverSeconds = 0;
    std::uint64_t drawCalls = 0;
    for (auto _ : state) {
        editor.dragStep(++step);
        const std::uint64_t before = SHDrawing::drawCallCount();
        director.stepMainLoop(1.0 / 60);
        drawCalls += SHDrawing::drawCallCount() - before;
        // The driver's own work, waited for outside the timed frame.
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        SHDrawing::finish();
        driverSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = benchmark::Counter(double(drawCalls), benchmark::Counter::kAvgIterations);
    state.counters["driver_finish_ms"] = benchmark::Counter(driverSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EditorFrameWhileDragging)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
