#pragma once

#include <optional>
#include <string>

// What one undo or redo step does, for the message shown beside the undo and redo buttons: whether
// it undoes or redoes, the action in capitals ("MOVE") and the noun of what it was done to ("ROOM").
class FPUndoRedoJob {
public:
    FPUndoRedoJob(bool undo, std::optional<std::string> action, std::optional<std::string> itemName);

    bool undo() const { return undo_; }
    const std::optional<std::string>& action() const { return action_; }
    const std::optional<std::string>& itemName() const { return itemName_; }

    // "UNDO MOVE ROOM", "REDO SPLIT WALL"; without an item name no space follows the action
    // ("UNDO CHANGE COLOUR").
    std::string jobName() const;

    // The same action and item name, the other way round.
    FPUndoRedoJob opposite() const { return FPUndoRedoJob(!undo_, action_, itemName_); }

    bool operator==(const FPUndoRedoJob& other) const = default;

private:
    bool undo_ = true;
    std::optional<std::string> action_;
    std::optional<std::string> itemName_;
};
