#include "plan/FPWallHalfSegment.hpp"

#include "library/geometry/KTTolerance.hpp"
#include "plan/FPWall.hpp"

#include <cassert>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The direction from one point to another through the single-precision arctangent.
float singlePrecisionAngle(const QVVector2& from, const QVVector2& to)
{
    float dy = static_cast<float>(to.y - from.y);
    float dx = static_cast<float>(to.x - from.x);
    return std::atan2(dy, dx);
}

} // namespace

FPWallHalfSegment::FPWallHalfSegment(const QVVector2& midPoint, const QVVector2& outerPoint, FPWall* parentWall,
                                     bool firstInPair)
    : midPoint_(midPoint), outerPoint_(outerPoint), firstInPair_(firstInPair), parentWall_(parentWall)
{
    calculateAngles();
    calculateEdgeLines();
}

void FPWallHalfSegment::calculateAngles()
{
    normalAngle_ = singlePrecisionAngle(midPoint_, outerPoint_);
    intersectionAngle_ = singlePrecisionAngle(outerPoint_, midPoint_);
}

void FPWallHalfSegment::calculateEdgeLines()
{
    double inside = parentWall_ ? parentWall_->insideHalfThickness() : 0;
    double outside = parentWall_ ? parentWall_->outsideHalfThickness() : 0;
    // segment1 runs backwards along the wall, so both halves keep the inside on the wall's left.
    double right = firstInPair_ ? inside : outside;
    double left = firstInPair_ ? outside : inside;
    rightShift_ = right;
    leftShift_ = left;
}

bool FPWallHalfSegment::coincident(const FPWallHalfSegment& other) const
{
    return KTVector2(outerPoint_).equalToPoint(other.outerPoint_);
}

// Angles within kAngleTolerance of each other (or both within it of +-pi) are the same direction.
bool FPWallHalfSegment::sameIntersectionAngle(const FPWallHalfSegment& other) const
{
    double a = intersectionAngle();
    double b = other.intersectionAngle();
    constexpr double pi = std::numbers::pi;
    if (std::fabs(std::fabs(a) - pi) <= kAngleTolerance && std::fabs(std::fabs(b) - pi) <= kAngleTolerance)
        return true;
    return std::fabs(a - b) <= kAngleTolerance;
}

FPWallHalfSegment::Ordering FPWallHalfSegment::compare(const FPWallHalfSegment& other) const
{
    if (intersectionAngle_ < other.intersectionAngle_)
        return Ordering::Ascending;
    if (intersectionAngle_ > other.intersectionAngle_)
        return Ordering::Descending;
    return Ordering::Same;
}

void FPWallHalfSegment::calculateOuterPointsFromArrayOfCoincidentSegments(std::span<FPWallHalfSegment* const> segments)
{
    assert(!segments.empty() && "a junction has at least the half that found it");
    std::vector<FPWallHalfSegment*> list(segments.begin(), segments.end());
    std::vector<FPWallHalfSegment*> duplicates;

    // Coincident walls of neighbouring rooms leave the junction in the same direction: keep one of
    // each such pair for the mitres. A lone half is not a duplicate of itself.
    for (std::size_t i = 0; i < list.size() && list.size() > 1; ++i) {
        std::size_t next = (i + 1) % list.size();
        if (list[i]->sameIntersectionAngle(*list[next])) {
            duplicates.push_back(list[next]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(next));
        }
    }

    for (std::size_t i = 0; i < list.size(); ++i) {
        FPWallHalfSegment* half = list[i];
        FPWallHalfSegment* next = list[(i + 1) % list.size()];
        const KTPointLine rightEdge = half->rightEdge();
        const KTPointLine nextLeftEdge = next->leftEdge();
        if (auto corner = KTPointLine::pointOfIntersectionBetweenLine1(rightEdge, nextLeftEdge)) {
            half->setRightOuterPoint(corner);
            next->setLeftOuterPoint(corner);
        } else {
            half->setRightOuterPoint(rightEdge.point2());
            next->setLeftOuterPoint(nextLeftEdge.point2());
        }
    }

    for (FPWallHalfSegment* duplicate : duplicates)
        for (FPWallHalfSegment* half : list)
            if (duplicate->sameIntersectionAngle(*half)) {
                duplicate->setLeftOuterPoint(half->leftOuterPoint());
                duplicate->setRightOuterPoint(half->rightOuterPoint());
            }
}
