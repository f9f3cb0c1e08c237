#pragma once

#include "library/colour/KTColourHSLA.hpp"
#include "plan/FPColourSelectorDelegate.hpp"
#include "plan/FPButtonIDs.hpp"
#include "plan/FPWidthSelectorDelegate.hpp"
#include "library/geometry/KTBoundingRect.hpp"
#include "library/storage/KTPlistValue.hpp"
#include "rendering/KTVerts.hpp"

#include <memory>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class FPBlock;
class KTPointLine;
class FPFitout;
class FPFreedraw;
class FPOpening;
class FPPolygon;
class FPRoom;
class FPSketch;

// One floor of the block: its rooms (which own the items placed in them), the fitouts and freedraws
// that lie in no room, and its sketches, with cached bounds and the generation of all its walls.
//
// The block owns its floors and outlives them (plain back pointer). Items are owned through
// std::shared_ptr so that weak references notice when one is deleted.
// The colour wheel edits the floor's wall colour (tag 704) and the width slider the opacity of the
// floor below (tag 705); the floor takes no notice of the tag.
class FPFloor : public FPColourSelectorDelegate, public FPWidthSelectorDelegate {
public:
    static constexpr std::int64_t kWallColourTag = FPButtonID::kFloorWallColour;
    static constexpr std::int64_t kFloorBelowOpacityTag = FPButtonID::kFloorBelowOpacity;
    static constexpr double kDefaultFloorBelowOpacity = 0.333;
    // At or below this opacity the floor below is not shown.
    static constexpr double kHiddenFloorBelowOpacity = 0.001;

    explicit FPFloor(FPBlock* parentBlock);
    FPFloor(const KTPlistDictionary& dictionary, FPBlock* parentBlock);
    // Loads as above from a dictionary read for this floor alone, giving up each item's entry once
    // the item is made from it: a big plan's tree and its items are never both held whole.
    FPFloor(KTPlistDictionary&& dictionary, FPBlock* parentBlock);
    // Copies the settings and bounds; every room is copied with a new name and identity.
    explicit FPFloor(const FPFloor& other);
    FPFloor& operator=(const FPFloor&) = delete;
    ~FPFloor();

    KTPlistDictionary dictionaryCopy() const;

    // For an entry of one of the floor's saved lists ("Rooms", "FloorFitouts", "FloorFreedraws",
    // "Sketches"): an item of this floor, from that list, that saves to exactly the entry; or none.
    using KeptItemSource = std::function<std::shared_ptr<FPPolygon>(const KTPlistValue& entry)>;
    // Makes the floor the one its constructor would load from the dictionary, taking as they are
    // the items the source answers instead of loading them again. The caller makes sure that each
    // item answered saves to exactly its entry and is a different item for each entry; the floor
    // must hold no selection and no edit under way (prepareForAnotherBlock). The walls are left to
    // the block, as after loading.
    void reloadFromDictionary(const KTPlistDictionary& dictionary, const KeptItemSource& keptItem);

    // ---- Fields -----------------------------------------------------------------------------
    bool floorMoveInProgress() const { return floorMoveInProgress_; }
    std::vector<std::shared_ptr<FPRoom>>& rooms() { return rooms_; }
    const std::vector<std::shared_ptr<FPRoom>>& rooms() const { return rooms_; }
    std::vector<std::shared_ptr<FPFitout>>& floorFitouts() { return floorFitouts_; }
    const std::vector<std::shared_ptr<FPFitout>>& floorFitouts() const { return floorFitouts_; }
    std::vector<std::shared_ptr<FPFreedraw>>& floorFreedraws() { return floorFreedraws_; }
    const std::vector<std::shared_ptr<FPFreedraw>>& floorFreedraws() const { return floorFreedraws_; }
    const std::vector<std::shared_ptr<FPSketch>>& sketches() const { return sketches_; }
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
    // Before the floor joins another block in place of one loaded from its own saved form: it
    // leaves behind what a loaded floor does not have (a selection, a floor move, the rooms' time
    // since they were selected) and takes the block as its parent.
    void prepareForAnotherBlock(FPBlock* block);
    const QVVector2& floorMoveTranslation() const { return floorMoveTranslation_; }

