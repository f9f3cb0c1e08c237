/*
 * Holds one floor of a plan: rooms, which own their fitouts, openings and freedraws, plus fitouts,
 * freedraws and sketches kept on the floor itself. It loads and saves these lists through plist
 * dictionaries, and sourceBoundingRectsHaveChanged recomputes the bounds and outline and then
 * tells the parent block. New fitouts and freedraws go to the first room that accepts them, else
 * to the floor's lists; placeOfItem and restoreItemToPlace record and restore where an item was.
 * Wall drawing runs in a fixed order: pair coincident walls and set thicknesses, then join the
 * wall halves that meet at each corner, then build each wall's vertices.
 */
#include "plan/FPFloor.hpp"

#include "library/base/KTLog.hpp"
#include "library/storage/KTStorage.hpp"
#include "library/strings/KTStringUtilities.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPDesignSceneInterface.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFreedraw.hpp"
#include "plan/FPItemFactory.hpp"
#include "plan/FPItemLists.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPPointHash.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPSketch.hpp"
#include "plan/FPUtilities.hpp"
#include "plan/FPWall.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace {

double limitedOpacity(double opacity, double fallback)
{
    // NaN or infinite values give the fallback; others are clamped to 0...1, so 1.4 becomes 1.
    return std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : fallback;
}

} // namespace

// ---- Construction -----------------------------------------------------------------------------

FPFloor::FPFloor(FPBlock* parentBlock)
    : floorWallColourHSLA_(*KTColourHSLA::blackColour()), parentBlock_(parentBlock)
{
    // A new floor has empty bounds; the outline and the block's notice are still produced.
    sourceBoundingRectsHaveChanged();
}

FPFloor::FPFloor(const KTPlistDictionary& dictionary, FPBlock* parentBlock)
    : floorWallColourHSLA_(*KTColourHSLA::blackColour()), parentBlock_(parentBlock)
{
    // A const dictionary is only read; with no item source, every item is loaded fresh.
    reloadFromDictionary(dictionary, nullptr);
}

FPFloor::FPFloor(KTPlistDictionary&& dictionary, FPBlock* parentBlock)
    : floorWallColourHSLA_(*KTColourHSLA::blackColour()), parentBlock_(parentBlock)
{
    // A dictionary taken by rvalue is loaded through its mutable arrays, so each entry is emptied
    // once used.
    loadFromDictionary(dictionary, nullptr);
}

namespace {

// Appends the list's items made from the saved array, in its order: each one the source
// recognises as it is, any other loaded. Entries of a mutable array are given up as they are used.
template <typename Item, typename Entries, typename Load>
void appendItemsFromEntries(Entries* entries, const FPFloor::KeptItemSource& keptItem, Load load,
                            std::vector<std::shared_ptr<Item>>& items)
{
    // A missing array adds nothing and leaves the list empty.
    if (!entries)
        return;
    for (auto& entry : *entries) {
        // A kept item of another type is not used; the entry is then loaded instead.
        std::shared_ptr<Item> item = keptItem ? std::dynamic_pointer_cast<Item>(keptItem(entry)) : nullptr;
        if (!item)
            item = load(entry);
        // Entries that fail to load are skipped; the rest keep the saved order.
        if (item)
            items.push_back(std::move(item));
        if constexpr (!std::is_const_v<Entries>)
            entry = KTPlistValue();
    }
}

} // namespace

void FPFloor::reloadFromDictionary(const KTPlistDictionary& dictionary, const KeptItemSource& keptItem)
{
    loadFromDictionary(dictionary, keptItem);
}

template <typename Dictionary>
void FPFloor::loadFromDictionary(Dictionary& dictionary, const KeptItemSource& keptItem)
{
    // The lists fill as the load constructor fills them, from empty; the items they held stay
    // alive meanwhile, for the source to hand back.
    auto previousRooms = std::exchange(rooms_, {});
    // The previous items are released only when this function returns.
    auto previousFitouts = std::exchange(floorFitouts_, {});
    auto previousFreedraws = std::exchange(floorFreedraws_, {});
    auto previousSketches = std::exchange(sketches_, {});
    appendItemsFromEntries(
        dictionary.array("Rooms"), keptItem, [this](const KTPlistValue& entry) { return FPItemLists::loadItem<FPRoom>(entry, this); },
        rooms_);
    appendItemsFromEntries(
        dictionary.array("FloorFitouts"), keptItem,
        [this](const KTPlistValue& entry) { return FPItemLists::loadItem<FPFitout>(entry, this); }, floorFitouts_);
    appendItemsFromEntries(
        dictionary.array("FloorFreedraws"), keptItem,
        [this](const KTPlistValue& entry) { return FPItemLists::loadItem<FPFreedraw>(entry, this); }, floorFreedraws_);
    appendItemsFromEntries(
        dictionary.array("Sketches"), keptItem,
        [this](const KTPlistValue& entry) {
            // Sketches load through the factory as "FPSketch"; a failure is recorded with its
            // reason for takeItemsDroppedWhileLoading.
            std::string whyDropped;
            auto sketch = std::dynamic_pointer_cast<FPSketch>(
                FPItemFactory::loadFPObjectFromDictionaryAsClass(entry.asDictionary(), "FPSketch", this, &whyDropped));
            if (!sketch)
                noteItemDroppedWhileLoading("FPSketch", whyDropped);
            return sketch;
        },
        sketches_);
    // Settings come last because they finish with the bounds update, which must see the new items.
    loadSettingsFromDictionary(dictionary);
}

