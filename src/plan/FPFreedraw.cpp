#include "plan/FPFreedraw.hpp"

FPFreedraw::FPFreedraw(const KTPolygon& polygon, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPStretchablePolygon(polygon, shouldDrawPolygon, parentFloor)
{
    setClassString("FPFreedraw");
    initialiseUseSelectionDonut(true);
}

FPFreedraw::FPFreedraw(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPFreedraw(KTPolygon(rect), shouldDrawPolygon, parentFloor)
{
}

FPFreedraw::FPFreedraw(const FPFreedraw& other) : FPStretchablePolygon(other) {}

FPFreedraw::FPFreedraw(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPStretchablePolygon(dictionary, parentFloor)
{
    setClassString("FPFreedraw");
    initialiseUseSelectionDonut(true);
}

void FPFreedraw::openglDrawSelectionDonutVertsRaw()
{
    if (selected() && !moveInProgress() && !rotationInProgress() && !stretchInProgress())
        FPStretchablePolygon::openglDrawSelectionDonutVertsRaw();
}
