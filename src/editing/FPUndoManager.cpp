/*
 * Keeps undo and redo actions as two closure stacks, each trimmed from its oldest end to
 * levelsOfUndo_ entries, where zero means no limit. An action registered while undoing goes to the
 * redo stack. One registered while redoing goes to the undo stack and leaves the redo stack as it
 * is. Any other new action clears the redo stack.
 */
#include "editing/FPUndoManager.hpp"

#include <utility>

FPUndoManager::FPUndoManager(std::size_t levelsOfUndo) : levelsOfUndo_(levelsOfUndo) {}

void FPUndoManager::registerUndo(Action action)
{
    if (!action)
        return;
    if (undoing_) {
        push(redoStack_, std::move(action));
        return;
    }
    if (!redoing_)
        redoStack_.clear();
    push(undoStack_, std::move(action));
}

void FPUndoManager::push(std::deque<Action>& stack, Action action)
{
    stack.push_back(std::move(action));
    // For example, with a limit of 3, a fourth push drops the first action.
    while (levelsOfUndo_ > 0 && stack.size() > levelsOfUndo_)
        stack.pop_front();
}

void FPUndoManager::undo() { run(undoStack_, undoing_); }

void FPUndoManager::redo() { run(redoStack_, redoing_); }

void FPUndoManager::run(std::deque<Action>& stack, bool& flag)
{
    // An undo or redo asked for while an action runs is ignored.
    if (stack.empty() || undoing_ || redoing_)
        return;
    // Taken off the stack before it runs, so the opposite it registers lands on top of the other.
    Action action = std::move(stack.back());
    stack.pop_back();
    // The guard clears the flag when the action ends, even by an exception.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(flag);
    action();
}

void FPUndoManager::removeAllActions()
{
    undoStack_.clear();
    redoStack_.clear();
}