void FPFloor::loadSettingsFromDictionary(const KTPlistDictionary& dictionary)
{
    // Reset first, so a dictionary with neither colour key gives black, not the previous colour.
    floorWallColourHSLA_ = *KTColourHSLA::blackColour();
    floorBelowOpacity_ = limitedOpacity(
        KTStorage::loadCGFloatFromDictionary(&dictionary, "FloorBelowOpacity", kDefaultFloorBelowOpacity),
        kDefaultFloorBelowOpacity);
    // The older "FloorWallColour" entry wins when both keys are present; its fallback is opaque
    // black.
    if (const KTPlistDictionary* old = dictionary.dictionary("FloorWallColour"))
        floorWallColourHSLA_ = KTColourHSLA(KTColourRGBA(
            FPUtilities::rgbaColourFromDictionaryWithOldVersionTessalyColourVector(old, {0, 0, 0, 1})));
    else if (const KTPlistDictionary* colour = dictionary.dictionary("FloorWallColourHSLA"))
        floorWallColourHSLA_ = KTColourHSLA(colour, nullptr);
    sourceBoundingRectsHaveChanged();
}

void FPFloor::noteItemDroppedWhileLoading(std::string kind, std::string reason)
{
    itemsDroppedWhileLoading_.push_back({std::move(kind), std::move(reason)});
}

// Hands over the list and leaves it empty, so each dropped item is reported once.
std::vector<FPFloor::DroppedItem> FPFloor::takeItemsDroppedWhileLoading() { return std::exchange(itemsDroppedWhileLoading_, {}); }

// Counts without loading: each room is 1 plus its fitouts, openings and freedraws. Two rooms with
// three fitouts each plus one sketch gives 2 * (1 + 3) + 1 = 9. Entries that are not dictionaries
// add only the room's 1.
std::size_t FPFloor::numberOfItemsInDictionary(const KTPlistDictionary& dictionary)
{
    auto sizeOf = [](const KTPlistDictionary* d, const char* key) {
        const KTPlistArray* list = d ? d->array(key) : nullptr;
        return list ? list->size() : 0;
    };
    std::size_t count = sizeOf(&dictionary, "FloorFitouts") + sizeOf(&dictionary, "FloorFreedraws") +
                        sizeOf(&dictionary, "Sketches");
    if (const KTPlistArray* rooms = dictionary.array("Rooms"))
        for (const KTPlistValue& entry : *rooms) {
            const KTPlistDictionary* room = entry.asDictionary();
            count += 1 + sizeOf(room, "Fitouts") + sizeOf(room, "Openings") + sizeOf(room, "Freedraws");
        }
    return count;
}

FPFloor::FPFloor(const FPFloor& other)
    : floorBelowOpacity_(other.floorBelowOpacity_),
      floorWallColourHSLA_(other.floorWallColourHSLA_),
      vertexSnapDistanceStretch_(other.vertexSnapDistanceStretch_),
      minimumBoundingRect_(other.minimumBoundingRect_),
      paddedBoundingRect_(other.paddedBoundingRect_),
      autoZoomBoundingRect_(other.autoZoomBoundingRect_),
      roomsOnlyBoundingRect_(other.roomsOnlyBoundingRect_),
      parentBlock_(other.parentBlock_)
{
    auto copyOf = [this](const auto& item) {
        using Item = typename std::decay_t<decltype(item)>::element_type;
        // Copies are made with this floor as their parent; a copy that fails the cast is null,
        // which the insert methods refuse.
        return std::dynamic_pointer_cast<Item>(FPUtilities::makeACopyOfFPMoveablePolygon(*item, this));
    };
    for (const auto& room : other.rooms_)
        if (auto copy = copyOf(room))
            rooms_.push_back(std::move(copy));
    // The items are placed again: each lands in the copied room that holds it.
    for (const auto& room : other.rooms_) {
        for (const auto& fitout : room->fitouts())
            attemptToInsertFitoutIntoFloor(copyOf(fitout));
        for (const auto& opening : room->openings())
            attemptToInsertOpeningIntoAnyRoom(copyOf(opening));
        for (const auto& freedraw : room->freedraws())
            attemptToInsertFreedrawIntoFloor(copyOf(freedraw));
    }
    for (const auto& fitout : other.floorFitouts_)
        attemptToInsertFitoutIntoFloor(copyOf(fitout));
    for (const auto& freedraw : other.floorFreedraws_)
        attemptToInsertFreedrawIntoFloor(copyOf(freedraw));
    for (const auto& sketch : other.sketches_)
        attemptToInsertSketchIntoFloor(copyOf(sketch));
    // Bounds first, then walls, once every copied item is in place.
    sourceBoundingRectsHaveChanged();
    generateAllWallVerts();
}

FPFloor::~FPFloor() = default;

void FPFloor::prepareForAnotherBlock(FPBlock* block)
{
    // Selection and any pending floor move are cleared before the floor is handed to the other
    // block.
    unselectEverythingInFloor();
    cancelFloorMove();
    for (const auto& room : rooms_)
        room->resetTimeSinceSelected();
    parentBlock_ = block;
}

// Only the HSLA wall colour key is written, and the opacity is stored as a float.
KTPlistDictionary FPFloor::dictionaryCopy() const
{
    KTPlistDictionary d;
    d.set("Rooms", FPItemLists::dictionaryCopiesOf(rooms_));
    d.set("FloorFitouts", FPItemLists::dictionaryCopiesOf(floorFitouts_));
    d.set("FloorFreedraws", FPItemLists::dictionaryCopiesOf(floorFreedraws_));
    d.set("Sketches", FPItemLists::dictionaryCopiesOf(sketches_));
    d.set("FloorBelowOpacity", static_cast<float>(floorBelowOpacity_));
    d.set("FloorWallColourHSLA", floorWallColourHSLA_.dictionaryCopy());
    return d;
}

