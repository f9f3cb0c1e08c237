#pragma once

#include "editing/FPUndoRedo.hpp"
#include "editing/FPUndoRedoJob.hpp"

#include <cstdint>
#include <string_view>

class FPButtonGroup;
struct FPButtonRole;

// The undo jobs of the editor's edits, named from the button roles, so that no undo name is typed
// twice.
namespace FPEditJobs {

// The action, and the item's noun.
FPUndoRedoJob named(std::string_view action, const FPEditItem& item);
// The button's edit: its role's action (for a toggle, as it turns the setting on or off) and its
// object, else the item.
FPUndoRedoJob ofRole(const FPButtonRole& role, const FPEditItem& item, bool turningOn = true);
FPUndoRedoJob ofButton(std::int64_t buttonID, const FPEditItem& item);
// A drag with a tool: the first selected button of its group names it.
FPUndoRedoJob ofTool(const FPButtonGroup& tools, const FPEditItem& item);

} // namespace FPEditJobs
