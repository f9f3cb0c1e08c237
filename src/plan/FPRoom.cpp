/*
 * A room of a floor: a stretchable outline whose edges become walls, with one visibility flag per
 * edge kept in step with the outline's vertices, and lists of fitouts, openings placed on its
 * walls, and freedraws that it owns, saves and carries along. Public constructors delegate to the
 * AsBaseOfSubclass forms and then generate vertex data, which also rebuilds the walls and
 * refreshes the label. Moves, rotations and stretches split the room's walls from its neighbours
 * while they run. Moves and stretches also keep backups of every room of the floor in an edit
 * state that is made on demand and dropped when idle. Ending an edit merges shared walls again,
 * adds T-junction corners between neighbours and regenerates the floor's walls; cancelling a move
 * or stretch restores the backups.
 */
#include "plan/FPRoom.hpp"

#include "library/base/KTLog.hpp"
#include "library/geometry/KTTolerance.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPButtonIDs.hpp"
#include "plan/FPDesignSceneInterface.hpp"
#include "plan/FPItemButtons.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPItemFactory.hpp"
#include "plan/FPItemLists.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/KTScenicUtilities.hpp"
#include "rendering/SHTexture.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>

namespace {

// The tiled surface's texture; makePrimaryVerts maps it onto a 0.5 m square anchored at the plan
// origin.
constexpr const char* kTileTextureFilename = "tile_texture.png";

// A null floor or a floor without a block falls back to the class default. Rooms use this for a
// new room's ceiling height and for a loaded one that is missing or not finite.
double defaultCeilingHeightOf(const FPFloor* floor)
{
    const FPBlock* block = floor ? floor->parentBlock() : nullptr;
    return block ? block->defaultCeilingHeight() : FPBlock::kDefaultCeilingHeight;
}

void warnUnknownSurface() { KTLog::print("WARNING: Unknown room surface type."); }

// An item placed in a room lives on the room's floor and in no list of the room yet (the floor
// takes it out of wherever it was before placing it again).
template <typename Item>
void assertPlaceableInRoom([[maybe_unused]] const Item& item, [[maybe_unused]] const std::vector<std::shared_ptr<Item>>& list,
                           [[maybe_unused]] const FPFloor* floor)
{
    // These checks are asserts only: with NDEBUG defined the caller adds the item without any of
    // them.
    assert(item.parentFloor() == floor && "an item lives on its room's floor");
    assert(std::none_of(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == &item; }) &&
           "an item has one owner");
}

} // namespace

// ---- Construction -----------------------------------------------------------------------------

FPRoom::FPRoom(KTPolygon polygon, FPFloor* parentFloor, const std::string& name)
    : FPRoom(std::move(polygon), parentFloor, name, AsBaseOfSubclass())
{
    // Generation runs here, not in the delegated constructor, so that this class's overrides
    // (walls, label) take part. A subclass that builds through the AsBaseOfSubclass form does its
    // own generation.
    generateFPPolygonVerts();
}

FPRoom::FPRoom(const CGRect& rect, FPFloor* parentFloor, const std::string& name)
    : FPRoom(KTPolygon(rect), parentFloor, name)
{
}

// The delegated copy brings the room's settings but no walls, label or placed items; the walls
// come from this generation.
FPRoom::FPRoom(const FPRoom& other) : FPRoom(other, AsBaseOfSubclass()) { generateFPPolygonVerts(); }

