#include "editing/FPUndoRedo.hpp"

#include "editing/FPUndoRedoScene.hpp"
#include "library/base/KTLog.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedraw.hpp"
#include "plan/FPFreedrawShapeBoxLand.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPSketch.hpp"

#include <cassert>
#include <unordered_map>
#include <utility>
#include <vector>

FPUndoRedo::FPUndoRedo(FPUndoRedoScene& scene, std::size_t levelsOfUndo) : scene_(scene), undoManager_(levelsOfUndo) {}

// ---- Jobs -------------------------------------------------------------------------------------

std::string FPUndoRedo::itemNounForEditName(const FPEditItem& item)
{
    if (item.text())
        return *item.text();
    if (const FPPolygon* polygon = item.item()) {
        if (dynamic_cast<const FPRoom*>(polygon))
            return "ROOM";
        if (dynamic_cast<const FPOpening*>(polygon))
            return "OPENING";
        if (dynamic_cast<const FPFitout*>(polygon))
            return "FITOUT";
        if (dynamic_cast<const FPFreedrawShapeBoxLand*>(polygon))
            return "LAND";
        if (dynamic_cast<const FPFreedrawText*>(polygon))
            return "TEXT";
        if (dynamic_cast<const FPFreedraw*>(polygon))
            return "FREEDRAW";
        if (dynamic_cast<const FPSketch*>(polygon))
            return "SKETCH";
        return "";
    }
    return item.floor() ? "FLOOR" : "";
}

FPUndoRedoJob FPUndoRedo::undoJobWithAction(std::optional<std::string> action, const FPEditItem& item)
{
    return FPUndoRedoJob(true, std::move(action), itemNounForEditName(item));
}

// ---- Edits ------------------------------------------------------------------------------------

FPUndoRedo::BlockDictionary FPUndoRedo::snapshotOfBlock()
{
    FPBlock* block = scene_.block();
    if (!block)
        return nullptr;
    return std::make_shared<const KTPlistDictionary>(snapshotter_.snapshot(*block));
}

void FPUndoRedo::blockEditWillBeginWithJob(const FPUndoRedoJob& job)
{
    assert(!stepOpen_ && "undo steps never nest");
    KTLog::debug("Block edit will begin: '" + job.jobName() + "'.\n");
    pendingUndoBlockDictCopy_ = snapshotOfBlock();
    pendingUndoJob_ = job;
}

void FPUndoRedo::blockEditDidEndWithBlockChanged(bool changed)
{
    assert(!stepOpen_ && "an edit scope closes its own step");
    KTLog::debug(std::string("Block edit did end (changed ") + (changed ? "1" : "0") + ").\n");
    FPBlock* block = scene_.block();
    if (changed && pendingUndoBlockDictCopy_ && pendingUndoJob_ && block) {
        const std::int64_t slot = block->floorSlotBeingEdited();
        BlockDictionary after = snapshotOfBlock();
        registerStep(*pendingUndoJob_, pendingUndoBlockDictCopy_, after, slot);
        scene_.evaluateButtonLogic();
        scene_.planWasChanged(after);
    }
    pendingUndoBlockDictCopy_.reset();
    pendingUndoJob_.reset();
}

void FPUndoRedo::openStep(const FPUndoRedoJob& job)
{
    assert(!stepOpen_ && "undo steps never nest");
    blockEditWillBeginWithJob(job);
    stepOpen_ = true;
}

void FPUndoRedo::closeStep(bool changed)
{
    assert(stepOpen_ && "an undo step ends only after it was opened");
    stepOpen_ = false;
    blockEditDidEndWithBlockChanged(changed);
}

void FPUndoRedo::dropStep()
{
    assert(stepOpen_ && "an undo step ends only after it was opened");
    stepOpen_ = false;
    KTLog::debug("Block edit was called off.\n");
    pendingUndoBlockDictCopy_.reset();
    pendingUndoJob_.reset();
}

void FPUndoRedo::registerStep(const FPUndoRedoJob& job, const BlockDictionary& undoTo, const BlockDictionary& from,
                              std::int64_t slot)
{
    undoManager_.registerUndo([this, job, undoTo, from, slot] {
        doUndoRedoWithJob(job, undoTo, from, slot);
        didUndoRedoJob(job);
    });
}

// ---- Undo and redo ----------------------------------------------------------------------------

void FPUndoRedo::doUndoRedoWithJob(const FPUndoRedoJob& job, const BlockDictionary& undoToBlockDict,
                                   const BlockDictionary& fromBlockDict, std::int64_t slot)
{
    if (!undoToBlockDict)
        return;
    std::string selectedReferenceID;
    if (std::shared_ptr<FPPolygon> selected = scene_.selectedObject())
        selectedReferenceID = selected->referenceID();

    scene_.setBlock(blockRestoredFrom(*undoToBlockDict));
    FPBlock* block = scene_.block();
    if (!block)
        return;
    block->setFloorBeingEditedAsSlot(slot);
    scene_.updateFloorButtons();
    scene_.updateOptionButtonsText();

    std::shared_ptr<FPPolygon> selected;
    if (FPFloor* floor = block->floorBeingEdited())
        selected = floor->polygonInFloorMatchingReferenceID(selectedReferenceID);
    if (auto* selectable = dynamic_cast<FPSelectablePolygon*>(selected.get()))
        selectable->selectObject();
    scene_.setSelectedObject(selected);

    // Filed as a redo while undoing and as an undo while redoing, on the same two dictionaries.
    registerStep(job.opposite(), fromBlockDict, undoToBlockDict, slot);
    scene_.planWasChanged(undoToBlockDict);
}

