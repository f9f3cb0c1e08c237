/*
 * Implements the export command: parse turns the arguments into Options, the plan is read and
 * loaded in the chosen units, a floor named with --floor becomes the floor being edited, and the
 * plan's export options are adjusted by the switches. SVG and DXF files are written straight from
 * each floor's drawing list. PNG and PDF pages are rendered offscreen into textures and handed to
 * an FPExportJob, which writes them to the folder. The exit status is 2 for bad arguments, an
 * unreadable plan, an unknown floor, a refused or empty vector drawing; 1 for no drawing context,
 * a failed write or a failed job; 0 otherwise.
 */
#include "app/cli/FPPlanExportCommand.hpp"

#include "app/cli/FPPlanCommandSupport.hpp"
#include "drawing/FPFloorDrawing.hpp"
#include "export/FPDXFWriter.hpp"
#include "export/FPDrawingSheet.hpp"
#include "export/FPExportJob.hpp"
#include "export/FPExportPage.hpp"
#include "export/FPSVGWriter.hpp"
#include "library/base/KTLog.hpp"
#include "library/storage/KTAtomicFile.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "rendering/SHGLView.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHRenderTarget.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
    // "png", "pdf", "svg" or "dxf".
    std::string format = "png";
    // The vector drawings' paper (portrait size, turned as asked or to suit the drawing) and scale.
    std::optional<CGSize> paper;
    std::optional<bool> landscape;
    std::optional<double> scale;
    // Records that --scale appeared at all, which parse needs in order to refuse it for formats
    // other than svg; the optional scale alone cannot show that.
    bool scaleGiven = false;
};

int usage(const char* problem)
{
    // Prints the problem and then the usage text; parse ignores the returned 2 and answers none,
    // and run then returns 2.
    std::fprintf(stderr, "tessaly export: %s\n", problem);
    std::fprintf(stderr, "Usage: tessaly export PLAN.plist -o DIR [--pdf] [--all-floors | --floor N|land] [--grid] "
                         "[--sketches] [--no-dimensions] [--no-scale-bar] [--low-res] [--units metric|imperial]\n"
                         "       [--format png|pdf|svg|dxf] [--paper A4|A3|A2|A1|Letter|Tabloid] "
                         "[--landscape|--portrait] [--scale 1:N|fit]\n");
    return 2;
}

std::optional<Options> parse(int argc, char** argv)
{
    Options options;
    std::optional<std::string> plan;
    bool allFloors = false;
    // Indexing starts at 0: argv holds only the arguments after "export".
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last fails this test and falls through to
        // takePlanArgument, which reports it.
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
        } else if (arg == "--format" && hasValue) {
            options.format = argv[++i];
            if (options.format != "png" && options.format != "pdf" && options.format != "svg" && options.format != "dxf") {
                usage("--format is png, pdf, svg or dxf");
                return std::nullopt;
            }
            // "--format pdf" sets the same PDF switch as --pdf, and the pages are still drawn as
            // pictures.
            if (options.format == "pdf")
                options.switches.push_back({FPExportOptions::kExportAsPDFButtonID, true});
        } else if (arg == "--paper" && hasValue) {
            options.paper = FPDrawingSheet::portraitPaperSize(argv[++i]);
            if (!options.paper) {
                usage("--paper is A4, A3, A2, A1, Letter or Tabloid");
                return std::nullopt;
            }
        } else if (arg == "--landscape" || arg == "--portrait")
            options.landscape = arg == "--landscape";
        else if (arg == "--scale" && hasValue) {
            options.scaleGiven = true;
            if (!FPDrawingSheet::parseScale(argv[++i], options.scale)) {
                usage("--scale is 1:N with N a positive number, or fit");
                return std::nullopt;
            }
        } else if (arg == "--pdf")
            options.switches.push_back({FPExportOptions::kExportAsPDFButtonID, true});
        else if (arg == "--all-floors") {
            allFloors = true;
            // The switches are applied in order in run, so a later entry for the same button wins.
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
    // Checked after the loop because the plan and -o may come in any order.
    if (!plan || options.outputFolder.empty()) {
        usage(!plan ? "no plan given" : "no output folder given (-o DIR)");
        return std::nullopt;
    }
    options.planPath = *plan;
    if (allFloors && options.floor) {
        usage("--all-floors and --floor cannot go together");
        return std::nullopt;
    }
    // Without --all-floors the export is of the floor being edited only: the floor named by
    // --floor, or otherwise the plan's own.
    if (!allFloors)
        options.switches.push_back({FPExportOptions::kCurrentFloorOnlyButtonID, true});
    // landscape is optional, so --portrait counts too; all of these describe an SVG sheet.
    if ((options.paper || options.landscape || options.scaleGiven) && options.format != "svg") {
        usage("--paper, --landscape, --portrait and --scale go with --format svg (a DXF is at true size)");
        return std::nullopt;
    }
    return options;
}

// The sheet for a drawing: the paper asked for (A4 by default), turned as asked or, by default, the
// way the drawing is wider.
FPDrawingSheet sheetForDrawing(const Options& options, const FPDrawingList& drawing)
{
    // A drawing 30 wide and 10 high, with no --landscape or --portrait, turns landscape, so the
    // paper's portrait width and height are swapped.
    const CGSize portrait = options.paper.value_or(*FPDrawingSheet::portraitPaperSize("A4"));
    const KTBoundingRect bounds = drawing.bounds();
    const bool landscape = options.landscape.value_or(bounds.width() > bounds.height());
    FPDrawingSheet sheet;
    sheet.paperWidth = landscape ? portrait.height : portrait.width;
    sheet.paperHeight = landscape ? portrait.width : portrait.height;
    sheet.scaleDenominator = options.scale;
    return sheet;
}

