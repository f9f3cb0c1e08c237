/*
 * Implements the render command: it turns the arguments into options, reads the plan file, opens
 * an offscreen drawing context, builds the block, picks the floor, frames a camera around it and
 * draws that floor into a render target saved as a PNG. run calls parse, floorNamed and pageCamera
 * in that order and stops at the first failure. Bad input (arguments, output path, plan or floor)
 * returns 2; a missing drawing context, an unmakeable picture or a failed save returns 1. The
 * drawing context is opened before the block is built and the render target made.
 */
#include "app/FPPlanRenderCommand.hpp"

#include "drawing/FPPlanRenderer.hpp"
#include "library/base/KTLog.hpp"
#include "library/geometry/KTTolerance.hpp"
#include "library/storage/KTAtomicFile.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "rendering/SHGLView.hpp"
#include "rendering/SHRenderTarget.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace FPPlanRenderCommand {

namespace {

// The picture's longer side when --long-side is not given; parse refuses anything above the
// maximum.
constexpr int kDefaultLongSide = 2048;
constexpr int kMaximumLongSide = 8192;
// With nothing on the floors, a page shows this many metres around the origin.
constexpr double kEmptyPlanSize = 10;

struct Options {
    std::string planPath;
    std::string outputPath;
    std::string floor = "1";
    int longSide = kDefaultLongSide;
    bool grid = false;
    bool sketches = false;
    bool scaleBar = true;
};

int usage(const char* problem = nullptr)
{
    if (problem)
        std::fprintf(stderr, "tessaly render: %s\n", problem);
    std::fprintf(stderr, "Usage: tessaly render PLAN.plist -o OUT.png [--floor N|land|sketch] [--long-side PIXELS] "
                         "[--grid] [--sketches] [--no-scale-bar]\n");
    return 2;
}

// status is set to 2 first, so every nullopt return means exit status 2; argv is read from its
// first element, so the first word without a leading dash is the plan and a second one is refused.
std::optional<Options> parse(int argc, char** argv, int& status)
{
    Options options;
    bool havePlan = false;
    status = 2;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last with no value skips its own branch and reaches the unknown-option
        // branch, e.g. a trailing "-o" reports "unknown option or missing value: '-o'".
        bool hasValue = i + 1 < argc;
        if ((arg == "-o" || arg == "--output") && hasValue)
            options.outputPath = argv[++i];
        else if (arg == "--floor" && hasValue)
            options.floor = argv[++i];
        else if (arg == "--long-side" && hasValue) {
            char* end = nullptr;
            long pixels = std::strtol(argv[i + 1], &end, 10);
            // end == argv[i + 1] catches text with no digits; *end != '\0' catches trailing text
            // such as "512px".
            if (end == argv[i + 1] || *end != '\0' || pixels < 16 || pixels > kMaximumLongSide) {
                usage(("--long-side needs a number of pixels from 16 to " + std::to_string(kMaximumLongSide)).c_str());
                return std::nullopt;
            }
            options.longSide = static_cast<int>(pixels);
            ++i;
        } else if (arg == "--grid")
            options.grid = true;
        else if (arg == "--sketches")
            options.sketches = true;
        else if (arg == "--no-scale-bar")
            options.scaleBar = false;
        else if (!arg.empty() && arg[0] == '-') {
            usage(("unknown option or missing value: '" + arg + "'").c_str());
            return std::nullopt;
        } else if (!havePlan) {
            options.planPath = arg;
            havePlan = true;
        } else {
            usage(("more than one plan given: '" + arg + "'").c_str());
            return std::nullopt;
        }
    }
    // A plan with no -o reports the missing output; with neither given, only the missing plan is
    // reported.
    if (!havePlan || options.outputPath.empty()) {
        usage(!havePlan ? "no plan given" : "no output file given (-o OUT.png)");
        return std::nullopt;
    }
    return options;
}

// Building floors count from 1; "land" and "sketch" name the other two.
FPFloor* floorNamed(const FPBlock& block, const std::string& name)
{
    if (name == "land")
        return block.landFloor();
    if (name == "sketch")
        return block.sketchFloor();
    char* end = nullptr;
    long number = std::strtol(name.c_str(), &end, 10);
    // With three building floors, "2" picks index 1, while "0", "4" and "2a" give nullptr.
    if (end == name.c_str() || *end != '\0' || number < 1 || number > static_cast<long>(block.buildingFloors().size()))
        return nullptr;
    return block.buildingFloors()[static_cast<std::size_t>(number - 1)].get();
}

} // namespace

