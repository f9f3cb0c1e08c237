#include "plan/FPStretchablePolygon.hpp"

#include "library/storage/KTStorage.hpp"

FPStretchablePolygon::FPStretchablePolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPRotatablePolygon(std::move(polygon), shouldDrawPolygon, parentFloor)
{
    setClassString("FPStretchablePolygon");
}

FPStretchablePolygon::FPStretchablePolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPRotatablePolygon(rect, shouldDrawPolygon, parentFloor)
{
    setClassString("FPStretchablePolygon");
}

FPStretchablePolygon::FPStretchablePolygon(const FPStretchablePolygon& other)
    : FPRotatablePolygon(other),
      snapDuringStretch_(other.snapDuringStretch_),
      showOutlineDuringInvalidStretch_(other.showOutlineDuringInvalidStretch_),
      removeDuplicateVerticesOnStretchEnd_(other.removeDuplicateVerticesOnStretchEnd_)
{
}

FPStretchablePolygon::FPStretchablePolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPRotatablePolygon(dictionary, parentFloor),
      snapDuringStretch_(KTStorage::loadBoolFromDictionary(&dictionary, "SnapDuringStretch", false)),
      showOutlineDuringInvalidStretch_(
          KTStorage::loadBoolFromDictionary(&dictionary, "ShowOutlineDuringInvalidStretch", true)),
      removeDuplicateVerticesOnStretchEnd_(
          KTStorage::loadBoolFromDictionary(&dictionary, "RemoveDuplicateVerticesOnStretchEnd", true))
{
    setClassString("FPStretchablePolygon");
}

KTPlistDictionary FPStretchablePolygon::dictionaryCopy() const
{
    KTPlistDictionary d = FPRotatablePolygon::dictionaryCopy();
    d.set("SnapDuringStretch", snapDuringStretch_);
    d.set("ShowOutlineDuringInvalidStretch", showOutlineDuringInvalidStretch_);
    d.set("RemoveDuplicateVerticesOnStretchEnd", removeDuplicateVerticesOnStretchEnd_);
    return d;
}

void FPStretchablePolygon::toggleSnap()
{
    FPRotatablePolygon::toggleSnap();
    snapDuringStretch_ = snapDuringMove();
}
