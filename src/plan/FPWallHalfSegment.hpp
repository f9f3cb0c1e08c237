#pragma once

#include "library/geometry/KTPointLine.hpp"
#include "library/geometry/KTVector2.hpp"

#include <optional>
#include <span>

class FPWall;

// One half of a wall, from the wall's mid-point to one of its ends (the junction where it meets
// other walls). Its two faces are mitred against the faces of the neighbouring walls at that
// junction.
//
// Sides: the right face lies on the right when walking from the mid-point to the outer point, the
// left face on the left. Angles are radians in -pi..pi, computed with the single-precision
// arctangent so that corner points come out the same on every platform.
class FPWallHalfSegment {
public:
    // The parent wall owns the half and outlives it.
    FPWallHalfSegment(const QVVector2& midPoint, const QVVector2& outerPoint, FPWall* parentWall, bool firstInPair);

    const KTVector2& midPoint() const { return midPoint_; }
    const KTVector2& outerPoint() const { return outerPoint_; }
    double normalAngle() const { return normalAngle_; }
    double intersectionAngle() const { return intersectionAngle_; }
    const KTPointLine& rightEdge() const { return rightEdge_; }
    const KTPointLine& leftEdge() const { return leftEdge_; }
    const std::optional<KTVector2>& rightOuterPoint() const { return rightOuterPoint_; }
    const std::optional<KTVector2>& leftOuterPoint() const { return leftOuterPoint_; }
    void setRightOuterPoint(const std::optional<KTVector2>& point) { rightOuterPoint_ = point; }
    void setLeftOuterPoint(const std::optional<KTVector2>& point) { leftOuterPoint_ = point; }
    bool firstInPair() const { return firstInPair_; }
    FPWall* parentWall() const { return parentWall_; }

    void calculateAngles();
    // The two faces from the parent wall's current thicknesses.
    void calculateEdgeLines();

    // Both halves end at the same junction.
    bool coincident(const FPWallHalfSegment& other) const;
    static bool coincident(const FPWallHalfSegment& a, const FPWallHalfSegment& b) { return a.coincident(b); }
    bool sameIntersectionAngle(const FPWallHalfSegment& other) const;
    // Ascending intersection angle; only exactly equal angles are the same.
    enum class Ordering { Ascending = -1, Same = 0, Descending = 1 };
    Ordering compare(const FPWallHalfSegment& other) const;

    // The corner points of every half that ends at one junction. The halves must be sorted by
    // intersection angle (ascending); each half's right face is mitred against the left face of the
    // next half counter-clockwise, and faces that are parallel are cut square at the junction.
    static void calculateOuterPointsFromArrayOfCoincidentSegments(std::span<FPWallHalfSegment* const> segments);

private:
    KTVector2 midPoint_;
    KTVector2 outerPoint_;
    double normalAngle_ = 0;
    double intersectionAngle_ = 0;
    KTPointLine rightEdge_;
    KTPointLine leftEdge_;
    std::optional<KTVector2> rightOuterPoint_;
    std::optional<KTVector2> leftOuterPoint_;
    bool firstInPair_ = false;
    FPWall* parentWall_ = nullptr;
};
