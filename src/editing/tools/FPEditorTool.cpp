/*
 * Holds the tool's optional edit scope and looks up the floor being edited afresh from the host on
 * every call.
 */
#include "editing/tools/FPEditorTool.hpp"

#include "editing/tools/FPEditorHost.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"

#include <utility>

void FPEditorTool::openEdit(const FPUndoRedoJob& job) { edit_.emplace(host_.openEdit(job)); }

void FPEditorTool::commitEdit(bool changed)
{
    // The scope is taken out before it commits, so a second commit finds none and does nothing.
    if (std::optional<FPEditScope> edit = std::exchange(edit_, std::nullopt))
        edit->commit(changed);
}

FPFloor* FPEditorTool::floorBeingEdited() const
{
    FPBlock* block = host_.block();
    return block ? block->floorBeingEdited() : nullptr;
}

void FPEditorTool::regenerateWallsOfFloorBeingEdited() const
{
    if (FPFloor* floor = floorBeingEdited())
        floor->generateAllWallVertsWithSeperateRooms({});
}