// ---- Item lists -------------------------------------------------------------------------------

std::vector<std::shared_ptr<FPPolygon>> FPFloor::fpPolygonsInFloorIncludingRooms(bool includeRooms,
                                                                                 bool includeRoomOwnedFPPolygons,
                                                                                 bool includeFloorFitouts,
                                                                                 bool includeFloorFreedraws,
                                                                                 bool includeSketches) const
{
    // Order: each room followed by its fitouts, openings and freedraws, then the floor's fitouts,
    // freedraws and sketches. Lookups that stop at the first match follow this order.
    std::vector<std::shared_ptr<FPPolygon>> items;
    for (const auto& room : rooms_) {
        if (includeRooms)
            items.push_back(room);
        if (includeRoomOwnedFPPolygons) {
            items.insert(items.end(), room->fitouts().begin(), room->fitouts().end());
            items.insert(items.end(), room->openings().begin(), room->openings().end());
            items.insert(items.end(), room->freedraws().begin(), room->freedraws().end());
        }
    }
    if (includeFloorFitouts)
        items.insert(items.end(), floorFitouts_.begin(), floorFitouts_.end());
    if (includeFloorFreedraws)
        items.insert(items.end(), floorFreedraws_.begin(), floorFreedraws_.end());
    if (includeSketches)
        items.insert(items.end(), sketches_.begin(), sketches_.end());
    return items;
}

std::vector<std::shared_ptr<FPPolygon>> FPFloor::allFPPolygonsInFloor() const
{
    return fpPolygonsInFloorIncludingRooms(true, true, true, true, true);
}

bool FPFloor::isEmpty() const
{
    // Room-owned items live in rooms, so a floor without rooms has none of them.
    return rooms_.empty() && floorFitouts_.empty() && floorFreedraws_.empty() && sketches_.empty();
}

void FPFloor::unselectEverythingInFloor()
{
    // Items that cannot be selected are skipped.
    for (const auto& item : allFPPolygonsInFloor())
        if (auto* selectable = dynamic_cast<FPSelectablePolygon*>(item.get()))
            selectable->unselectObject();
}

std::shared_ptr<FPPolygon> FPFloor::currentlySelectedPolygonInFloor() const
{
    for (const auto& item : allFPPolygonsInFloor())
        if (auto* selectable = dynamic_cast<FPSelectablePolygon*>(item.get()); selectable && selectable->selected())
            return item;
    return nullptr;
}

std::shared_ptr<FPPolygon> FPFloor::polygonInFloorMatchingReferenceID(const std::string& referenceID) const
{
    // An empty ID matches nothing, even an item whose ID is empty.
    if (referenceID.empty())
        return nullptr;
    for (const auto& item : allFPPolygonsInFloor())
        if (item->referenceID() == referenceID)
            return item;
    return nullptr;
}

void FPFloor::setFloorBelowOpacity(double opacity)
{
    // NaN leaves the opacity as it was; other values are stored without clamping.
    if (!std::isnan(opacity))
        floorBelowOpacity_ = opacity;
}

void FPFloor::setFloorWallColourHSLA(const KTColourHSLA& colour)
{
    // Every room takes the colour as its custom secondary colour.
    floorWallColourHSLA_ = colour;
    for (const auto& room : rooms_)
        room->useCustomSecondaryColourHSLA(floorWallColourHSLA_);
}

// ---- Colour wheel and width slider -------------------------------------------------------------

namespace {

FPDesignSceneInterface* designSceneOfBlock(const FPBlock* block)
{
    return block ? block->parentDesignScene() : nullptr;
}

} // namespace

void FPFloor::colourPanWillStart(const FPUserSelectorInterface& selector)
{
    // Pans are wrapped as block edits: the start names the action, the end reports whether the
    // block changed. Without a block or scene nothing is reported.
    if (FPDesignSceneInterface* scene = designSceneOfBlock(parentBlock_))
        scene->blockEditWillBeginWithAction("CHANGE WALL COLOUR");
}

void FPFloor::colourAfterPan(const FPUserSelectorInterface& selector, const KTColourHSLA& colourHSLA)
{
    // This call does not set the colour itself; it only ends the block edit as changed.
    if (FPDesignSceneInterface* scene = designSceneOfBlock(parentBlock_))
        scene->blockEditDidEndWithBlockChanged(true);
}

void FPFloor::widthPanWillStart(const FPUserSelectorInterface& selector)
{
    if (FPDesignSceneInterface* scene = designSceneOfBlock(parentBlock_))
        scene->blockEditWillBeginWithAction("LOWER FLOOR OPACITY");
}

void FPFloor::widthAfterPan(const FPUserSelectorInterface& selector, double width)
{
    if (FPDesignSceneInterface* scene = designSceneOfBlock(parentBlock_))
        scene->blockEditDidEndWithBlockChanged(true);
}

void FPFloor::widthPanWasCancelled(const FPUserSelectorInterface& selector, double widthBeforePan)
{
    // The opacity is restored before the edit ends, so the block is reported unchanged in its
    // original state.
    setFloorBelowOpacity(widthBeforePan);
    if (FPDesignSceneInterface* scene = designSceneOfBlock(parentBlock_))
        scene->blockEditDidEndWithBlockChanged(false);
}

// ---- Bounds -----------------------------------------------------------------------------------

