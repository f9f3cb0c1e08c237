#pragma once

#include "editing/FPEditorState.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"

#include <memory>

// A block edited as the design scene edits it, for the editing benchmarks. The editor's state
// outlives the block that refers to it.
struct EditedFloor {
    FPEditorState editor;
    std::unique_ptr<FPBlock> block = std::make_unique<FPBlock>(&editor);
    FPFloor& floor() const { return *block->floorBeingEdited(); }
};