// Frames the floor, the floor below it (when not empty or invisible) and optionally the sketch
// floor, with the external wall thickness as a margin and 12% of the larger side as padding.
KTOpenGLCamera pageCamera(const FPBlock& block, FPFloor& floor, bool sketches, int longSide)
{
    std::vector<FPFloor*> floors = block.floorAndFloorDirectlyBelowExcludingEmptyFLoorsAndExcludingInvisibleFloors(&floor);
    FPFloor* sketchFloor = block.sketchFloor();
    // The sketch floor is added only when asked for, not empty and not already listed.
    if (sketches && sketchFloor && !sketchFloor->isEmpty() &&
        std::find(floors.begin(), floors.end(), sketchFloor) == floors.end())
        floors.push_back(sketchFloor);
    KTBoundingRect bounds = FPBlock::minimumBoundingRectOfFloors(floors);
    // Empty bounds, or bounds thinner than the tolerance on either axis, become a 10 m square
    // around the origin.
    if (bounds.isEmpty() || bounds.width() < kPointTolerance || bounds.height() < kPointTolerance)
        bounds = KTBoundingRect(QVVector2{-kEmptyPlanSize / 2, -kEmptyPlanSize / 2},
                                QVVector2{kEmptyPlanSize / 2, kEmptyPlanSize / 2});
    else
        bounds = KTBoundingRect::byCopyingBoundingRect(bounds, block.externalWallThickness());
    double padding = 0.12 * std::max(bounds.width(), bounds.height());
    KTBoundingRect page = KTBoundingRect::byCopyingBoundingRect(bounds, padding);
    double larger = std::max(page.width(), page.height());
    // The longer side gets exactly longSide pixels. Say the page is 12.4 by 7.4 m with longSide
    // 2048: width 2048, height floor(1222.19) = 1222.
    double width = std::floor(longSide * page.width() / larger);
    double height = std::floor(longSide * page.height() / larger);
    // The scale is the width in pixels per metre, 2048 / 12.4 ≈ 165.2 in the example, centred on
    // the page.
    return KTOpenGLCamera({width, height}, width / page.width(), page.centre());
}

int run(int argc, char** argv)
{
    int status = 0;
    auto options = parse(argc, argv, status);
    if (!options)
        return status;

    KTLog::setWarningsGoToStandardError(true);
    std::string error;
    // Refused before any work: the picture is never renamed over a device, a FIFO or a folder.
    if (!KTAtomicFile::isWritableTarget(options->outputPath, &error)) {
        std::fprintf(stderr, "tessaly render: cannot write '%s': %s\n", options->outputPath.c_str(), error.c_str());
        return 2;
    }
    auto root = KTPlistXML::readFile(options->planPath, &error);
    if (!root) {
        std::fprintf(stderr, "tessaly render: cannot read the plan '%s': %s\n", options->planPath.c_str(), error.c_str());
        return 2;
    }
    // A readable plist whose root is not a dictionary is refused before the block is built from
    // it.
    if (!root->asDictionary()) {
        std::fprintf(stderr, "tessaly render: '%s' is not a plan: it holds no plan dictionary\n",
                     options->planPath.c_str());
        return 2;
    }

    // Draw offscreen unless the caller chose a video driver.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The small window only gives a drawing context; the picture's size comes from the render
    // target.
    auto view = SHGLView::open("tessaly render", {64, 64}, error);
    if (!view) {
        std::fprintf(stderr, "tessaly render: no drawing context: %s\n", error.c_str());
        return 1;
    }
    FPBlock block(*root->asDictionary(), nullptr);
    FPFloor* floor = floorNamed(block, options->floor);
    if (!floor) {
        std::fprintf(stderr, "tessaly render: the plan has no floor '%s' (it has %zu building floors; or use land or sketch)\n",
                     options->floor.c_str(), block.buildingFloors().size());
        return 2;
    }
    KTOpenGLCamera camera = pageCamera(block, *floor, options->sketches, options->longSide);
    // A scale factor of 1.0 keeps the target's pixels equal to the camera's viewport.
    SHRenderTarget target(static_cast<int>(camera.viewportSize().width), static_cast<int>(camera.viewportSize().height), 1.0);
    if (!target.isValid()) {
        std::fprintf(stderr, "tessaly render: cannot make a picture of %.0f x %.0f pixels\n", camera.viewportSize().width,
                     camera.viewportSize().height);
        return 1;
    }
    FPPlanRenderer renderer(block);
    // The export drawing goes into the target between begin and end.
    target.begin();
    renderer.drawBaseFloorForExport(*floor, camera, options->grid, options->sketches, options->scaleBar);
    target.end();
    if (!target.saveToFile(options->outputPath)) {
        std::fprintf(stderr, "tessaly render: cannot write '%s'\n", options->outputPath.c_str());
        return 1;
    }
    return 0;
}

} // namespace FPPlanRenderCommand
