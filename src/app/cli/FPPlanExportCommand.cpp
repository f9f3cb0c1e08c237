#include "app/cli/FPPlanExportCommand.hpp"

#include "app/cli/FPPlanCommandSupport.hpp"
#include "export/FPExportJob.hpp"
#include "export/FPExportPage.hpp"
#include "library/base/KTLog.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "rendering/SHGLView.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHRenderTarget.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace FPPlanExportCommand {

namespace {

struct Options {
    std::string planPath;
    std::string outputFolder;
    std::optional<std::string> floor;
    std::optional<std::int64_t> units;
    // Button IDs of the export options to set (true) or clear (false).
    std::vector<std::pair<std::int64_t, bool>> switches;
};

int usage(const char* problem)
{
    std::fprintf(stderr, "tessaly export: %s\n", problem);
    std::fprintf(stderr, "Usage: tessaly export PLAN.plist -o DIR [--pdf] [--all-floors | --floor N|land] [--grid] "
                         "[--sketches] [--no-dimensions] [--no-scale-bar] [--low-res] [--units metric|imperial]\n");
    return 2;
}

std::optional<Options> parse(int argc, char** argv)
{
    Options options;
    std::optional<std::string> plan;
    bool allFloors = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if ((arg == "-o" || arg == "--output") && hasValue)
            options.outputFolder = argv[++i];
        else if (arg == "--floor" && hasValue)
            options.floor = argv[++i];
        else if (arg == "--units" && hasValue) {
            options.units = FPPlanCommandSupport::unitsNamed(argv[++i]);
            if (!options.units) {
                usage("--units is metric or imperial");
                return std::nullopt;
            }
        } else if (arg == "--pdf")
            options.switches.push_back({FPExportOptions::kExportAsPDFButtonID, true});
        else if (arg == "--all-floors") {
            allFloors = true;
            options.switches.push_back({FPExportOptions::kCurrentFloorOnlyButtonID, false});
        } else if (arg == "--grid")
            options.switches.push_back({FPExportOptions::kShowGridButtonID, true});
        else if (arg == "--sketches")
            options.switches.push_back({FPExportOptions::kShowSketchesButtonID, true});
        else if (arg == "--no-dimensions")
            options.switches.push_back({FPExportOptions::kShowDimensionsButtonID, false});
        else if (arg == "--no-scale-bar")
            options.switches.push_back({FPExportOptions::kShowScaleBarButtonID, false});
        else if (arg == "--low-res")
            options.switches.push_back({FPExportOptions::kHighResButtonID, false});
        else if (auto problem = FPPlanCommandSupport::takePlanArgument(arg, plan)) {
            usage(problem->c_str());
            return std::nullopt;
        }
    }
    if (!plan || options.outputFolder.empty()) {
        usage(!plan ? "no plan given" : "no output folder given (-o DIR)");
        return std::nullopt;
    }
    options.planPath = *plan;
    if (allFloors && options.floor) {
        usage("--all-floors and --floor cannot go together");
        return std::nullopt;
    }
    if (!allFloors)
        options.switches.push_back({FPExportOptions::kCurrentFloorOnlyButtonID, true});
    return options;
}

} // namespace

int run(int argc, char** argv)
{
    auto options = parse(argc, argv);
    if (!options)
        return 2;
    KTLog::setWarningsGoToStandardError(true);
    auto root = FPPlanCommandSupport::readPlan("export", options->planPath);
    if (!root)
        return 2;

    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto view = SHGLView::open("tessaly export", {64, 64}, error);
    if (!view) {
        std::fprintf(stderr, "tessaly export: no drawing context: %s\n", error.c_str());
        return 1;
    }
    auto [loaded, units] = FPPlanCommandSupport::loadPlanInUnits(std::move(*root), options->units);
    FPBlock& block = *loaded;
    if (options->floor) {
        FPFloor* floor = FPPlanCommandSupport::floorNamed(block, *options->floor, false);
        if (!floor) {
            std::fprintf(stderr, "tessaly export: the plan has no floor '%s' (it has %s; or use land)\n",
                         options->floor->c_str(),
                         FPPlanCommandSupport::counted(block.buildingFloors().size(), "building floor",
                                                       "building floors")
                             .c_str());
            return 2;
        }
        block.setFloorBeingEdited(floor);
    }
    FPExportOptions exportOptions = block.exportOptions();
    for (const auto& [buttonID, value] : options->switches)
        if (exportOptions.optionValueWithButtonID(buttonID) != value)
            exportOptions.toggleOptionWithButtonID(buttonID);

    const std::string title =
        FPExportPage::titleNameWithProjectName("", FPPlanCommandSupport::planNameOfPath(options->planPath));
    const double longSide =
        FPExportPage::longSideOfImage(FPExportPage::kCommandLineScreenPixels, exportOptions.highRes());
    auto makePage = [&](FPFloor& baseFloor) -> std::shared_ptr<SHImage> {
        const auto floors = FPExportPage::floorsToExportForBaseFloor(block, &baseFloor, exportOptions.showSketches());
        if (floors.empty())
            return nullptr;
        const auto layout = FPExportPage::layoutForFloors(block, floors, longSide, 1.0);
        if (!layout)
            return nullptr;
        auto target = FPExportPage::exportToRenderTexture(block, baseFloor, floors, *layout, exportOptions, title, units);
        return target ? target->newImage() : nullptr;
    };
    FPExportJob job(block, exportOptions, options->outputFolder, FPExportJob::Folder::earlierExportRemoved, makePage);
    job.setFloorHasPage([&](FPFloor& baseFloor) {
        return !FPExportPage::floorsToExportForBaseFloor(block, &baseFloor, exportOptions.showSketches()).empty();
    });
    job.exportAllPages();
    // Every file the export wrote: with a PDF of all pages, the PNG pages it was made from too.
    for (const std::string& path : job.writtenFiles())
        std::printf("%s\n", path.c_str());
    if (!job.succeeded()) {
        std::fprintf(stderr, "tessaly export: %s %s\n", job.outcomeMessage().c_str(), job.problem().c_str());
        return 1;
    }
    if (!job.problem().empty())
        std::fprintf(stderr, "tessaly export: %s\n", job.problem().c_str());
    return 0;
}

} // namespace FPPlanExportCommand
