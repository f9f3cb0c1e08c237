/*
 * A text item on the plan. Its width value is the label's font size, and its polygon is a
 * rectangle of the measured text size times the floor's zoom. Changes to the text, the width or
 * the colour all end in redrawTextLabel, which remakes the label and rebuilds the rectangle about
 * its old centroid. A copied or loaded text gets its label only when label() is first called.
 * Drawing places the label at the centroid, scaled by the zoom, over a haze sized from the label.
 */
#include "plan/FPFreedrawText.hpp"

#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPButtonIDs.hpp"
#include "plan/FPItemButtons.hpp"
#include "plan/FPDesignSceneInterface.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPReusableVerts.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHMatrixStack.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The text's own size: one line per line of text, never wrapped.
CGSize measuredSize(const std::string& text, double fontSize)
{
    return SHLabel::sizeOfText(text, FPUtilities::TTFFontName(), fontSize, CGSize{1e9, 1e9});
}

KTPolygon newTextRect(const QVVector2& position, const std::string& text, double zoom)
{
    // A new text is measured at kNewFontSize, the same size the constructor then sets as its
    // width, so the first rectangle already fits the first label.
    const CGSize size = measuredSize(text, FPFreedrawText::kNewFontSize);
    return KTPolygon(CGRect{{position.x, position.y}, {size.width * zoom, size.height * zoom}});
}

// The editor that owns a new text's floor sets its label scale; without one, the standard scale.
double zoomOfFloor(const FPFloor* floor)
{
    // Any missing link in the chain falls back to the standard scale: no floor, a floor outside a
    // block, or a block without a scene. A zoom that is zero, negative, infinite or NaN falls back
    // as well, so the rectangle is never scaled to nothing.
    const FPBlock* block = floor ? floor->parentBlock() : nullptr;
    const FPDesignSceneInterface* scene = block ? block->parentDesignScene() : nullptr;
    const double zoom = scene ? scene->zoomForScreenScaler() : FPDesignSceneInterface::kZoomForScreenScaler;
    return std::isfinite(zoom) && zoom > 0 ? zoom : FPDesignSceneInterface::kZoomForScreenScaler;
}

} // namespace

FPFreedrawText::FPFreedrawText(const QVVector2& position, const std::string& string, FPFloor* parentFloor)
    : FPFreedraw(newTextRect(position, string, zoomOfFloor(parentFloor)), false, parentFloor), text_(string)
{
    setClassString("FPFreedrawText");
    initialiseThickness(kNewFontSize);
    initialiseCustomPrimaryColourHSLA(*KTColourHSLA::blackColour());
    // The label is remeasured at the width just set, which equals the size measured for the first
    // rectangle, so the rectangle stays about the same centre.
    redrawTextLabel();
}

// The label is not copied; label_ stays empty until label() builds it.
FPFreedrawText::FPFreedrawText(const FPFreedrawText& other) : FPFreedraw(other), text_(other.text_) {}

