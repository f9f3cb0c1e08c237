#pragma once

#include "plan/FPStretchablePolygon.hpp"

// The base of the items drawn freely on a plan: lines and arrows, text labels, boxes, circles and
// ovals. A freedraw belongs to the room that contains its reference point, or else to its floor.
// New freedraws do not snap; every freedraw shows a selection ring.
class FPFreedraw : public FPStretchablePolygon {
public:
    // Freedraws snap to the freedraws of the floor's rooms and of the floor; once moved or turned
    // a freedraw joins the room that now holds its reference point, or the floor.
    std::vector<KTVector2> getAllReferenceVerticesInBlockForMeToSnapTo() const override;

    // Shown only while selected and not being moved, rotated or stretched.
    void openglDrawSelectionDonutVertsRaw() override;

protected:
    FPFreedraw(const KTPolygon& polygon, bool shouldDrawPolygon, FPFloor* parentFloor);
    FPFreedraw(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor);
    explicit FPFreedraw(const FPFreedraw& other);
    FPFreedraw(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    // Into the room that now holds its reference point, else onto the floor.
    void editWasApplied() override;
};