void FPFloor::calculateBoundingRects()
{
    // Items with no bounds or empty bounds do not widen the rect.
    auto include = [](KTBoundingRect& rect, const auto& items) {
        for (const auto& item : items)
            if (const auto& bounds = item->polygon().boundingRect(); bounds && !bounds->isEmpty())
                rect.updateToIncludeBoundingRect(*bounds);
    };
    KTBoundingRect rooms;
    include(rooms, rooms_);
    roomsOnlyBoundingRect_ = rooms;
    // Room-owned items lie inside their rooms.
    minimumBoundingRect_ = rooms;
    include(minimumBoundingRect_, floorFitouts_);
    include(minimumBoundingRect_, floorFreedraws_);
    include(minimumBoundingRect_, sketches_);
    paddedBoundingRect_ = minimumBoundingRect_;
    autoZoomBoundingRect_ = minimumBoundingRect_;
    // Padding only a non-empty rect keeps an empty floor's rects empty.
    if (!minimumBoundingRect_.isEmpty()) {
        paddedBoundingRect_.addPadding(2.0);
        autoZoomBoundingRect_.addPadding(1.0);
    }
}

void FPFloor::generateFloorOutlineVerts()
{
    floorOutlineVerts_ = std::make_unique<KTVerts>();
    // A grey ring one unit wide around the padded bounds.
    floorOutlineVerts_->generateRectangleRingWithRect(paddedBoundingRect_.rect(), 1.0, KTColourRGBA(0.5, 0.5, 0.5, 1));
}

void FPFloor::sourceBoundingRectsHaveChanged()
{
    // The outline reads the padded rect, so it must follow the bounds; the block is told last.
    calculateBoundingRects();
    generateFloorOutlineVerts();
    if (parentBlock_)
        parentBlock_->sourceBoundingRectsOfFloorsHaveChanged();
}

double FPFloor::floorSpaceAreaInMetresIncludingExternalWalls(bool includeExternalWalls) const
{
    double total = 0;
    for (const auto& room : rooms_) {
        double area = room->polygon().area();
        // A NaN room area is skipped, but that room's external walls are still added when asked.
        if (!std::isnan(area))
            total += area;
        if (includeExternalWalls)
            total += room->areaOfExternalWalls();
    }
    return total;
}

// ---- Whole-floor move -------------------------------------------------------------------------

void FPFloor::beginFloorMove()
{
    floorMoveInProgress_ = true;
    // Each move starts from no translation.
    floorMoveTranslation_ = {0, 0};
}

void FPFloor::progressFloorMoveWithUserTranslation(const QVVector2& translation)
{
    // Outside a move, or for a non-finite value, the translation stays as it was. Each call
    // replaces it, so it is the total since the move began.
    if (floorMoveInProgress_ && std::isfinite(translation.x) && std::isfinite(translation.y))
        floorMoveTranslation_ = translation;
}

void FPFloor::cancelFloorMove()
{
    floorMoveInProgress_ = false;
    floorMoveTranslation_ = {0, 0};
}

void FPFloor::endFloorMove()
{
    if (!floorMoveInProgress_)
        return;
    const QVVector2 translation = floorMoveTranslation_;
    // State is cleared before the move is applied; progress (1, 0) then (3, 2) moves the floor
    // once by (3, 2).
    cancelFloorMove();
    moveFloorWithTranslation(translation);
}

void FPFloor::moveFloorWithTranslation(const QVVector2& translation)
{
    // Rooms and floor-level items are moved; room-owned items are not in this list.
    for (const auto& item : fpPolygonsInFloorIncludingRooms(true, false, true, true, true))
        if (auto* moveable = dynamic_cast<FPMoveablePolygon*>(item.get()))
            moveable->moveFPPolygon(translation);
    sourceBoundingRectsHaveChanged();
    generateAllWallVerts();
}

// ---- Mirror -------------------------------------------------------------------------------------

bool FPFloor::mirrorFloorThroughCentreWithLineAngle(double angle)
{
    // A floor whose bounds have no extent has nothing to mirror.
    if (!std::isfinite(angle) || (minimumBoundingRect_.isEmpty() ||
                                  (minimumBoundingRect_.width() < 0.005 && minimumBoundingRect_.height() < 0.005))) {
        KTLog::print("WARNING: Cannot mirror floor - floor appears empty.");
        return false;
    }
    const KTVector2 centre = minimumBoundingRect_.centre();
    // A second point 10 away along the angle fixes the line through the centre: angle 0 gives the
    // horizontal line.
    const KTVector2 away(centre.x() + 10 * std::cos(angle), centre.y() + 10 * std::sin(angle));
    mirrorFloorAboutLine(KTPointLine(centre, away));
    return true;
}

void FPFloor::mirrorFloorAboutLine(const KTPointLine& line)
{
    // A line refused by isMirrorLine leaves the floor unchanged.
    if (!FPMoveablePolygon::isMirrorLine(line))
        return;
    for (const auto& item : fpPolygonsInFloorIncludingRooms(true, false, true, true, true))
        if (auto* moveable = dynamic_cast<FPMoveablePolygon*>(item.get()))
            moveable->mirrorAboutLine(line);
    sourceBoundingRectsHaveChanged();
    generateAllWallVerts();
}

// ---- Item ownership ---------------------------------------------------------------------------

