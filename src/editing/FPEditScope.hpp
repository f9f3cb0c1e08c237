#pragma once

#include "editing/FPUndoRedoJob.hpp"

class FPUndoRedo;

// One undo step being made: made, it keeps the block as it is now under the job; commit files the
// step when the plan changed, cancel drops it. A scope that goes while still open is cancelled, so
// an edit left early (a drag called off, a tool that did not take the gesture) leaves nothing open
// for the next edit to run into. Steps never nest: debug builds stop at a scope opened while
// another is, and at a step closed twice.
//
// Movable, so that a tool can keep the step of its drag from the pan's start to its end; the undo
// history must outlive every scope on it.
class FPEditScope {
public:
    FPEditScope(FPUndoRedo& undoRedo, const FPUndoRedoJob& job);
    FPEditScope(FPEditScope&& other) noexcept;
    FPEditScope(const FPEditScope&) = delete;
    FPEditScope& operator=(const FPEditScope&) = delete;
    FPEditScope& operator=(FPEditScope&&) = delete;
    ~FPEditScope();

    // Closes the step: one undo step when the plan changed, none otherwise.
    void commit(bool changed);
    // Closes the step without filing it.
    void cancel();
    bool isOpen() const { return undoRedo_ != nullptr; }

private:
    FPUndoRedo* undoRedo_;
};
