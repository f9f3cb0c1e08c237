#pragma once

#include "library/base/CGTypes.hpp"
#include "library/geometry/QVVector2.hpp"
#include "plan/FPStretchablePolygon.hpp"

#include <cstdint>
#include <optional>
#include <string>

class FPRoom;

// How an opening's symbol picture is fitted to the opening's width W (tw, th: the texture size).
// The numbers are stored in plan files ("OpeningType").
enum FPOpeningType : std::int64_t {
    FPOpeningTypeScaled = 0,    // W by th * W / tw
    FPOpeningTypeSqueezed = 1,  // min(W, tw) by th
    FPOpeningTypeFixed = 2,     // tw by th
    FPOpeningTypeStretched = 3, // W by th
    FPOpeningTypeCavity = 4,    // W by the block's internal wall thickness
};

// A door, window or plain opening on a room's wall. Its polygon is a rectangle lying across the
// wall: vertex 0 at its lower-left corner, counter-clockwise, so edges 0 and 2 run along the wall
// (the opening's width) and edges 1 and 3 across it (the wall's depth). Its fill blanks out the
// wall; the symbol picture is drawn on top, fitted by the opening type and mirrored by the flips.
//
// It remembers where it sits on its room's outline in edge coordinates (start vertex of the edge
// and the centre's fraction along it), so it follows its wall when the room changes shape. The
// edge coordinates and the room are not saved: the room places the opening again when loading.
//
// The owning room holds the opening in its openings list and outlives it there; a room that lets
// the opening go (removal, its own end) clears the reference with clearOwningRoom().
class FPOpening final : public FPStretchablePolygon {
public:
    // The new opening's centre, width W, texture size and picture. Its depth is the block's opening
    // thickness (the external wall thickness).
    FPOpening(const QVVector2& position, double parallelLength, const CGSize& textureSize, FPFloor* parentFloor,
              const std::optional<std::string>& filename, std::int64_t openingType);
    // Keeps type, width, depth and flips; the copy belongs to no room until one places it.
    explicit FPOpening(const FPOpening& other);
    FPOpening(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    KTPlistDictionary dictionaryCopy() const override;

    // New openings appear up and to the right of the finger, so the finger does not hide them.
    static QVVector2 offsetTouchPointForVisibilityUnderFinger(const QVVector2& touchPoint);

    // ---- Fields -----------------------------------------------------------------------------
    std::int64_t openingType() const { return openingType_; }
    bool flippedParallel() const { return flippedParallel_; }
    bool flippedPerpendicular() const { return flippedPerpendicular_; }
    std::int64_t edgeIndex() const { return edgeIndex_; }
    double normalisedEdgePosition() const { return normalisedEdgePosition_; }
    double edgeAngle() const { return edgeAngle_; }
    double edgeWidth() const { return edgeWidth_; }
    double edgeHeight() const { return edgeHeight_; }
    double movingDisplayAngle() const { return movingDisplayAngle_; }
    const std::optional<QVVector2>& preRoomStretchPosition() const { return preRoomStretchPosition_; }
    FPRoom* owningRoom() const { return owningRoom_; }

    // ---- Symbol -----------------------------------------------------------------------------
    // The drawn width and height of the symbol for the opening type. An unknown type warns and
    // answers the texture size.
    CGSize symbolSize() const;
    void generateSecondaryVerts() override;

    // ---- Place on the wall ------------------------------------------------------------------
    // The move translation that slides the opening along the nearest wall long enough to hold it
    // (within 2 of the desired centre), or the user's translation when there is none.
    QVVector2 slideTranslationFromUserTranslation(const QVVector2& userTranslation) const;

    // ---- Move -------------------------------------------------------------------------------
    // A dragged opening slides along walls; it may be dropped where a room of the floor takes it.
    void beginMove() override;
    void calculateMoveTranslationFromUserTranslation(const QVVector2& userTranslation) override;
    void calculateMoveValidity() override;
    void endMove() override;
    // Turns the rectangle about its centroid so that edge 0 points along the angle.
    void setEdgeAngle(double edgeAngle);
    void setOwningRoom(FPRoom* room, double wallTangentAngle, double wallIndex, double normalisedWallPosition);
    void clearOwningRoom() { owningRoom_ = nullptr; }
    // Back on the wall it left, with the edge coordinates it kept (a drag called off).
    void rejoinOwningRoom(FPRoom* room) { owningRoom_ = room; }
    // Puts back a place on the wall saved before the room changed (an edit called off).
    void restoreEdgeCoordinates(const KTPolygon& polygon, std::int64_t edgeIndex, double normalisedEdgePosition,
                                double edgeAngle);
    void recalculatePositionFromEdgeCoordinates();
    void recalculateEdgeCoordinatesFromPosition();
    // The depth is the owning room's opening thickness, or the block's without a room.
    void recalculateEdgeHeight();
    void setEdgeHeight(double edgeHeight);
    void implementInternalWallThickness() override { recalculateEdgeHeight(); }
    void implementExternalWallThickness() override { recalculateEdgeHeight(); }
    // From the room's edge to the true centre of its wall (external walls are off-centre).
    QVVector2 openingWallOffset() const;

    // While the owning room is stretched the opening is re-placed from its edge coordinates; these
    // undo that when the stretch is cancelled.
    void backupBeforeRoomStretch();
    void restoreFromBackup();

    // ---- Stretch: the opening resizes along its wall ----------------------------------------
    // One edge marker at each end of the opening (edges 1 and 3), drawn at the centre of the wall.
    void updateStretchPointsInArray(std::vector<FPStretchPoint>& array) const override;
    // The width follows the stretched outline (edge 0).
    void editVerticesDuringStretch() override;
    // Also invalid when the owning room could no longer take the opening where it now is.
    void calculateStretchValidity() override;
    // The symbol is rebuilt at the new width; the place on the wall is taken from the new centre.
    void progressStretchWithUserTranslation(const QVVector2& userTranslation) override;
    void restoreDueToCancelledStretch() override;
    void endStretch() override;

    void toggleFlippedParallel() { flippedParallel_ = !flippedParallel_; }
    void toggleFlippedPerpendicular() { flippedPerpendicular_ = !flippedPerpendicular_; }

    // Inside the rectangle, or within r of the centroid: r is the larger of 0.5 and half the
    // largest of the texture width, half the texture height and the width.
    bool touchedByPoint(const QVVector2& point) const override;

    // ---- Colour wheel -------------------------------------------------------------------------
    // Always opaque, and never lighter than 0.9, so that the symbol on white stays visible.
    double minimumPaletteAlpha(const FPUserSelectorInterface& selector) override { return 1.0; }
    double maximumPaletteLightness(const FPUserSelectorInterface& selector) override { return 0.9; }

    // ---- Drawing (needs a GL context) -------------------------------------------------------
    // Fill, selection ring, then the symbol on top: the ring is drawn with the symbol, while the
    // opening is selected or dragged.
    void openglSetUpForDraw() override;
    void openglDrawSecondaryVertsRaw() override;
    void openglDrawSelectionDonutVertsRaw() override {}
    void openglPullDownAfterDraw() override;

private:
    // Every opening has a selection ring and the rooms' fill; then its vertex data is made.
    void finishConstruction();
    double edge0Angle() const;

    std::int64_t openingType_ = FPOpeningTypeScaled;
    bool flippedParallel_ = false;
    bool flippedPerpendicular_ = true;
    std::int64_t edgeIndex_ = 0;
    double normalisedEdgePosition_ = 0;
    double edgeAngle_ = 0;
    double edgeWidth_ = 1.0;
    double edgeHeight_ = 1.0;
    double movingDisplayAngle_ = 0;
    std::optional<QVVector2> preRoomStretchPosition_;
    FPRoom* owningRoom_ = nullptr;
};
