/*
 * Moves the floor being edited as one undo step: began opens the step and starts the floor move,
 * moved passes on the plan translation, ended finishes the move and commits the step, and
 * cancelled calls the move off and drops the step.
 */
#include "editing/tools/FPFloorMoveTool.hpp"

#include "editing/FPEditJobs.hpp"
#include "editing/tools/FPEditorHost.hpp"
#include "plan/FPButtonIDs.hpp"
#include "plan/FPFloor.hpp"

bool FPFloorMoveTool::began(const FPPanStart& start)
{
    FPFloor* floor = floorBeingEdited();
    if (!floor)
        return false;
    openEdit(FPEditJobs::ofButton(FPButtonID::kMoveFloor, floor));
    floor->beginFloorMove();
    return true;
}

FPFloor* FPFloorMoveTool::movingFloor() const
{
    FPFloor* floor = floorBeingEdited();
    // If the floor has no move in progress, this gives null, so moved and ended then do nothing.
    return floor && floor->floorMoveInProgress() ? floor : nullptr;
}

void FPFloorMoveTool::moved(const KTVector2& translationScreen, const QVVector2& translationOpenGL)
{
    if (FPFloor* floor = movingFloor())
        floor->progressFloorMoveWithUserTranslation(translationOpenGL);
}

void FPFloorMoveTool::ended()
{
    FPFloor* floor = movingFloor();
    if (!floor)
        return;
    floor->endFloorMove();
    // Committed as changed without a check, so every finished floor move files an undo step.
    commitEdit(true);
}

void FPFloorMoveTool::cancelled()
{
    if (FPFloor* floor = movingFloor())
        floor->cancelFloorMove();
    callOffEdit();
}
