/*
 * Starts a copy drag: it opens the copy tool's undo step, begins moving a copy of the selected
 * movable item, and makes the copy the selection.
 */
#include "editing/tools/FPCopyTool.hpp"

#include "controls/FPButtonGroup.hpp"
#include "controls/FPButtonManager.hpp"
#include "editing/FPEditJobs.hpp"
#include "editing/FPEditorState.hpp"
#include "editing/tools/FPEditorHost.hpp"
#include "plan/FPMoveablePolygon.hpp"

bool FPCopyTool::began(const FPPanStart& start)
{
    std::shared_ptr<FPPolygon> selected = host_.selectedObject();
    auto* movable = dynamic_cast<FPMoveablePolygon*>(selected.get());
    if (!movable)
        return false;
    const FPButtonGroup& copyTools = host_.buttonManager()->buttonGroupCOPY();
    openEdit(FPEditJobs::ofTool(copyTools, selected));
    std::shared_ptr<FPMoveablePolygon> copy = host_.editorState().beginMoveOfCopyOfItem(*movable);
    // If no copy was made, the step is dropped, so no undo step is left open and the pan is
    // refused.
    if (!copy) {
        callOffEdit();
        return false;
    }
    // The tool's button lets go only once the copy exists.
    copyTools.unselectAnySelectedButtonInGroup();
    host_.setSelectedObject(copy);
    return true;
}