void FPUndoRedo::didUndoRedoJob(const std::optional<FPUndoRedoJob>& job)
{
    const std::string text = job ? job->jobName() : "";
    if (text.empty())
        return;
    scene_.showUndoRedoInfoMessage(text, job->undo() ? kUndoButtonID : kRedoButtonID);
}

namespace {

// The floor's items by the nodes of their entries in the floor's saved form: an entry of another
// form of the floor that shares the node is an item that did not change, and is kept. Each item is
// handed out once.
template <typename Item>
void indexItemsByEntry(const KTPlistArray* entries, const std::vector<std::shared_ptr<Item>>& items,
                       std::unordered_map<const KTPlistDictionary*, std::shared_ptr<FPPolygon>>& byEntry)
{
    // The saved form lists the items in order; a list of another length is not the one saved.
    if (!entries || entries->size() != items.size())
        return;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (const KTPlistDictionary* entry = (*entries)[i].asDictionary())
            byEntry.emplace(entry, items[i]);
}

} // namespace

FPFloor::KeptItemSource FPUndoRedo::keptItemsOf(const FPFloor& floor, const KTPlistDictionary& saved)
{
    auto byEntry = std::make_shared<std::unordered_map<const KTPlistDictionary*, std::shared_ptr<FPPolygon>>>();
    indexItemsByEntry(saved.array("Rooms"), floor.rooms(), *byEntry);
    indexItemsByEntry(saved.array("FloorFitouts"), floor.floorFitouts(), *byEntry);
    indexItemsByEntry(saved.array("FloorFreedraws"), floor.floorFreedraws(), *byEntry);
    indexItemsByEntry(saved.array("Sketches"), floor.sketches(), *byEntry);
    return [byEntry](const KTPlistValue& entry) -> std::shared_ptr<FPPolygon> {
        auto found = byEntry->find(entry.asDictionary());
        if (found == byEntry->end())
            return nullptr;
        return byEntry->extract(found).mapped();
    };
}

// The block the dictionary describes. A floor of the scene's block whose saved form is exactly the
// dictionary's entry for a floor stands in for it, as it is: building it again would give the same
// floor (saving is a fixed point), only slower. The floor in the slot of any other entry is loaded
// again from the entry, keeping the items whose saved form is exactly their entry in the same way;
// a slot without a floor gets one built from its entry.
std::unique_ptr<FPBlock> FPUndoRedo::blockRestoredFrom(const KTPlistDictionary& target)
{
    FPBlock* current = scene_.block();
    if (!current)
        return std::make_unique<FPBlock>(target, nullptr);

    // The scene's floors as they save now: the floor being edited written afresh, the others as
    // recorded, each sharing its nodes with the history where it did not change.
    snapshotter_.snapshot(*current);
    struct LiveFloor {
        std::shared_ptr<FPFloor> floor;
        const KTPlistDictionary* saved;
        bool taken;
    };
    std::vector<LiveFloor> live;
    for (FPFloor* floor : current->allFloorsInBlockIncludingEmptyFloors()) {
        const KTPlistValue* saved = snapshotter_.recordedFloor(floor);
        live.push_back({current->sharedFloor(floor), saved ? saved->asDictionary() : nullptr, false});
    }
    auto take = [](LiveFloor& candidate, FPFloor::KeptItemSource keptItems = nullptr) {
        candidate.taken = true;
        return FPBlock::TakenFloor {candidate.floor, std::move(keptItems)};
    };
    const auto source = [&](const KTPlistDictionary& entry, FPFloorSlot slot) -> FPBlock::TakenFloor {
        // Unchanged floors share their node with the entry: found without a look inside.
        for (LiveFloor& candidate : live)
            if (!candidate.taken && candidate.saved == &entry)
                return take(candidate);
        // A floor in the same place may be equal without sharing; if not, it is loaded again in
        // place, keeping its items that are unchanged.
        for (LiveFloor& candidate : live)
            if (!candidate.taken && candidate.saved && candidate.floor.get() == current->getFloorAtSlot(slot))
                return candidate.saved->identicalTo(entry)
                           ? take(candidate)
                           : take(candidate, keptItemsOf(*candidate.floor, *candidate.saved));
        return {};
    };
    auto block = std::make_unique<FPBlock>(target, current->parentDesignScene(), source);
    block->setExportOptions(current->exportOptions());

    // Every floor of the new block saves to its entry: kept floors were equal to it, built ones are
    // loaded from it.
    if (const KTPlistValue* land = target.find("LandFloor"); land && land->asDictionary())
        snapshotter_.recordFloor(block->sharedFloor(block->landFloor()), *land);
    if (const KTPlistValue* sketch = target.find("SketchFloor"); sketch && sketch->asDictionary())
        snapshotter_.recordFloor(block->sharedFloor(block->sketchFloor()), *sketch);
    if (const KTPlistArray* floors = target.array("BuildingFloors")) {
        std::size_t index = 0;
        for (const KTPlistValue& entry : *floors)
            if (entry.asDictionary() && index < block->buildingFloors().size())
                snapshotter_.recordFloor(block->buildingFloors()[index++], entry);
    }
    snapshotter_.recordSettings(*block);
    return block;
}
