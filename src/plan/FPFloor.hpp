#pragma once

#include "library/colour/KTColourHSLA.hpp"
#include "library/geometry/KTBoundingRect.hpp"
#include "library/storage/KTPlistValue.hpp"
#include "rendering/KTVerts.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FPBlock;
class FPPolygon;
class FPRoom;

// One floor of the block: its rooms (which own the items placed in them), with cached bounds and
// the generation of all its walls.
//
// The block owns its floors and outlives them (plain back pointer). Rooms are owned through
// std::shared_ptr so that weak references notice when one is deleted.
class FPFloor {
public:
    static constexpr double kDefaultFloorBelowOpacity = 0.333;

    explicit FPFloor(FPBlock* parentBlock);
    FPFloor(const KTPlistDictionary& dictionary, FPBlock* parentBlock);
    // Copies the settings and bounds; every room is copied with a new name and identity.
    explicit FPFloor(const FPFloor& other);
    FPFloor& operator=(const FPFloor&) = delete;
    ~FPFloor();

    KTPlistDictionary dictionaryCopy() const;

    // ---- Fields -----------------------------------------------------------------------------
    bool floorMoveInProgress() const { return floorMoveInProgress_; }
    std::vector<std::shared_ptr<FPRoom>>& rooms() { return rooms_; }
    const std::vector<std::shared_ptr<FPRoom>>& rooms() const { return rooms_; }
    double floorBelowOpacity() const { return floorBelowOpacity_; }
    const KTColourHSLA& floorWallColourHSLA() const { return floorWallColourHSLA_; }
    double vertexSnapDistanceStretch() const { return vertexSnapDistanceStretch_; }
    void setVertexSnapDistanceStretch(double distance) { vertexSnapDistanceStretch_ = distance; }
    const KTBoundingRect& minimumBoundingRect() const { return minimumBoundingRect_; }
    const KTBoundingRect& paddedBoundingRect() const { return paddedBoundingRect_; }
    const KTBoundingRect& autoZoomBoundingRect() const { return autoZoomBoundingRect_; }
    const KTBoundingRect& roomsOnlyBoundingRect() const { return roomsOnlyBoundingRect_; }
    const KTVerts* floorOutlineVerts() const { return floorOutlineVerts_.get(); }
    FPBlock* parentBlock() const { return parentBlock_; }
    void setParentBlock(FPBlock* block) { parentBlock_ = block; }
    const QVVector2& floorMoveTranslation() const { return floorMoveTranslation_; }

    // ---- Item lists -------------------------------------------------------------------------
    // Each room followed by the items it owns, then the floor's own items, each group when asked.
    std::vector<std::shared_ptr<FPPolygon>> fpPolygonsInFloorIncludingRooms(bool includeRooms,
                                                                            bool includeRoomOwnedFPPolygons,
                                                                            bool includeFloorFitouts,
                                                                            bool includeFloorFreedraws,
                                                                            bool includeSketches) const;
    std::vector<std::shared_ptr<FPPolygon>> allFPPolygonsInFloor() const;
    bool isEmpty() const;
    void unselectEverythingInFloor();
    std::shared_ptr<FPPolygon> currentlySelectedPolygonInFloor() const;
    // None for an empty text; items without an identity never match.
    std::shared_ptr<FPPolygon> polygonInFloorMatchingReferenceID(const std::string& referenceID) const;

    bool floorBelowIsVisible() const { return floorBelowOpacity_ > 0.001; }
    void setFloorBelowOpacity(double opacity);
    // Every room of the floor takes the colour for its walls.
    void setFloorWallColourHSLA(const KTColourHSLA& colour);

    // ---- Bounds -----------------------------------------------------------------------------
    void calculateBoundingRects();
    void generateFloorOutlineVerts();
    // Recomputes the bounds and the outline, then tells the block.
    void sourceBoundingRectsHaveChanged();

    double floorSpaceAreaInMetresIncludingExternalWalls(bool includeExternalWalls) const;

    // "BED 1" as it is; otherwise the suggested name, with its trailing number raised until no room
    // of the floor has it.
    std::string getNameOfNewRoom(const std::string& suggestedName) const;

    // ---- Walls ------------------------------------------------------------------------------
    using RoomGroup = std::vector<std::shared_ptr<FPRoom>>;
    // Classifies the walls of the group as internal (shared by two rooms) or external.
    static void calculateWallThicknessesForGroup(const RoomGroup& group, bool forceAllWallsInternal);
    // Classifies, mitres every junction and builds every wall polygon of the group.
    static void generateWallVertsForGroup(const RoomGroup& group, bool forceAllWallsInternal);
    // The whole floor at once, or, with rooms given, the other rooms together and the given ones
    // on their own with thin walls all round (while they are being edited).
    void generateAllWallVertsWithSeperateRooms(const RoomGroup& separateRooms);
    void generateAllWallVerts() { generateAllWallVertsWithSeperateRooms({}); }
    RoomGroup getACopyOfAllRoomsExcludingRooms(const RoomGroup& excludedRooms) const;
    // Removes the straight vertices of the group's rooms that no other room uses, so that one
    // straight wall is one wall.
    static void removeAllRedundantPolygonVerticesFromGroup(const RoomGroup& group);
    // Exactly one vertex among all vertices of all rooms of the group equals the point.
    static bool polygonVertexExistsAndIsUnique(const QVVector2& vertex, const RoomGroup& group);

private:
    bool floorMoveInProgress_ = false;
    std::vector<std::shared_ptr<FPRoom>> rooms_;
    double floorBelowOpacity_ = kDefaultFloorBelowOpacity;
    KTColourHSLA floorWallColourHSLA_;
    double vertexSnapDistanceStretch_ = 10;
    KTBoundingRect minimumBoundingRect_;
    KTBoundingRect paddedBoundingRect_;
    KTBoundingRect autoZoomBoundingRect_;
    KTBoundingRect roomsOnlyBoundingRect_;
    std::unique_ptr<KTVerts> floorOutlineVerts_;
    FPBlock* parentBlock_ = nullptr;
    QVVector2 floorMoveTranslation_;
};
