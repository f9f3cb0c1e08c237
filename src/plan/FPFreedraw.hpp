#pragma once

#include "plan/FPStretchablePolygon.hpp"

#include <initializer_list>
#include <string_view>
#include <utility>

// The base of the items drawn freely on a plan: lines and arrows, text labels, boxes, circles and
// ovals. A freedraw belongs to the room that contains its reference point, or else to its floor.
// New freedraws do not snap; every freedraw shows a selection ring.
class FPFreedraw : public FPStretchablePolygon {
public:
    FPFreedraw(const KTPolygon& polygon, bool shouldDrawPolygon, FPFloor* parentFloor);
    FPFreedraw(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor);
    explicit FPFreedraw(const FPFreedraw& other);
    FPFreedraw(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    // Shown only while selected and not being moved, rotated or stretched.
    void openglDrawSelectionDonutVertsRaw() override;

protected:
    // Saved-form settings (see FPItemSettingsDictionary) of the base classes.
    using Settings = std::initializer_list<std::pair<std::string_view, KTPlistValue>>;
    // A new item with the settings; its outline is the polygon exactly.
    FPFreedraw(const KTPolygon& polygon, bool shouldDrawPolygon, Settings settings, FPFloor* parentFloor);
    // A saved item with settings that loading always applies over the saved ones.
    FPFreedraw(const KTPlistDictionary& dictionary, Settings loadSettings, FPFloor* parentFloor);
};
