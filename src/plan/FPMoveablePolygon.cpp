#include "plan/FPMoveablePolygon.hpp"

#include "library/storage/KTStorage.hpp"

FPMoveablePolygon::FPMoveablePolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPSelectablePolygon(std::move(polygon), shouldDrawPolygon, parentFloor)
{
    setClassString("FPMoveablePolygon");
}

FPMoveablePolygon::FPMoveablePolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPSelectablePolygon(rect, shouldDrawPolygon, parentFloor)
{
    setClassString("FPMoveablePolygon");
}

FPMoveablePolygon::FPMoveablePolygon(const FPMoveablePolygon& other)
    : FPSelectablePolygon(other), snapDuringMove_(other.snapDuringMove_)
{
}

FPMoveablePolygon::FPMoveablePolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPSelectablePolygon(dictionary, parentFloor),
      snapDuringMove_(KTStorage::loadBoolFromDictionary(&dictionary, "SnapDuringMove", false))
{
    setClassString("FPMoveablePolygon");
}

KTPlistDictionary FPMoveablePolygon::dictionaryCopy() const
{
    KTPlistDictionary d = FPSelectablePolygon::dictionaryCopy();
    d.set("SnapDuringMove", snapDuringMove_);
    return d;
}

void FPMoveablePolygon::setSnapDuringMove(bool snap)
{
    snapDuringMove_ = snap;
    refreshRelevantButtons();
}

void FPMoveablePolygon::moveFPPolygon(const QVVector2& translation)
{
    polygon().move(translation);
    generateFPPolygonVerts();
}

KTPolygon FPMoveablePolygon::polygonCurrentDisplayPosition() const
{
    KTPolygon shown = polygon();
    if (moveInProgress_)
        shown.move(moveTranslation_);
    return shown;
}
