/*
 * Sizes and draws one export page for a base floor. It decides which floors appear, computes a
 * layout that fits their padded bounds into a pixel size with a fixed long side, builds the title
 * block text, and renders. exportToRenderTexture is the entry point: it draws pages whose long
 * side is below 2048 pixels at two or four times their size with a proportionally larger text
 * floor, then halves the result back down. If that larger target cannot be produced, it falls back
 * to drawing at the page's own size. drawPage makes the target, builds the title and footer
 * labels, and draws the plan first with the labels over it.
 */
#include "export/FPExportPage.hpp"

#include "controls/KTLabelTTF.hpp"
#include "controls/KTNode.hpp"
#include "drawing/FPPlanRenderer.hpp"
#include "library/geometry/KTTolerance.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPExportOptions.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/KTScenicUtilities.hpp"
#include "rendering/SHRenderTarget.hpp"
#include "rendering/SHSprite.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// With nothing on the floors, a page shows this many metres around the origin.
constexpr double kEmptyPlanSize = 10;
// Pages shorter than this on their long side are drawn at twice or four times their size and
// averaged down.
constexpr int kDetailedLongSide = 2048;
constexpr int kMostHalvings = 2;
// Text lower than this on the page, in its pixels, would come out as broken letters.
constexpr double kSmallestReadableText = 6;
// The plan's rectangle is padded by this share of its larger side, twice: once for the ground
// around the plan, once for the band that holds the title block and the footer.
constexpr double kPaddingShare = 0.12;

std::string inCapitals(std::string text)
{
    // Only ASCII letters change: a byte of a longer UTF-8 character is left as it is.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c < 0x80 ? std::toupper(c) : c); });
    return text;
}

// The label is made at fontSize, then scaled so its content height matches height. A label with no
// height stays unscaled.
std::shared_ptr<KTLabelTTF> labelOfHeight(const std::string& text, double fontSize, double height)
{
    auto label = std::make_shared<KTLabelTTF>(text, FPUtilities::TTFFontNameExport(), fontSize, SHColour::black());
    const double made = label->node()->contentSize().height;
    if (made > 0)
        label->setScale(height / made);
    return label;
}

} // namespace

// Computed in float. High resolution is 1.8 times the screen's larger side, capped by
// kMaximumHighResLongSide, so a 2000-pixel screen asks for 3600 unless the cap is lower. Otherwise
// the screen side is used, capped by kMaximumLongSide.
double FPExportPage::longSideOfImage(double largerScreenSidePixels, bool highRes)
{
    const auto pixels = static_cast<float>(largerScreenSidePixels);
    if (highRes)
        return std::min(1.8f * pixels, static_cast<float>(kMaximumHighResLongSide));
    return std::min(pixels, static_cast<float>(kMaximumLongSide));
}

std::vector<FPFloor*> FPExportPage::floorsToExportForBaseFloor(const FPBlock& block, FPFloor* floor, bool showSketches)
{
    // A null floor or the sketch floor itself gets no page.
    if (!floor || floor == block.sketchFloor())
        return {};
    std::vector<FPFloor*> floors = block.floorAndFloorDirectlyBelowExcludingEmptyFLoorsAndExcludingInvisibleFloors(floor);
    FPFloor* sketchFloor = block.sketchFloor();
    // The sketch floor is appended only when sketches are shown and it holds something.
    if (showSketches && sketchFloor && !sketchFloor->isEmpty())
        floors.push_back(sketchFloor);
    return floors;
}

