/*
 * Implements a wall opening as a rectangle whose width runs along a wall and whose depth runs
 * across it. Its fields are saved to and loaded from a plist dictionary, and its symbol picture is
 * built as separate textured vertex data. While it is dragged, the move translation is slid onto
 * the nearest wall that can hold it, and a room of the floor decides whether the drop is valid.
 * Once it has a room, its edge index and normalised position keep it on that room's outline, and
 * setEdgeAngle turns it to match. Drawing pushes a matrix in openglSetUpForDraw that
 * openglPullDownAfterDraw pops, so the two must be called as a pair.
 */
#include "plan/FPOpening.hpp"

#include "library/base/KTLog.hpp"
#include "library/colour/KTColourUtilities.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/SHMatrixStack.hpp"
#include "rendering/SHTexture.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace {

double blockOpeningThickness(const FPFloor* floor)
{
    // With no floor, or a floor without a block, the depth falls back to the default external wall
    // thickness.
    const FPBlock* block = floor ? floor->parentBlock() : nullptr;
    return block ? block->openingThickness() : FPBlock::kDefaultExternalWallThickness;
}

// Keeps NaN or infinite values read from a file out of the width and depth.
double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// The opening sits across the wall: W along it, T across it, centred on the position.
KTPolygon openingRect(const QVVector2& centre, double width, double depth)
{
    // For example, centre (2, 3), width 1 and depth 0.3 give a rectangle with origin (1.5, 2.85)
    // and size 1 by 0.3. Edge 0 is its bottom side, which runs along the wall.
    return KTPolygon(CGRect{{centre.x - width / 2, centre.y - depth / 2}, {width, depth}});
}

// The matrix stack turns by degrees, so pi / 2 radians becomes 90.
float degrees(double radians) { return static_cast<float>(radians * 180.0 / std::numbers::pi); }

// A tap finds an opening when it is within this distance of its rectangle's centre at least.
constexpr double kMinimumTouchRadius = 0.5;
// The sliding search looks at walls up to 2 from the desired centre.
constexpr double kWallSnapDistanceSquared = 4.0;

} // namespace

FPOpening::FPOpening(const QVVector2& position, double parallelLength, const CGSize& textureSize,
                     FPFloor* parentFloor, const std::optional<std::string>& filename, std::int64_t openingType)
    : FPStretchablePolygon(openingRect(position, parallelLength, blockOpeningThickness(parentFloor)), true, parentFloor),
      openingType_(openingType),
      edgeWidth_(parallelLength),
      edgeHeight_(blockOpeningThickness(parentFloor))
{
    setClassString("FPOpening");
    setShowOutlineDuringInvalidStretch(false);
    initialiseTexture(filename, textureSize);
    const FPBlock* block = parentBlock();
    // A new symbol takes the block's fit-out colour, or black when the opening has no block.
    initialiseCustomSecondaryColourHSLA(block ? block->fitoutDefaultColourHSLA() : *KTColourHSLA::blackColour());
    finishConstruction();
}

FPOpening::FPOpening(const FPOpening& other)
    : FPStretchablePolygon(other),
      openingType_(other.openingType_),
      flippedParallel_(other.flippedParallel_),
      flippedPerpendicular_(other.flippedPerpendicular_),
      edgeWidth_(other.edgeWidth_),
      edgeHeight_(other.edgeHeight_)
{
    finishConstruction();
}

