#pragma once

#include "library/base/CGTypes.hpp"
#include "library/geometry/GLKVector2.hpp"
#include "library/geometry/QVVector2.hpp"
#include "library/storage/KTDictionaryWritableObject.hpp"

#include <concepts>
#include <iosfwd>
#include <span>
#include <vector>

class KTBezierPath;
class KTBoundingRect;
class KTPointLine;

// A plan point or offset as a mutable value (operations change the receiver unless static). Saved as
// {"x": real, "y": real}; an absent key reads as 0.
//
// Two vectors are the same point when both coordinates differ by at most kPointTolerance (equalToPoint).
// It deliberately has no operator== of its own: exact comparison of plan points is almost always a
// bug (compare vector2() values when exactness is really meant).
class KTVector2 : public KTDictionaryWritableObject {
public:
    // A point lies on a line when it is at most 0.002 from it: 0.002 squared.
    static constexpr double kLineDistanceSquaredTolerance = 4e-6;
    // A fraction of a segment (its parameter t): a projection this close to either end is that end.
    static constexpr double kSegmentEndParameterTolerance = 0.001;

    KTVector2() = default;
    KTVector2(const QVVector2& vector2) : vector2_(vector2) {}
    explicit KTVector2(const CGPoint& point) : vector2_ {point.x, point.y} {}
    // Any two numbers; a template so that KTVector2(0, 0) is not mistaken for the dictionary form.
    KTVector2(std::convertible_to<double> auto x, std::convertible_to<double> auto y)
        : vector2_ {static_cast<double>(x), static_cast<double>(y)}
    {
    }
    explicit KTVector2(const ::GLKVector2& vector) : vector2_ {vector.x, vector.y} {}
    KTVector2(const KTPlistDictionary* dictionary, void* parentObject);

    static KTVector2 ktVector2WithQVVector2(const QVVector2& vector2) { return KTVector2(vector2); }
    static KTVector2 ktVector2WithCGPoint(const CGPoint& point) { return KTVector2(point); }
    static KTVector2 ktVector2WithX(double x, double y) { return KTVector2(x, y); }
    static KTVector2 ktVector2WithX(double x) { return KTVector2(x, 0.0); }
    static KTVector2 ktVector2WithY(double y) { return KTVector2(0.0, y); }
    static KTVector2 ktVector2Zero() { return KTVector2(); }
    static KTVector2 ktVector2ByCopyingKTVector2(const KTVector2& vector) { return vector; }

    KTPlistDictionary dictionaryCopy() const override;
    std::string className() const override { return "KTVector2"; }

    double x() const { return vector2_.x; }
    double y() const { return vector2_.y; }
    void setX(double x) { vector2_.x = x; }
    void setY(double y) { vector2_.y = y; }
    void setX(double x, double y) { vector2_ = {x, y}; }
    void setVector2(const QVVector2& vector2) { vector2_ = vector2; }
    const QVVector2& vector2() const { return vector2_; }
    operator const QVVector2&() const { return vector2_; }
    // The renderer's single-precision form (named like the type, so the type is written ::GLKVector2 here).
    ::GLKVector2 GLKVector2() const;
    CGPoint cgPoint() const { return {vector2_.x, vector2_.y}; }

    void move(const QVVector2& offset);
    // Rotates about the origin, counter-clockwise for positive angles.
    void rotate(double angle);
    void rotate(double angle, const QVVector2& pivot);
    void scale(double factor);
    void scaleV2(const QVVector2& factors);
    // Mirror image across the infinite line through the line's two points.
    void reflectAboutLine(const KTPointLine& line);

    bool equalToPoint(const QVVector2& point) const;
    static bool point(const QVVector2& point1, const QVVector2& point2);

    double magnitude() const;
    double magnitudeSquared() const;
    double distanceToPoint(const QVVector2& point) const;
    double distanceSquaredToPoint(const QVVector2& point) const;
    // Direction of the other point seen from this one, in (-pi, pi].
    double angleToPoint(const QVVector2& point) const;
    void quantiseWithRoundingFactor(double roundingFactor);
    void restrictToBoundingRect(const KTBoundingRect& rect);
    // The largest finite double squared-distance when the array is empty (and its root for the
    // plain distance), so that "nearer than" tests against an empty array fail.
    double distanceSquaredToNearestPointInArray(std::span<const KTVector2> points) const;
    double distanceToNearestPointInArray(std::span<const KTVector2> points) const;

    static KTVector2 vector2AddVector2(const QVVector2& a, const QVVector2& b);
    static KTVector2 vector2MinusVector2(const QVVector2& a, const QVVector2& b);
    static double vector2DotProductWithVector2(const QVVector2& a, const QVVector2& b);
    static KTVector2 averageOfKTVector2Array(std::span<const KTVector2> points);
    static bool ktVector2Array(std::span<const KTVector2> points, std::span<const KTVector2> otherPoints);
    static std::vector<KTVector2> copyEachKTVector2InArray(std::span<const KTVector2> points);
    static KTBezierPath bezierPathFromKTVector2Array(std::span<const KTVector2> points, bool closePath);

    // ---- Lines and segments through A and B, tested against P --------------------------------
    // Unclamped projection onto the infinite line.
    static KTVector2 projectPointOntoLinePassingThroughPoint1Point2(const QVVector2& point, const QVVector2& a,
                                                                    const QVVector2& b);
    // Projection clamped to the segment; within kSegmentEndParameterTolerance of either end it is
    // exactly that end.
    static KTVector2 projectPointOntoLineSegmentBetweenPoint1Point2(const QVVector2& point, const QVVector2& a,
                                                                    const QVVector2& b);
    static double distanceSquaredFromPointToLinePoint1LinePoint2(const QVVector2& point, const QVVector2& a,
                                                                 const QVVector2& b);
    static double distanceSquaredFromPointToSegmentPoint1SegmentPoint2(const QVVector2& point, const QVVector2& a,
                                                                       const QVVector2& b);
    // Twice the triangle's signed area is at most kAreaTolerance in magnitude.
    static bool pointsAreCollinear(const QVVector2& p, const QVVector2& q, const QVVector2& r);
    // Whether P lies on the segment AB (within 0.002 of the line, between the ends); P at an end
    // answers includeEndpoints.
    static bool lineDrawnFromLinePoint1(const QVVector2& a, const QVVector2& b, const QVVector2& point,
                                        bool includeEndpoints);

private:
    QVVector2 vector2_;
};

bool areNear(const KTVector2& a, const KTVector2& b, double tolerance = kPointTolerance);
std::ostream& operator<<(std::ostream& out, const KTVector2& v);
