/*
 * Moves plan items between their floors and an owned transit list while they are dragged,
 * recording each item's former place so that a drag called off restores it. Removal from a floor
 * and insertion into one are chosen by the item's dynamic type, tried in a fixed order. Transit
 * entries hold shared pointers, so an item stays alive while no floor holds it. The file also
 * converts OpenGL points through the borrowed camera, deletes items and starts the move of a copy.
 */
#include "editing/FPEditorState.hpp"

#include "plan/FPFitout.hpp"
#include "plan/FPFreedraw.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPSketch.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/KTOpenGLCamera.hpp"

#include <algorithm>

// ---- Transit ------------------------------------------------------------------------------------

void FPEditorState::putObjectIntoTransit(FPPolygon* item)
{
    if (!item)
        return;
    // The list must own what it holds, so an item not managed by a shared pointer is left alone.
    std::shared_ptr<FPPolygon> owned = item->weak_from_this().lock();
    if (!owned)
        return;
    // Duplicates are found by address, so putting the same item in twice lists it once.
    if (std::any_of(objectsInTransit_.begin(), objectsInTransit_.end(),
                    [item](const TransitEntry& entry) { return entry.item.get() == item; }))
        return;
    // The place is read before the removal, which loses it; an item without a floor is listed with
    // no place. The result of removeFromFloor is not checked.
    std::optional<FPFloor::ItemPlace> place;
    if (FPFloor* floor = item->parentFloor()) {
        place = floor->placeOfItem(item);
        removeFromFloor(*floor, *item);
    }
    objectsInTransit_.push_back({std::move(owned), place});
}

std::optional<FPEditorState::TransitEntry> FPEditorState::takeFromTransit(const FPPolygon* item)
{
    auto found = std::find_if(objectsInTransit_.begin(), objectsInTransit_.end(),
                              [item](const TransitEntry& entry) { return entry.item.get() == item; });
    if (found == objectsInTransit_.end())
        return std::nullopt;
    // Moved out before the erase, so the returned entry keeps the item alive.
    TransitEntry entry = std::move(*found);
    objectsInTransit_.erase(found);
    return entry;
}

void FPEditorState::removeObjectFromTransit(FPPolygon* item)
{
    auto entry = takeFromTransit(item);
    if (!entry)
        return;
    FPFloor* floor = entry->item->parentFloor();
    // Without a floor the item is only unlisted, and the list's ownership ends with the entry.
    if (!floor)
        return;
    // A room keeps its place among the floor's rooms, so moving it changes only its geometry.
    if (dynamic_cast<FPRoom*>(entry->item.get()) && entry->place && floor->restoreItemToPlace(entry->item, *entry->place))
        return;
    // Any item other than a room, or a room whose place could not be restored, is inserted by
    // kind; a room inserted this way goes to the end of the rooms.
    insertIntoFloorByKind(*floor, entry->item);
}

void FPEditorState::putObjectBackFromTransit(FPPolygon* item)
{
    auto entry = takeFromTransit(item);
    if (!entry)
        return;
    FPFloor* floor = entry->item->parentFloor();
    if (!floor)
        return;
    // Every kind is tried at its recorded place first, and falls back to insertion by kind when
    // there is no place or the restore fails.
    if (entry->place && floor->restoreItemToPlace(entry->item, *entry->place))
        return;
    insertIntoFloorByKind(*floor, entry->item);
}

std::vector<std::shared_ptr<FPPolygon>> FPEditorState::objectsInTransit() const
{
    std::vector<std::shared_ptr<FPPolygon>> items;
    // Copies of the pointers, so the caller's list stays valid when the transit list changes.
    items.reserve(objectsInTransit_.size());
    for (const TransitEntry& entry : objectsInTransit_)
        items.push_back(entry.item);
    return items;
}

