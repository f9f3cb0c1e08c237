#pragma once

// What the plan drawing fuzz target does with one input, shared with the test that replays the
// inputs it found: the bytes are read as `tessaly render` reads a plan file, and every floor is
// drawn offscreen as a page of the export (grid, sketches and scale bar on) and as the editor
// draws it, framed on the floor's content. A GL context must be current.
#include "drawing/FPPlanRenderer.hpp"
#include "export/FPExportPage.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPExportOptions.hpp"
#include "plan/FPFloor.hpp"
#include "rendering/SHRenderTarget.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace PlanDrawing {

// Small pictures: what is looked for is a crash or a stall, not the pixels.
inline constexpr int kPageLongSide = 160;
inline constexpr double kEditorWidth = 160, kEditorHeight = 120;

inline void drawAsTheEditorDoes(FPBlock& block, FPFloor& floor)
{
    SHRenderTarget target(static_cast<int>(kEditorWidth), static_cast<int>(kEditorHeight), 1.0);
    if (!target.isValid())
        return;
    block.setFloorBeingEdited(&floor);
    const KTBoundingRect region = FPBlock::autoZoomBoundingRectOfFloors({&floor});
    double zoom = 20;
    KTVector2 centre(0, 0);
    if (!region.isEmpty() && region.width() > 0 && region.height() > 0) {
        zoom = std::min(kEditorWidth / region.width(), kEditorHeight / region.height());
        centre = region.centre().vector2();
    }
    if (!std::isfinite(zoom) || zoom <= 0)
        zoom = 20;
    KTOpenGLCamera camera(CGSize{kEditorWidth, kEditorHeight}, zoom, centre);
    FPPlanRenderer renderer(block);
    target.begin();
    renderer.setupBeforeDrawingDesignScene();
    renderer.drawFloorBeingEditedAndFloorBelowWithCamera(camera, true, true, true, false);
    target.end();
}

inline void drawAsAPage(FPBlock& block, FPFloor& floor, const FPExportOptions& options)
{
    std::vector<FPFloor*> floors = FPExportPage::floorsToExportForBaseFloor(block, &floor, true);
    if (floors.empty())
        floors.push_back(&floor);
    if (auto layout = FPExportPage::layoutForFloors(block, floors, kPageLongSide, 1.0))
        FPExportPage::exportToRenderTexture(block, floor, floors, *layout, options, "FUZZ", 0);
}

inline void loadAndDraw(std::string input)
{
    auto root = KTPlistXML::parseInPlace(input);
    KTPlistDictionary* dictionary = root ? root->asDictionary() : nullptr;
    if (!dictionary)
        return;
    FPBlock block(std::move(*dictionary), nullptr);
    KTPlistDictionary chosen;
    chosen.set("ShowGrid", true);
    chosen.set("ShowSketches", true);
    chosen.set("ShowScaleBar", true);
    const FPExportOptions options(&chosen);
    for (FPFloor* floor : block.allFloorsInBlockIncludingEmptyFloors()) {
        if (floor->isEmpty())
            continue;
        drawAsAPage(block, *floor, options);
        if (floor != block.landFloor() && floor != block.sketchFloor())
            drawAsTheEditorDoes(block, *floor);
    }
}

} // namespace PlanDrawing
