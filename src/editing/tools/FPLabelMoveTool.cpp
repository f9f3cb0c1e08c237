/*
 * Moves the selected room's label through one pan. Began opens an edit step for the room-label
 * button group and starts the move. Moved, ended and cancelled act only while that room still
 * reports a label move in progress. Cancelled calls the step off even when no move was found.
 */
#include "editing/tools/FPLabelMoveTool.hpp"

#include "controls/FPButtonManager.hpp"
#include "editing/FPEditJobs.hpp"
#include "editing/tools/FPEditorHost.hpp"
#include "plan/FPRoom.hpp"

namespace {

// The selected room while its label is being moved, or none.
FPRoom* movingLabel(const std::shared_ptr<FPPolygon>& selected)
{
    auto* room = dynamic_cast<FPRoom*>(selected.get());
    return room && room->moveRoomLabelInProgress() ? room : nullptr;
}

} // namespace

bool FPLabelMoveTool::began(const FPPanStart& start)
{
    std::shared_ptr<FPPolygon> selected = host_.selectedObject();
    auto* room = dynamic_cast<FPRoom*>(selected.get());
    if (!room)
        return false;
    openEdit(FPEditJobs::ofTool(host_.buttonManager()->buttonGroupROOMLABELMOVE(), nullptr));
    room->beginMoveOfRoomLabel();
    return true;
}

void FPLabelMoveTool::moved(const KTVector2& translationScreen, const QVVector2& translationOpenGL)
{
    if (FPRoom* room = movingLabel(host_.selectedObject()))
        room->progressMoveOfRoomLabelWithUserTranslation(translationOpenGL);
}

void FPLabelMoveTool::ended()
{
    FPRoom* room = movingLabel(host_.selectedObject());
    if (!room)
        return;
    room->endMoveOfRoomLabel();
    // The label button is released before committing, so the dispatcher does not hand the next pan
    // to this tool again; the step is always committed as valid.
    host_.buttonManager()->buttonGroupROOMLABELMOVE().unselectAnySelectedButtonInGroup();
    commitEdit(true);
}

void FPLabelMoveTool::cancelled()
{
    if (FPRoom* room = movingLabel(host_.selectedObject()))
        room->cancelMoveOfRoomLabel();
    callOffEdit();
}