std::optional<FPExportPageLayout> FPExportPage::layoutForFloors(const FPBlock& block, const std::vector<FPFloor*>& floors,
                                                                double longSidePixels, double pointsToPixelsScale)
{
    // Rejects NaN, infinity, long sides below one pixel and non-positive scales, all of which
    // would give meaningless pixel counts.
    if (!std::isfinite(longSidePixels) || longSidePixels < 1 || !std::isfinite(pointsToPixelsScale) ||
        pointsToPixelsScale <= 0)
        return std::nullopt;
    KTBoundingRect bounds = FPBlock::minimumBoundingRectOfFloors(floors);
    // Empty bounds, or bounds thinner than the tolerance either way, become a 10-metre square
    // centred on the origin. Real bounds are grown by the external wall thickness instead.
    if (bounds.isEmpty() || bounds.width() < kPointTolerance || bounds.height() < kPointTolerance)
        bounds = KTBoundingRect(QVVector2{-kEmptyPlanSize / 2, -kEmptyPlanSize / 2},
                                QVVector2{kEmptyPlanSize / 2, kEmptyPlanSize / 2});
    else
        bounds = KTBoundingRect::byCopyingBoundingRect(bounds, block.externalWallThickness());

    FPExportPageLayout layout;
    // Padding follows the larger side: bounds 20 by 10 give padding 0.12 × 20 = 2.4.
    layout.padding = kPaddingShare * std::max(bounds.width(), bounds.height());
    layout.pageRect = KTBoundingRect::byCopyingBoundingRect(bounds, layout.padding);
    layout.pointsToPixelsScale = pointsToPixelsScale;
    // The long side is exactly what was asked; the short side is the nearest whole pixel to the
    // page's proportion (dividing first, so that a square page stays square).
    const double longSide = std::floor(longSidePixels);
    const double width = layout.pageRect.width();
    const double height = layout.pageRect.height();
    const bool landscape = width >= height;
    // E.g. a long side of 2000.7 becomes 2000; a page 30 by 20 is landscape, so the short side is
    // round(2000 × 20/30) = 1333. A ratio of exactly 1 keeps a square page square.
    const double shortSide = std::max(1.0, std::round(longSide * ((landscape ? height / width : width / height))));
    layout.pixelsWide = static_cast<int>(landscape ? longSide : shortSide);
    layout.pixelsHigh = static_cast<int>(landscape ? shortSide : longSide);
    // Viewport points are pixels divided by the scale, e.g. 2000 pixels at scale 2 give 1000
    // points.
    layout.viewportSize = {layout.pixelsWide / pointsToPixelsScale, layout.pixelsHigh / pointsToPixelsScale};
    // Zoom comes from width alone, so 1000 points over a page 30 wide gives about 33.3. Because
    // the short side was rounded, the height can differ by under a pixel.
    layout.zoom = layout.viewportSize.width / width;
    return layout;
}

std::string FPExportPage::titleNameWithProjectName(const std::string& projectName, const std::string& planName)
{
    if (!projectName.empty())
        return projectName;
    if (!planName.empty())
        return planName;
    // The last fallback, used when both names are empty.
    return "PLAN";
}

std::optional<FPExportTitleBlock> FPExportPage::titleBlockForBaseFloor(const FPBlock& block, const FPFloor& baseFloor,
                                                                       const std::vector<FPFloor*>& floors,
                                                                       const FPExportOptions& options,
                                                                       const std::string& titleName, std::int64_t units)
{
    // No title block is made when dimensions are hidden or for the land floor.
    if (!options.showDimensions() || &baseFloor == block.landFloor())
        return std::nullopt;
    FPExportTitleBlock titleBlock;
    titleBlock.title = inCapitals(titleName);
    // The floor's name is added only when more than the current floor is exported.
    if (!options.currentFloorOnly())
        titleBlock.title += " - " + inCapitals(block.floorAsText(&baseFloor));
    // false leaves out the external walls and true includes them, which is the only difference
    // between the two area lines.
    titleBlock.internal =
        "Internal - " + FPUserUnits::areaInUserUnits(units, baseFloor.floorSpaceAreaInMetresIncludingExternalWalls(false));
    titleBlock.external =
        "External - " + FPUserUnits::areaInUserUnits(units, baseFloor.floorSpaceAreaInMetresIncludingExternalWalls(true));
    const KTBoundingRect rooms = block.roomsOnlyBoundingRectWithWallPaddingOfFloors(floors);
    // A block with no rooms reports 0 by 0 rather than an empty rectangle's size.
    const double roomsWidth = rooms.isEmpty() ? 0 : rooms.width();
    const double roomsHeight = rooms.isEmpty() ? 0 : rooms.height();
    titleBlock.overall =
        "Overall - " + FPUserUnits::blockDimensionsInUserUnitsWithBlockWidth(units, roomsWidth, roomsHeight);
    return titleBlock;
}

