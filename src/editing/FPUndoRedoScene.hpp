#pragma once

#include <cstdint>
#include <memory>
#include <string>

class FPBlock;
class KTPlistDictionary;
class FPPolygon;

// What undo and redo need of the design scene that owns the block and the undo history: the block
// to snapshot and replace, the selected object, and the controls to refresh. The design scene
// implements it; FPUndoRedo holds it as a back reference (the scene owns FPUndoRedo and outlives
// it). The refreshes do nothing by default.
class FPUndoRedoScene {
public:
    virtual ~FPUndoRedoScene() = default;

    virtual FPBlock* block() = 0;
    // Makes the block the scene's block, releasing the one before.
    virtual void setBlock(std::unique_ptr<FPBlock> block) = 0;
    virtual std::shared_ptr<FPPolygon> selectedObject() = 0;
    virtual void setSelectedObject(std::shared_ptr<FPPolygon> item) = 0;

    // The floor buttons, the texts of the option buttons, and the enabled state of every button
    // (the undo and redo buttons among them).
    virtual void updateFloorButtons() {}
    virtual void updateOptionButtonsText() {}
    virtual void evaluateButtonLogic() {}
    // Shows the text for a moment beside the button with the ID (FPUndoRedo::kUndoButtonID or
    // kRedoButtonID), or in the middle of the screen when the scene has no such button. Never
    // called with an empty text.
    virtual void showUndoRedoInfoMessage(const std::string& text, std::int64_t sourceButtonID) {}
    // The plan changed (an edit, an undo or a redo) and now saves to the dictionary, which the
    // history keeps and never changes: the scene may write it to the project file.
    virtual void planWasChanged(const std::shared_ptr<const KTPlistDictionary>& dictionary) {}
};