FPRoom::FPRoom(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPRoom(dictionary, parentFloor, 0, AsBaseOfSubclass())
{
    // A plain room loads with no extra opening thickness; only subclasses pass another value
    // through the delegated form.
    generateFPPolygonVerts();
}

FPRoom::FPRoom(KTPolygon polygon, FPFloor* parentFloor, const std::string& name, AsBaseOfSubclass)
    : FPStretchablePolygon(std::move(polygon), true, parentFloor)
{
    setClassString("FPRoom");
    // The surface type is derived from the name, so a new room's fill depends on what it is
    // called.
    ceilingHeight_ = defaultCeilingHeightOf(parentFloor);
    name_ = name;
    roomSurfaceType_ = FPUtilities::roomSurfaceTypeFromRoomName(name_);
    setSnapAngle(kRoomSnapAngle);
    initialiseSnapDuringMove(true);
    initialiseSnapDuringStretch(true);
    startUnselected();
    // New rooms take their floor's wall colour.
    initialiseCustomSecondaryColourHSLA(parentFloor ? parentFloor->floorWallColourHSLA() : *KTColourHSLA::blackColour());
}

// Fields not listed here start empty: the copy has no walls, label, fitouts, openings, freedraws
// or edit state, and it is not marked as moving.
FPRoom::FPRoom(const FPRoom& other, AsBaseOfSubclass)
    : FPStretchablePolygon(other),
      wallVisibilityBoolArray_(other.wallVisibilityBoolArray_),
      ceilingHeight_(other.ceilingHeight_),
      roomLabelOffset_(other.roomLabelOffset_),
      showLabelName_(other.showLabelName_),
      showLabelDimensions_(other.showLabelDimensions_),
      name_(other.name_),
      roomSurfaceType_(other.roomSurfaceType_),
      extraOpeningThickness_(other.extraOpeningThickness_)
{
    setSnapAngle(kRoomSnapAngle);
    startUnselected();
}

FPRoom::FPRoom(const KTPlistDictionary& dictionary, FPFloor* parentFloor, double extraOpeningThickness,
               AsBaseOfSubclass)
    : FPStretchablePolygon(dictionary, parentFloor), extraOpeningThickness_(extraOpeningThickness)
{
    setClassString("FPRoom");
    // The loaded width is limited to this class's limits before the ceiling height, which uses the
    // same limits, is read.
    limitThicknessToWidthLimits();
    double height = KTStorage::loadCGFloatFromDictionary(&dictionary, "CeilingHeight", defaultCeilingHeightOf(parentFloor));
    // The ceiling height shares the width slider's limits because setThickness makes the two
    // equal. A finite value outside the limits is clamped to the nearer one; NaN or infinity falls
    // back to the default.
    ceilingHeight_ = std::isfinite(height) ? std::clamp(height, minimumWidth(), maximumWidth())
                                           : defaultCeilingHeightOf(parentFloor);
    // The saved flags are taken as they are, even when their count differs from the outline's
    // edges. enforceVisibilityBoolArrayMatchesPolygonVertices resets any such mismatch to all
    // visible when the walls are built.
    if (const KTPlistArray* flags = dictionary.array("WallVisibilityBoolArray"))
        for (const KTPlistValue& flag : *flags)
            wallVisibilityBoolArray_.push_back(KTStorage::boolFromNumber(&flag, true));
    // The outline is already loaded by the base, so openings are placed on its walls here. Fitouts
    // and freedraws join their lists as loaded, without the room's containment checks.
    loadItemsFromDictionary(dictionary);
    name_ = KTStorage::loadStringFromDictionary(&dictionary, "Name", "");
    roomSurfaceType_ = KTStorage::loadIntegerFromDictionary(&dictionary, "RoomSurfaceType",
                                                            FPUtilities::roomSurfaceTypeFromRoomName(name_));
    if (const KTPlistDictionary* offset = dictionary.dictionary("RoomLabelOffset")) {
        KTVector2 loaded(offset, nullptr);
        // A label stays within the plan's reach of its room; one beyond it keeps the room's centre.
        if (std::hypot(loaded.x(), loaded.y()) <= 2 * kMaximumDistanceFromOrigin)
            roomLabelOffset_ = loaded;
    }
    // A single "ShowLabel" key is the fallback for both label switches; dictionaryCopy writes only
    // the two separate keys, so a re-saved room no longer carries it.
    bool showLabel = KTStorage::loadBoolFromDictionary(&dictionary, "ShowLabel", true);
    showLabelName_ = KTStorage::loadBoolFromDictionary(&dictionary, "ShowLabelName", showLabel);
    showLabelDimensions_ = KTStorage::loadBoolFromDictionary(&dictionary, "ShowLabelDimensions", showLabel);
    setSnapAngle(kRoomSnapAngle);
    // The colour state is the one last drawn, and is set again at the next draw: a loaded room keeps
    // the one it was saved with, so that it saves as it was loaded.
    startUnselected(false);
}

FPRoom::~FPRoom()
{
    // Openings still on this room's walls lose their back pointer, so none keeps referring to the
    // destroyed room.
    for (const auto& opening : openings_)
        opening->clearOwningRoom();
}

void FPRoom::loadItemsFromDictionary(const KTPlistDictionary& dictionary)
{
    FPItemLists::appendLoadedItems(dictionary.array("Fitouts"), parentFloor(), fitouts_);
    // Each opening goes through attemptToInsertOpening, so it must land on a wall of the loaded
    // outline. One that does not is warned about and dropped, not kept floating.
    if (const KTPlistArray* openings = dictionary.array("Openings"))
        for (const KTPlistValue& entry : *openings) {
            // An entry that makes no opening has been reported to the floor already.
            auto opening = FPItemLists::loadItem<FPOpening>(entry, parentFloor());
            if (!opening)
                continue;
            // A copy taken before insertion, because placing the opening on its wall may shift its
            // outline.
            const KTPolygon saved = opening->polygon();
            if (!attemptToInsertOpening(opening)) {
                KTLog::print("WARNING: Could not load opening from file into room.");
                continue;
            }
            // Placed on its wall again, it keeps the outline it was placed with before it was saved.
            FPItemFactory::keepSavedOutlineIfOnlyRounded(*opening, saved);
        }
    FPItemLists::appendLoadedItems(dictionary.array("Freedraws"), parentFloor(), freedraws_);
}

void FPRoom::startUnselected(bool inRoomColours)
{
    // This resets the selection timer whether or not the colour enums are touched.
    timeSinceSelected_ = kNeverSelectedTime;
    if (!inRoomColours)
        return;
    setCurrentPrimaryColourEnum(FPColourRoomFill);
    setCurrentSecondaryColourEnum(FPColourWall);
}

KTPlistDictionary FPRoom::dictionaryCopy() const
{
    KTPlistDictionary d = FPStretchablePolygon::dictionaryCopy();
    // Stored as a float, so the saved ceiling height keeps only single precision.
    d.set("CeilingHeight", static_cast<float>(ceilingHeight_));
    KTPlistArray flags;
    flags.reserve(wallVisibilityBoolArray_.size());
    for (bool flag : wallVisibilityBoolArray_)
        flags.emplace_back(flag);
    d.set("WallVisibilityBoolArray", std::move(flags));
    d.set("Fitouts", FPItemLists::dictionaryCopiesOf(fitouts_));
    d.set("Openings", FPItemLists::dictionaryCopiesOf(openings_));
    d.set("Freedraws", FPItemLists::dictionaryCopiesOf(freedraws_));
    d.set("Name", name_);
    d.set("RoomSurfaceType", roomSurfaceType_);
    d.set("RoomLabelOffset", roomLabelOffset_.dictionaryCopy());
    d.set("ShowLabelName", showLabelName_);
    d.set("ShowLabelDimensions", showLabelDimensions_);
    return d;
}

// ---- Vertex data and walls --------------------------------------------------------------------

void FPRoom::generatePrimaryVerts()
{
    // Surface 0 builds the plain fill straight away. Surface 1 only marks the fill as due, and
    // makePrimaryVerts builds the tiled fill when it is first drawn. Any other value warns and
    // leaves the room without a fill.
    if (roomSurfaceType_ == 0) {
        FPStretchablePolygon::generatePrimaryVerts();
        return;
    }
    if (roomSurfaceType_ != 1) {
        KTLog::print("WARNING: Unknown room surface type (" + std::to_string(roomSurfaceType_) +
                     ") - cannot generate primary verts.\n");
        // Taking the storage also clears any fill still marked as due, so no fill gets made later
        // either.
        primaryVertsStorage().reset();
        return;
    }
    primaryVertsAreDue();
}

void FPRoom::makePrimaryVerts(KTVerts& verts) const
{
    // Every surface other than the tiled one gets the base's plain fill.
    if (roomSurfaceType_ != 1) {
        FPStretchablePolygon::makePrimaryVerts(verts);
        return;
    }
    // The tiles repeat every 0.5 m wherever the room lies. Far out, the grout lines would fall
    // between the texels a plain linear filter reads and the floor would look white: mipmaps keep
    // them as a visible tint of grey.
    verts.generateWithKTTriangleArray(polygon().ears(), kTileTextureFilename, KTBoundingRect(CGRect {{0, 0}, {0.5, 0.5}}),
                                      false, primaryColourHSLA());
    verts.prepareTextureWhenMade(KTScenicUtilities::setTextureParametersAsMipmappedRepeating);
}

void FPRoom::update(double deltaSeconds)
{
    // A non-finite step is ignored, so one bad frame cannot make the timer NaN or infinite.
    if (std::isfinite(deltaSeconds))
        timeSinceSelected_ += deltaSeconds;
}

void FPRoom::createWalls()
{
    // The flags are made to match first, so the assert below holds. If the count was wrong, every
    // wall comes back visible.
    enforceVisibilityBoolArrayMatchesPolygonVertices();
    walls_.clear();
    const auto& vertices = polygon().polygonVertices();
    const std::size_t n = vertices.size();
    assert(wallVisibilityBoolArray_.size() == n && "one visibility flag per wall");
    walls_.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        walls_.push_back(std::make_shared<FPWall>(vertices[i], vertices[(i + 1) % n], wallVisibilityBoolArray_[i], this));
}

void FPRoom::enforceVisibilityBoolArrayMatchesPolygonVertices()
{
    // Only the count is checked. On a mismatch every flag becomes true, and any walls that were
    // hidden are shown again.
    std::size_t sides = polygon().polygonVertices().size();
    if (wallVisibilityBoolArray_.size() != sides)
        wallVisibilityBoolArray_.assign(sides, true);
}

void FPRoom::generateFPPolygonVerts()
{
    // The base runs first so that the outline's data is current; the walls are then built from
    // that outline, and the label is laid out last.
    FPStretchablePolygon::generateFPPolygonVerts();
    createWalls();
    redrawLabel();
}

void FPRoom::visibilityHasChanged()
{
    // The flags are rebuilt in wall order from the walls' own state. With no walls they stay
    // empty, and the next enforcement resets them to all visible.
    wallVisibilityBoolArray_.clear();
    if (walls_.empty()) {
        KTLog::print("WARNING: Walls do not exist - cannot update visibility array");
        return;
    }
    for (const auto& wall : walls_)
        wallVisibilityBoolArray_.push_back(wall->visible());
}

void FPRoom::implementSecondaryColour()
{
    FPStretchablePolygon::implementSecondaryColour();
    // Walls carry their own vertex colour, so the wall colour is passed on to each wall after the
    // base's outline.
    for (const auto& wall : walls_)
        wall->setWallVertsColour(secondaryColourHSLA());
}

// ---- Label ------------------------------------------------------------------------------------

void FPRoom::redrawLabel()
{
    // A label not made yet lays itself out from the room when it is.
    if (roomLabel_)
        roomLabel_->redrawLabelFromParentRoom();
}

FPRoomLabel& FPRoom::labelOfRoom() const
{
    // The label is made on first use, even from a const room. It keeps a pointer to this room,
    // which is why the const is cast away.
    if (!roomLabel_)
        roomLabel_ = std::make_unique<FPRoomLabel>(const_cast<FPRoom*>(this));
    return *roomLabel_;
}

void FPRoom::setShowLabelName(bool show)
{
    showLabelName_ = show;
    redrawLabel();
    // Label visibility changes which menu buttons are active (see
    // updateRelevantButtonsWithButtonManger), so the buttons are refreshed.
    refreshRelevantButtons();
}

void FPRoom::setShowLabelDimensions(bool show)
{
    showLabelDimensions_ = show;
    redrawLabel();
    refreshRelevantButtons();
}

// The saved offset is relative to the room's centre, so the label follows the room when the room
// moves.
QVVector2 FPRoom::coordsOfLabelOpenGL() const { return coordsOfCentreOpenGL() + roomLabelOffset_.vector2(); }

// ---- Walls ------------------------------------------------------------------------------------

bool FPRoom::wallIsVisibileAtIndex(std::int64_t index)
{
    // May rewrite the flags, so asking about a wall can also reset hidden walls if the outline
    // changed; a negative or out-of-range index answers false.
    enforceVisibilityBoolArrayMatchesPolygonVertices();
    if (index < 0 || static_cast<std::size_t>(index) >= wallVisibilityBoolArray_.size())
        return false;
    return wallVisibilityBoolArray_[static_cast<std::size_t>(index)];
}

std::shared_ptr<FPWall> FPRoom::wallAtIndex(std::int64_t index) const
{
    // Reads the current wall list without rebuilding it, so indices refer to the walls from the
    // last generation.
    if (index < 0 || static_cast<std::size_t>(index) >= walls_.size())
        return nullptr;
    return walls_[static_cast<std::size_t>(index)];
}

double FPRoom::areaOfExternalWalls() const
{
    double total = 0;
    for (const auto& wall : walls_) {
        // Only walls that are shown and external count; a wall whose area is NaN adds nothing.
        if (!wall->visible() || !wall->externalWall())
            continue;
        double area = wall->wallPolygonArea();
        if (!std::isnan(area))
            total += area;
    }
    return total;
}

void FPRoom::selectObject()
{
    FPStretchablePolygon::selectObject();
    // The timer restarts at the moment of selection; startUnselected sets it to the never-selected
    // value instead.
    timeSinceSelected_ = 0;
}

bool FPRoom::attemptToRemoveVertexAtPoint(const QVVector2& point)
{
    enforceVisibilityBoolArrayMatchesPolygonVertices();
    // The index of the vertex at exactly the point. removalKeepsOutlineUsable decides whether
    // removing it is allowed before anything changes.
    const std::int64_t a = polygon().indexOfVertexThatEqualsPoint(point);
    if (!removalKeepsOutlineUsable(a))
        return false;
    [[maybe_unused]] const auto n = static_cast<std::int64_t>(wallVisibilityBoolArray_.size());
    assert(n == polygon().numberOfSides() && a < n && "one visibility flag per vertex");
    polygon().forcedRemovalOfVertexAtIndex(a);
    // Only now that the outline has changed do the flags follow, so the two never disagree.
    extraStretchVerticeWasRemovedAtIndex(a, MergedWall::Either);
    return true;
}

// ---- Items placed in the room -----------------------------------------------------------------

bool FPRoom::roomIsAbleToInsertFitout(const FPFitout& fitout) const
{
    // Uses the fitout's displayed position, so a fitout being dragged is tested where it is shown.
    // Every vertex must lie inside or on the outline.
    return fitout.polygonCurrentDisplayPosition().allVerticesLieWithinOrOnPolygon(polygon());
}

bool FPRoom::attemptToInsertFitout(const std::shared_ptr<FPFitout>& fitout)
{
    // A null item or one that does not fit changes nothing and answers false.
    if (!fitout || !roomIsAbleToInsertFitout(*fitout))
        return false;
    assertPlaceableInRoom(*fitout, fitouts_, parentFloor());
    fitouts_.push_back(fitout);
    return true;
}

// Answers whether the fitout was in this room's list; a fitout that was not found leaves the list
// unchanged.
bool FPRoom::attemptToRemoveFitout(const FPFitout* fitout) { return FPItemLists::takeItem(fitouts_, fitout) != nullptr; }

bool FPRoom::roomIsAbleToInsertFreedraw(const FPFreedraw& freedraw) const
{
    const KTPolygon shown = freedraw.polygonCurrentDisplayPosition();
    // A freedraw line is judged by its vertex at index 1, any other freedraw by its centroid. A
    // point on an edge counts as inside.
    const QVVector2 reference = dynamic_cast<const FPFreedrawLine*>(&freedraw)
                                    ? shown.vertexPositionAtUnregulatedIndex(1)
                                    : shown.centroid();
    return polygon().simplePolygonBoundsPointIncludingEdges(reference);
}

bool FPRoom::attemptToInsertFreedraw(const std::shared_ptr<FPFreedraw>& freedraw)
{
    if (!freedraw || !roomIsAbleToInsertFreedraw(*freedraw))
        return false;
    assertPlaceableInRoom(*freedraw, freedraws_, parentFloor());
    freedraws_.push_back(freedraw);
    return true;
}

bool FPRoom::attemptToRemoveFreedraw(const FPFreedraw* freedraw) { return FPItemLists::takeItem(freedraws_, freedraw) != nullptr; }

bool FPRoom::roomIsAbleToInsertOpening(const FPOpening& opening, double& wallTangentAngleStorage,
                                       std::int64_t& wallIndexStorage) const
{
    const KTPolygon& outline = polygon();
    // An outline with fewer than two sides has no wall to take an opening.
    if (outline.numberOfSides() < 2)
        return false;
    const QVVector2 centre = opening.polygonCurrentDisplayPosition().centroid();
    // The opening's centre must lie on an edge; the index found is that edge's starting vertex.
    const std::int64_t index = outline.indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(centre, true);
    if (index < 0)
        return false;
    const double angle = outline.angleOfLineToNextVertexFromVertexWithIndex(index);
    // Both ends of the opening, half its width either way along the wall's direction, must also
    // lie on an edge. Example: width 0.9 on a wall at angle 0 tests the centre shifted by 0.45 m
    // each way in x.
    const double halfWidth = opening.edgeWidth() / 2;
    const QVVector2 along {halfWidth * std::cos(angle), halfWidth * std::sin(angle)};
    if (outline.indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(centre + along, true) < 0 ||
        outline.indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(centre - along, true) < 0)
        return false;
    // The outputs are written only on success; on failure the caller's values are left as they
    // were.
    wallTangentAngleStorage = angle;
    wallIndexStorage = index;
    return true;
}

bool FPRoom::attemptToInsertOpening(const std::shared_ptr<FPOpening>& opening)
{
    double angle = 0;
    std::int64_t index = 0;
    if (!opening || !roomIsAbleToInsertOpening(*opening, angle, index))
        return false;
    assertPlaceableInRoom(*opening, openings_, parentFloor());
    assert(!opening->owningRoom() && "an opening is on one room's wall at a time");
    // The opening joins the list before its edge position is worked out. If that conversion fails,
    // the opening stays with a warning and position 0 along its wall.
    openings_.push_back(opening);
    double position = 0;
    std::int64_t startingIndex = 0;
    if (!polygon().attemptToConvertPointToEdgeCoordinates(opening->polygonCurrentDisplayPosition().centroid(), position,
                                                          startingIndex))
        KTLog::print("WARNING: Cannot calculate the normalised wall position of the opening.");
    // Passes the edge index from the fit test; startingIndex from the conversion is not used.
    opening->setOwningRoom(this, angle, static_cast<double>(index), position);
    return true;
}

bool FPRoom::attemptToRemoveOpening(const FPOpening* opening)
{
    auto removed = FPItemLists::takeItem(openings_, opening);
    if (!removed)
        return false;
    // A removed opening no longer refers to this room.
    removed->clearOwningRoom();
    return true;
}

void FPRoom::reinsertRoomAndBlockFreedrawsIntoBlock()
{
    FPFloor* floor = parentFloor();
    if (!floor)
        return;
    std::vector<std::shared_ptr<FPFreedraw>> roomFreedraws;
    // Both lists are emptied first, then every freedraw is offered to the floor again: the room's,
    // then the floor's own. The floor's insert decides whether each lands in a room or on the
    // floor, and its answer is not checked here.
    roomFreedraws.swap(freedraws_);
    std::vector<std::shared_ptr<FPFreedraw>> floorFreedraws;
    floorFreedraws.swap(floor->floorFreedraws());
    for (const auto& freedraw : roomFreedraws)
        floor->attemptToInsertFreedrawIntoFloor(freedraw);
    for (const auto& freedraw : floorFreedraws)
        floor->attemptToInsertFreedrawIntoFloor(freedraw);
}

void FPRoom::moveFPPolygon(const QVVector2& translation)
{
    // Items placed in the room move by exactly the room's translation, so they keep their places
    // relative to it.
    FPStretchablePolygon::moveFPPolygon(translation);
    for (const auto& fitout : fitouts_)
        fitout->moveFPPolygon(translation);
    for (const auto& opening : openings_)
        opening->moveFPPolygon(translation);
    for (const auto& freedraw : freedraws_)
        freedraw->moveFPPolygon(translation);
}


// ---- Name, surface and width ------------------------------------------------------------------

void FPRoom::setName(const std::string& name)
{
    name_ = name;
    redrawLabel();
}

void FPRoom::cycleRoomSurfaceType()
{
    // Toggles between white (0) and tiled (1); any other value becomes 1 only if it was 0, so an
    // unknown type becomes 0.
    roomSurfaceType_ = roomSurfaceType_ == 0 ? 1 : 0;
    // The fill is rebuilt for the new surface at once, and the surface button's title changes with
    // it.
    generatePrimaryVerts();
    refreshRelevantButtons();
}

std::string FPRoom::surfaceButtonTitle() const
{
    if (roomSurfaceType_ == 0)
        return "Surface:\nWhite";
    if (roomSurfaceType_ == 1)
        return "Surface:\nTiled";
    warnUnknownSurface();
    return "";
}

FPColour FPRoom::labelHazeColourEnum() const
{
    // A tiled room uses the tiled-label haze unless it is selected, and then its current fill
    // enum. A white room always uses its current fill enum.
    if (roomSurfaceType_ == 1)
        return selected() ? currentPrimaryColourEnum() : FPColourTiledLabelHaze;
    if (roomSurfaceType_ == 0)
        return currentPrimaryColourEnum();
    warnUnknownSurface();
    return FPColourDefault;
}

double FPRoom::openingThickness() const
{
    const FPBlock* block = parentBlock();
    // The block's opening thickness, or the default external wall thickness without a block, plus
    // this room's extra thickness.
    return (block ? block->openingThickness() : FPBlock::kDefaultExternalWallThickness) + extraOpeningThickness_;
}

void FPRoom::setThickness(double thickness)
{
    // NaN is refused before the base, so the ceiling height is never copied from an unchanged
    // value by mistake.
    if (std::isnan(thickness))
        return;
    FPStretchablePolygon::setThickness(thickness);
    // The width value is the ceiling height. It is read back after the base has limited it, so
    // both always agree.
    ceilingHeight_ = this->thickness();
    redrawLabel();
}

void FPRoom::unitsHaveChanged() { redrawLabel(); }

// ---- Drawing ----------------------------------------------------------------------------------

void FPRoom::setColourEnumsFromState()
{
    // Sets both enums in one step, so the fill and wall colours always come from the same state.
    auto show = [this](FPColour primary, FPColour secondary) {
        setCurrentPrimaryColourEnum(primary);
        setCurrentSecondaryColourEnum(secondary);
    };
    auto validOrNot = [&](bool valid) {
        show(valid ? FPColourValidFill : FPColourInvalidFill, valid ? FPColourValidWall : FPColourInvalidWall);
    };
    // States are checked in this order, so the first match wins: move, rotation, stretch as
    // master, stretch as slave, selected, idle. A selected room being moved therefore shows valid
    // or invalid colours, not the selected ones.
    if (moveInProgress())
        validOrNot(validMove());
    else if (rotationInProgress())
        validOrNot(validRotation());
    else if (stretchInProgress() && master())
        validOrNot(validStretch());
    else if (stretchInProgress())
        show(validStretch() ? FPColourValidFillSlave : FPColourInvalidFillSlave,
             validStretch() ? FPColourValidWallSlave : FPColourInvalidWallSlave);
    else if (selected())
        show(FPColourSelectedFill, FPColourSelectedWall);
    else
        show(FPColourRoomFill, FPColourCustom);
}

void FPRoom::openglDrawPrimaryVertsRaw()
{
    // The enums are set on every draw, so the colour state is always the one last drawn.
    setColourEnumsFromState();
    // An invalid stretch shows no fill (the base leaves it out) and no walls, only the red outline
    // of the secondary pass; the room's fitouts still show.
    FPStretchablePolygon::openglDrawPrimaryVertsRaw();
    if (!stretchIsInvalid())
        for (const auto& wall : walls_)
            if (KTVerts* verts = wall->wallVerts())
                verts->drawVerts();
    // Fitouts are drawn inside the room's primary pass. Openings and freedraws have their own draw
    // calls below for the floor to order.
    for (const auto& fitout : fitouts_)
        fitout->openglDrawFPPolygon();
}

void FPRoom::openglDrawAllOpenings()
{
    for (const auto& opening : openings_)
        opening->openglDrawFPPolygon();
}

void FPRoom::openglDrawAllFreedraws()
{
    for (const auto& freedraw : freedraws_)
        freedraw->openglDrawFPPolygon();
}

// ---- Returning an item ------------------------------------------------------------------------

bool FPRoom::restoreItemAtIndex(const std::shared_ptr<FPPolygon>& item, std::size_t index)
{
    auto insertAt = [index](auto& list, const auto& entry) {
        // An index past the end of the list appends the item, so a list that has shrunk still
        // takes it back.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), entry);
    };
    if (auto fitout = std::dynamic_pointer_cast<FPFitout>(item)) {
        assertPlaceableInRoom(*fitout, fitouts_, parentFloor());
        insertAt(fitouts_, fitout);
        return true;
    }
    if (auto opening = std::dynamic_pointer_cast<FPOpening>(item)) {
        assertPlaceableInRoom(*opening, openings_, parentFloor());
        insertAt(openings_, opening);
        // An opening put back rejoins this room's walls through its kept edge coordinates.
        opening->rejoinOwningRoom(this);
        return true;
    }
    if (auto freedraw = std::dynamic_pointer_cast<FPFreedraw>(item)) {
        assertPlaceableInRoom(*freedraw, freedraws_, parentFloor());
        insertAt(freedraws_, freedraw);
        return true;
    }
    // Any other kind of item is not a room's to hold.
    return false;
}

// ---- Move -------------------------------------------------------------------------------------

std::shared_ptr<FPRoom> FPRoom::asGroupMember() { return std::shared_ptr<FPRoom>(std::shared_ptr<FPRoom>(), this); }

FPRoom::OutlineBackup FPRoom::outlineBackup() const
{
    // The opening entries are parallel lists in the order of openings_: a raw pointer used only as
    // an identity, plus that opening's outline and edge coordinates.
    OutlineBackup backup {polygon(), wallVisibilityBoolArray_, {}, {}, {}, {}, {}};
    for (const auto& opening : openings_) {
        backup.openings.push_back(opening.get());
        backup.openingPolygons.push_back(opening->polygon());
        backup.openingEdgeIndices.push_back(opening->edgeIndex());
        backup.openingEdgePositions.push_back(opening->normalisedEdgePosition());
        backup.openingEdgeAngles.push_back(opening->edgeAngle());
    }
    return backup;
}

bool FPRoom::matchesOutlineBackup(const OutlineBackup& backup) const
{
    const auto& mine = polygon().polygonVertices();
    const auto& saved = backup.polygon.polygonVertices();
    // Exact equality only: any change in count, order, flags, or a single coordinate bit counts as
    // changed.
    if (mine.size() != saved.size() || wallVisibilityBoolArray_ != backup.wallVisibility ||
        openings_.size() != backup.openings.size())
        return false;
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (mine[i].vector2() != saved[i].vector2())
            return false;
    for (std::size_t i = 0; i < openings_.size(); ++i) {
        const FPOpening& opening = *openings_[i];
        // Openings are matched by identity and position in the list as well as by coordinates.
        if (&opening != backup.openings[i] || opening.edgeIndex() != backup.openingEdgeIndices[i] ||
            opening.normalisedEdgePosition() != backup.openingEdgePositions[i] ||
            opening.edgeAngle() != backup.openingEdgeAngles[i])
            return false;
        const auto& corners = opening.polygon().polygonVertices();
        const auto& savedCorners = backup.openingPolygons[i].polygonVertices();
        if (corners.size() != savedCorners.size())
            return false;
        for (std::size_t j = 0; j < corners.size(); ++j)
            if (corners[j].vector2() != savedCorners[j].vector2())
                return false;
    }
    return true;
}

void FPRoom::restoreOutlineBackup(const OutlineBackup& backup)
{
    // Most rooms of a floor are untouched by a move: they keep their vertex data.
    if (matchesOutlineBackup(backup))
        return;
    // The outline and flags come back together, so the walls are generated from a matching pair.
    polygon() = backup.polygon;
    wallVisibilityBoolArray_ = backup.wallVisibility;
    generateFPPolygonVerts();
    // Openings are restored only after generation, so the walls they sit on exist again.
    for (std::size_t i = 0; i < backup.openings.size(); ++i) {
        FPOpening* opening = backup.openings[i];
        // Only openings still on this room's walls; they never leave during a move of a room.
        if (std::none_of(openings_.begin(), openings_.end(), [&](const auto& own) { return own.get() == opening; }))
            continue;
        opening->restoreEdgeCoordinates(backup.openingPolygons[i], backup.openingEdgeIndices[i],
                                        backup.openingEdgePositions[i], backup.openingEdgeAngles[i]);
    }
}

void FPRoom::beginMove()
{
    // A second begin during a move is ignored, so the backups taken at the first begin survive.
    if (moveInProgress())
        return;
    FPFloor* floor = parentFloor();
    auto& backups = editState().preMoveFloorBackup_;
    // Every room of the floor is backed up before anything changes, because the vertex removal
    // below edits neighbours too.
    backups.clear();
    if (floor)
        for (const auto& room : floor->rooms())
            backups.emplace_back(room, room->outlineBackup());
    FPStretchablePolygon::beginMove();
    if (!floor)
        return;
    // A non-owning pointer to this room (aliasing an empty owner), so the group holds no ownership
    // of it.
    const FPFloor::RoomGroup self {asGroupMember()};
    // Vertices that neighbours kept only because this room touched them there go.
    FPFloor::removeAllRedundantPolygonVerticesFromGroup(floor->getACopyOfAllRoomsExcludingRooms(self));
    FPFloor::removeAllRedundantPolygonVerticesFromGroup(self);
    floor->generateAllWallVertsWithSeperateRooms(self);
    // The snapping references are gathered after the walls are separated, from the outlines as
    // they now stand.
    setSnappingReferenceVertices(getAllReferenceVerticesInBlockForMeToSnapTo());
    auto& edges = editState().neighbourEdges_;
    edges.clear();
    // The neighbours' outward edges are gathered once per move, for the face-to-face snap in
    // calculateMoveTranslationFromUserTranslation.
    for (const auto& room : floor->rooms())
        if (room.get() != this)
            for (const FPFaceSnap::Edge& edge : FPFaceSnap::outwardEdgesOf(room->polygon()))
                edges.push_back(edge);
}

void FPRoom::calculateMoveTranslationFromUserTranslation(const QVVector2& userTranslation)
{
    // The base's vertex snapping runs first; the face snap then adjusts its result.
    FPStretchablePolygon::calculateMoveTranslationFromUserTranslation(userTranslation);
    if (!snapDuringMove() || !editState_ || editState_->neighbourEdges_.empty())
        return;
    FPDesignSceneInterface* scene = designScene();
    const double tolerance = scene ? scene->constructionTolerance() : FPDesignSceneInterface::kConstructionTolerance;
    FPBlock* block = parentBlock();
    const double thickness = block ? block->externalWallThickness() : FPBlock::kDefaultExternalWallThickness;
    KTPolygon moved = polygon();
    moved.move(moveTranslation());
    // A face within wall thickness plus tolerance of a neighbour's face is pulled against it, so
    // that the two rooms share one wall.
    const auto snap = FPFaceSnap::faceToFaceSnap(FPFaceSnap::outwardEdgesOf(moved), editState_->neighbourEdges_,
                                                 thickness + tolerance, tolerance);
    if (!snap)
        return;
    setMoveTranslation(moveTranslation() + snap->offset);
    if (!block)
        return;
    // A pull across the corners' guides leaves them pointing at the wrong place.
    if (std::abs(snap->offset.x) >= kPointTolerance)
        block->clearConstructionLines(false);
    if (std::abs(snap->offset.y) >= kPointTolerance)
        block->clearConstructionLines(true);
    if (snap->offset.x != 0 || snap->offset.y != 0)
        block->clearAllConstructionCircles();
    if (scene) {
        auto start = scene->viewportPointFromOpenGLPoint(snap->sharedStart);
        auto end = scene->viewportPointFromOpenGLPoint(snap->sharedEnd);
        // The shared wall is highlighted only when both ends convert to viewport points.
        if (start && end)
            block->setSharedWallHighlight(std::make_pair(*start, *end));
    }
}

std::vector<KTVector2> FPRoom::getAllReferenceVerticesInBlockForMeToSnapTo() const
{
    std::vector<KTVector2> references = FPStretchablePolygon::getAllReferenceVerticesInBlockForMeToSnapTo();
    // The loop covers every room of the floor, this room included.
    if (const FPFloor* floor = parentFloor())
        for (const auto& room : floor->rooms())
            room->addMyReferenceVerticesForSnappingToArray(references);
    return references;
}

bool FPRoom::overlapsAnyOtherRoom(const KTPolygon& shape) const
{
    const FPFloor* floor = parentFloor();
    if (!floor)
        return false;
    // Overlap excludes edges, so rooms sharing a wall do not collide. Without a floor nothing can
    // overlap.
    return std::any_of(floor->rooms().begin(), floor->rooms().end(), [&](const auto& room) {
        return room.get() != this && shape.simplePolygonOverlapsOtherSimplePolygonExcludingEdges(room->polygon());
    });
}

void FPRoom::calculateMoveValidity()
{
    KTPolygon moved = polygon();
    moved.move(moveTranslation());
    // Tested on a moved copy, so the room's own outline stays as it was until the move ends.
    setValidMove(!overlapsAnyOtherRoom(moved));
}

void FPRoom::cancelMove()
{
    if (!moveInProgress())
        return;
    // The design scene may delete this room (a new room called off): keep it alive to the end.
    const auto keepAlive = weak_from_this().lock();
    FPStretchablePolygon::cancelMove();
    FPFloor* floor = parentFloor();
    if (!floor) {
        releaseEditStateWhenIdle();
        return;
    }
    // Every room goes back to its outline from before the move, so a called-off move changes
    // nothing; a deleted room is no longer on the floor and touches no neighbour.
    for (const auto& [weakRoom, backup] : editStateOrNone().preMoveFloorBackup_) {
        const auto room = weakRoom.lock();
        if (!room)
            continue;
        const bool onFloor = std::any_of(floor->rooms().begin(), floor->rooms().end(),
                                         [&](const auto& entry) { return entry.get() == room.get(); });
        if (onFloor)
            room->restoreOutlineBackup(backup);
    }
    if (editState_)
        editState_->preMoveFloorBackup_.clear();
    releaseEditStateWhenIdle();
    // The walls are regenerated after every outline is restored, so shared walls merge again.
    floor->generateAllWallVerts();
}

void FPRoom::endMove()
{
    if (!moveInProgress())
        return;
    // An invalid drop is undone in full through cancelMove, backups included.
    if (!validMove()) {
        cancelMove();
        return;
    }
    FPStretchablePolygon::endMove();
    if (editState_)
        editState_->preMoveFloorBackup_.clear();
    releaseEditStateWhenIdle();
    FPFloor* floor = parentFloor();
    if (!floor)
        return;
    // Redundant vertices are removed from the whole floor first; the T-junction corners are added
    // after, so that only needed splits remain.
    FPFloor::removeAllRedundantPolygonVerticesFromGroup(floor->rooms());
    addRequiredVerticesToParentLand();
    floor->generateAllWallVerts();
    // Freedraws may now lie in other rooms; each is placed again, then the texts still in this
    // room are laid out anew.
    reinsertRoomAndBlockFreedrawsIntoBlock();
    for (const auto& freedraw : freedraws_)
        if (auto* text = dynamic_cast<FPFreedrawText*>(freedraw.get()))
            text->redrawTextLabel();
}

// ---- Label move -------------------------------------------------------------------------------

void FPRoom::beginMoveOfRoomLabel()
{
    moveRoomLabelInProgress_ = true;
    // The label offset at the start of the drag; each progress step adds the total translation to
    // it.
    editState().preMoveRoomLabelOffsetBackup_ = roomLabelOffset_;
}

void FPRoom::progressMoveOfRoomLabelWithUserTranslation(const QVVector2& userTranslation)
{
    const std::optional<KTVector2>& backup = preMoveRoomLabelOffsetBackup();
    if (!moveRoomLabelInProgress_ || !backup)
        return;
    // A translation that is not finite is ignored, so the offset stays finite; every call measures
    // from the start of the drag, not from the last step.
    if (!std::isfinite(userTranslation.x) || !std::isfinite(userTranslation.y))
        return;
    KTVector2 offset = *backup;
    offset.move(userTranslation);
    roomLabelOffset_ = offset;
}

void FPRoom::cancelMoveOfRoomLabel()
{
    if (!moveRoomLabelInProgress_)
        return;
    moveRoomLabelInProgress_ = false;
    // Puts the label back where it was before the drag.
    if (const std::optional<KTVector2>& backup = preMoveRoomLabelOffsetBackup())
        roomLabelOffset_ = *backup;
    if (editState_)
        editState_->preMoveRoomLabelOffsetBackup_.reset();
    releaseEditStateWhenIdle();
}

void FPRoom::endMoveOfRoomLabel()
{
    // Ending keeps the current offset; only the backup goes.
    moveRoomLabelInProgress_ = false;
    if (editState_)
        editState_->preMoveRoomLabelOffsetBackup_.reset();
    releaseEditStateWhenIdle();
}

// ---- Edit state -------------------------------------------------------------------------------

FPRoom::EditState& FPRoom::editState()
{
    // Made on first use; while nothing is being edited, a room holds no edit state.
    if (!editState_)
        editState_ = std::make_unique<EditState>();
    return *editState_;
}

const FPRoom::EditState& FPRoom::editStateOrNone() const
{
    // A shared empty state, so const readers need no null check and never create one.
    static const EditState none;
    return editState_ ? *editState_ : none;
}

// Dropped once no move, stretch or move of the label keeps anything in it.
void FPRoom::releaseEditStateWhenIdle()
{
    // Kept while a stretch runs, or while any backup is still held.
    if (!editState_ || stretchInProgress() || editState_->preMoveRoomLabelOffsetBackup_ ||
        !editState_->preMoveFloorBackup_.empty() || !editState_->preStretchFloorBackup_.empty())
        return;
    editState_.reset();
}

// ---- T-junction vertices ----------------------------------------------------------------------

namespace {

// Rooms whose rectangles are apart (by more than the on-segment tolerance) share no wall point.
constexpr double kTouchPadding = 0.01;

// Only a cheap test: true means the two rooms may share a point, false that they surely cannot. A
// missing or empty rectangle answers true. Example: x from 0 to 4 against x from 4.005 to 8 still
// counts, because of the 0.01 padding.
bool mayTouch(const KTPolygon& a, const KTPolygon& b)
{
    const auto& ra = a.boundingRect();
    const auto& rb = b.boundingRect();
    if (!ra || !rb || ra->isEmpty() || rb->isEmpty())
        return true;
    return ra->xMin() <= rb->xMax() + kTouchPadding && rb->xMin() <= ra->xMax() + kTouchPadding &&
           ra->yMin() <= rb->yMax() + kTouchPadding && rb->yMin() <= ra->yMax() + kTouchPadding;
}

void warnVertexNotCreated() { KTLog::print("WARNING: Additional vertex not created..."); }

} // namespace

void FPRoom::insertMyCornersIntoWallsOfRoom(FPRoom& other)
{
    std::size_t w = 0;
    // The wall list is rebuilt after every insertion, so the scan restarts at wall 0 and ends only
    // after a full pass with no insertion.
    while (w < other.walls().size()) {
        const KTPointLine line = other.walls()[w]->wallLine();
        bool inserted = false;
        for (const KTVector2& corner : polygon().polygonVertices()) {
            if (!line.segmentPassesThroughPoint(corner, false))
                continue;
            // A failed insertion is warned about and the next corner is tried on the same wall.
            if (other.attemptToInsertVertexAtPoint(corner)) {
                other.generateFPPolygonVerts();
                inserted = true;
                break;
            }
            warnVertexNotCreated();
        }
        w = inserted ? 0 : w + 1;
    }
}

void FPRoom::insertCornersOfRoomIntoMyWalls(const FPRoom& other)
{
    for (const KTVector2& corner : other.polygon().polygonVertices()) {
        std::size_t w = 0;
        // For each corner, this room's walls are scanned again from the start after every
        // insertion, since generation replaced them.
        while (w < walls_.size()) {
            if (walls_[w]->wallLine().segmentPassesThroughPoint(corner, false)) {
                if (attemptToInsertVertexAtPoint(corner)) {
                    generateFPPolygonVerts();
                    w = 0;
                    continue;
                }
                warnVertexNotCreated();
            }
            ++w;
        }
    }
}

void FPRoom::addRequiredVerticesToParentLand()
{
    FPFloor* floor = parentFloor();
    if (!floor)
        return;
    // Only rooms whose rectangles meet this room's can share a wall point with it; the others are
    // passed over, which changes no result.
    for (const auto& other : floor->rooms())
        if (other.get() != this && mayTouch(polygon(), other->polygon()))
            insertMyCornersIntoWallsOfRoom(*other);
    // Two passes: first this room's corners go into the neighbours' walls, then the neighbours'
    // corners go into this room's walls. That way both sides of a shared wall get the same split
    // points.
    for (const auto& other : floor->rooms())
        if (other.get() != this && mayTouch(polygon(), other->polygon()))
            insertCornersOfRoomIntoMyWalls(*other);
}

bool FPRoom::attemptToInsertVertexAtPoint(const QVVector2& point)
{
    enforceVisibilityBoolArrayMatchesPolygonVertices();
    // The edge is found before insertion, so the new vertex's wall inherits the visibility of the
    // wall it splits.
    const std::int64_t index = polygon().indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(point, false);
    if (index < 0 || wallVisibilityBoolArray_.empty())
        return false;
    const auto k = static_cast<std::size_t>(index) % wallVisibilityBoolArray_.size();
    const bool visible = wallVisibilityBoolArray_[k];
    // The flags follow only once the outline has taken the vertex, so the two never disagree.
    if (!polygon().attemptToInsertVertexOnPolygonEdge(point))
        return false;
    // Example: flags [T, F, T, T] and a point on edge 1 give [T, F, F, T, T]: both halves of the
    // split wall stay hidden.
    wallVisibilityBoolArray_.insert(wallVisibilityBoolArray_.begin() + static_cast<std::ptrdiff_t>(k + 1), visible);
    // Openings find their edge index and position again on the outline with one more edge.
    for (const auto& opening : openings_)
        opening->recalculateEdgeCoordinatesFromPosition();
    return true;
}

// ---- Corners and splits -----------------------------------------------------------------------

bool FPRoom::splitVertexIsRemoveable(const QVVector2& point) const
{
    const FPFloor* floor = parentFloor();
    if (!floor)
        return FPStretchablePolygon::splitVertexIsRemoveable(point);
    bool found = false;
    for (const auto& room : floor->rooms()) {
        // Every room with a vertex at the point must have a straight angle there; if no room has
        // one, the split vertex cannot be removed.
        if (!room->polygon().containsVertex(point))
            continue;
        if (!room->polygon().angleAtVertexIsPI(point))
            return false;
        found = true;
    }
    return found;
}

namespace {

// A corner edit made at the point on every room of the floor that takes it (rooms sharing a wall
// share its corners), then the floor's walls once; answers whether any room changed.
bool editCornerOfEveryRoomAt(FPFloor& floor, const std::function<bool(FPRoom&)>& edit)
{
    // Each changed room is regenerated at once; the floor's walls are rebuilt once at the end.
    bool any = false;
    for (const auto& room : floor.rooms())
        if (edit(*room)) {
            room->generateFPPolygonVerts();
            any = true;
        }
    if (any)
        floor.generateAllWallVerts();
    return any;
}

} // namespace

bool FPRoom::userWantsToInsertSplitVertex(const QVVector2& point)
{
    FPFloor* floor = parentFloor();
    // Every room with an edge through the point is split there, not only this room, so shared
    // walls keep matching corners.
    return floor && editCornerOfEveryRoomAt(*floor, [&](FPRoom& room) { return room.attemptToInsertVertexAtPoint(point); });
}

bool FPRoom::userWantsToRemoveSplitVertex(const QVVector2& point)
{
    FPFloor* floor = parentFloor();
    // Removal is refused unless every room holding the point has a straight angle there.
    return floor && splitVertexIsRemoveable(point) &&
           editCornerOfEveryRoomAt(*floor, [&](FPRoom& room) { return room.attemptToRemoveVertexAtPoint(point); });
}

bool FPRoom::toggleVisibilityOfWallThatContainsPoint(const QVVector2& point)
{
    bool changed = false;
    // The toggle rebuilds the flags from the walls, not the walls themselves: the list stays put.
    for (const auto& wall : walls_)
        if (wall->wallLine().segmentPassesThroughPoint(point, false)) {
            wall->toggleVisibility();
            changed = true;
        }
    return changed;
}

// ---- Rotation and mirror ----------------------------------------------------------------------

void FPRoom::rotateFPPolygon(double angle, const QVVector2& pivot)
{
    // A non-finite angle or pivot is refused before anything turns.
    if (!std::isfinite(angle) || !std::isfinite(pivot.x) || !std::isfinite(pivot.y))
        return;
    FPStretchablePolygon::rotateFPPolygon(angle, pivot);
    for (const auto& fitout : fitouts_)
        fitout->rotateFPPolygon(angle, pivot);
    // Openings are not turned on their own: they are placed again from their edge coordinates on
    // the turned outline.
    for (const auto& opening : openings_)
        opening->recalculatePositionFromEdgeCoordinates();
    for (const auto& freedraw : freedraws_)
        freedraw->rotateFPPolygon(angle, pivot);
}

void FPRoom::mirrorAboutLine(const KTPointLine& line)
{
    // A line that is not a valid mirror line, or a reflection refused during a move, changes
    // nothing.
    if (!isMirrorLine(line) || refuseReflectionWhileMoving())
        return;
    reflectFPPolygonAboutLine(line);
    // The label offset is relative to the room: it turns over about the same direction through
    // the origin.
    const double angle = line.angle();
    // A line through the origin at the mirror's angle, defined by the points at 0 and 10 along it;
    // the label offset, relative to the room's centre, turns over about it.
    roomLabelOffset_.reflectAboutLine(KTPointLine(KTVector2(0.0, 0.0), KTVector2(10 * std::cos(angle), 10 * std::sin(angle))));
    for (const auto& fitout : fitouts_)
        fitout->mirrorAboutLine(line);
    for (const auto& opening : openings_) {
        opening->recalculatePositionFromEdgeCoordinates();
        // Reflection swaps the wall's sides, so the opening's perpendicular flip is toggled as
        // well as its position being re-derived.
        opening->toggleFlippedPerpendicular();
    }
    for (const auto& freedraw : freedraws_)
        freedraw->mirrorAboutLine(line);
}

void FPRoom::beginRotation()
{
    FPStretchablePolygon::beginRotation();
    // Only this room stands apart; no floor backup is taken, because a cancelled rotation only
    // regenerates walls.
    if (FPFloor* floor = parentFloor())
        floor->generateAllWallVertsWithSeperateRooms({asGroupMember()});
}

void FPRoom::calculateRotationValidity()
{
    KTPolygon turned = polygon();
    // Tested on a turned copy about the room's centre, with the current rotation angle.
    turned.rotate(rotationAngle(), coordsOfCentreOpenGL());
    setValidRotation(!overlapsAnyOtherRoom(turned));
}

void FPRoom::cancelRotation()
{
    if (!rotationInProgress())
        return;
    FPStretchablePolygon::cancelRotation();
    if (FPFloor* floor = parentFloor())
        floor->generateAllWallVerts();
}

void FPRoom::endRotation()
{
    if (!rotationInProgress())
        return;
    // An invalid drop is undone through cancelRotation.
    if (!validRotation()) {
        cancelRotation();
        return;
    }
    FPStretchablePolygon::endRotation();
    FPFloor* floor = parentFloor();
    if (!floor)
        return;
    FPFloor::removeAllRedundantPolygonVerticesFromGroup(floor->rooms());
    addRequiredVerticesToParentLand();
    reinsertRoomAndBlockFreedrawsIntoBlock();
    for (const auto& freedraw : freedraws_)
        if (auto* text = dynamic_cast<FPFreedrawText*>(freedraw.get()))
            text->redrawTextLabel();
    // Unlike endMove, the walls are regenerated after the freedraws have been placed again.
    floor->generateAllWallVerts();
}

// ---- Stretch ----------------------------------------------------------------------------------

FPStretchablePolygon::StretchCandidates FPRoom::roomsOfFloorAsStretchCandidates() const
{
    // Every room of the floor is offered, this room included; the base decides which become
    // slaves.
    StretchCandidates candidates;
    if (const FPFloor* floor = parentFloor()) {
        candidates.reserve(floor->rooms().size());
        for (const auto& room : floor->rooms())
            candidates.push_back(room);
    }
    return candidates;
}

void FPRoom::beginStretchOfVertexNearestToPoint(const KTVector2& point, FPStretchablePolygon& masterPolygon,
                                                const StretchCandidates* possibleSlaves)
{
    if (stretchInProgress())
        return;
    // Only the master backs up the floor and separates the group; a slave just joins the base's
    // stretch.
    const bool asMaster = &masterPolygon == this;
    if (asMaster)
        prepareFloorForStretch();
    FPStretchablePolygon::beginStretchOfVertexNearestToPoint(point, masterPolygon, possibleSlaves);
    // If the base declined to begin, the backup just taken is dropped and the edit state may go.
    if (asMaster && stretchInProgress())
        standApartForStretch();
    else if (asMaster)
        dropFloorBackupAfterFailedBegin();
}

void FPRoom::beginStretchOfEdgeThatContainsPoint(const KTVector2& point, FPStretchablePolygon& masterPolygon,
                                                 const StretchCandidates* possibleSlaves)
{
    if (stretchInProgress())
        return;
    const bool asMaster = &masterPolygon == this;
    if (asMaster)
        prepareFloorForStretch();
    FPStretchablePolygon::beginStretchOfEdgeThatContainsPoint(point, masterPolygon, possibleSlaves);
    if (asMaster && stretchInProgress())
        standApartForStretch();
    else if (asMaster)
        dropFloorBackupAfterFailedBegin();
}

void FPRoom::prepareFloorForStretch()
{
    auto& backups = editState().preStretchFloorBackup_;
    backups.clear();
    if (const FPFloor* floor = parentFloor())
        for (const auto& room : floor->rooms())
            backups.emplace_back(room, room->outlineBackup());
}

void FPRoom::dropFloorBackupAfterFailedBegin()
{
    if (editState_)
        editState_->preStretchFloorBackup_.clear();
    releaseEditStateWhenIdle();
}

FPFloor::RoomGroup FPRoom::stretchGroup()
{
    // The master comes first as a non-owning pointer, then each live slave that is a room.
    FPFloor::RoomGroup group {asGroupMember()};
    for (const auto& slave : liveSlaves())
        if (auto room = std::dynamic_pointer_cast<FPRoom>(slave))
            group.push_back(room);
    return group;
}

void FPRoom::standApartForStretch()
{
    FPFloor* floor = parentFloor();
    if (!floor)
        return;
    const FPFloor::RoomGroup group = stretchGroup();
    // Redundant vertices are removed only from the rooms outside the group, so that the group's
    // walls can be drawn apart from them.
    FPFloor::removeAllRedundantPolygonVerticesFromGroup(floor->getACopyOfAllRoomsExcludingRooms(group));
    floor->generateAllWallVertsWithSeperateRooms(group);
}

void FPRoom::restoreFloorFromStretchBackup()
{
    FPFloor* floor = parentFloor();
    if (!floor)
        return;
    for (const auto& [weakRoom, backup] : editStateOrNone().preStretchFloorBackup_) {
        const auto room = weakRoom.lock();
        // A room deleted since the begin, or no longer on this floor, is skipped.
        const bool onFloor = room && std::any_of(floor->rooms().begin(), floor->rooms().end(),
                                                 [&](const auto& entry) { return entry.get() == room.get(); });
        if (onFloor)
            room->restoreOutlineBackup(backup);
    }
    if (editState_)
        editState_->preStretchFloorBackup_.clear();
}

void FPRoom::progressStretchWithUserTranslation(const QVVector2& userTranslation)
{
    FPStretchablePolygon::progressStretchWithUserTranslation(userTranslation);
    // Only the master redraws the group's walls on each update, so the group is not redrawn once
    // per member.
    if (stretchInProgress() && master() && parentFloor())
        FPFloor::generateWallVertsForGroup(stretchGroup(), true);
}

void FPRoom::calculateStretchValidity()
{
    FPStretchablePolygon::calculateStretchValidity();
    if (!validStretch())
        return;
    if (const FPFloor* floor = parentFloor())
        for (const auto& room : floor->rooms())
            if (room.get() != this && !room->stretchInProgress() &&
                polygon().simplePolygonOverlapsOtherSimplePolygonExcludingEdges(room->polygon())) {
                setValidStretch(false);
                return;
            }
    for (const auto& fitout : fitouts_)
        if (!roomIsAbleToInsertFitout(*fitout)) {
            setValidStretch(false);
            return;
        }
    // An opening whose ends no longer lie on the outline would be dropped by the next load.
    for (const auto& opening : openings_) {
        double angle = 0;
        std::int64_t index = 0;
        if (!roomIsAbleToInsertOpening(*opening, angle, index)) {
            setValidStretch(false);
            return;
        }
    }
}

void FPRoom::cancelStretch()
{
    if (!stretchInProgress())
        return;
    // Read before the base cancels, since the base may clear the master state.
    const bool wasMaster = master();
    FPStretchablePolygon::cancelStretch();
    if (editState_) {
        editState_->stretchVisibilityBeforeTranslation_.clear();
        editState_->polygonBeforeStretchCleanUp_.reset();
    }
    // A slave only clears its own state; the master restores the whole floor and regenerates the
    // walls.
    if (!wasMaster) {
        releaseEditStateWhenIdle();
        return;
    }
    restoreFloorFromStretchBackup();
    releaseEditStateWhenIdle();
    if (FPFloor* floor = parentFloor())
        floor->generateAllWallVerts();
}

void FPRoom::endStretch()
{
    if (!stretchInProgress())
        return;
    // An invalid stretch is undone in full through cancelStretch.
    if (!validStretch()) {
        cancelStretch();
        return;
    }
    const bool wasMaster = master();
    FPStretchablePolygon::endStretch();
    if (editState_) {
        editState_->stretchVisibilityBeforeTranslation_.clear();
        editState_->polygonBeforeStretchCleanUp_.reset();
    }
    // Placed on the stretched walls at every update, the openings now find their walls on the
    // final outline.
    for (const auto& opening : openings_)
        opening->recalculateEdgeCoordinatesFromPosition();
    // Master and slaves each add their T-junction corners and place their freedraws again; only
    // the master regenerates the floor's walls.
    addRequiredVerticesToParentLand();
    reinsertRoomAndBlockFreedrawsIntoBlock();
    if (!wasMaster) {
        releaseEditStateWhenIdle();
        return;
    }
    if (editState_)
        editState_->preStretchFloorBackup_.clear();
    releaseEditStateWhenIdle();
    if (FPFloor* floor = parentFloor())
        floor->generateAllWallVerts();
}

void FPRoom::backupBeforeStretch()
{
    FPStretchablePolygon::backupBeforeStretch();
    // Matched before the copy, so the backup's flags fit the outline being stretched.
    enforceVisibilityBoolArrayMatchesPolygonVertices();
    EditState& state = editState();
    state.preStretchVisibilityBackup_ = wallVisibilityBoolArray_;
    // Two copies: one to restore on cancel, and one that each update starts from and that extra
    // vertices are added to.
    state.stretchVisibilityBeforeTranslation_ = wallVisibilityBoolArray_;
    state.polygonBeforeStretchCleanUp_.reset();
    for (const auto& opening : openings_)
        opening->backupBeforeRoomStretch();
}

void FPRoom::restoreDueToCancelledStretch()
{
    FPStretchablePolygon::restoreDueToCancelledStretch();
    // The flags come back from the backup taken at the begin.
    wallVisibilityBoolArray_ = preStretchVisibilityBackup();
    for (const auto& opening : openings_)
        opening->restoreFromBackup();
}

void FPRoom::editVerticesDuringStretch()
{
    // Every update starts again from the copy taken at the begin, flags included; the clean-up
    // then reports each vertex it removes, and the flags follow.
    EditState& state = editState();
    // The flags restart from the begin's copy on each update, so vertices removed in earlier
    // updates do not pile up.
    wallVisibilityBoolArray_ = state.stretchVisibilityBeforeTranslation_;
    // The outline before this update's clean-up, kept for the openings' edge coordinates (see
    // polygonOfOpeningEdgeCoordinates).
    keepCopyOf(polygon(), state.polygonBeforeStretchCleanUp_);
    FPStretchablePolygon::editVerticesDuringStretch();
    for (const auto& opening : openings_)
        opening->recalculatePositionFromEdgeCoordinates();
}

void FPRoom::extraStretchVerticeWasAddedAtIndex(std::int64_t index)
{
    // Added to the copy taken at the begin: its flags gain the new (visible) wall.
    auto& flags = editState().stretchVisibilityBeforeTranslation_;
    // A negative index inserts at the front, and one past the end appends.
    const auto at = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(flags.size()));
    flags.insert(flags.begin() + at, true);
    for (const auto& opening : openings_)
        opening->recalculateEdgeCoordinatesFromPosition();
}