// SVG and DXF: one file per floor that has something to draw, named as the picture pages are.
// Every file is made before any is written, so a refused floor leaves nothing behind.
int exportVectorDrawings(const Options& options, FPBlock& block, const FPExportOptions& exportOptions,
                         const std::string& title)
{
    std::vector<FPFloor*> floors;
    // With current-floor-only and no floor being edited, the list stays empty and the command ends
    // with "nothing to draw".
    if (exportOptions.currentFloorOnly()) {
        if (FPFloor* floor = block.floorBeingEdited())
            floors.push_back(floor);
    } else
        floors = block.allFloorsInBlockIncludingEmptyFloors();
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t index = 0; index < floors.size(); ++index) {
        // Page numbers follow the floor's position, counting skipped floors, so with an empty
        // first floor the second floor's file is page 2.
        const std::size_t pageNumber = index + 1;
        const FPDrawingList drawing = FPFloorDrawing::drawingOfFloor(*floors[index]);
        // Floors with nothing on them make no page of an export of all floors.
        if (drawing.isEmpty() && !exportOptions.currentFloorOnly())
            continue;
        std::string error;
        const std::optional<std::string> document =
            options.format == "svg"
                ? FPSVGWriter::svgDocument(drawing, sheetForDrawing(options, drawing),
                                           title + " - page " + std::to_string(pageNumber), error)
                : FPDXFWriter::dxfDocument(drawing, error);
        if (!document) {
            std::fprintf(stderr, "tessaly export: page %zu: %s\n", pageNumber, error.c_str());
            return 2;
        }
        // The name comes from the PNG naming scheme with its extension swapped for the format, so
        // page 2 of an SVG export differs from the PNG page 2 only in extension.
        const std::string path = std::filesystem::path(FPExportJob::filePathOfPNGWithPageNumber(options.outputFolder,
                                                                                                  pageNumber))
                                     .replace_extension(options.format)
                                     .string();
        files.emplace_back(path, *document);
    }
    if (files.empty()) {
        std::fprintf(stderr, "tessaly export: the plan has nothing to draw\n");
        return 2;
    }
    std::error_code madeError;
    // A failure to create the folder is not reported here; it shows up as the first write's error.
    std::filesystem::create_directories(options.outputFolder, madeError);
    for (const auto& [path, document] : files) {
        std::string error;
        // Files are written in page order and each path is printed after its write; the first
        // failed write stops the command with 1.
        if (!KTAtomicFile::write(path, document, &error)) {
            std::fprintf(stderr, "tessaly export: cannot write '%s': %s\n", path.c_str(), error.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}

} // namespace

int run(int argc, char** argv)
{
    auto options = parse(argc, argv);
    if (!options)
        return 2;
    // Set before the plan is loaded, so warnings raised while loading go to standard error.
    KTLog::setWarningsGoToStandardError(true);
    auto root = FPPlanCommandSupport::readPlan("export", options->planPath);
    if (!root)
        return 2;

    // loaded owns the block for the rest of run; block and every lambda below refer to it.
    auto [loaded, planUnits] = FPPlanCommandSupport::loadPlanInUnits(std::move(*root), options->units);
    // A copy, for the lambdas below: clang 14 cannot capture a structured binding.
    const auto units = planUnits;
    FPBlock& block = *loaded;
    if (options->floor) {
        // "sketch" is refused here (false), so only building floors and land can be chosen.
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
    // A button is toggled only when its value differs, so each switch sets a value rather than
    // flipping it, and repeating a switch changes nothing.
    for (const auto& [buttonID, value] : options->switches)
        if (exportOptions.optionValueWithButtonID(buttonID) != value)
            exportOptions.toggleOptionWithButtonID(buttonID);

    // No project name is given; the title carries the plan file's name, or none for a numbered
    // library file.
    const std::string title =
        FPExportPage::titleNameWithProjectName("", FPPlanCommandSupport::planNameOfPath(options->planPath));
    if (options->format == "svg" || options->format == "dxf")
        return exportVectorDrawings(*options, block, exportOptions, title);

    // The picture pages are drawn offscreen.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    // The view only provides the GL context; pages render into textures sized by each layout, not
    // into this 64 by 64 view.
    auto view = SHGLView::open("tessaly export", {64, 64}, error);
    if (!view) {
        std::fprintf(stderr, "tessaly export: no drawing context: %s\n", error.c_str());
        return 1;
    }
    // The long side depends on whether high resolution is on, which --low-res can clear.
    const double longSide =
        FPExportPage::longSideOfImage(FPExportPage::kCommandLineScreenPixels, exportOptions.highRes());
    // Answers null when the base floor has no floors to put on its page, when they cannot be laid
    // out, or when the render texture cannot be made.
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
    // The same floor test as makePage's first step, so the job can tell which floors make a page
    // without drawing them.
    job.setFloorHasPage([&](FPFloor& baseFloor) {
        return !FPExportPage::floorsToExportForBaseFloor(block, &baseFloor, exportOptions.showSketches()).empty();
    });
    job.exportAllPages();
    // Every file the export wrote: with a PDF of all pages, the PNG pages it was made from too.
    for (const std::string& path : job.writtenFiles())
        std::printf("%s\n", path.c_str());
    // A failed job returns 1 with its outcome and problem; a problem on a successful job is
    // printed but the status stays 0.
    if (!job.succeeded()) {
        std::fprintf(stderr, "tessaly export: %s %s\n", job.outcomeMessage().c_str(), job.problem().c_str());
        return 1;
    }
    if (!job.problem().empty())
        std::fprintf(stderr, "tessaly export: %s\n", job.problem().c_str());
    return 0;
}

} // namespace FPPlanExportCommand
