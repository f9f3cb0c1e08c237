/*
 * Drags movable plan items. Began picks the movable item under the start point, makes it the sole
 * selection if it was not already, opens one edit step and begins its move. Moved, ended and
 * cancelled then work on the editor state's items in transit rather than on the selection, so
 * secondary items begun elsewhere move too. Ended drops each item, regenerates the floor's walls
 * and refreshes any split or stretch markers before committing.
 */
#include "editing/tools/FPMoveTool.hpp"

#include "controls/FPButtonManager.hpp"
#include "controls/FPButtonRoles.hpp"
#include "editing/FPEditJobs.hpp"
#include "editing/FPEditorState.hpp"
#include "editing/tools/FPEditorHost.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPMoveablePolygon.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"

bool FPMoveTool::began(const FPPanStart& start)
{
    FPFloor* floor = floorBeingEdited();
    // With no floor being edited there is no item, and the pan is refused.
    std::shared_ptr<FPPolygon> item = floor ? floor->selectablePolygonThatBoundsOpenGLPoint(start.openGLPoint) : nullptr;
    auto* movable = dynamic_cast<FPMoveablePolygon*>(item.get());
    if (!movable)
        return false;
    host_.hideKeyboard();
    openEdit(FPEditJobs::named(FPButtonRoles::kMoveUndoAction, item));
    // A pan on the item that is already selected leaves the selection as it is; otherwise
    // everything on the floor is unselected first.
    if (item != host_.selectedObject()) {
        if (FPFloor* edited = floorBeingEdited())
            edited->unselectEverythingInFloor();
        movable->selectObject();
        host_.setSelectedObject(item);
    }
    movable->beginMove();
    return true;
}

void FPMoveTool::moved(const KTVector2& translationScreen, const QVVector2& translationOpenGL)
{
    for (const auto& item : host_.editorState().objectsInTransit())
        if (auto* movable = dynamic_cast<FPMoveablePolygon*>(item.get()))
            movable->progressMoveWithUserTranslation(translationOpenGL);
}

void FPMoveTool::ended()
{
    FPEditorState& state = host_.editorState();
    if (!state.objectsAreInTransit())
        return;
    bool anyValid = false;
    // Over a copy: each end takes its item out of the list.
    for (const auto& item : state.objectsInTransit()) {
        auto* movable = dynamic_cast<FPMoveablePolygon*>(item.get());
        if (!movable)
            continue;
        // validMove is read before endMove; one valid and one refused item still leave anyValid
        // true, so the step is committed.
        anyValid = movable->validMove() || anyValid;
        if (!movable->validMove())
            sayWhyTheDropWasRefused(*movable);
        movable->endMove();
    }
    regenerateWallsOfFloorBeingEdited();
    FPButtonManager& buttons = *host_.buttonManager();
    if (buttons.buttonGroupSPLIT().anyButtonIsSelected())
        host_.updateSplitPoints();
    if (buttons.buttonGroupSTRETCH().anyButtonIsSelected())
        host_.updateStretchPoints();
    commitEdit(anyValid);
}

void FPMoveTool::cancelled()
{
    FPEditorState& state = host_.editorState();
    // Cancelling with nothing in transit still calls the edit step off.
    if (state.objectsAreInTransit()) {
        for (const auto& item : state.objectsInTransit())
            if (auto* movable = dynamic_cast<FPMoveablePolygon*>(item.get()))
                movable->cancelMove();
        regenerateWallsOfFloorBeingEdited();
    }
    callOffEdit();
}

// A refused drop takes the item away (a new one) or puts it back: the reason shows where it was let go.
void FPMoveTool::sayWhyTheDropWasRefused(const FPMoveablePolygon& item)
{
    std::string reason = "It cannot go here";
    if (dynamic_cast<const FPRoom*>(&item))
        reason = "Rooms cannot overlap";
    else if (dynamic_cast<const FPOpening*>(&item))
        reason = "Drop doors and windows onto a room's wall";
    host_.showNoticeAtPlanPoint(reason, item.polygonCurrentDisplayPosition().centroid());
}