namespace {

template <typename Item>
bool contains(const std::vector<std::shared_ptr<Item>>& items, const Item* item)
{
    // Matched by address; a null item is never contained.
    return item && std::any_of(items.begin(), items.end(), [item](const auto& entry) { return entry.get() == item; });
}

// Fitouts and freedraws live in the first room that takes them, else in the floor's own list: how
// a room holds items of the kind.
template <typename Item>
struct RoomPlacement {
    // Member pointers let one set of helpers serve both fitouts and freedraws.
    const std::vector<std::shared_ptr<Item>>& (FPRoom::*list)() const;
    bool (FPRoom::*insert)(const std::shared_ptr<Item>&);
    bool (FPRoom::*remove)(const Item*);
};
constexpr RoomPlacement<FPFitout> kFitoutsInRooms {&FPRoom::fitouts, &FPRoom::attemptToInsertFitout,
                                                   &FPRoom::attemptToRemoveFitout};
constexpr RoomPlacement<FPFreedraw> kFreedrawsInRooms {&FPRoom::freedraws, &FPRoom::attemptToInsertFreedraw,
                                                       &FPRoom::attemptToRemoveFreedraw};

template <typename Item>
bool ownedByRoomOrList(const FPFloor::RoomGroup& rooms, const std::vector<std::shared_ptr<Item>>& list,
                       const Item* item, const RoomPlacement<Item>& placement)
{
    return contains(list, item) ||
           std::any_of(rooms.begin(), rooms.end(), [&](const auto& room) { return contains(((*room).*placement.list)(), item); });
}

// Fails for none and for an item already placed; otherwise always places it.
template <typename Item>
bool insertIntoRoomOrList(const FPFloor::RoomGroup& rooms, std::vector<std::shared_ptr<Item>>& list,
                          const std::shared_ptr<Item>& item, const RoomPlacement<Item>& placement)
{
    // An item already held by any room or by the list is refused, so no item is held twice.
    if (!item || ownedByRoomOrList(rooms, list, item.get(), placement))
        return false;
    // Rooms are tried in the floor's order, and the first that accepts keeps the item.
    for (const auto& room : rooms)
        if (((*room).*placement.insert)(item))
            return true;
    list.push_back(item);
    return true;
}

template <typename Item>
bool removeFromRoomOrList(const FPFloor::RoomGroup& rooms, std::vector<std::shared_ptr<Item>>& list, const Item* item,
                          const RoomPlacement<Item>& placement)
{
    // Each room is tried before the floor list; false when the item is held nowhere.
    for (const auto& room : rooms)
        if (((*room).*placement.remove)(item))
            return true;
    return FPItemLists::takeItem(list, item) != nullptr;
}

} // namespace

bool FPFloor::sketchIsOwnedByFloor(const FPSketch* sketch) const { return contains(sketches_, sketch); }

bool FPFloor::attemptToInsertSketchIntoFloor(const std::shared_ptr<FPSketch>& sketch)
{
    if (!sketch || sketchIsOwnedByFloor(sketch.get()))
        return false;
    // The parent floor is checked only in builds where assert is active.
    assert(sketch->parentFloor() == this && "an item lives on the floor that holds it");
    sketches_.push_back(sketch);
    return true;
}

bool FPFloor::attemptToRemoveSketchFromFloor(const FPSketch* sketch)
{
    return FPItemLists::takeItem(sketches_, sketch) != nullptr;
}

bool FPFloor::fitoutIsOwnedByFloor(const FPFitout* fitout) const
{
    return ownedByRoomOrList(rooms_, floorFitouts_, fitout, kFitoutsInRooms);
}

bool FPFloor::attemptToInsertFitoutIntoFloor(const std::shared_ptr<FPFitout>& fitout)
{
    assert((!fitout || fitout->parentFloor() == this) && "an item lives on the floor that holds it");
    return insertIntoRoomOrList(rooms_, floorFitouts_, fitout, kFitoutsInRooms);
}

bool FPFloor::attemptToRemoveFitoutFromFloor(const FPFitout* fitout)
{
    return removeFromRoomOrList(rooms_, floorFitouts_, fitout, kFitoutsInRooms);
}

bool FPFloor::reinsertFitoutIntoFloor(const std::shared_ptr<FPFitout>& fitout)
{
    // The removal's result is ignored, so an unplaced item is simply inserted; a placed one can
    // move to another room or to the floor list.
    attemptToRemoveFitoutFromFloor(fitout.get());
    return attemptToInsertFitoutIntoFloor(fitout);
}

bool FPFloor::freedrawIsOwnedByFloor(const FPFreedraw* freedraw) const
{
    return ownedByRoomOrList(rooms_, floorFreedraws_, freedraw, kFreedrawsInRooms);
}

bool FPFloor::attemptToInsertFreedrawIntoFloor(const std::shared_ptr<FPFreedraw>& freedraw)
{
    assert((!freedraw || freedraw->parentFloor() == this) && "an item lives on the floor that holds it");
    return insertIntoRoomOrList(rooms_, floorFreedraws_, freedraw, kFreedrawsInRooms);
}

bool FPFloor::attemptToRemoveFreedrawFromFloor(const FPFreedraw* freedraw)
{
    return removeFromRoomOrList(rooms_, floorFreedraws_, freedraw, kFreedrawsInRooms);
}

bool FPFloor::reinsertFreedrawIntoFloor(const std::shared_ptr<FPFreedraw>& freedraw)
{
    attemptToRemoveFreedrawFromFloor(freedraw.get());
    return attemptToInsertFreedrawIntoFloor(freedraw);
}

bool FPFloor::openingIsOwnedByAnyRoom(const FPOpening* opening) const
{
    return std::any_of(rooms_.begin(), rooms_.end(), [opening](const auto& room) { return contains(room->openings(), opening); });
}

bool FPFloor::anyRoomIsAbleToInsertOpening(const FPOpening& opening, double& wallTangentAngleStorage,
                                           std::int64_t& wallIndexStorage) const
{
    // Stops at the first room able to take the opening.
    return std::any_of(rooms_.begin(), rooms_.end(), [&](const auto& room) {
        return room->roomIsAbleToInsertOpening(opening, wallTangentAngleStorage, wallIndexStorage);
    });
}

