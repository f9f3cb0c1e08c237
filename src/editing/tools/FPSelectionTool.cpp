/*
 * Handles taps for selection. The selectable item under the tap toggles: it becomes the sole
 * selection or, if it was already selected, nothing stays selected. A tap on nothing selectable
 * unselects everything through the host.
 */
#include "editing/tools/FPSelectionTool.hpp"

#include "editing/tools/FPEditorHost.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPSelectablePolygon.hpp"

bool FPSelectionTool::tapped(const QVVector2& point)
{
    FPFloor* floor = floorBeingEdited();
    std::shared_ptr<FPPolygon> item = floor ? floor->selectablePolygonThatBoundsOpenGLPoint(point) : nullptr;
    if (auto* selectable = dynamic_cast<FPSelectablePolygon*>(item.get())) {
        const bool wasSelected = selectable->selected();
        floor->unselectEverythingInFloor();
        if (wasSelected) {
            host_.setSelectedObject(nullptr);
        } else {
            selectable->selectObject();
            host_.setSelectedObject(item);
        }
    } else {
        host_.unselectEverything();
    }
    return false;
}