    // ---- Loading ----------------------------------------------------------------------------
    // An entry of the file that was left out while this floor and its rooms loaded. The floor does
    // not know its own name until the block has placed it, so the block reports these.
    struct DroppedItem {
        std::string kind;
        std::string reason;
    };
    void noteItemDroppedWhileLoading(std::string kind, std::string reason);
    std::vector<DroppedItem> takeItemsDroppedWhileLoading();
    // The rooms and items a saved floor holds (its rooms, what they own, its own fitouts,
    // freedraws and sketches), counted in the file before anything is built.
    static std::size_t numberOfItemsInDictionary(const KTPlistDictionary& dictionary);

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

    bool floorBelowIsVisible() const { return floorBelowOpacity_ > kHiddenFloorBelowOpacity; }
    void setFloorBelowOpacity(double opacity);
    // Every room of the floor takes the colour for its walls.
    void setFloorWallColourHSLA(const KTColourHSLA& colour);

    // ---- Colour wheel and width slider --------------------------------------------------------
    KTColourHSLA getResetColourHSLA(const FPUserSelectorInterface& selector) override { return floorWallColourHSLA_; }
    double minimumPaletteAlpha(const FPUserSelectorInterface& selector) override { return 1.0; }
    double maximumPaletteAlpha(const FPUserSelectorInterface& selector) override { return 1.0; }
    double minimumPaletteLightness(const FPUserSelectorInterface& selector) override { return 0.0; }
    double maximumPaletteLightness(const FPUserSelectorInterface& selector) override { return 0.9; }
    void colourPanWillStart(const FPUserSelectorInterface& selector) override;
    void colourDuringPan(const FPUserSelectorInterface& selector, const KTColourHSLA& colourHSLA) override
    {
        setFloorWallColourHSLA(colourHSLA);
    }
    void colourAfterPan(const FPUserSelectorInterface& selector, const KTColourHSLA& colourHSLA) override;
    double getResetWidth(const FPUserSelectorInterface& selector) override { return floorBelowOpacity_; }
    double minimumWidth(const FPUserSelectorInterface& selector) override { return 0.0; }
    double maximumWidth(const FPUserSelectorInterface& selector) override { return 1.0; }
    void widthPanWillStart(const FPUserSelectorInterface& selector) override;
    void widthDuringPan(const FPUserSelectorInterface& selector, double width) override { setFloorBelowOpacity(width); }
    void widthAfterPan(const FPUserSelectorInterface& selector, double width) override;
    void widthPanWasCancelled(const FPUserSelectorInterface& selector, double widthBeforePan) override;

    // ---- Bounds -----------------------------------------------------------------------------
    void calculateBoundingRects();
    void generateFloorOutlineVerts();
    // Recomputes the bounds and the outline, then tells the block.
    void sourceBoundingRectsHaveChanged();

    double floorSpaceAreaInMetresIncludingExternalWalls(bool includeExternalWalls) const;

    // ---- Whole-floor move ---------------------------------------------------------------------
    // While the move is under way only the drawing is offset; the end moves every item.
    void beginFloorMove();
    void progressFloorMoveWithUserTranslation(const QVVector2& translation);
    void cancelFloorMove();
    void endFloorMove();
    // Every room (carrying its own items), floor fitout, floor freedraw and sketch, then the bounds
    // and the walls.
    void moveFloorWithTranslation(const QVVector2& translation);

    // ---- Mirror -----------------------------------------------------------------------------
    // About the line through the centre of the floor's bounds at the angle (radians). An empty
    // floor is left alone with a warning. Answers whether the floor changed.
    bool mirrorFloorThroughCentreWithLineAngle(double angle);
    // Every room (carrying its own items), floor fitout, floor freedraw and sketch, then the bounds
    // and the walls.
    void mirrorFloorAboutLine(const KTPointLine& line);

