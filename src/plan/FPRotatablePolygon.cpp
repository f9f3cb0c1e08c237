#include "plan/FPRotatablePolygon.hpp"

#include "library/storage/KTStorage.hpp"

#include <cmath>

FPRotatablePolygon::FPRotatablePolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPMoveablePolygon(std::move(polygon), shouldDrawPolygon, parentFloor)
{
    setClassString("FPRotatablePolygon");
}

FPRotatablePolygon::FPRotatablePolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPMoveablePolygon(rect, shouldDrawPolygon, parentFloor)
{
    setClassString("FPRotatablePolygon");
}

FPRotatablePolygon::FPRotatablePolygon(const FPRotatablePolygon& other) : FPMoveablePolygon(other) {}

FPRotatablePolygon::FPRotatablePolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPMoveablePolygon(dictionary, parentFloor)
{
    setClassString("FPRotatablePolygon");
    double angle = KTStorage::loadCGFloatFromDictionary(&dictionary, "SnapAngle", kDefaultSnapAngle);
    // A snap step must turn the item: anything else from a file takes the default.
    snapAngle_ = std::isfinite(angle) && angle > 0 ? angle : kDefaultSnapAngle;
}

KTPlistDictionary FPRotatablePolygon::dictionaryCopy() const
{
    KTPlistDictionary d = FPMoveablePolygon::dictionaryCopy();
    d.set("SnapAngle", static_cast<float>(snapAngle_));
    return d;
}
