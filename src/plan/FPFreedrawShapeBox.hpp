#pragma once

#include "plan/FPFreedrawShape.hpp"

// A drawn box or any polygon: always built with its fill, which shows while it is filled, and an
// outline with rounded corners along its edges.
class FPFreedrawShapeBox : public FPFreedrawShape {
public:
    void updateRelevantButtonsWithButtonManger(FPItemButtons& buttonManager) override;
    FPFreedrawShapeBox(const KTPolygon& polygon, bool filled, FPFloor* parentFloor);
    FPFreedrawShapeBox(const CGRect& rect, bool filled, FPFloor* parentFloor);
    explicit FPFreedrawShapeBox(const FPFreedrawShapeBox& other);
    FPFreedrawShapeBox(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    void generateSecondaryVerts() override;

    // Corners are added to and removed from the box alone, nearer to its edges than a room's.
    bool splittable() const override { return true; }
    double splitPointTouchRadiusUnscaled() const override { return 0.25; }
    double splitTouchMaxErrorDistanceUnscaled() const override { return 0.5; }

protected:
    FPFreedrawShapeBox(const KTPolygon& polygon, bool filled, FPFloor* parentFloor, AsBaseOfSubclass);
    FPFreedrawShapeBox(const FPFreedrawShapeBox& other, AsBaseOfSubclass);
    FPFreedrawShapeBox(const KTPlistDictionary& dictionary, FPFloor* parentFloor, AsBaseOfSubclass);
};
