#pragma once

#include <cstddef>
#include <deque>
#include <functional>

// An undo stack and a redo stack of actions. An action registered while an undo runs is filed as a
// redo, one registered while a redo runs as an undo; one registered at any other time is a new
// step, which drops every redo. Each stack keeps at most levelsOfUndo actions, dropping the oldest
// (0: no limit).
//
// Main thread only. An action may register its opposite while it runs (that is how undo and redo
// alternate on the same pair of states), but must not undo or redo itself.
class FPUndoManager {
public:
    using Action = std::function<void()>;
    static constexpr std::size_t kDefaultLevelsOfUndo = 500;

    explicit FPUndoManager(std::size_t levelsOfUndo = kDefaultLevelsOfUndo);
    FPUndoManager(const FPUndoManager&) = delete;
    FPUndoManager& operator=(const FPUndoManager&) = delete;

    void registerUndo(Action action);

    bool canUndo() const { return !undoStack_.empty(); }
    bool canRedo() const { return !redoStack_.empty(); }
    // Runs the latest undo (or redo) action; nothing when there is none or one is running.
    void undo();
    void redo();
    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }

    std::size_t levelsOfUndo() const { return levelsOfUndo_; }
    std::size_t undoCount() const { return undoStack_.size(); }
    std::size_t redoCount() const { return redoStack_.size(); }
    void removeAllActions();

private:
    void push(std::deque<Action>& stack, Action action);
    void run(std::deque<Action>& stack, bool& flag);

    std::size_t levelsOfUndo_;
    std::deque<Action> undoStack_;
    std::deque<Action> redoStack_;
    bool undoing_ = false;
    bool redoing_ = false;
};
