/*
 * Draws one floor of a saved plan into a picture file through the same export page code the editor
 * uses. parse turns the arguments into Options, or prints usage and leaves status 2. run then
 * checks that the output path can be written, reads the plan, opens a small offscreen GL view, and
 * loads the plan in the chosen units. It then finds the floor, builds export options from the
 * three show flags, works out the floors to draw and the layout, renders into a texture, and
 * encodes it as PNG or JPEG. The file is written through KTAtomicFile.
 */
#include "app/cli/FPPlanRenderCommand.hpp"

#include "app/cli/FPPlanCommandSupport.hpp"
#include "export/FPExportPage.hpp"
#include "library/base/KTLog.hpp"
#include "library/geometry/KTTolerance.hpp"
#include "library/storage/KTAtomicFile.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "rendering/SHGLView.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHRenderTarget.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace FPPlanRenderCommand {

namespace {

// The picture's long side in pixels. --long-side accepts 16 up to kMaximumLongSide.
constexpr int kDefaultLongSide = 2048;
constexpr int kMaximumLongSide = 8192;
// With nothing on the floors, a page shows this many metres around the origin.
constexpr double kEmptyPlanSize = 10;

// The picture's format is the one its file name ends in.
enum class PictureFormat { png, jpeg };
constexpr int kDefaultJPEGQuality = 90;

// Defaults when no option is given: floor "1", PNG, JPEG quality 90, scale bar shown, no grid and
// no sketches. units stays empty without --units and is passed on as such to loadPlanInUnits.
struct Options {
    std::string planPath;
    std::string outputPath;
    PictureFormat format = PictureFormat::png;
    int jpegQuality = kDefaultJPEGQuality;
    std::string floor = "1";
    std::optional<std::int64_t> units;
    int longSide = kDefaultLongSide;
    bool grid = false;
    bool sketches = false;
    bool scaleBar = true;
};

int usage(const char* problem = nullptr)
{
    if (problem)
        std::fprintf(stderr, "tessaly render: %s\n", problem);
    std::fprintf(stderr, "Usage: tessaly render PLAN.plist -o OUT.png|OUT.jpg [--quality 1-100] [--floor N|land|sketch] "
                         "[--long-side PIXELS] [--grid] [--sketches] [--no-scale-bar] [--units metric|imperial]\n");
    return 2;
}

// The extension is compared in lower case, so "plan.JPG" and "plan.Jpeg" are JPEG. Any other
// extension, or none, answers no format.
std::optional<PictureFormat> formatOfPath(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".png")
        return PictureFormat::png;
    if (extension == ".jpg" || extension == ".jpeg")
        return PictureFormat::jpeg;
    return std::nullopt;
}

// A whole number within the bounds, or none.
std::optional<long> wholeNumber(const char* text, long lowest, long highest)
{
    // Base-10 strtol must use the whole text and land within the bounds: "12px" fails on its
    // trailing characters, "" fails because nothing is read, and "0" fails for --quality because
    // the lowest is 1.
    char* end = nullptr;
    long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < lowest || number > highest)
        return std::nullopt;
    return number;
}

// status is set to 2 at the start and is never changed, so every failure here means exit 2 after
// one usage message. An option that needs a value matches only when a value follows it. A trailing
// "-o" therefore falls through to takePlanArgument.
std::optional<Options> parse(int argc, char** argv, int& status)
{
    Options options;
    std::optional<std::string> plan;
    status = 2;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if ((arg == "-o" || arg == "--output") && hasValue)
            options.outputPath = argv[++i];
        else if (arg == "--floor" && hasValue)
            options.floor = argv[++i];
        else if (arg == "--long-side" && hasValue) {
            auto pixels = wholeNumber(argv[++i], 16, kMaximumLongSide);
            if (!pixels) {
                usage(("--long-side needs a number of pixels from 16 to " + std::to_string(kMaximumLongSide)).c_str());
                return std::nullopt;
            }
            options.longSide = static_cast<int>(*pixels);
        } else if (arg == "--quality" && hasValue) {
            auto quality = wholeNumber(argv[++i], 1, 100);
            if (!quality) {
                usage("--quality needs a JPEG quality from 1 to 100");
                return std::nullopt;
            }
            options.jpegQuality = static_cast<int>(*quality);
        } else if (arg == "--units" && hasValue) {
            options.units = FPPlanCommandSupport::unitsNamed(argv[++i]);
            if (!options.units) {
                usage("--units is metric or imperial");
                return std::nullopt;
            }
        } else if (arg == "--grid")
            options.grid = true;
        else if (arg == "--sketches")
            options.sketches = true;
        else if (arg == "--no-scale-bar")
            options.scaleBar = false;
        else if (auto problem = FPPlanCommandSupport::takePlanArgument(arg, plan)) {
            usage(problem->c_str());
            return std::nullopt;
        }
    }
    // When both are missing, the missing plan is reported first.
    if (!plan || options.outputPath.empty()) {
        usage(!plan ? "no plan given" : "no output file given (-o OUT.png)");
        return std::nullopt;
    }
    // The format is worked out after all arguments are read, so -o may come before or after
    // --quality. The quality is kept for PNG too but only used when encoding JPEG.
    auto format = formatOfPath(options.outputPath);
    if (!format) {
        usage(("cannot tell the picture's format from '" + options.outputPath +
               "': name it .png, .jpg or .jpeg").c_str());
        return std::nullopt;
    }
    options.format = *format;
    options.planPath = *plan;
    return options;
}

} // namespace