void FPRoom::extraStretchVerticeWasRemovedAtIndex(std::int64_t index, MergedWall merged)
{
    auto& flags = wallVisibilityBoolArray_;
    const auto n = static_cast<std::int64_t>(flags.size());
    // The flags describe the outline before the removal: one more than it has now.
    if (n != polygon().numberOfSides() + 1 || index < 0 || index >= n)
        return;
    // c is the wall before the removed vertex, b the wall after it; index 0 wraps c to the last
    // flag.
    const auto c = static_cast<std::size_t>((index - 1 + n) % n);
    const auto b = static_cast<std::size_t>(index);
    const bool visible = merged == MergedWall::Previous ? flags[c]
                         : merged == MergedWall::Next   ? flags[b]
                                                        : flags[c] || flags[b];
    flags[c] = visible;
    // Example: flags [T, F, T, T] and vertex 2 removed give c = 1 and b = 2. Previous gives [T, F,
    // T], Next and Either give [T, T, T].
    flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(b));
    // While the stretch runs, openings keep coordinates on the outline before its clean-up.
    if (!stretchInProgress())
        for (const auto& opening : openings_)
            opening->recalculateEdgeCoordinatesFromPosition();
}

const KTPolygon& FPRoom::polygonOfOpeningEdgeCoordinates() const
{
    // During a stretch, openings measure along the outline before this update's clean-up, so
    // removed vertices do not shift their edge indices.
    if (stretchInProgress() && editState_ && editState_->polygonBeforeStretchCleanUp_)
        return *editState_->polygonBeforeStretchCleanUp_;
    return polygon();
}

