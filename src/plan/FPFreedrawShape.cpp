/*
 * Holds what boxes and circles share. That is a filled flag, stored as "Filled" and defaulting to
 * true when missing, and an outline width that starts from the block's internal wall thickness.
 * The fill is drawn only while filled, and any width change rebuilds the outline at once.
 * showStateInMenu lets each subclass show its own menu's snap, fill and fill-colour state.
 */
#include "plan/FPFreedrawShape.hpp"

#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPItemButtons.hpp"

namespace {

double newOutlineWidth(const FPFloor* floor)
{
    // With no floor, or a floor without a block, the FPBlock default is used.
    const FPBlock* block = floor ? floor->parentBlock() : nullptr;
    return block ? block->internalWallThickness() : FPBlock::kDefaultInternalWallThickness;
}

} // namespace

FPFreedrawShape::FPFreedrawShape(const KTPolygon& polygon, bool shouldDrawPolygon, bool filled, FPFloor* parentFloor)
    : FPFreedraw(polygon, shouldDrawPolygon, parentFloor), filled_(filled)
{
    setClassString("FPFreedrawShape");
    // Outside the slider's range only through a block setting; the shape keeps to its range. (The
    // base's setter: there is no outline to regenerate yet.)
    FPFreedraw::setThickness(newOutlineWidth(parentFloor));
    initialiseCustomPrimaryColourHSLA(KTColourHSLA::initWithWhite(0.95, 0.5));
    initialiseCustomSecondaryColourHSLA(*KTColourHSLA::blackColour());
}

FPFreedrawShape::FPFreedrawShape(const FPFreedrawShape& other) : FPFreedraw(other), filled_(other.filled_) {}

FPFreedrawShape::FPFreedrawShape(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPFreedraw(dictionary, parentFloor), filled_(KTStorage::loadBoolFromDictionary(&dictionary, "Filled", true))
{
    setClassString("FPFreedrawShape");
    // A stored width is brought back within this class's limits, 0.02 to 0.5.
    limitThicknessToWidthLimits();
}

KTPlistDictionary FPFreedrawShape::dictionaryCopy() const
{
    KTPlistDictionary d = FPFreedraw::dictionaryCopy();
    d.set("Filled", filled_);
    return d;
}

void FPFreedrawShape::toggleFilled()
{
    // No verts are regenerated: the fill is only hidden or shown when it is drawn, in
    // openglDrawPrimaryVertsRaw.
    filled_ = !filled_;
    refreshRelevantButtons();
}

void FPFreedrawShape::setThickness(double thickness)
{
    FPFreedraw::setThickness(thickness);
    // Rebuilds the outline at once so the new width shows.
    generateSecondaryVerts();
}

void FPFreedrawShape::openglDrawPrimaryVertsRaw()
{
    if (filled_)
        FPFreedraw::openglDrawPrimaryVertsRaw();
}

void FPFreedrawShape::showStateInMenu(FPItemButtons& buttons, const MenuButtonIDs& ids)
{
    buttons.showAlternateTextOfButtonWithID(ids.snap, !snapDuringMove());
    // An unfilled shape offers "FILL" and has no fill colour to choose.
    buttons.showAlternateTextOfButtonWithID(ids.fill, !filled());
    // The fill-colour button is active only while the shape is filled.
    buttons.setActivatedOfButtonWithID(ids.fillColour, filled());
    // Laid out after the texts and states above are set.
    buttons.distributeChildrenOfButtonWithID(ids.menu);
}