int run(int argc, char** argv)
{
    // parse writes the exit status to use when it answers no options.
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
    auto root = FPPlanCommandSupport::readPlan("render", options->planPath);
    if (!root)
        return 2;
    // Draw offscreen unless the caller chose a video driver.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The 64 by 64 window only supplies the GL context. The picture's size comes from the layout
    // built from options.longSide, not from this view.
    auto view = SHGLView::open("tessaly render", {64, 64}, error);
    if (!view) {
        std::fprintf(stderr, "tessaly render: no drawing context: %s\n", error.c_str());
        return 1;
    }
    auto [loaded, units] = FPPlanCommandSupport::loadPlanInUnits(std::move(*root), options->units);
    FPBlock& block = *loaded;
    // The floor text is looked up by floorNamed. When no floor matches, the message gives the
    // number of building floors and exit is 2, with nothing drawn or written.
    FPFloor* floor = FPPlanCommandSupport::floorNamed(block, options->floor, true);
    if (!floor) {
        std::fprintf(stderr, "tessaly render: the plan has no floor '%s' (it has %s; or use land or sketch)\n",
                     options->floor.c_str(),
                     FPPlanCommandSupport::counted(block.buildingFloors().size(), "building floor", "building floors")
                         .c_str());
        return 2;
    }
    // chosen holds only the three show flags. It is declared before exportOptions, which is given
    // its address, and lives in the same scope as it.
    KTPlistDictionary chosen;
    chosen.set("ShowGrid", options->grid);
    chosen.set("ShowSketches", options->sketches);
    chosen.set("ShowScaleBar", options->scaleBar);
    const FPExportOptions exportOptions(&chosen);
    // The sketch floor alone is no page of the export, but render draws it on its own.
    std::vector<FPFloor*> floors = FPExportPage::floorsToExportForBaseFloor(block, floor, options->sketches);
    // When the export gives no floors for this one (the sketch floor) but the floor has something
    // on it, it is drawn on its own. An empty sketch floor leaves the list empty.
    if (floors.empty() && !floor->isEmpty())
        floors.push_back(floor);
    // Scale 1.0 and the requested long side decide the page. With no layout, nothing is rendered,
    // and the command exits 1 with the pixel-size message.
    const auto layout = FPExportPage::layoutForFloors(block, floors, options->longSide, 1.0);
    std::unique_ptr<SHRenderTarget> target =
        layout ? FPExportPage::exportToRenderTexture(block, *floor, floors, *layout, exportOptions,
                                                     FPExportPage::titleNameWithProjectName(
                                                         "", FPPlanCommandSupport::planNameOfPath(options->planPath)),
                                                     units)
               : nullptr;
    if (!target) {
        std::fprintf(stderr, "tessaly render: cannot make a picture of %d pixels on its long side\n", options->longSide);
        return 1;
    }
    // A missing image leaves bytes empty. error is preset to "cannot encode the picture" so that
    // case has a reason, and KTAtomicFile::write is given the same string to report its own reason
    // if writing fails.
    auto image = target->newImage();
    auto bytes = !image ? std::nullopt
                 : options->format == PictureFormat::jpeg ? image->jpegRepresentation(options->jpegQuality)
                                                          : image->pngRepresentation();
    error = "cannot encode the picture";
    if (!bytes ||
        !KTAtomicFile::write(options->outputPath,
                             std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &error)) {
        std::fprintf(stderr, "tessaly render: cannot write '%s': %s\n", options->outputPath.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

} // namespace FPPlanRenderCommand