bool FPFloor::attemptToInsertOpeningIntoAnyRoom(const std::shared_ptr<FPOpening>& opening)
{
    if (!opening || openingIsOwnedByAnyRoom(opening.get()))
        return false;
    assert(opening->parentFloor() == this && "an item lives on the floor that holds it");
    // Openings have no floor-level list: if no room takes one, insertion fails.
    return std::any_of(rooms_.begin(), rooms_.end(), [&](const auto& room) { return room->attemptToInsertOpening(opening); });
}

bool FPFloor::attemptToRemoveOpeningFromAnyRoom(const FPOpening* opening)
{
    // Stops at the first room that removes it.
    return std::any_of(rooms_.begin(), rooms_.end(), [opening](const auto& room) { return room->attemptToRemoveOpening(opening); });
}

namespace {

template <typename Item>
std::optional<std::size_t> indexIn(const std::vector<std::shared_ptr<Item>>& list, const FPPolygon* item)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item)
            return i;
    return std::nullopt;
}

template <typename Item>
void insertAt(std::vector<std::shared_ptr<Item>>& list, std::size_t index, std::shared_ptr<Item> item)
{
    // An index past the end is clamped, so the item is appended.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), std::move(item));
}

} // namespace

// Rooms and floor-level items report no room; a room-owned item reports its room and its index in
// that room's list of its kind. Lists are searched in the same order as allFPPolygonsInFloor.
std::optional<FPFloor::ItemPlace> FPFloor::placeOfItem(const FPPolygon* item) const
{
    if (!item)
        return std::nullopt;
    if (auto index = indexIn(rooms_, item))
        return ItemPlace {nullptr, *index};
    for (const auto& room : rooms_) {
        if (auto index = indexIn(room->fitouts(), item))
            return ItemPlace {room.get(), *index};
        if (auto index = indexIn(room->openings(), item))
            return ItemPlace {room.get(), *index};
        if (auto index = indexIn(room->freedraws(), item))
            return ItemPlace {room.get(), *index};
    }
    if (auto index = indexIn(floorFitouts_, item))
        return ItemPlace {nullptr, *index};
    if (auto index = indexIn(floorFreedraws_, item))
        return ItemPlace {nullptr, *index};
    if (auto index = indexIn(sketches_, item))
        return ItemPlace {nullptr, *index};
    return std::nullopt;
}

bool FPFloor::restoreItemToPlace(const std::shared_ptr<FPPolygon>& item, const ItemPlace& place)
{
    // Only an item whose parent floor is this one can be restored.
    if (!item || item->parentFloor() != this)
        return false;
    if (place.room) {
        const bool roomOnFloor = indexIn(rooms_, place.room).has_value();
        // When the recorded room is no longer on the floor, the item falls through to the general
        // cases below.
        if (roomOnFloor && !dynamic_cast<FPRoom*>(item.get()))
            return place.room->restoreItemAtIndex(item, place.index);
    }
    if (auto room = std::dynamic_pointer_cast<FPRoom>(item)) {
        // A room already on the floor is refused rather than added twice.
        if (indexIn(rooms_, room.get()))
            return false;
        insertAt(rooms_, place.index, room);
        return true;
    }
    if (auto fitout = std::dynamic_pointer_cast<FPFitout>(item)) {
        // A fitout whose room has gone, or one already held, goes through ordinary insertion; an
        // already held one is refused there.
        if (place.room || fitoutIsOwnedByFloor(fitout.get()))
            return attemptToInsertFitoutIntoFloor(fitout);
        insertAt(floorFitouts_, place.index, fitout);
        return true;
    }
    if (auto opening = std::dynamic_pointer_cast<FPOpening>(item))
        return attemptToInsertOpeningIntoAnyRoom(opening);
    if (auto freedraw = std::dynamic_pointer_cast<FPFreedraw>(item)) {
        if (place.room || freedrawIsOwnedByFloor(freedraw.get()))
            return attemptToInsertFreedrawIntoFloor(freedraw);
        insertAt(floorFreedraws_, place.index, freedraw);
        return true;
    }
    if (auto sketch = std::dynamic_pointer_cast<FPSketch>(item)) {
        if (sketchIsOwnedByFloor(sketch.get()))
            return false;
        insertAt(sketches_, place.index, sketch);
        return true;
    }
    return false;
}

std::shared_ptr<FPPolygon> FPFloor::selectablePolygonThatBoundsOpenGLPoint(const QVVector2& point) const
{
    // Hit testing prefers small items: room-owned and floor-level fitouts and freedraws are tried
    // first, and the nearest by squared distance among those touched wins. Rooms and sketches are
    // tried only when none of those is touched. On equal distance the first one found is kept.
    std::shared_ptr<FPPolygon> nearest;
    double nearestDistance = std::numeric_limits<double>::infinity();
    auto consider = [&](const auto& items) {
        for (const auto& item : items) {
            if (!item->touchedByPoint(point))
                continue;
            double distance = item->distanceSquaredToPoint(point);
            if (!nearest || distance < nearestDistance) {
                nearest = item;
                nearestDistance = distance;
            }
        }
    };
    consider(floorFitouts_);
    consider(floorFreedraws_);
    for (const auto& room : rooms_) {
        consider(room->freedraws());
        consider(room->openings());
        consider(room->fitouts());
    }
    if (nearest)
        return nearest;
    consider(rooms_);
    consider(sketches_);
    return nearest;
}

