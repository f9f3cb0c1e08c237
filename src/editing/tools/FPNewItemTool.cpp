/*
 * Starts a drag of a new catalogue item made from the stored button ID; the calls inherited from
 * FPMoveTool carry the rest of the pan. The item and every secondary item made for it are marked
 * to be deleted if their move is cancelled, and all of them begin moving.
 */
#include "editing/tools/FPNewItemTool.hpp"

#include "controls/FPButtonManager.hpp"
#include "editing/FPEditJobs.hpp"
#include "editing/tools/FPEditorHost.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPMoveablePolygon.hpp"
#include "plan/FPRoom.hpp"

bool FPNewItemTool::began(const FPPanStart& start)
{
    FPFloor* floor = floorBeingEdited();
    FPButtonManager& buttons = *host_.buttonManager();
    std::shared_ptr<FPMoveablePolygon> item = buttons.newItemFromButtonID(buttonID_);
    if (!item || !floor)
        return false;
    openEdit(FPEditJobs::ofButton(buttonID_, item));
    item->setDeleteOnMoveCancel(true);
    if (auto room = std::dynamic_pointer_cast<FPRoom>(item))
        floor->rooms().push_back(room);
    floor->unselectEverythingInFloor();
    item->selectObject();
    host_.setSelectedObject(item);
    item->beginMove();
    for (const auto& secondary : buttons.newSecondaryItemsFromButtonID(buttonID_, item.get())) {
        secondary->setDeleteOnMoveCancel(true);
        secondary->beginMove();
    }
    return true;
}
