#pragma once

#include "library/geometry/KTVector2.hpp"

#include <cstdint>

// One stretch marker of the selected item, in plan coordinates. The marker is drawn at its display
// position; grabbing it hands its polygon position to the stretch (the two differ only where the
// marker is drawn off the outline, as on an opening shifted to the centre of its wall).
class FPStretchPoint {
public:
    static constexpr std::int64_t kCorner = 0;
    static constexpr std::int64_t kEdge = 1;
    static constexpr std::int64_t kLockedAspectCorner = 2;

    static FPStretchPoint stretchCornerWithPosition(const KTVector2& position, bool lockedAspect)
    {
        return stretchCornerWithDisplayPosition(position, position, lockedAspect);
    }
    static FPStretchPoint stretchEdgeWithPosition(const KTVector2& position, double tangentAngle)
    {
        return stretchEdgeWithDisplayPosition(position, position, tangentAngle);
    }
    static FPStretchPoint stretchCornerWithDisplayPosition(const KTVector2& displayPosition,
                                                           const KTVector2& polygonPosition, bool lockedAspect)
    {
        return FPStretchPoint(displayPosition, polygonPosition, lockedAspect ? kLockedAspectCorner : kCorner, 0);
    }
    static FPStretchPoint stretchEdgeWithDisplayPosition(const KTVector2& displayPosition,
                                                         const KTVector2& polygonPosition, double tangentAngle)
    {
        return FPStretchPoint(displayPosition, polygonPosition, kEdge, tangentAngle);
    }

    const KTVector2& displayPosition() const { return displayPosition_; }
    const KTVector2& polygonPosition() const { return polygonPosition_; }
    std::int64_t stretchType() const { return stretchType_; }
    // Radians: the edge's counter-clockwise tangent for an edge marker, 0 for a corner.
    double tangentAngle() const { return tangentAngle_; }

private:
    FPStretchPoint(const KTVector2& displayPosition, const KTVector2& polygonPosition, std::int64_t stretchType,
                   double tangentAngle)
        : displayPosition_(displayPosition), polygonPosition_(polygonPosition), stretchType_(stretchType),
          tangentAngle_(tangentAngle)
    {
    }

    KTVector2 displayPosition_;
    KTVector2 polygonPosition_;
    std::int64_t stretchType_ = kCorner;
    double tangentAngle_ = 0;
};