// Every name is made free, "BED 1" too: a second bedroom dragged out or copied is "BED 2", so no
// two rooms of a floor share a name.
std::string FPFloor::getNameOfNewRoom(const std::string& suggestedName) const
{
    std::string name = suggestedName;
    auto taken = [this](const std::string& candidate) {
        return std::any_of(rooms_.begin(), rooms_.end(), [&](const auto& room) { return room->name() == candidate; });
    };
    // Increments until free: with "BED 1" and "BED 2" taken, "BED 1" becomes "BED 3".
    while (taken(name))
        name = KTStringUtilities::incrementTrailingNumberInString(name);
    return name;
}

// ---- Walls ------------------------------------------------------------------------------------
// The design compares every wall with every other and every half with every other. The same groups
// come out here in the same order, but each wall or half only meets those whose points lie in the
// neighbouring cells of a point hash.

namespace {

// Marks a wall not yet tested against the current wall.
constexpr std::uint32_t kNotSeen = std::numeric_limits<std::uint32_t>::max();

// Walls in room order; their positions here are the indices stored in the hash.
std::vector<FPWall*> wallsOfGroup(const FPFloor::RoomGroup& group)
{
    std::vector<FPWall*> walls;
    for (const auto& room : group)
        for (const auto& wall : room->walls())
            walls.push_back(wall.get());
    return walls;
}

// The first two walls of a set on one edge become an internal pair; the more recently selected
// room decides their common visibility.
void pairCoincidentWalls(FPWall& c, FPWall& d)
{
    assert(&c != &d && c.parentRoom() && d.parentRoom());
    // A smaller time since selection means more recently selected: tc 2 and td 5 give d the
    // visibility of c. On equal times c takes d's.
    if (c.visible() != d.visible()) {
        double tc = c.parentRoom()->timeSinceSelected();
        double td = d.parentRoom()->timeSinceSelected();
        if (tc < td)
            d.setVisible(c.visible(), false);
        else
            c.setVisible(d.visible(), false);
    }
    c.setThicknessesAsInternalWall();
    d.setThicknessesAsInternalWall();
    // Walls are owned by their rooms through shared pointers; find them to link weakly.
    auto shared = [](FPWall& wall) {
        for (const auto& candidate : wall.parentRoom()->walls())
            if (candidate.get() == &wall)
                return candidate;
        assert(false && "a wall is one of its room's walls");
        return std::shared_ptr<FPWall>();
    };
    c.setCoincidentWall(shared(d));
    d.setCoincidentWall(shared(c));
}

} // namespace

void FPFloor::calculateWallThicknessesForGroup(const RoomGroup& group, bool forceAllWallsInternal)
{
    std::vector<FPWall*> walls = wallsOfGroup(group);
    const auto n = static_cast<std::uint32_t>(walls.size());
    FPPointHash hash;
    // Both ends of each wall go into the hash, so a wall can be reported twice near one point.
    hash.reserve(2 * walls.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        hash.add(walls[i]->wallLine().point1(), i);
        hash.add(walls[i]->wallLine().point2(), i);
    }
    hash.build();

    std::vector<char> grouped(n, 0);
    std::vector<std::uint32_t> seenBy(n, kNotSeen);
    std::vector<std::uint32_t> set;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (grouped[i])
            continue;
        grouped[i] = 1;
        set.assign(1, i);
        // An equal wall has an end within the tolerance of this wall's point 1.
        hash.forEachCandidateNear(walls[i]->wallLine().point1(), [&](std::uint32_t j) {
            assert(j < n);
            // seenBy stops the same wall being tested twice against wall i.
            if (grouped[j] || seenBy[j] == i)
                return;
            seenBy[j] = i;
            if (walls[i]->equal(*walls[j]))
                set.push_back(j);
        });
        // The seed stays first and the rest go in index order, so the pair is the seed and the
        // lowest-indexed equal wall.
        std::sort(set.begin() + 1, set.end());
        for (std::uint32_t j : set)
            grouped[j] = 1;

        // A wall with no equal is external, or internal when forced, and loses any previous link.
        if (set.size() == 1) {
            FPWall& wall = *walls[i];
            if (forceAllWallsInternal)
                wall.setThicknessesAsInternalWall();
            else
                wall.setThicknessesAsExternalWall();
            wall.setCoincidentWall(nullptr);
            continue;
        }
        // Only the first two walls of such a set are paired.
        if (set.size() > 2)
            KTLog::print("WARNING: 3 or more coincident walls.");
        pairCoincidentWalls(*walls[set[0]], *walls[set[1]]);
    }

    // Edge lines are recalculated only after every thickness in the group has been set.
    for (FPWall* wall : walls) {
        wall->segment1().calculateEdgeLines();
        wall->segment2().calculateEdgeLines();
    }
}

void FPFloor::generateWallVertsForGroup(const RoomGroup& group, bool forceAllWallsInternal)
{
    // Thicknesses and links must be set before the halves are joined.
    calculateWallThicknessesForGroup(group, forceAllWallsInternal);

    std::vector<FPWallHalfSegment*> halves;
    for (FPWall* wall : wallsOfGroup(group)) {
        halves.push_back(&wall->segment1());
        halves.push_back(&wall->segment2());
    }
    const auto n = static_cast<std::uint32_t>(halves.size());
    FPPointHash hash;
    hash.reserve(halves.size());
    for (std::uint32_t i = 0; i < n; ++i)
        hash.add(halves[i]->outerPoint(), i);
    hash.build();

    std::vector<char> grouped(n, 0);
    std::vector<std::uint32_t> indices;
    std::vector<FPWallHalfSegment*> junction;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (grouped[i])
            continue;
        grouped[i] = 1;
        indices.assign(1, i);
        hash.forEachCandidateNear(halves[i]->outerPoint(), [&](std::uint32_t j) {
            assert(j < n);
            // Grouping is greedy: each half joins the first junction whose seed it is coincident
            // with.
            if (!grouped[j] && halves[i]->coincident(*halves[j])) {
                grouped[j] = 1;
                indices.push_back(j);
            }
        });
        std::sort(indices.begin() + 1, indices.end());
        junction.clear();
        for (std::uint32_t j : indices)
            junction.push_back(halves[j]);
        // A stable sort, so halves that compare equal keep their index order.
        std::stable_sort(junction.begin(), junction.end(), [](const FPWallHalfSegment* a, const FPWallHalfSegment* b) {
            return a->compare(*b) == FPWallHalfSegment::Ordering::Ascending;
        });
        FPWallHalfSegment::calculateOuterPointsFromArrayOfCoincidentSegments(junction);
    }

    // Vertices are built only after every junction of the group has been resolved.
    for (const auto& room : group)
        for (const auto& wall : room->walls())
            wall->generateWallVertsFromSegments();
}

