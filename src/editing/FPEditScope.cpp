/*
 * Opens an undo step when made and closes it exactly once. commit files it, while cancel or
 * destruction drops it; a moved-from scope holds null, so only the new owner closes the step.
 */
#include "editing/FPEditScope.hpp"

#include "editing/FPUndoRedo.hpp"

#include <cassert>
#include <utility>

FPEditScope::FPEditScope(FPUndoRedo& undoRedo, const FPUndoRedoJob& job) : undoRedo_(&undoRedo)
{
    undoRedo.openStep(job);
}

FPEditScope::FPEditScope(FPEditScope&& other) noexcept : undoRedo_(std::exchange(other.undoRedo_, nullptr)) {}

FPEditScope::~FPEditScope()
{
    if (undoRedo_)
        undoRedo_->dropStep();
}

void FPEditScope::commit(bool changed)
{
    assert(undoRedo_ && "an undo step is closed once");
    // Nulling the pointer first stops the destructor from dropping the step again; without
    // asserts, a second call does nothing.
    if (FPUndoRedo* undoRedo = std::exchange(undoRedo_, nullptr))
        undoRedo->closeStep(changed);
}

void FPEditScope::cancel()
{
    assert(undoRedo_ && "an undo step is closed once");
    if (FPUndoRedo* undoRedo = std::exchange(undoRedo_, nullptr))
        undoRedo->dropStep();
}
