#pragma once

#include "library/geometry/KTBoundingRect.hpp"
#include "rendering/KTOpenGLCamera.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FPBlock;
class FPExportOptions;
class FPFloor;
class SHRenderTarget;

// How a page of the export is laid out, in numbers only: the rectangle of the plan it shows, the
// image's size in pixels and the camera that makes that rectangle fill the image exactly.
// Lengths of the plan are in metres; the camera's viewport is in points (pixels over the scale).
struct FPExportPageLayout {
    KTBoundingRect pageRect;
    // The band of plain ground around the plan on each side, in metres (g).
    double padding = 0;
    int pixelsWide = 0;
    int pixelsHigh = 0;
    double pointsToPixelsScale = 1;
    // The export camera: a viewport of the image's size in points, centred on the page rectangle,
    // with the zoom that makes the rectangle fill it.
    CGSize viewportSize;
    double zoom = 1;
    KTOpenGLCamera camera() const { return KTOpenGLCamera(viewportSize, zoom, pageRect.centre()); }
    // The padding band in points (G): the title block and the footer sit in the lower band.
    double bandInPoints() const { return padding * zoom; }
};

// The four texts of the title block, top to bottom.
struct FPExportTitleBlock {
    std::string title;
    std::string internal;
    std::string external;
    std::string overall;
};

// One page of the export: the floors a base floor puts on a page, the page's layout, its title
// block, and the composed picture (the plan drawn for export, the title block and the footer).
// The editor's export page, `tessaly render` and `tessaly export` all make their pages here, so
// every page looks alike. A page holds only the plan, its title block and its footer: nothing of
// the editor's interface that happens to be on the screen.
class FPExportPage {
public:
    FPExportPage() = delete;

    // The export never makes pictures larger than this on their long side.
    static constexpr double kMaximumHighResLongSide = 3600;
    static constexpr double kMaximumLongSide = 1200;
    // Without a screen (the command line), pages are made as on a screen this wide in pixels.
    static constexpr double kCommandLineScreenPixels = 2048;
    // The title is 0.26 of the padding band high; the other lines half of that.
    static constexpr double kTitleHeightInBand = 0.26;

    // The long side of a page image in pixels, for a screen whose larger side has the given pixels.
    static double longSideOfImage(double largerScreenSidePixels, bool highRes);

    // None for no floor and for the sketch floor; else the floor and the floor below it when that
    // one shows, leaving out empty floors, and the sketch floor when sketches are shown and it has
    // something on it.
    static std::vector<FPFloor*> floorsToExportForBaseFloor(const FPBlock& block, FPFloor* floor, bool showSketches);

    // The layout for the floors on the page; the long side of the image has exactly the given
    // pixels. Floors with nothing on them give a page of 10 m around the origin (only the command
    // line draws such pages). None for a long side that is not positive and finite, or a scale
    // that is not.
    static std::optional<FPExportPageLayout> layoutForFloors(const FPBlock& block, const std::vector<FPFloor*>& floors,
                                                             double longSidePixels, double pointsToPixelsScale);

    // The title shown on a page: the project's name, else the plan's own name, else "PLAN".
    static std::string titleNameWithProjectName(const std::string& projectName, const std::string& planName);

    // The title block of the base floor's page in the units, or none when it is not shown (the
    // option is off, or the base floor is the land floor). With every floor exported, the title
    // names the floor too.
    static std::optional<FPExportTitleBlock> titleBlockForBaseFloor(const FPBlock& block, const FPFloor& baseFloor,
                                                                    const std::vector<FPFloor*>& floors,
                                                                    const FPExportOptions& options,
                                                                    const std::string& titleName, std::int64_t units);

    // The composed page, drawn offscreen (needs a GL context), or none when the picture cannot be
    // made. The plan's labels and scale bar follow the units set for the whole application. A
    // small page is drawn two or four times larger and averaged down, so that lines thinner than
    // its pixels still show; text too small to read on it is left out whole.
    static std::unique_ptr<SHRenderTarget> exportToRenderTexture(FPBlock& block, FPFloor& baseFloor,
                                                                 const std::vector<FPFloor*>& floors,
                                                                 const FPExportPageLayout& layout,
                                                                 const FPExportOptions& options,
                                                                 const std::string& titleName, std::int64_t units);

private:
    // The page at exactly the layout's pixels.
    static std::unique_ptr<SHRenderTarget> drawPage(FPBlock& block, FPFloor& baseFloor, const std::vector<FPFloor*>& floors,
                                                    const FPExportPageLayout& layout, const FPExportOptions& options,
                                                    const std::string& titleName, std::int64_t units);
};
