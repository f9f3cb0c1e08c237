#pragma once

#include "library/storage/KTPlistValue.hpp"

#include <memory>
#include <vector>

class FPBlock;
class FPFloor;

// Takes a block's dictionary for the undo history (what FPBlock::dictionaryCopy answers), so that
// each snapshot shares with the snapshots before it every subtree that did not change: a step of
// the history costs what the edit changed, not a copy of the plan.
//
// Edits change the floor being edited, and the block's settings; so a snapshot writes afresh the
// floor being edited, every floor it has not seen yet, and every floor when a setting changed since
// the last snapshot (a wall thickness reshapes the openings of every floor). Any other floor is
// taken as it was at its last snapshot. What is written afresh is then matched against the floor's
// previous form, and every part found identical is replaced by the earlier node.
class FPBlockSnapshotter {
public:
    KTPlistDictionary snapshot(const FPBlock& block);

    // The saved form last recorded for a floor of the block; none for a floor not seen yet.
    const KTPlistValue* recordedFloor(const FPFloor* floor) const;
    // Records a floor as saving to exactly the given form (a floor an undo kept or rebuilt from it).
    void recordFloor(const std::shared_ptr<FPFloor>& floor, const KTPlistValue& saved);
    // Records the settings of the block (after an undo put a new block in place).
    void recordSettings(const FPBlock& block);
    void forgetEverything();

    // Replaces the parts of `fresh` that are identical to the matching parts of `previous` by the
    // nodes of `previous`; answers whether the whole of `fresh` now is `previous`. Array elements
    // are matched by position, else by their "ReferenceID" (so an insertion or deletion does not
    // stop the items after it from being shared).
    static bool shareUnchangedNodes(KTPlistValue& fresh, const KTPlistValue& previous);

private:
    struct RecordedFloor {
        std::weak_ptr<FPFloor> floor;
        KTPlistValue saved;
    };
    RecordedFloor* recordFor(const FPFloor* floor);
    static KTPlistDictionary floorShapingSettings(const FPBlock& block);

    std::vector<RecordedFloor> floors_;
    KTPlistDictionary settings_;
    bool settingsRecorded_ = false;
};
