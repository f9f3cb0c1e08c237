#include "plan/FPFreedraw.hpp"

#include "plan/FPItemSettingsDictionary.hpp"

namespace {

KTPlistDictionary newFreedraw(const KTPolygon& polygon, bool shouldDrawPolygon,
                              std::initializer_list<std::pair<std::string_view, KTPlistValue>> settings)
{
    KTPlistDictionary d = FPItemSettingsDictionary::newItem(
        polygon, shouldDrawPolygon, {{"SnapDuringMove", false}, {"SnapDuringStretch", false}, {"UseSelectionDonut", true}});
    return FPItemSettingsDictionary::withEntries(std::move(d), settings);
}

} // namespace

FPFreedraw::FPFreedraw(const KTPolygon& polygon, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPFreedraw(polygon, shouldDrawPolygon, {}, parentFloor)
{
}

FPFreedraw::FPFreedraw(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPFreedraw(KTPolygon(rect), shouldDrawPolygon, {}, parentFloor)
{
}

FPFreedraw::FPFreedraw(const FPFreedraw& other) : FPStretchablePolygon(other) {}

FPFreedraw::FPFreedraw(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPFreedraw(dictionary, {}, parentFloor)
{
}

FPFreedraw::FPFreedraw(const KTPolygon& polygon, bool shouldDrawPolygon, Settings settings, FPFloor* parentFloor)
    : FPStretchablePolygon(newFreedraw(polygon, shouldDrawPolygon, settings), parentFloor)
{
    setClassString("FPFreedraw");
    // The dictionary keeps single-precision reals; the outline is kept exactly.
    this->polygon() = polygon;
}

FPFreedraw::FPFreedraw(const KTPlistDictionary& dictionary, Settings loadSettings, FPFloor* parentFloor)
    : FPStretchablePolygon(FPItemSettingsDictionary::withEntries(
                               FPItemSettingsDictionary::withEntries(dictionary, {{"UseSelectionDonut", true}}),
                               loadSettings),
                           parentFloor)
{
    setClassString("FPFreedraw");
}

void FPFreedraw::openglDrawSelectionDonutVertsRaw()
{
    if (selected() && !moveInProgress() && !rotationInProgress() && !stretchInProgress())
        FPStretchablePolygon::openglDrawSelectionDonutVertsRaw();
}
