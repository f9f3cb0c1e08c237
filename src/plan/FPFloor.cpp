#include "plan/FPFloor.hpp"

#include "library/base/KTLog.hpp"
#include "library/storage/KTStorage.hpp"
#include "library/strings/KTStringUtilities.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPItemFactory.hpp"
#include "plan/FPPointHash.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPUtilities.hpp"
#include "plan/FPWall.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double limitedOpacity(double opacity, double fallback)
{
    return std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : fallback;
}

} // namespace

// ---- Construction -----------------------------------------------------------------------------

FPFloor::FPFloor(FPBlock* parentBlock)
    : floorWallColourHSLA_(*KTColourHSLA::blackColour()), parentBlock_(parentBlock)
{
    sourceBoundingRectsHaveChanged();
}

FPFloor::FPFloor(const KTPlistDictionary& dictionary, FPBlock* parentBlock)
    : floorWallColourHSLA_(*KTColourHSLA::blackColour()), parentBlock_(parentBlock)
{
    if (const KTPlistArray* rooms = dictionary.array("Rooms"))
        for (const KTPlistValue& entry : *rooms)
            if (auto room = std::dynamic_pointer_cast<FPRoom>(
                    FPItemFactory::loadFPObjectFromDictionary(entry.asDictionary(), this)))
                rooms_.push_back(std::move(room));
    // Floor fitouts, freedraws and sketches join the model with their item classes.
    floorBelowOpacity_ = limitedOpacity(
        KTStorage::loadCGFloatFromDictionary(&dictionary, "FloorBelowOpacity", kDefaultFloorBelowOpacity),
        kDefaultFloorBelowOpacity);
    if (const KTPlistDictionary* old = dictionary.dictionary("FloorWallColour"))
        floorWallColourHSLA_ = KTColourHSLA(KTColourRGBA(
            FPUtilities::rgbaColourFromDictionaryWithOldVersionTessalyColourVector(old, {0, 0, 0, 1})));
    else if (const KTPlistDictionary* colour = dictionary.dictionary("FloorWallColourHSLA"))
        floorWallColourHSLA_ = KTColourHSLA(colour, nullptr);
    sourceBoundingRectsHaveChanged();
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
    for (const auto& room : other.rooms_) {
        auto copy = std::dynamic_pointer_cast<FPRoom>(FPUtilities::makeACopyOfFPMoveablePolygon(*room, this));
        if (copy)
            rooms_.push_back(std::move(copy));
    }
    // The rooms' openings, fitouts and freedraws and the floor's own items are copied once they
    // join the model.
    sourceBoundingRectsHaveChanged();
    generateAllWallVerts();
}

FPFloor::~FPFloor() = default;

KTPlistDictionary FPFloor::dictionaryCopy() const
{
    KTPlistDictionary d;
    KTPlistArray rooms;
    rooms.reserve(rooms_.size());
    for (const auto& room : rooms_)
        rooms.emplace_back(room->dictionaryCopy());
    d.set("Rooms", std::move(rooms));
    d.set("FloorFitouts", KTPlistArray());
    d.set("FloorFreedraws", KTPlistArray());
    d.set("Sketches", KTPlistArray());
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
    std::vector<std::shared_ptr<FPPolygon>> items;
    if (includeRooms)
        items.insert(items.end(), rooms_.begin(), rooms_.end());
    return items;
}

std::vector<std::shared_ptr<FPPolygon>> FPFloor::allFPPolygonsInFloor() const
{
    return fpPolygonsInFloorIncludingRooms(true, true, true, true, true);
}

bool FPFloor::isEmpty() const { return rooms_.empty(); }

void FPFloor::unselectEverythingInFloor()
{
    for (const auto& room : rooms_)
        room->unselectObject();
}

std::shared_ptr<FPPolygon> FPFloor::currentlySelectedPolygonInFloor() const
{
    for (const auto& room : rooms_)
        if (room->selected())
            return room;
    return nullptr;
}

std::shared_ptr<FPPolygon> FPFloor::polygonInFloorMatchingReferenceID(const std::string& referenceID) const
{
    if (referenceID.empty())
        return nullptr;
    for (const auto& item : allFPPolygonsInFloor())
        if (item->referenceID() == referenceID)
            return item;
    return nullptr;
}

void FPFloor::setFloorBelowOpacity(double opacity)
{
    if (!std::isnan(opacity))
        floorBelowOpacity_ = opacity;
}

void FPFloor::setFloorWallColourHSLA(const KTColourHSLA& colour)
{
    floorWallColourHSLA_ = colour;
    for (const auto& room : rooms_)
        room->useCustomSecondaryColourHSLA(floorWallColourHSLA_);
}

// ---- Bounds -----------------------------------------------------------------------------------

