#include "plan/FPFreedrawShapeCircleOval.hpp"

FPFreedrawShapeCircleOval::FPFreedrawShapeCircleOval(const CGRect& rect, bool filled, FPFloor* parentFloor)
    : FPFreedrawShapeCircle(rect, filled, parentFloor, AsBaseOfSubclass())
{
    setClassString("FPFreedrawShapeCircleOval");
    generateFPPolygonVerts();
}

FPFreedrawShapeCircleOval::FPFreedrawShapeCircleOval(const FPFreedrawShapeCircleOval& other)
    : FPFreedrawShapeCircle(other, AsBaseOfSubclass())
{
    generateFPPolygonVerts();
}

FPFreedrawShapeCircleOval::FPFreedrawShapeCircleOval(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPFreedrawShapeCircle(dictionary, parentFloor, AsBaseOfSubclass())
{
    setClassString("FPFreedrawShapeCircleOval");
    generateFPPolygonVerts();
}