void FPRoom::updateRelevantButtonsWithButtonManger(FPItemButtons& buttons)
{
    FPStretchablePolygon::updateRelevantButtonsWithButtonManger(buttons);
    // The label submenu's entries are set only while that menu is open.
    if (buttons.buttonIsSelectedWithID(FPButtonID::kRoomLabelMenu)) {
        // A label that shows nothing cannot be moved, a hidden name not renamed.
        buttons.setActivatedOfButtonWithID(FPButtonID::kRoomMoveLabel, showLabelName_ || showLabelDimensions_);
        buttons.showAlternateTextOfButtonWithID(FPButtonID::kRoomName, !showLabelName_);
        buttons.setActivatedOfButtonWithID(FPButtonID::kRoomRename, showLabelName_);
        buttons.showAlternateTextOfButtonWithID(FPButtonID::kRoomSize, !showLabelDimensions_);
        buttons.setActivatedOfButtonWithID(FPButtonID::kRoomCeilingHeight, showLabelDimensions_);
        buttons.distributeChildrenOfButtonWithID(FPButtonID::kRoomLabelMenu);
    }
    // The surface title is set on every update; an unknown surface type gets an empty title and a
    // warning.
    buttons.setLabelTextOfButtonWithID(FPButtonID::kRoomSurface, surfaceButtonTitle());
}
