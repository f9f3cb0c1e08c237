#include "plan/FPFreedrawShapeCircleOval.hpp"

FPFreedrawShapeCircleOval::FPFreedrawShapeCircleOval(const CGRect& rect, bool filled, FPFloor* parentFloor)
    : FPFreedrawShapeCircle(rect, filled, parentFloor)
{
    setClassString("FPFreedrawShapeCircleOval");
}

FPFreedrawShapeCircleOval::FPFreedrawShapeCircleOval(const FPFreedrawShapeCircleOval& other)
    : FPFreedrawShapeCircle(other)
{
}

FPFreedrawShapeCircleOval::FPFreedrawShapeCircleOval(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPFreedrawShapeCircle(dictionary, parentFloor)
{
    setClassString("FPFreedrawShapeCircleOval");
}
