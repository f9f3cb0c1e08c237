#pragma once

#include "library/base/CGTypes.hpp"
#include "library/geometry/GLKVector2.hpp"
#include "library/geometry/KTVector2.hpp"

#include <iosfwd>
#include <optional>

class KTBezierPath;

// The line (or segment) through two points, each held by value. Saved as {"Point1": vector,
// "Point2": vector}; a missing point reads as (0, 0).
//
// A zero-length line divides by zero in the line-distance operations (an infinite or NaN answer);
// callers test the length first.
class KTPointLine : public KTDictionaryWritableObject {
public:

    KTPointLine() = default;
    KTPointLine(const KTVector2& point1, const KTVector2& point2) : point1_(point1), point2_(point2) {}
    KTPointLine(const CGPoint& point1, const CGPoint& point2) : point1_(point1), point2_(point2) {}
    KTPointLine(const ::GLKVector2& point1, const ::GLKVector2& point2) : point1_(point1), point2_(point2) {}
    KTPointLine(const KTPlistDictionary* dictionary, void* parentObject);

    KTPlistDictionary dictionaryCopy() const override;
    std::string className() const override { return "KTPointLine"; }

    const KTVector2& point1() const { return point1_; }
    const KTVector2& point2() const { return point2_; }
    void setPoint1(const QVVector2& point) { point1_.setVector2(point); }
    void setPoint2(const QVVector2& point) { point2_.setVector2(point); }

    void move(const QVVector2& offset);
    KTVector2 segmentCentre() const;
    double segmentLength() const;
    double segmentLengthSquared() const;
    // Direction of point2 seen from point1.
    double angle() const;
    KTVector2 lineProjectionOfPoint(const QVVector2& point) const;
    KTVector2 segmentProjectionOfPoint(const QVVector2& point) const;
    double distanceFromLineToPoint(const QVVector2& point) const;
    double distanceSquaredFromLineToPoint(const QVVector2& point) const;
    double distanceFromSegmentToPoint(const QVVector2& point) const;
    double distanceSquaredFromSegmentToPoint(const QVVector2& point) const;
    bool segmentPassesThroughPoint(const QVVector2& point, bool includeEndpoints) const;
    bool parallelWithLine(const KTPointLine& line) const;
    // The crossing point of the two infinite lines; none when they are parallel.
    std::optional<KTVector2> pointOfIntersectionWithLine(const KTPointLine& line) const;
    static std::optional<KTVector2> pointOfIntersectionBetweenLine1(const KTPointLine& line1, const KTPointLine& line2);
    // Each end moves the distance toward the other along the line's direction: the segment shortens
    // by twice the distance, and reverses once that exceeds its length.
    void moveEachPointTowardTheOtherAlongLineByDistance(double distance);
    KTBezierPath bezierPath() const;

private:
    KTVector2 point1_;
    KTVector2 point2_;
};

bool areNear(const KTPointLine& a, const KTPointLine& b, double tolerance = kPointTolerance);
std::ostream& operator<<(std::ostream& out, const KTPointLine& line);