FPFreedrawText::FPFreedrawText(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPFreedraw(dictionary, parentFloor), text_(KTStorage::loadStringFromDictionary(&dictionary, "Text", ""))
{
    setClassString("FPFreedrawText");
    // A saved width is brought within the item's limits before anything is measured at it.
    limitThicknessToWidthLimits();
    // The saved rectangle is the text's size at its last redraw; only a file without one needs the
    // text measured now.
    if (polygon().numberOfSides() != 4)
        redrawTextLabel();
}

KTPlistDictionary FPFreedrawText::dictionaryCopy() const
{
    KTPlistDictionary d = FPFreedraw::dictionaryCopy();
    d.set("Text", text_);
    return d;
}

void FPFreedrawText::setText(const std::string& text)
{
    text_ = text;
    redrawTextLabel();
}

void FPFreedrawText::finishedEditingText()
{
    // Only a text with no characters is replaced; a text made only of spaces is kept as typed.
    if (text_.empty())
        setText(FPUtilities::placeholderStringForFreedrawText());
}

void FPFreedrawText::setThickness(double thickness)
{
    // The base stores the new width first, because makeLabel reads thickness() as the font size.
    FPFreedraw::setThickness(thickness);
    redrawTextLabel();
}

void FPFreedrawText::implementPrimaryColour()
{
    // The base applies the colour before the label is remade, because makeLabel reads
    // primaryColourHSLA.
    FPFreedraw::implementPrimaryColour();
    redrawTextLabel();
}

double FPFreedrawText::zoomForScreenScaler() const { return zoomOfFloor(parentFloor()); }

const std::shared_ptr<SHLabel>& FPFreedrawText::label() const
{
    // label_ is mutable so that this const getter can fill it on first use.
    if (!label_)
        label_ = makeLabel();
    return label_;
}

std::shared_ptr<SHLabel> FPFreedrawText::makeLabel() const
{
    // The content size is the unwrapped text measured at the item's width as font size. The colour
    // components are narrowed to float.
    auto label = SHLabel::labelWithString(text_, FPUtilities::TTFFontName(), thickness(), measuredSize(text_, thickness()),
                                          SHTextAlignment::Center, SHVerticalTextAlignment::Center);
    const QVColour rgba = primaryColourHSLA().rgba();
    label->setColour(SHColour{static_cast<float>(rgba[0]), static_cast<float>(rgba[1]), static_cast<float>(rgba[2]),
                              static_cast<float>(rgba[3])});
    return label;
}

void FPFreedrawText::redrawTextLabel()
{
    label_ = makeLabel();
    // The size is read back from the new label rather than measured again, so the rectangle and
    // the drawn label come from the same numbers.
    const CGSize size = label_->contentSize();

    // The rectangle for touching and snapping: the text's size in the plan at the current zoom.
    const double zoom = zoomForScreenScaler();
    // Both sides are taken through float before the minimum applies. Example: a 100 by 40 label at
    // zoom 0.01 gives a 1 by 0.4 rectangle. At zoom 0.001 it would be 0.1 by 0.04, and both sides
    // are raised to 0.25.
    const double width = std::max(static_cast<float>(size.width * zoom), static_cast<float>(kMinimumRectangleSide));
    const double height = std::max(static_cast<float>(size.height * zoom), static_cast<float>(kMinimumRectangleSide));
    // A polygon with no sides yet centres the rectangle on the origin. Otherwise the old centroid
    // is kept, so a resize grows or shrinks about the middle.
    const QVVector2 centre = polygon().numberOfSides() > 0 ? polygon().centroid() : QVVector2{0, 0};
    // The new outline is always an axis-aligned rectangle, replacing whatever outline was there.
    polygon() = KTPolygon(CGRect{{centre.x - width / 2, centre.y - height / 2}, {width, height}});
    generateFPPolygonVerts();
}

void FPFreedrawText::openglDrawPrimaryVertsRaw()
{
    FPFreedraw::openglDrawPrimaryVertsRaw();
    SHLabel& shown = *label();
    SHMatrixStack& stack = SHMatrixStack::shared();
    const QVVector2 centre = polygon().centroid();
    // The outer push moves to the centroid and scales by the zoom. The inner push sizes the haze
    // to half the label plus 30 across and 10 up; for example, a 200 by 60 label gives a scale of
    // 130 by 40. The inner push is popped before the label is drawn, so the label is not
    // stretched.
    const auto zoom = static_cast<float>(zoomForScreenScaler());
    const CGSize size = shown.contentSize();
    stack.push();
    stack.translate(static_cast<float>(centre.x), static_cast<float>(centre.y));
    stack.scale(zoom, zoom);
    stack.push();
    stack.scale(static_cast<float>(size.width / 2 + 30), static_cast<float>(size.height / 2 + 10));
    FPReusableVerts::openglDrawHazeVertsWithColourEnum(FPColourGround);
    stack.pop();
    FPUtilities::openglDrawLabelCentredAt(shown, {0, 0});
    stack.pop();
}

std::vector<KTVector2> FPFreedrawText::getMySnappingReferenceVertices() const
{
    // While the text is being stretched, the base's reference points are used instead of the side
    // midpoints.
    if (stretchInProgress())
        return FPFreedraw::getMySnappingReferenceVertices();
    std::vector<KTVector2> midpoints;
    for (std::int64_t i = 0; i < polygon().numberOfSides(); ++i)
        midpoints.push_back(polygon().midpointOfEdgeAtStartingIndex(i));
    return midpoints;
}

void FPFreedrawText::updateRelevantButtonsWithButtonManger(FPItemButtons& buttons)
{
    FPFreedraw::updateRelevantButtonsWithButtonManger(buttons);
    // The snap button shows its alternate text when snapping during a move is off.
    buttons.showAlternateTextOfButtonWithID(FPButtonID::kTextSnap, !snapDuringMove());
}
