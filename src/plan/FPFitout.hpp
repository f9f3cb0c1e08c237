#pragma once

#include "plan/FPStretchablePolygon.hpp"

#include <optional>
#include <string>

// A piece of furniture or a fitting: a picture stretched over a rectangle, tinted with the item's
// secondary colour. It belongs to the room that contains it, or else to its floor.
class FPFitout final : public FPStretchablePolygon {
public:
    void updateRelevantButtonsWithButtonManger(FPItemButtons& buttonManager) override;
    // Stretches narrower or lower than this are refused.
    static constexpr double kMinimumStretchSize = 0.1;

    // The picture's size is the rectangle's; its tint the block's colour for new fitouts.
    FPFitout(const CGRect& rect, FPFloor* parentFloor, const std::optional<std::string>& filename);
    explicit FPFitout(const FPFitout& other);
    FPFitout(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    // Only edges can be dragged.
    bool cornersStretchable() const override { return false; }
    void generateSecondaryVerts() override;
    // The fitout's own rule for a stretch: its bounds stay at least kMinimumStretchSize wide and
    // high. (The stretch itself joins with the editing of stretches.)
    void calculateStretchValidity() override;

    // Fitouts snap to the fitouts of the floor's rooms and of the floor; once moved or turned a
    // fitout joins the room it now lies in, or the floor.
    std::vector<KTVector2> getAllReferenceVerticesInBlockForMeToSnapTo() const override;

    // ---- Colour wheel -------------------------------------------------------------------------
    // Always opaque, and never lighter than 0.9, so that the symbol on white stays visible.
    double minimumPaletteAlpha(const FPUserSelectorInterface& selector) override { return 1.0; }
    double maximumPaletteLightness(const FPUserSelectorInterface& selector) override { return 0.9; }

    // Selection ring in its state's colour: plain, or valid / invalid while moved or rotated.
    void openglSetUpForDraw() override;
    // The ring shows only while selected, moved or rotated.
    void openglDrawSelectionDonutVertsRaw() override;

protected:
    // Into the room it now lies in, else onto the floor.
    void editWasApplied() override;
};
