/*
 * Builds undo snapshots of a block in which each floor is either reused whole from its last
 * snapshot or written afresh and then matched node by node against that snapshot, so identical
 * subtrees are shared. snapshot first compares the block's settings, minus the export options,
 * with the settings it last recorded; a change, or no earlier record, makes it write every floor
 * afresh. Floors are remembered through weak pointers, so the record of a floor that is gone is
 * dropped at the next snapshot. recordFloor and recordSettings let undo seed these records, and
 * forgetEverything makes the next snapshot start over.
 */
#include "editing/FPBlockSnapshotter.hpp"

#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

// Gives null for an element that is not a dictionary or has no such key; such an element can be
// matched only by position.
const std::string* referenceIDOf(const KTPlistValue& value)
{
    const KTPlistDictionary* dictionary = value.asDictionary();
    return dictionary ? dictionary->string("ReferenceID") : nullptr;
}

} // namespace

bool FPBlockSnapshotter::shareUnchangedNodes(KTPlistValue& fresh, const KTPlistValue& previous)
{
    // Values of different kinds never share, so the parent keeps the fresh node.
    if (fresh.kind() != previous.kind())
        return false;
    // Already the same node, for example a subtree reused whole from the earlier snapshot.
    if (fresh.sharesNodeWith(previous))
        return true;
    if (const KTPlistDictionary* before = previous.asDictionary()) {
        // The fresh tree is the caller's own, so taking it mutably copies nothing.
        KTPlistDictionary& now = *fresh.asDictionary();
        // Starts true only when the key counts match; an added or removed key keeps the fresh
        // dictionary even if every common value is shared.
        bool whole = now.size() == before->size();
        for (std::size_t i = 0; i < now.size(); ++i) {
            const std::string& key = now.entries()[i].key;
            // A key at the same index is compared directly, else it is looked up by name. With
            // fresh {A,B} and previous {B,A} both values can still be shared, but samePlace is
            // false for each, so the dictionary itself stays fresh.
            const bool samePlace = i < before->size() && before->entries()[i].key == key;
            const KTPlistValue* match = samePlace ? &before->entries()[i].value : before->find(key);
            // The recursive call runs before samePlace is tested, so a value that moved is still
            // shared.
            if (!match || !shareUnchangedNodes(now.valueAtIndex(i), *match) || !samePlace)
                whole = false;
        }
        if (whole)
            fresh = previous;
        return whole;
    }
    if (const KTPlistArray* before = previous.asArray()) {
        KTPlistArray& now = *fresh.asArray();
        bool whole = now.size() == before->size();
        // Built on the first element that fails its position match, and only then, so an unchanged
        // array builds no map; the keys view strings inside previous.
        std::unordered_map<std::string_view, const KTPlistValue*> byReference;
        bool indexed = false;
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (i < before->size() && shareUnchangedNodes(now[i], (*before)[i]))
                continue;
            whole = false;
            // An element without a reference ID that failed its position match stays fresh.
            const std::string* id = referenceIDOf(now[i]);
            if (!id)
                continue;
            if (!indexed) {
                // emplace keeps the first element when two carry the same ID.
                for (const KTPlistValue& element : *before)
                    if (const std::string* elementID = referenceIDOf(element))
                        byReference.emplace(*elementID, &element);
                indexed = true;
            }
            // The result is ignored: the element may become the earlier node, but the array
            // already differs, because this element did not match at its own index.
            if (auto found = byReference.find(*id); found != byReference.end())
                shareUnchangedNodes(now[i], *found->second);
        }
        if (whole)
            fresh = previous;
        return whole;
    }
    // A plain value has no node to share: its parent takes the earlier node when it is all equal.
    return fresh.identicalTo(previous);
}

KTPlistDictionary FPBlockSnapshotter::floorShapingSettings(const FPBlock& block)
{
    // The export options shape no floor, and change without an edit.
    KTPlistDictionary settings = block.settingsDictionaryCopy();
    settings.remove("ExportOptions");
    return settings;
}

KTPlistDictionary FPBlockSnapshotter::snapshot(const FPBlock& block)
{
    // Dropping dead records first keeps floors_ from growing with deleted floors and keeps
    // recordFor from finding them.
    std::erase_if(floors_, [](const RecordedFloor& record) { return record.floor.expired(); });
    KTPlistDictionary settings = floorShapingSettings(block);
    // The first snapshot counts as a settings change, so every floor is written afresh.
    const bool settingsChanged = !settingsRecorded_ || !settings.identicalTo(settings_);
    // Stored before the floors are visited, so the next snapshot compares against these settings
    // whatever happens below.
    settings_ = std::move(settings);
    settingsRecorded_ = true;
    const FPFloor* floorBeingEdited = block.floorBeingEdited();
    return block.dictionaryCopyWithFloors([&](const FPFloor& floor) {
        RecordedFloor* record = recordFor(&floor);
        // A floor seen before, with the settings unchanged and not being edited, is reused exactly
        // as last saved.
        if (record && !settingsChanged && &floor != floorBeingEdited)
            return record->saved;
        KTPlistValue fresh(floor.dictionaryCopy());
        if (record) {
            // The fresh tree is matched against the last saved form, and the shared result becomes
            // the new record.
            shareUnchangedNodes(fresh, record->saved);
            record->saved = fresh;
        } else {
            // First sight of this floor: it is recorded, and nothing is shared yet.
            floors_.push_back({block.sharedFloor(&floor), fresh});
        }
        return fresh;
    });
}

FPBlockSnapshotter::RecordedFloor* FPBlockSnapshotter::recordFor(const FPFloor* floor)
{
    // A linear search by address; expired entries are skipped, since a new floor could have the
    // same address.
    for (RecordedFloor& record : floors_)
        if (!record.floor.expired() && record.floor.lock().get() == floor)
            return &record;
    return nullptr;
}

const KTPlistValue* FPBlockSnapshotter::recordedFloor(const FPFloor* floor) const
{
    for (const RecordedFloor& record : floors_)
        if (!record.floor.expired() && record.floor.lock().get() == floor)
            return &record.saved;
    return nullptr;
}

void FPBlockSnapshotter::recordFloor(const std::shared_ptr<FPFloor>& floor, const KTPlistValue& saved)
{
    // A null floor is ignored.
    if (!floor)
        return;
    if (RecordedFloor* record = recordFor(floor.get()))
        record->saved = saved;
    else
        floors_.push_back({floor, saved});
}

void FPBlockSnapshotter::recordSettings(const FPBlock& block)
{
    // Only recorded, so the next snapshot sees no settings change unless the block differs from
    // these.
    settings_ = floorShapingSettings(block);
    settingsRecorded_ = true;
}

void FPBlockSnapshotter::forgetEverything()
{
    // After this the next snapshot writes every floor afresh, because no settings are recorded.
    floors_.clear();
    settings_.clear();
    settingsRecorded_ = false;
}
