#pragma once

#include "library/geometry/KTPointLine.hpp"
#include "library/geometry/KTVector2.hpp"

#include <cmath>
#include <numbers>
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
//
// A plan has one half for every two room corners, so a half keeps only what it cannot derive: the
// angles as the single-precision values they come from, and each face as its distance from the
// centre-line, made into a line when asked for.
class FPWallHalfSegment {
public:
    // The parent wall owns the half and outlives it.
    FPWallHalfSegment(const QVVector2& midPoint, const QVVector2& outerPoint, FPWall* parentWall, bool firstInPair);

    KTVector2 midPoint() const { return KTVector2(midPoint_); }
    KTVector2 outerPoint() const { return KTVector2(outerPoint_); }
    double normalAngle() const { return static_cast<double>(normalAngle_) - 1.5707963267948966; }
    double intersectionAngle() const { return static_cast<double>(intersectionAngle_); }
    // Each face from the offset mid-point (point 1) to the offset outer point (point 2), as the
    // last calculateEdgeLines placed it.
    KTPointLine rightEdge() const { return shiftedLine(rightShift_, normalAngle()); }
    KTPointLine leftEdge() const { return shiftedLine(leftShift_, normalAngle() + std::numbers::pi); }
    std::optional<KTVector2> rightOuterPoint() const { return outerPointIf(hasRightOuterPoint_, rightOuterPoint_); }
    std::optional<KTVector2> leftOuterPoint() const { return outerPointIf(hasLeftOuterPoint_, leftOuterPoint_); }
    void setRightOuterPoint(const std::optional<KTVector2>& point) { setOuterPoint(point, hasRightOuterPoint_, rightOuterPoint_); }
    void setLeftOuterPoint(const std::optional<KTVector2>& point) { setOuterPoint(point, hasLeftOuterPoint_, leftOuterPoint_); }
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
    // The half's line moved by the distance along the angle.
    KTPointLine shiftedLine(double distance, double angle) const
    {
        const QVVector2 shift {distance * std::cos(angle), distance * std::sin(angle)};
        return KTPointLine(KTVector2(midPoint_ + shift), KTVector2(outerPoint_ + shift));
    }
    static std::optional<KTVector2> outerPointIf(bool present, const QVVector2& point)
    {
        return present ? std::optional<KTVector2>(point) : std::nullopt;
    }
    static void setOuterPoint(const std::optional<KTVector2>& point, bool& present, QVVector2& storage)
    {
        present = point.has_value();
        storage = point ? point->vector2() : QVVector2 {};
    }

    // Kept as plain coordinates: a point object would carry a table pointer in every half.
    QVVector2 midPoint_;
    QVVector2 outerPoint_;
    // The single-precision directions: mid-point to outer point (the normal angle is it less a
    // quarter turn), and outer point to mid-point.
    float normalAngle_ = 0;
    float intersectionAngle_ = 0;
    // The faces' distances from the centre-line (the right edge and the left edge).
    double rightShift_ = 0;
    double leftShift_ = 0;
    QVVector2 rightOuterPoint_;
    QVVector2 leftOuterPoint_;
    bool hasRightOuterPoint_ = false;
    bool hasLeftOuterPoint_ = false;
    bool firstInPair_ = false;
    FPWall* parentWall_ = nullptr;
};
