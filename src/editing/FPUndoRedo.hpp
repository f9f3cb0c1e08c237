#pragma once

#include "editing/FPBlockSnapshotter.hpp"
#include "editing/FPUndoManager.hpp"
#include "editing/FPUndoRedoJob.hpp"
#include "library/storage/KTPlistValue.hpp"
#include "plan/FPButtonIDs.hpp"
#include "plan/FPFloor.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class FPEditScope;
class FPFloor;
class FPPolygon;
class FPUndoRedoScene;

// What an edit was done to, for the noun of its job: a text, an item, a floor, or nothing.
class FPEditItem {
public:
    FPEditItem() = default;
    FPEditItem(std::nullptr_t) {}
    FPEditItem(std::string text) : text_(std::move(text)) {}
    FPEditItem(const char* text) : text_(text ? std::optional<std::string>(text) : std::nullopt) {}
    FPEditItem(const FPPolygon* item) : item_(item) {}
    FPEditItem(const FPFloor* floor) : floor_(floor) {}
    template <typename T>
    FPEditItem(const std::shared_ptr<T>& pointer) : FPEditItem(pointer.get())
    {
    }

    const std::optional<std::string>& text() const { return text_; }
    const FPPolygon* item() const { return item_; }
    const FPFloor* floor() const { return floor_; }

private:
    std::optional<std::string> text_;
    const FPPolygon* item_ = nullptr;
    const FPFloor* floor_ = nullptr;
};

// Undo and redo of the design scene's edits. An edit is bracketed by an edit scope (FPEditScope),
// which opens and closes a step through the pair blockEditWillBeginWithJob and
// blockEditDidEndWithBlockChanged; when it changed the plan, one undo step holds the block's
// dictionary from before and from after it. Undoing rebuilds the block from the dictionary from
// before (keeping, as they are, the floors the step did not change), restores the floor being
// edited and the selection, and files the opposite step, which holds the same two dictionaries.
// There is no inverse code for any edit.
//
// The export options are settings of the export, not edits: they are carried across an undo or
// redo as they are at that moment, rather than taken from the step.
//
// The design scene owns this object and implements FPUndoRedoScene for it. The steps live in this
// object's undo manager, so none outlives it. Main thread only.
class FPUndoRedo {
public:
    static constexpr std::int64_t kUndoButtonID = FPButtonID::kUndo;
    static constexpr std::int64_t kRedoButtonID = FPButtonID::kRedo;
    using BlockDictionary = std::shared_ptr<const KTPlistDictionary>;

    explicit FPUndoRedo(FPUndoRedoScene& scene, std::size_t levelsOfUndo = FPUndoManager::kDefaultLevelsOfUndo);
    FPUndoRedo(const FPUndoRedo&) = delete;
    FPUndoRedo& operator=(const FPUndoRedo&) = delete;

    FPUndoManager& undoManager() { return undoManager_; }
    const std::optional<FPUndoRedoJob>& pendingUndoJob() const { return pendingUndoJob_; }
    const BlockDictionary& pendingUndoBlockDictCopy() const { return pendingUndoBlockDictCopy_; }
    // Used by text edits: whether the text being edited has changed.
    bool pendingUndoTextHasChanged() const { return pendingUndoTextHasChanged_; }
    void setPendingUndoTextHasChanged(bool changed) { pendingUndoTextHasChanged_ = changed; }

    // "ROOM", "OPENING", "FITOUT", "LAND", "TEXT", "FREEDRAW", "SKETCH", "FLOOR"; a text is its own
    // noun; nothing else has one (empty text).
    static std::string itemNounForEditName(const FPEditItem& item);
    // A new undo job with the action and the item's noun.
    static FPUndoRedoJob undoJobWithAction(std::optional<std::string> action, const FPEditItem& item);

    // Begins an edit: the block as it is now, and the job, replacing any edit begun before (but
    // never one an edit scope holds open).
    void blockEditWillBeginWithJob(const FPUndoRedoJob& job);
    // Ends the edit begun last. When it changed the plan, files one undo step and lets the scene
    // refresh its buttons; an end without a begin, or without a change, leaves no trace. The step of
    // an edit scope is closed by the scope only.
    void blockEditDidEndWithBlockChanged(bool changed);
    // An edit scope holds a step open.
    bool stepIsOpen() const { return stepOpen_; }
    // One undo or redo: the scene's block becomes the one the first dictionary describes, the
    // floor in the slot becomes the floor being edited, the item selected before is selected again
    // when that floor has it, and the opposite step is filed.
    void doUndoRedoWithJob(const FPUndoRedoJob& job, const BlockDictionary& undoToBlockDict,
                           const BlockDictionary& fromBlockDict, std::int64_t slot);
    // The job's name beside the undo button (an undo) or the redo button (a redo).
    void didUndoRedoJob(const std::optional<FPUndoRedoJob>& job);

    // Undoes or redoes the latest step, when there is one (the undo and redo buttons).
    void undo() { undoManager_.undo(); }
    void redo() { undoManager_.redo(); }

    // The block's dictionary as an undo step keeps it (it shares what did not change with the
    // dictionaries kept before).
    BlockDictionary snapshotOfBlock();

private:
    friend class FPEditScope;
    // The edit scope's bracket. Debug builds stop at a step opened while one is open and at one
    // closed or dropped while none is.
    void openStep(const FPUndoRedoJob& job);
    void closeStep(bool changed);
    void dropStep();
    void registerStep(const FPUndoRedoJob& job, const BlockDictionary& undoTo, const BlockDictionary& from,
                      std::int64_t slot);
    std::unique_ptr<FPBlock> blockRestoredFrom(const KTPlistDictionary& target);
    // The items of the floor that save to exactly an entry of another form of it, found by the
    // entry's node (saved: the floor's saved form, which shares the nodes of unchanged items).
    static FPFloor::KeptItemSource keptItemsOf(const FPFloor& floor, const KTPlistDictionary& saved);

    FPUndoRedoScene& scene_;
    FPUndoManager undoManager_;
    FPBlockSnapshotter snapshotter_;
    BlockDictionary pendingUndoBlockDictCopy_;
    std::optional<FPUndoRedoJob> pendingUndoJob_;
    bool pendingUndoTextHasChanged_ = false;
    bool stepOpen_ = false;
};
