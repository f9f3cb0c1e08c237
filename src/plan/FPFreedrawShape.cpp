#include "plan/FPFreedrawShape.hpp"

#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPItemSettingsDictionary.hpp"

namespace {

double newOutlineWidth(const FPFloor* floor)
{
    const FPBlock* block = floor ? floor->parentBlock() : nullptr;
    return block ? block->internalWallThickness() : FPBlock::kDefaultInternalWallThickness;
}

} // namespace

FPFreedrawShape::FPFreedrawShape(const KTPolygon& polygon, bool shouldDrawPolygon, bool filled, FPFloor* parentFloor)
    : FPFreedrawShape(polygon, shouldDrawPolygon, filled, {}, parentFloor)
{
}

FPFreedrawShape::FPFreedrawShape(const CGRect& rect, bool shouldDrawPolygon, bool filled, FPFloor* parentFloor)
    : FPFreedrawShape(KTPolygon(rect), shouldDrawPolygon, filled, {}, parentFloor)
{
}

FPFreedrawShape::FPFreedrawShape(const KTPolygon& polygon, bool shouldDrawPolygon, bool filled, Settings settings,
                                 FPFloor* parentFloor)
    : FPFreedraw(polygon, shouldDrawPolygon, settings, parentFloor), filled_(filled)
{
    setClassString("FPFreedrawShape");
    // Outside the slider's range only through a block setting; the shape keeps to its range.
    setThickness(newOutlineWidth(parentFloor));
    useCustomPrimaryColourHSLA(KTColourHSLA::initWithWhite(0.95, 0.5));
    useCustomSecondaryColourHSLA(*KTColourHSLA::blackColour());
    generateFPPolygonVerts();
}

FPFreedrawShape::FPFreedrawShape(const FPFreedrawShape& other) : FPFreedraw(other), filled_(other.filled_)
{
    generateFPPolygonVerts();
}

FPFreedrawShape::FPFreedrawShape(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPFreedrawShape(dictionary, {}, parentFloor)
{
}

FPFreedrawShape::FPFreedrawShape(const KTPlistDictionary& dictionary, Settings loadSettings, FPFloor* parentFloor)
    : FPFreedraw(dictionary, loadSettings, parentFloor),
      filled_(KTStorage::loadBoolFromDictionary(&dictionary, "Filled", true))
{
    setClassString("FPFreedrawShape");
    limitThicknessToWidthLimits();
    generateFPPolygonVerts();
}

KTPlistDictionary FPFreedrawShape::dictionaryCopy() const
{
    KTPlistDictionary d = FPFreedraw::dictionaryCopy();
    d.set("Filled", filled_);
    return d;
}

void FPFreedrawShape::toggleFilled()
{
    filled_ = !filled_;
    refreshRelevantButtons();
}

void FPFreedrawShape::setThickness(double thickness)
{
    FPFreedraw::setThickness(thickness);
    generateSecondaryVerts();
}

void FPFreedrawShape::openglDrawPrimaryVertsRaw()
{
    if (filled_)
        FPFreedraw::openglDrawPrimaryVertsRaw();
}