FPOpening::FPOpening(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPStretchablePolygon(dictionary, parentFloor),
      openingType_(KTStorage::loadIntegerFromDictionary(&dictionary, "OpeningType", FPOpeningTypeScaled)),
      flippedParallel_(KTStorage::loadBoolFromDictionary(&dictionary, "FlippedParallel", false)),
      flippedPerpendicular_(KTStorage::loadBoolFromDictionary(&dictionary, "FlippedPerpendicular", true)),
      edgeWidth_(finiteOr(KTStorage::loadCGFloatFromDictionary(&dictionary, "EdgeWidth", 1.0), 1.0)),
      edgeHeight_(finiteOr(KTStorage::loadCGFloatFromDictionary(&dictionary, "EdgeHeight", 1.0), 1.0))
{
    setClassString("FPOpening");
    limitThicknessToWidthLimits();
    // Older versions stored symbols in white, which vanish on the white fill: show them in black.
    if (KTColourUtilities::colour(secondaryColourHSLA().rgba(), QVColour(1, 1, 1, 1), 0.05, true))
        initialiseCustomSecondaryColourHSLA(*KTColourHSLA::blackColour());
    finishConstruction();
}

void FPOpening::finishConstruction()
{
    initialiseUseSelectionDonut(true);
    setCurrentPrimaryColourEnum(FPColourRoomFill);
    generateFPPolygonVerts();
}

KTPlistDictionary FPOpening::dictionaryCopy() const
{
    KTPlistDictionary d = FPStretchablePolygon::dictionaryCopy();
    d.set("OpeningType", openingType_);
    // Width and depth are written as floats, so a saved and reloaded opening may differ from the
    // original in the last digits.
    d.set("EdgeWidth", static_cast<float>(edgeWidth_));
    d.set("EdgeHeight", static_cast<float>(edgeHeight_));
    d.set("FlippedParallel", flippedParallel_);
    d.set("FlippedPerpendicular", flippedPerpendicular_);
    return d;
}

QVVector2 FPOpening::offsetTouchPointForVisibilityUnderFinger(const QVVector2& touchPoint)
{
    // Shifts the point by one unit along both axes, for example (3, 4) becomes (4, 5).
    return touchPoint + QVVector2{1, 1};
}

// ---- Symbol -------------------------------------------------------------------------------------

CGSize FPOpening::symbolSize() const
{
    const double w = edgeWidth_;
    const double tw = textureWidth();
    const double th = textureHeight();
    switch (openingType_) {
    case FPOpeningTypeScaled:
        // A picture without a width cannot be scaled: it keeps its height.
        return {w, tw > 0 ? th * w / tw : th};
    case FPOpeningTypeSqueezed:
        // The symbol is narrowed to the opening's width but never widened past the texture's own
        // width.
        return {w < tw ? w : tw, th};
    case FPOpeningTypeFixed:
        return {tw, th};
    case FPOpeningTypeStretched:
        return {w, th};
    case FPOpeningTypeCavity: {
        const FPBlock* block = parentBlock();
        // The height comes from the internal wall thickness, not from the texture, with a default
        // when there is no block.
        return {w, block ? block->internalWallThickness() : FPBlock::kDefaultInternalWallThickness};
    }
    default:
        KTLog::print("WARNING: Unknown opening type.");
        return {tw, th};
    }
}

void FPOpening::generateSecondaryVerts()
{
    FPStretchablePolygon::generateSecondaryVerts();
    // Without a picture, only the base class's secondary data is made, and no symbol is drawn.
    if (!textureFilename())
        return;
    // Drawn about the opening's centre from its left end; the drawing places and turns it.
    const CGSize size = symbolSize();
    auto verts = std::make_unique<KTVerts>();
    // The rectangle starts at the opening's left end, so a narrower symbol is not centred. For
    // example, width 1 with a squeezed 0.8 texture spans -0.5 to 0.3.
    verts->generateWithRect(CGRect{{-edgeWidth_ / 2, -size.height / 2}, size}, *textureFilename(),
                            secondaryColourHSLA());
    verts->setShaderType(KTVertsShaderTypeCustomShaderAdd_PositionTexture_uColor);
    // The texture is sampled without smoothing, and its edge pixels are clamped instead of
    // repeated.
    verts->prepareTextureWhenMade([](SHTexture& texture) {
        texture.setTexParameters(SHTextureFilter::Nearest, SHTextureFilter::Nearest, SHTextureWrap::ClampToEdge,
                                 SHTextureWrap::ClampToEdge);
    });
    // This replaces whatever secondary group the base call stored.
    secondaryVertGroupStorage() = std::make_unique<KTVertGroup>(std::move(verts));
}

// ---- Place on the wall --------------------------------------------------------------------------

QVVector2 FPOpening::slideTranslationFromUserTranslation(const QVVector2& userTranslation) const
{
    // The search works on the opening's real centroid plus the drag, because the displayed
    // position is only the centroid shifted by the move translation.
    const QVVector2 centroid = polygon().centroid();
    const QVVector2 desiredCentre = centroid + userTranslation;
    const double width = edgeWidth_;
    std::optional<QVVector2> best;
    double bestDistanceSquared = 0;
    if (FPFloor* floor = parentFloor()) {
        for (const auto& room : floor->rooms()) {
            for (const auto& wall : room->walls()) {
                const KTPointLine& line = wall->wallLine();
                // Walls whose line lies 2 or more from the desired centre are skipped early.
                if (line.distanceSquaredFromLineToPoint(desiredCentre) >= kWallSnapDistanceSquared)
                    continue;
                // The opening's ends must stay on the wall.
                if (line.segmentLengthSquared() <= width * width)
                    continue;
                KTPointLine inner = line;
                // Pulling each end in by half the width keeps the centre at least W/2 from both
                // wall ends. For example, a 3-long wall and width 1 leave the middle 2.
                inner.moveEachPointTowardTheOtherAlongLineByDistance(width / 2);
                const QVVector2 projection = inner.segmentProjectionOfPoint(desiredCentre).vector2();
                const QVVector2 offset = projection - desiredCentre;
                const double distanceSquared = offset.x * offset.x + offset.y * offset.y;
                // The nearest projection wins, and on a tie the wall found first is kept.
                if (!best || distanceSquared < bestDistanceSquared) {
                    best = projection;
                    bestDistanceSquared = distanceSquared;
                }
            }
        }
    }
    // The projection onto the shortened segment can lie farther than the line distance checked
    // earlier, so the distance is checked again. When no wall qualifies, the drag moves the
    // opening freely.
    if (best && bestDistanceSquared <= kWallSnapDistanceSquared)
        return *best - centroid;
    return userTranslation;
}

void FPOpening::beginMove()
{
    FPStretchablePolygon::beginMove();
    // Each drag starts with no wall angle until a room accepts a position.
    movingDisplayAngle_ = 0;
}

void FPOpening::calculateMoveTranslationFromUserTranslation(const QVVector2& userTranslation)
{
    clearConstructionGuides();
    // The slid translation replaces the user's raw one, so the displayed position follows the
    // wall.
    setMoveTranslation(slideTranslationFromUserTranslation(userTranslation));
}

void FPOpening::calculateMoveValidity()
{
    double angle = 0;
    std::int64_t index = 0;
    const FPFloor* floor = parentFloor();
    // The floor's rooms decide whether any of them could insert the opening here, and report the
    // wall angle and index.
    const bool valid = floor && floor->anyRoomIsAbleToInsertOpening(*this, angle, index);
    setValidMove(valid);
    // The angle is stored only when valid, so over an invalid spot the opening stays shown at the
    // last accepted angle, or 0 if none was accepted yet.
    if (valid)
        movingDisplayAngle_ = angle;
}

void FPOpening::endMove()
{
    // Ending a move that never began does nothing.
    if (!moveInProgress())
        return;
    // A new opening dropped where no wall takes it is deleted by the end: keep it to the end.
    const auto keepAlive = weak_from_this().lock();
    // Validity is read before the base end, which finishes the move.
    const bool applied = validMove();
    FPStretchablePolygon::endMove();
    movingDisplayAngle_ = 0;
    // A drag called off leaves the opening exactly where it was, its corners untouched.
    if (applied)
        setEdgeAngle(edgeAngle_);
}

void FPOpening::restoreEdgeCoordinates(const KTPolygon& polygon, std::int64_t edgeIndex, double normalisedEdgePosition,
                                       double edgeAngle)
{
    // Assigns outline, edge coordinates and angle as given, without re-turning, so the saved
    // corners return exactly.
    this->polygon() = polygon;
    edgeIndex_ = edgeIndex;
    normalisedEdgePosition_ = normalisedEdgePosition;
    edgeAngle_ = edgeAngle;
    generateFPPolygonVerts();
}

double FPOpening::edge0Angle() const
{
    // An outline with fewer than two vertices has no edge 0, so the angle reads as 0.
    return polygon().numberOfSides() >= 2 ? polygon().angleOfLineToNextVertexFromVertexWithIndex(0) : 0;
}

void FPOpening::setEdgeAngle(double edgeAngle)
{
    // A non-finite angle is ignored and leaves the outline and stored angle unchanged.
    if (!std::isfinite(edgeAngle))
        return;
    edgeAngle_ = edgeAngle;
    // Turning by nothing would still move the corners by rounding (about the centroid and back).
    const double turn = edgeAngle - edge0Angle();
    if (turn != 0)
        polygon().rotate(turn, polygon().centroid());
    generateFPPolygonVerts();
}

void FPOpening::setOwningRoom(FPRoom* room, double wallTangentAngle, double wallIndex, double normalisedWallPosition)
{
    // The room must share the opening's floor.
    assert(room && room->parentFloor() == parentFloor() && "an opening is placed by a room of its floor");
    owningRoom_ = room;
    setEdgeAngle(wallTangentAngle);
    // The index arrives as a double and is truncated; a non-finite index or position becomes 0.
    edgeIndex_ = std::isfinite(wallIndex) ? static_cast<std::int64_t>(wallIndex) : 0;
    normalisedEdgePosition_ = std::isfinite(normalisedWallPosition) ? normalisedWallPosition : 0;
    // The depth is taken from the new room's thickness, which also re-places the opening on its
    // edge.
    recalculateEdgeHeight();
}

void FPOpening::recalculatePositionFromEdgeCoordinates()
{
    // A room outline without an edge has no wall to stand on.
    if (!owningRoom_ || owningRoom_->polygonOfOpeningEdgeCoordinates().numberOfSides() < 2) {
        KTLog::print("WARNING: Cannot recalculate position from edge coordinates.");
        return;
    }
    // While the room is stretched the coordinates refer to its outline before the clean-up.
    const KTPolygon& roomPolygon = owningRoom_->polygonOfOpeningEdgeCoordinates();
    // The centre goes to the point at the stored fraction along the stored edge; then the opening
    // is turned to that edge's direction, which also rebuilds its vertex data.
    polygon().moveCentroidToPosition(roomPolygon.normalisedEdgePoint(normalisedEdgePosition_, edgeIndex_).vector2());
    setEdgeAngle(roomPolygon.angleOfLineToNextVertexFromVertexWithIndex(edgeIndex_));
}

void FPOpening::recalculateEdgeCoordinatesFromPosition()
{
    if (!owningRoom_) {
        KTLog::print("WARNING: Cannot recalculate edge coordinates from position.");
        return;
    }
    // While the room is stretched the coordinates refer to its outline before the stretch.
    const KTPolygon& roomPolygon = owningRoom_->stretchInProgress() && owningRoom_->polygonBeforeStretchTranslation()
                                       ? *owningRoom_->polygonBeforeStretchTranslation()
                                       : owningRoom_->polygon();
    double position = 0;
    std::int64_t index = 0;
    // When the point cannot be converted, the previous edge coordinates and angle are kept.
    if (!roomPolygon.attemptToConvertPointToEdgeCoordinates(polygon().centroid(), position, index)) {
        KTLog::print("WARNING: Cannot convert point to edge coordinates.");
        return;
    }
    edgeIndex_ = index;
    normalisedEdgePosition_ = position;
    setEdgeAngle(roomPolygon.angleOfLineToNextVertexFromVertexWithIndex(index));
}

void FPOpening::recalculateEdgeHeight()
{
    setEdgeHeight(owningRoom_ ? owningRoom_->openingThickness() : blockOpeningThickness(parentFloor()));
}

void FPOpening::setEdgeHeight(double edgeHeight)
{
    // The vertex moves below assume the four-corner rectangle; any other outline is left alone.
    if (polygon().numberOfSides() != 4) {
        KTLog::print("WARNING: Cannot set edge height as the opening does not have 4 sides.");
        return;
    }
    if (!std::isfinite(edgeHeight))
        return;
    edgeHeight_ = edgeHeight;
    // Vertices 2 and 3 move across the wall; re-placing on the edge then centres the deeper
    // rectangle on the wall again.
    const QVVector2 centre = polygon().centroid();
    // Vertices 2 and 3 move along edge 1's direction by the change in depth. For example, depth
    // 0.3 to 0.35 moves them 0.05 across the wall.
    const double change = edgeHeight - polygon().lengthOfEdgeAtStartingIndex(1);
    const double across = polygon().angleOfLineToNextVertexFromVertexWithIndex(1);
    const QVVector2 offset{change * std::cos(across), change * std::sin(across)};
    polygon().moveVertexAtUnregulatedIndex(2, offset);
    polygon().moveVertexAtUnregulatedIndex(3, offset);
    if (owningRoom_) {
        recalculatePositionFromEdgeCoordinates();
        return;
    }
    // Not yet on a wall (a new opening being dragged): stay centred where it was, without the
    // warning of an opening that lost its room.
    polygon().moveCentroidToPosition(centre);
    generateFPPolygonVerts();
}

QVVector2 FPOpening::openingWallOffset() const
{
    if (!owningRoom_)
        return {0, 0};
    // A missing wall at the stored index means no offset.
    const auto wall = owningRoom_->wallAtIndex(edgeIndex_);
    if (!wall)
        return {0, 0};
    const double offset = wall->wallCentreOffset();
    // This is the normal to the wall direction. For example, angle 0 and offset 0.1 give (0, 0.1),
    // up to rounding.
    const double angle = edgeAngle_ + std::numbers::pi / 2;
    return {offset * std::cos(angle), offset * std::sin(angle)};
}

// The centroid is saved so a cancelled room stretch can undo the per-frame re-placing.
void FPOpening::backupBeforeRoomStretch() { preRoomStretchPosition_ = polygon().centroid(); }

void FPOpening::restoreFromBackup()
{
    // Without a backup, restoring does nothing; the backup is cleared after use, so a second
    // restore also does nothing.
    if (!preRoomStretchPosition_)
        return;
    polygon().moveCentroidToPosition(*preRoomStretchPosition_);
    preRoomStretchPosition_.reset();
    generateFPPolygonVerts();
    // The edge coordinates are re-derived from the restored centre, against the room outline
    // chosen as above.
    recalculateEdgeCoordinatesFromPosition();
}

bool FPOpening::touchedByPoint(const QVVector2& point) const
{
    // A point on the rectangle or its edges always counts as a touch.
    if (polygon().simplePolygonBoundsPointIncludingEdges(point))
        return true;
    // For example, a 0.8 by 0.6 texture on a 1-wide opening gives a largest value of 1 and a
    // radius of 0.5; a 2-wide opening gives a radius of 1.
    const float largest = std::max({static_cast<float>(textureWidth()), static_cast<float>(textureHeight()) / 2.0f,
                                    static_cast<float>(edgeWidth_)});
    const float radius = std::max(static_cast<float>(kMinimumTouchRadius), largest / 2.0f);
    const QVVector2 offset = point - polygon().centroid();
    const float distanceSquared = static_cast<float>(offset.x * offset.x + offset.y * offset.y);
    return distanceSquared <= radius * radius;
}

// ---- Drawing ------------------------------------------------------------------------------------

void FPOpening::openglSetUpForDraw()
{
    FPStretchablePolygon::openglSetUpForDraw();
    // While its room is stretched, the opening is re-placed from its edge coordinates on every
    // frame it is drawn.
    if (owningRoom_ && owningRoom_->stretchInProgress())
        recalculatePositionFromEdgeCoordinates();
    // A ring with no move in progress uses the normal selection colour; during a drag, it shows
    // whether the current place is valid.
    setCurrentSelectionDonutColourEnum(!moveInProgress() ? FPColourSelectionDonut
                                       : validMove()     ? FPColourValidSelectionDonut
                                                         : FPColourInvalidSelectionDonut);
    SHMatrixStack& stack = SHMatrixStack::shared();
    // This push is popped in openglPullDownAfterDraw.
    stack.push();
    if (moveInProgress()) {
        // Shown turned to the wall it would go on (inside the move's translation).
        const QVVector2 centre = polygon().centroid();
        stack.translate(static_cast<float>(centre.x), static_cast<float>(centre.y));
        // The turn is relative to edge 0's current direction, so the drawn rectangle points along
        // the moving display angle.
        stack.rotateZ(degrees(movingDisplayAngle_ - edge0Angle()));
        stack.translate(static_cast<float>(-centre.x), static_cast<float>(-centre.y));
    } else if (owningRoom_) {
        const QVVector2 offset = openingWallOffset();
        stack.translate(static_cast<float>(offset.x), static_cast<float>(offset.y));
    }
}

void FPOpening::openglDrawSecondaryVertsRaw()
{
    // The ring shows a selected opening, and whether the place under a dragged one would take it.
    if (selected() || moveInProgress())
        FPStretchablePolygon::openglDrawSelectionDonutVertsRaw();
    if (!secondaryVertGroup())
        return;
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.push();
    const QVVector2 centre = polygon().centroid();
    stack.translate(static_cast<float>(centre.x), static_cast<float>(centre.y));
    // While moving, the outer matrix already adds the extra turn, so only edge 0's own direction
    // is applied here.
    stack.rotateZ(degrees(moveInProgress() ? edge0Angle() : edgeAngle_));
    // A scale of -1 mirrors the symbol along the wall, across it, or both.
    stack.scale(flippedParallel_ ? -1.0f : 1.0f, flippedPerpendicular_ ? -1.0f : 1.0f);
    FPStretchablePolygon::openglDrawSecondaryVertsRaw();
    stack.pop();
}

void FPOpening::openglPullDownAfterDraw()
{
    // The matrix pushed in set-up is popped before the base class pull-down, in reverse order of
    // set-up.
    SHMatrixStack::shared().pop();
    FPStretchablePolygon::openglPullDownAfterDraw();
}

// ---- Stretch ------------------------------------------------------------------------------------

void FPOpening::updateStretchPointsInArray(std::vector<FPStretchPoint>& array) const
{
    array.clear();
    if (polygon().numberOfSides() != 4)
        return;
    const QVVector2 shift = openingWallOffset();
    // Edges 1 and 3 are the opening's ends, so dragging their midpoints changes the width along
    // the wall.
    for (std::int64_t edge : {1, 3}) {
        const KTVector2 middle = polygon().midpointOfEdgeAtStartingIndex(edge);
        array.push_back(FPStretchPoint::stretchEdgeWithDisplayPosition(
            KTVector2(middle.vector2() + shift), middle,
            polygon().angleOfEdgeTangentWithCounterClockwiseDirectionAtStartingIndex(edge)));
    }
}

void FPOpening::editVerticesDuringStretch()
{
    FPStretchablePolygon::editVerticesDuringStretch();
    if (polygon().numberOfSides() >= 2)
        edgeWidth_ = polygon().lengthOfEdgeAtStartingIndex(0);
}

void FPOpening::calculateStretchValidity()
{
    FPStretchablePolygon::calculateStretchValidity();
    if (!validStretch() || !owningRoom_)
        return;
    double angle = 0;
    std::int64_t index = 0;
    // A stretch that passes the base checks still fails when the owning room cannot insert the
    // opening at its new size and place.
    if (!owningRoom_->roomIsAbleToInsertOpening(*this, angle, index))
        setValidStretch(false);
}

void FPOpening::progressStretchWithUserTranslation(const QVVector2& userTranslation)
{
    FPStretchablePolygon::progressStretchWithUserTranslation(userTranslation);
    implementSecondaryColour();
}

void FPOpening::restoreDueToCancelledStretch()
{
    FPStretchablePolygon::restoreDueToCancelledStretch();
    if (polygon().numberOfSides() >= 2)
        edgeWidth_ = polygon().lengthOfEdgeAtStartingIndex(0);
    // The symbol is rebuilt at the restored width.
    generateSecondaryVerts();
}

void FPOpening::endStretch()
{
    if (!stretchInProgress())
        return;
    // Validity is read before the base end, which finishes the stretch.
    const bool applied = validStretch();
    FPStretchablePolygon::endStretch();
    if (polygon().numberOfSides() >= 2)
        edgeWidth_ = polygon().lengthOfEdgeAtStartingIndex(0);
    generateSecondaryVerts();
    implementSecondaryColour();
    // The centre moved along the wall: without new edge coordinates the next change of the room
    // would put the opening back where it was.
    if (applied && owningRoom_)
        recalculateEdgeCoordinatesFromPosition();
}