    // ---- Item ownership ---------------------------------------------------------------------
    // Inserting an item already owned, or none, fails. Fitouts and freedraws go into the first room
    // that takes them, else into the floor's own list; openings only into a room.
    bool sketchIsOwnedByFloor(const FPSketch* sketch) const;
    bool floorIsAbleToInsertSketch(const FPSketch&) const { return true; }
    bool attemptToInsertSketchIntoFloor(const std::shared_ptr<FPSketch>& sketch);
    bool attemptToRemoveSketchFromFloor(const FPSketch* sketch);

    bool fitoutIsOwnedByFloor(const FPFitout* fitout) const;
    bool floorIsAbleToInsertFitout(const FPFitout&) const { return true; }
    bool attemptToInsertFitoutIntoFloor(const std::shared_ptr<FPFitout>& fitout);
    bool attemptToRemoveFitoutFromFloor(const FPFitout* fitout);
    // After a fitout moved: it lands in the room it now lies in.
    bool reinsertFitoutIntoFloor(const std::shared_ptr<FPFitout>& fitout);

    bool freedrawIsOwnedByFloor(const FPFreedraw* freedraw) const;
    bool floorIsAbleToInsertFreedraw(const FPFreedraw&) const { return true; }
    bool attemptToInsertFreedrawIntoFloor(const std::shared_ptr<FPFreedraw>& freedraw);
    bool attemptToRemoveFreedrawFromFloor(const FPFreedraw* freedraw);
    bool reinsertFreedrawIntoFloor(const std::shared_ptr<FPFreedraw>& freedraw);

    bool openingIsOwnedByAnyRoom(const FPOpening* opening) const;
    // True at the first room that can take the opening, whose wall direction and index are stored.
    bool anyRoomIsAbleToInsertOpening(const FPOpening& opening, double& wallTangentAngleStorage,
                                      std::int64_t& wallIndexStorage) const;
    bool attemptToInsertOpeningIntoAnyRoom(const std::shared_ptr<FPOpening>& opening);
    bool attemptToRemoveOpeningFromAnyRoom(const FPOpening* opening);

    // Where an item sits: in a room's list for its kind (room given) or in the floor's own list for
    // its kind (no room; rooms in the room list), at an index. A drag that is called off puts the
    // item back exactly there, so the floor saves as it did before.
    struct ItemPlace {
        FPRoom* room = nullptr;
        std::size_t index = 0;
    };
    std::optional<ItemPlace> placeOfItem(const FPPolygon* item) const;
    // A room that is no longer on the floor, or a list that has shrunk, takes the item the way an
    // insertion by kind would (at the end of the list it fits).
    bool restoreItemToPlace(const std::shared_ptr<FPPolygon>& item, const ItemPlace& place);

    // The item under a point of the plan: items lying on rooms first (the floor's fitouts and
    // freedraws, then each room's freedraws, openings and fitouts), else rooms and sketches; among
    // the touched ones the nearest by its centre, the first on equal distances.
    std::shared_ptr<FPPolygon> selectablePolygonThatBoundsOpenGLPoint(const QVVector2& point) const;

    // The suggested name, with its trailing number raised until no room of the floor has it.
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
    // The item lists and settings from the dictionary; each entry a mutable dictionary offers is
    // given up once its item is made.
    template <typename Dictionary>
    void loadFromDictionary(Dictionary& dictionary, const KeptItemSource& keptItem);
    // What the load constructor reads besides the item lists.
    void loadSettingsFromDictionary(const KTPlistDictionary& dictionary);

    bool floorMoveInProgress_ = false;
    std::vector<std::shared_ptr<FPRoom>> rooms_;
    std::vector<std::shared_ptr<FPFitout>> floorFitouts_;
    std::vector<std::shared_ptr<FPFreedraw>> floorFreedraws_;
    std::vector<std::shared_ptr<FPSketch>> sketches_;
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
    std::vector<DroppedItem> itemsDroppedWhileLoading_;
};
