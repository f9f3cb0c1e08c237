/*
 * Builds the text shown beside the undo and redo buttons from the job's direction, action and item
 * name.
 */
#include "editing/FPUndoRedoJob.hpp"

#include <utility>

FPUndoRedoJob::FPUndoRedoJob(bool undo, std::optional<std::string> action, std::optional<std::string> itemName)
    : undo_(undo), action_(std::move(action)), itemName_(std::move(itemName))
{
}

std::string FPUndoRedoJob::jobName() const
{
    const std::string item = itemName_.value_or("");
    // For example, action MOVE with item ROOM gives "UNDO MOVE ROOM"; with no item name, nothing
    // follows the action.
    return std::string(undo_ ? "UNDO" : "REDO") + " " + action_.value_or("") + (item.empty() ? "" : " ") + item;
}
