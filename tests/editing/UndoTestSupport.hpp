#pragma once

#include "editing/FPUndoRedo.hpp"
#include "editing/FPUndoRedoScene.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPPolygon.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A design scene as far as undo sees it: it owns the block and the undo history, keeps the
// selected object, and records the messages and refreshes it is asked for.
class UndoTestScene : public FPUndoRedoScene {
public:
    explicit UndoTestScene(std::unique_ptr<FPBlock> block = std::make_unique<FPBlock>(nullptr))
        : block_(std::move(block))
    {
    }

    FPBlock* block() override { return block_.get(); }
    void setBlock(std::unique_ptr<FPBlock> block) override
    {
        block_ = std::move(block);
        ++blocksSet;
    }
    std::shared_ptr<FPPolygon> selectedObject() override { return selected_; }
    void setSelectedObject(std::shared_ptr<FPPolygon> item) override { selected_ = std::move(item); }
    void updateFloorButtons() override { ++floorButtonUpdates; }
    void updateOptionButtonsText() override { ++optionButtonUpdates; }
    void evaluateButtonLogic() override { ++buttonLogicEvaluations; }
    void showUndoRedoInfoMessage(const std::string& text, std::int64_t sourceButtonID) override
    {
        messages.emplace_back(text, sourceButtonID);
    }

    FPBlock& plan() { return *block_; }
    FPFloor& floor() { return *block_->floorBeingEdited(); }
    FPUndoRedo& undoRedo() { return undoRedo_; }

    // An edit as the design scene brackets it: the body answers whether it changed the plan; the
    // floor being edited then gets its walls and bounds, as at the end of every edit.
    template <typename Body>
    void edit(const FPUndoRedoJob& job, Body body)
    {
        undoRedo_.blockEditWillBeginWithJob(job);
        const bool changed = body();
        if (FPFloor* floor = block_->floorBeingEdited()) {
            floor->generateAllWallVerts();
            floor->sourceBoundingRectsHaveChanged();
        }
        undoRedo_.blockEditDidEndWithBlockChanged(changed);
    }

    std::vector<std::pair<std::string, std::int64_t>> messages;
    int blocksSet = 0;
    int floorButtonUpdates = 0;
    int optionButtonUpdates = 0;
    int buttonLogicEvaluations = 0;

private:
    std::unique_ptr<FPBlock> block_;
    std::shared_ptr<FPPolygon> selected_;
    FPUndoRedo undoRedo_ {*this};
};

// The plan as its file holds it.
inline std::string savedText(const FPBlock& block)
{
    return KTPlistXML::serialize(KTPlistValue(block.dictionaryCopy()));
}
