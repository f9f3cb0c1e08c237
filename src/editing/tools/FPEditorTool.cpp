#include "editing/tools/FPEditorTool.hpp"

#include "editing/tools/FPEditorHost.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"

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