void FPFloor::calculateBoundingRects()
{
    KTBoundingRect rooms;
    for (const auto& room : rooms_)
        if (const auto& bounds = room->polygon().boundingRect(); bounds && !bounds->isEmpty())
            rooms.updateToIncludeBoundingRect(*bounds);
    roomsOnlyBoundingRect_ = rooms;
    minimumBoundingRect_ = rooms;
    paddedBoundingRect_ = minimumBoundingRect_;
    autoZoomBoundingRect_ = minimumBoundingRect_;
    if (!minimumBoundingRect_.isEmpty()) {
        paddedBoundingRect_.addPadding(2.0);
        autoZoomBoundingRect_.addPadding(1.0);
    }
}

void FPFloor::generateFloorOutlineVerts()
{
    floorOutlineVerts_ = std::make_unique<KTVerts>();
    floorOutlineVerts_->generateRectangleRingWithRect(paddedBoundingRect_.rect(), 1.0, KTColourRGBA(0.5, 0.5, 0.5, 1));
}

void FPFloor::sourceBoundingRectsHaveChanged()
{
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
        if (!std::isnan(area))
            total += area;
        if (includeExternalWalls)
            total += room->areaOfExternalWalls();
    }
    return total;
}

std::string FPFloor::getNameOfNewRoom(const std::string& suggestedName) const
{
    if (suggestedName == "BED 1")
        return suggestedName;
    std::string name = suggestedName;
    auto taken = [this](const std::string& candidate) {
        return std::any_of(rooms_.begin(), rooms_.end(), [&](const auto& room) { return room->name() == candidate; });
    };
    while (taken(name))
        name = KTStringUtilities::incrementTrailingNumberInString(name);
    return name;
}

// ---- Walls ------------------------------------------------------------------------------------
// The design compares every wall with every other and every half with every other. The same groups
// come out here in the same order, but each wall or half only meets those whose points lie in the
// neighbouring cells of a point hash.

namespace {

constexpr std::uint32_t kNotSeen = std::numeric_limits<std::uint32_t>::max();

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
            if (grouped[j] || seenBy[j] == i)
                return;
            seenBy[j] = i;
            if (walls[i]->equal(*walls[j]))
                set.push_back(j);
        });
        std::sort(set.begin() + 1, set.end());
        for (std::uint32_t j : set)
            grouped[j] = 1;

        if (set.size() == 1) {
            FPWall& wall = *walls[i];
            if (forceAllWallsInternal)
                wall.setThicknessesAsInternalWall();
            else
                wall.setThicknessesAsExternalWall();
            wall.setCoincidentWall(nullptr);
            continue;
        }
        if (set.size() > 2)
            KTLog::print("WARNING: 3 or more coincident walls.");
        pairCoincidentWalls(*walls[set[0]], *walls[set[1]]);
    }

    for (FPWall* wall : walls) {
        wall->segment1().calculateEdgeLines();
        wall->segment2().calculateEdgeLines();
    }
}

void FPFloor::generateWallVertsForGroup(const RoomGroup& group, bool forceAllWallsInternal)
{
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
            if (!grouped[j] && halves[i]->coincident(*halves[j])) {
                grouped[j] = 1;
                indices.push_back(j);
            }
        });
        std::sort(indices.begin() + 1, indices.end());
        junction.clear();
        for (std::uint32_t j : indices)
            junction.push_back(halves[j]);
        std::stable_sort(junction.begin(), junction.end(), [](const FPWallHalfSegment* a, const FPWallHalfSegment* b) {
            return a->compare(*b) == FPWallHalfSegment::Ordering::Ascending;
        });
        FPWallHalfSegment::calculateOuterPointsFromArrayOfCoincidentSegments(junction);
    }

    for (const auto& room : group)
        for (const auto& wall : room->walls())
            wall->generateWallVertsFromSegments();
}

FPFloor::RoomGroup FPFloor::getACopyOfAllRoomsExcludingRooms(const RoomGroup& excludedRooms) const
{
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
    if (separateRooms.empty()) {
        generateWallVertsForGroup(rooms_, false);
        return;
    }
    generateWallVertsForGroup(getACopyOfAllRoomsExcludingRooms(separateRooms), false);
    generateWallVertsForGroup(separateRooms, true);
}

void FPFloor::removeAllRedundantPolygonVerticesFromGroup(const RoomGroup& group)
{
    for (const auto& room : group) {
        std::size_t i = 0;
        while (i < room->walls().size()) {
            const auto& walls = room->walls();
            const FPWall& first = *walls[i];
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
            if (!polygonVertexExistsAndIsUnique(vertex, group))
                continue;
            if (!room->attemptToRemoveVertexAtPoint(vertex)) {
                KTLog::print("WARNING: Could not remove redundant vertex...");
                return;
            }
            room->generateFPPolygonVerts();
            i = 0;
        }
    }
}

bool FPFloor::polygonVertexExistsAndIsUnique(const QVVector2& vertex, const RoomGroup& group)
{
    int count = 0;
    for (const auto& room : group)
        for (const KTVector2& v : room->polygon().polygonVertices())
            if (v.equalToPoint(vertex) && ++count > 1)
                return false;
    return count == 1;
}