// Checked in the order fitout, opening, freedraw, room, sketch.
bool FPEditorState::removeFromFloor(FPFloor& floor, FPPolygon& item)
{
    // The first cast that succeeds decides, so the order matters for a type that derives from more
    // than one of these.
    if (auto* fitout = dynamic_cast<FPFitout*>(&item))
        return floor.attemptToRemoveFitoutFromFloor(fitout);
    if (auto* opening = dynamic_cast<FPOpening*>(&item))
        return floor.attemptToRemoveOpeningFromAnyRoom(opening);
    if (auto* freedraw = dynamic_cast<FPFreedraw*>(&item))
        return floor.attemptToRemoveFreedrawFromFloor(freedraw);
    if (dynamic_cast<FPRoom*>(&item)) {
        auto& rooms = floor.rooms();
        // Rooms are taken straight out of the floor's vector; a room not found there gives false.
        auto found = std::find_if(rooms.begin(), rooms.end(), [&](const auto& room) { return room.get() == &item; });
        if (found == rooms.end())
            return false;
        rooms.erase(found);
        return true;
    }
    if (auto* sketch = dynamic_cast<FPSketch*>(&item))
        return floor.attemptToRemoveSketchFromFloor(sketch);
    // Any other kind is not removed, and gives false.
    return false;
}

bool FPEditorState::insertIntoFloorByKind(FPFloor& floor, const std::shared_ptr<FPPolygon>& item)
{
    if (auto fitout = std::dynamic_pointer_cast<FPFitout>(item))
        return floor.attemptToInsertFitoutIntoFloor(fitout);
    if (auto opening = std::dynamic_pointer_cast<FPOpening>(item))
        return floor.attemptToInsertOpeningIntoAnyRoom(opening);
    if (auto freedraw = std::dynamic_pointer_cast<FPFreedraw>(item))
        return floor.attemptToInsertFreedrawIntoFloor(freedraw);
    if (auto room = std::dynamic_pointer_cast<FPRoom>(item)) {
        // Appended without a check for a room already present.
        floor.rooms().push_back(room);
        return true;
    }
    if (auto sketch = std::dynamic_pointer_cast<FPSketch>(item))
        return floor.attemptToInsertSketchIntoFloor(sketch);
    return false;
}

// ---- Snapping -----------------------------------------------------------------------------------

std::optional<QVVector2> FPEditorState::viewportPointFromOpenGLPoint(const QVVector2& point) const
{
    // Without a camera there is no conversion.
    if (!camera_)
        return std::nullopt;
    return camera_->cartesianViewportPointFromOpenGLPoint(KTVector2(point)).vector2();
}

// ---- Items --------------------------------------------------------------------------------------

void FPEditorState::deleteItem(FPPolygon* item)
{
    if (!item)
        return;
    FPFloor* floor = item->parentFloor();
    // Held until the floor has let go of it too.
    std::shared_ptr<FPPolygon> keepAlive = item->weak_from_this().lock();
    // Unselected before it leaves the floor, while it is still there to update.
    if (auto selectable = dynamic_cast<FPSelectablePolygon*>(item))
        selectable->unselectObject();
    // An item in transit is already off its floor, so it is only unlisted; the bounds are
    // refreshed either way.
    if (!takeFromTransit(item) && floor)
        removeFromFloor(*floor, *item);
    if (floor)
        floor->sourceBoundingRectsHaveChanged();
}

std::shared_ptr<FPMoveablePolygon> FPEditorState::beginMoveOfCopyOfItem(const FPMoveablePolygon& item)
{
    FPFloor* floor = item.parentFloor();
    auto copy = FPUtilities::makeACopyOfFPMoveablePolygon(item, floor);
    if (!copy)
        return nullptr;
    // Flagged so that a move called off deletes the copy instead of restoring it.
    copy->setDeleteOnMoveCancel(true);
    // Only a room is added to the floor here, and only when there is a floor.
    if (auto room = std::dynamic_pointer_cast<FPRoom>(copy); room && floor)
        floor->rooms().push_back(room);
    // Everything else is unselected first, so the copy ends up selected alone.
    if (floor)
        floor->unselectEverythingInFloor();
    copy->selectObject();
    copy->beginMove();
    return copy;
}
