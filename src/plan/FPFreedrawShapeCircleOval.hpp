#pragma once

#include "plan/FPFreedrawShapeCircle.hpp"

// An oval: a circle whose width and height are stretched apart, by the mid-points of its edges.
class FPFreedrawShapeCircleOval final : public FPFreedrawShapeCircle {
public:
    FPFreedrawShapeCircleOval(const CGRect& rect, bool filled, FPFloor* parentFloor);
    explicit FPFreedrawShapeCircleOval(const FPFreedrawShapeCircleOval& other);
    FPFreedrawShapeCircleOval(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    // An edge marker at the middle of each edge: width and height stretch on their own.
    void updateStretchPointsInArray(std::vector<FPStretchPoint>& array) const override;
};