std::unique_ptr<SHRenderTarget> FPExportPage::exportToRenderTexture(FPBlock& block, FPFloor& baseFloor,
                                                                    const std::vector<FPFloor*>& floors,
                                                                    const FPExportPageLayout& layout,
                                                                    const FPExportOptions& options,
                                                                    const std::string& titleName, std::int64_t units)
{
    int halvings = 0;
    // E.g. an 800-pixel long side doubles to 1600, then 3200, and stops at two halvings. 1200
    // doubles once to 2400. 2048 and above are drawn as they are.
    while (halvings < kMostHalvings && std::max(layout.pixelsWide, layout.pixelsHigh) << halvings < kDetailedLongSide)
        ++halvings;
    FPExportPageLayout drawn = layout;
    drawn.pixelsWide <<= halvings;
    drawn.pixelsHigh <<= halvings;
    // Scaling points to pixels by the same factor keeps the viewport in points unchanged, so the
    // plan frames the same way.
    drawn.pointsToPixelsScale *= 1 << halvings;
    std::unique_ptr<SHRenderTarget> target;
    {
        // The scope raises the smallest text in proportion while the enlarged page is drawn. It
        // ends at the closing brace, before the halving.
        const FPPlanRenderer::SmallestTextScope readable(kSmallestReadableText * (1 << halvings));
        target = drawPage(block, baseFloor, floors, drawn, options, titleName, units);
    }
    // Each halving averages the picture down by two; a null result stops the loop and leads to the
    // fallback below.
    for (int i = 0; i < halvings && target; ++i)
        target = target->halved();
    // Only an enlarged attempt has a fallback; a page drawn at its own size that fails returns
    // null.
    if (!target && halvings > 0) {
        // A GPU that cannot hold the larger picture gets the page at its own size.
        const FPPlanRenderer::SmallestTextScope readable(kSmallestReadableText);
        target = drawPage(block, baseFloor, floors, layout, options, titleName, units);
    }
    return target;
}

std::unique_ptr<SHRenderTarget> FPExportPage::drawPage(FPBlock& block, FPFloor& baseFloor, const std::vector<FPFloor*>& floors,
                                                       const FPExportPageLayout& layout, const FPExportOptions& options,
                                                       const std::string& titleName, std::int64_t units)
{
    auto target = std::make_unique<SHRenderTarget>(layout.pixelsWide, layout.pixelsHigh, layout.pointsToPixelsScale);
    // A target the GPU could not create gives null, which exportToRenderTexture treats as a failed
    // attempt.
    if (!target->isValid())
        return nullptr;

    const double band = layout.bandInPoints();
    const double titleHeight = kTitleHeightInBand * band;
    // Text is made at the size it shows in pixels, then scaled to its height in points.
    const double fontSize = titleHeight * layout.pointsToPixelsScale;
    std::vector<std::shared_ptr<KTNode>> nodes;

    const auto titleBlock = titleBlockForBaseFloor(block, baseFloor, floors, options, titleName, units);
    if (titleBlock) {
        std::vector<std::shared_ptr<KTNode>> lines {
            labelOfHeight(titleBlock->title, fontSize, titleHeight),
            labelOfHeight(titleBlock->internal, fontSize, titleHeight / 2),
            labelOfHeight(titleBlock->external, fontSize, titleHeight / 2),
            labelOfHeight(titleBlock->overall, fontSize, titleHeight / 2),
        };
        // The four lines share one horizontal placement and are spread evenly in height within the
        // band.
        KTScenicUtilities::autoArrangeXByFixingKTNodes(lines, 1.2 * band, 0);
        KTScenicUtilities::autoArrangeYByEvenlySpacingKTNodes(lines, band / 2, 0.5, 0, true);
        nodes.insert(nodes.end(), lines.begin(), lines.end());
    }

    // The footer text is 0.4 of the title's height and the badge 0.36 of the band.
    auto poweredBy = labelOfHeight("Powered by TESSALY", fontSize, 0.4 * titleHeight);
    auto badge = std::make_shared<KTNode>(SHSprite::spriteWithFile("appStoreBadge.png"));
    if (const double made = badge->node()->contentSize().height; made > 0)
        badge->setScale(0.36 * band / made);
    std::vector<std::shared_ptr<KTNode>> footer {poweredBy, badge};
    const double width = layout.viewportSize.width;
    // With a title block the footer is placed against the right edge; without one it is centred.
    if (titleBlock)
        KTScenicUtilities::autoArrangeXByFixingKTNodes(footer, width - 1.2 * band, 1);
    else
        KTScenicUtilities::autoArrangeXByFixingKTNodes(footer, width / 2, 0.5);
    KTScenicUtilities::autoArrangeYByEvenlySpacingKTNodes(footer, band / 2, 0.5, 0, true);
    nodes.insert(nodes.end(), footer.begin(), footer.end());

    FPPlanRenderer renderer(block);
    // The plan is drawn before the labels so that the title block and footer land over it.
    target->begin();
    renderer.drawBaseFloorForExport(baseFloor, layout.camera(), options.showGrid(), options.showSketches(),
                                    options.showScaleBar());
    for (const auto& node : nodes)
        target->visit(*node->node());
    target->end();
    return target;
}
