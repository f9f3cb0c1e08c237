/*
 * Tells the floor being edited that its bounds changed, and does nothing when there is no plan or
 * floor.
 */
#include "editing/tools/FPEditorHost.hpp"

#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"

void FPEditorHost::floorBoundsHaveChanged()
{
    if (FPBlock* plan = block())
        if (FPFloor* floor = plan->floorBeingEdited())
            floor->sourceBoundingRectsHaveChanged();
}
