/*
 * Derives undo jobs from button roles. ofTool takes the first selected button of a group, ofButton
 * looks up that button's role, and ofRole picks the role's action for the direction of the toggle
 * and its object, else the item. named then hands the action and the noun to
 * FPUndoRedo::undoJobWithAction.
 */
#include "editing/FPEditJobs.hpp"

#include "controls/FPButtonGroup.hpp"
#include "controls/FPButtonRoles.hpp"

#include <string>

namespace FPEditJobs {

FPUndoRedoJob named(std::string_view action, const FPEditItem& item)
{
    return FPUndoRedo::undoJobWithAction(std::string(action), item);
}

FPUndoRedoJob ofRole(const FPButtonRole& role, const FPEditItem& item, bool turningOn)
{
    const std::string_view action = role.undoActionTurning(turningOn);
    // An empty undoObject means the item names the edit; otherwise the role's object string stands
    // in its place.
    return role.undoObject.empty() ? named(action, item) : named(action, std::string(role.undoObject));
}

FPUndoRedoJob ofButton(std::int64_t buttonID, const FPEditItem& item)
{
    const FPButtonRole* role = FPButtonRoles::roleOfButtonID(buttonID);
    // A button without a role still gets a job, with an empty action and the item's noun.
    return role ? ofRole(*role, item) : named(std::string_view {}, item);
}

FPUndoRedoJob ofTool(const FPButtonGroup& tools, const FPEditItem& item)
{
    return ofButton(tools.firstSelectedButtonID(), item);
}

} // namespace FPEditJobs
