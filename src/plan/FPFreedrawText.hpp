#pragma once

#include "plan/FPFreedraw.hpp"

#include <cstdint>
#include <memory>
#include <string>

class SHLabel;

// A text label on the plan. Its width value is the font size in points; the text keeps that size
// on screen whatever the zoom, and its rectangle (for touching and snapping) matches the text's
// size at the zoom of the last redraw. The text colour is the primary colour.
class FPFreedrawText final : public FPFreedraw {
public:
    void updateRelevantButtonsWithButtonManger(FPItemButtons& buttonManager) override;
    static constexpr double kNewFontSize = 48;
    // The rectangle never shrinks below this on either side, so even an empty text can be touched.
    static constexpr double kMinimumRectangleSide = 0.25;

    // The text's rectangle has its lower-left corner at the position.
    FPFreedrawText(const QVVector2& position, const std::string& string, FPFloor* parentFloor);
    explicit FPFreedrawText(const FPFreedrawText& other);
    FPFreedrawText(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    KTPlistDictionary dictionaryCopy() const override;

    const std::string& text() const { return text_; }
    // The label node (its content size is the measured text); remade by every redraw. A loaded or
    // copied text keeps the rectangle it was saved with and is laid out only when its label is
    // first asked for (drawn), so reading a plan lays out no text.
    const std::shared_ptr<SHLabel>& label() const;

    void setText(const std::string& text);
    // An empty text becomes the placeholder, so the label never disappears.
    void finishedEditingText();

    double minimumWidth() const override { return 16; }
    double maximumWidth() const override { return 160; }
    // The colour wheel gives only opaque colours.
    double minimumPaletteAlpha(const FPUserSelectorInterface& selector) override { return 1.0; }
    void setThickness(double thickness) override;
    void implementPrimaryColour() override;
    // The label at the item's centre, at label scale, over a haze in the ground colour.
    void openglDrawPrimaryVertsRaw() override;

    void redrawTextLabel();

    // How a mirror treats the item: texts are moved, not turned over.
    std::int64_t mirrorMethod() const override { return kMirrorMethodMoveCentroid; }
    // Others line up with the middles of the text's sides (while it is not being stretched).
    std::vector<KTVector2> getMySnappingReferenceVertices() const override;

private:
    double zoomForScreenScaler() const;
    std::shared_ptr<SHLabel> makeLabel() const;

    std::string text_;
    mutable std::shared_ptr<SHLabel> label_;
};