FPFloor::RoomGroup FPFloor::getACopyOfAllRoomsExcludingRooms(const RoomGroup& excludedRooms) const
{
    // No exclusions gives every room; otherwise rooms are matched by shared pointer.
    if (excludedRooms.empty())
        return rooms_;
    RoomGroup rooms;
    for (const auto& room : rooms_)
        if (std::find(excludedRooms.begin(), excludedRooms.end(), room) == excludedRooms.end())
            rooms.push_back(room);
    return rooms;
}

void FPFloor::generateAllWallVertsWithSeperateRooms(const RoomGroup& separateRooms)
{
    assert(std::all_of(rooms_.begin(), rooms_.end(), [this](const auto& room) { return room->parentFloor() == this; }) &&
           "a floor's rooms are on the floor");
    if (separateRooms.empty()) {
        generateWallVertsForGroup(rooms_, false);
        return;
    }
    // The separate rooms form their own group with every wall forced internal, so their walls
    // never pair with the rest.
    generateWallVertsForGroup(getACopyOfAllRoomsExcludingRooms(separateRooms), false);
    generateWallVertsForGroup(separateRooms, true);
}

namespace {

// Which vertices of a group's rooms, as they stand, equal a point: found through a point hash
// instead of comparing every vertex of the group. While it is in use vertices are only removed,
// each one the unique vertex equal to itself, so a removal marks that one entry gone.
class GroupVertexCounter {
public:
    explicit GroupVertexCounter(const FPFloor::RoomGroup& group)
    {
        for (const auto& room : group)
            for (const KTVector2& vertex : room->polygon().polygonVertices()) {
                // Each vertex's index in the hash is its position in points_.
                hash_.add(vertex.vector2(), static_cast<std::uint32_t>(points_.size()));
                points_.push_back(vertex);
            }
        alive_.assign(points_.size(), 1);
        hash_.build();
    }

    // Exactly one vertex of the group equals the point.
    bool vertexExistsAndIsUnique(const QVVector2& point)
    {
        found_.clear();
        hash_.forEachCandidateNear(point, [&](std::uint32_t i) {
            if (alive_[i] && points_[i].equalToPoint(point))
                found_.push_back(i);
        });
        // A candidate reported more than once counts once.
        std::sort(found_.begin(), found_.end());
        found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
        return found_.size() == 1;
    }
    // The vertex last found unique has been removed from its room.
    void removeLastFound() { alive_[found_.front()] = 0; }

private:
    FPPointHash hash_;
    std::vector<KTVector2> points_;
    std::vector<char> alive_;
    std::vector<std::uint32_t> found_;
};

} // namespace

// Removes a vertex between two consecutive walls of a room that are parallel and equally visible,
// only when no other vertex of the group equals it, so corners shared with another room remain. A
// disconnected wall or a failed removal stops the whole pass, leaving later rooms untouched.
void FPFloor::removeAllRedundantPolygonVerticesFromGroup(const RoomGroup& group)
{
    GroupVertexCounter vertices(group);
    for (const auto& room : group) {
        std::size_t i = 0;
        while (i < room->walls().size()) {
            const auto& walls = room->walls();
            const FPWall& first = *walls[i];
            // The last wall is checked against the first, so the starting vertex can be removed
            // too.
            const FPWall& next = *walls[(i + 1) % walls.size()];
            ++i;
            if (first.visible() != next.visible() || !first.wallLine().parallelWithLine(next.wallLine()))
                continue;
            if (!first.wallLine().point2().equalToPoint(next.wallLine().point1())) {
                KTLog::print("WARNING: Walls are not connected...");
                return;
            }
            // A room keeps at least a triangle, whatever its outline.
            if (room->polygon().numberOfSides() <= 3)
                continue;
            const QVVector2 vertex = first.wallLine().point2().vector2();
            if (!vertices.vertexExistsAndIsUnique(vertex))
                continue;
            if (!room->attemptToRemoveVertexAtPoint(vertex)) {
                KTLog::print("WARNING: Could not remove redundant vertex...");
                return;
            }
            vertices.removeLastFound();
            room->generateFPPolygonVerts();
            // Removing a vertex changes the room's walls, so the scan starts again from its first
            // wall.
            i = 0;
        }
    }
}

bool FPFloor::polygonVertexExistsAndIsUnique(const QVVector2& vertex, const RoomGroup& group)
{
    // Stops at the second match: a corner shared by two rooms gives false.
    int count = 0;
    for (const auto& room : group)
        for (const KTVector2& v : room->polygon().polygonVertices())
            if (v.equalToPoint(vertex) && ++count > 1)
                return false;
    return count == 1;
}
