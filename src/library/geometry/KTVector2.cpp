/*
 * Implements KTVector2 on its single QVVector2 field: it saves to and loads from an x/y
 * dictionary, applies transforms that rewrite the field in place, and compares points within a
 * tolerance through areNear. It also holds static helpers for arrays, lines and segments.
 * Transforms build on each other, so rotating about a pivot is a move, a rotation about the origin
 * and a move back. The projection and segment-distance queries share one projection parameter.
 * Each rooted distance is the square root of its squared counterpart.
 */
#include "library/geometry/KTVector2.hpp"

#include "library/geometry/KTBezierPath.hpp"
#include "library/geometry/KTBoundingRect.hpp"
#include "library/geometry/KTPointLine.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "library/storage/KTStorage.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

KT_REGISTER_DICTIONARY_WRITABLE_CLASS(KTVector2)

KTVector2::KTVector2(const KTPlistDictionary* dictionary, void* /*parentObject*/)
    : vector2_ {KTStorage::loadCGFloatFromDictionary(dictionary, "x", 0.0),
                KTStorage::loadCGFloatFromDictionary(dictionary, "y", 0.0)}
{
}

KTPlistDictionary KTVector2::dictionaryCopy() const
{
    KTPlistDictionary dictionary;
    dictionary.reserve(2);
    // Saved under the same "x" and "y" keys that the dictionary constructor reads, so a saved
    // vector loads back unchanged.
    KTStorage::saveCGFloat(vector2_.x, dictionary, "x");
    KTStorage::saveCGFloat(vector2_.y, dictionary, "y");
    return dictionary;
}

::GLKVector2 KTVector2::GLKVector2() const { return {static_cast<float>(vector2_.x), static_cast<float>(vector2_.y)}; }

void KTVector2::move(const QVVector2& offset) { vector2_ = vector2_ + offset; }

void KTVector2::rotate(double angle)
{
    double c = std::cos(angle);
    double s = std::sin(angle);
    // Rotation matrix applied to the current value: (1, 0) turned by pi/2 has c near 0 and s = 1,
    // giving roughly (0, 1).
    vector2_ = {vector2_.x * c - vector2_.y * s, vector2_.x * s + vector2_.y * c};
}

void KTVector2::rotate(double angle, const QVVector2& pivot)
{
    // The order matters: the point is made relative to the pivot, turned, then shifted back. For
    // example, (2, 1) about (1, 1) by pi/2 goes to (1, 0), then (0, 1), then (1, 2).
    move(-pivot);
    rotate(angle);
    move(pivot);
}

void KTVector2::scale(double factor) { vector2_ = vector2_ * factor; }

void KTVector2::scaleV2(const QVVector2& factors) { vector2_ = {vector2_.x * factors.x, vector2_.y * factors.y}; }

void KTVector2::reflectAboutLine(const KTPointLine& line)
{
    const QVVector2& p1 = line.point1();
    QVVector2 d = line.point2().vector2() - p1;
    // The length is taken in single precision, as the mirror has always been computed.
    double length = static_cast<double>(std::sqrt(static_cast<float>(dot(d, d))));
    // When the line's two points coincide the length is 0, and u comes out infinite or NaN.
    QVVector2 u = d / length;
    double e = dot(u, vector2_ - p1);
    // e is how far along the line the foot p1 + e u lies, and the mirror is twice the foot minus
    // the point. For a line from (0, 0) to (1, 0) and the point (3, 2), e = 3, the foot is (3, 0)
    // and the result is (3, -2).
    vector2_ = 2.0 * (p1 + e * u) - vector2_;
}

bool KTVector2::equalToPoint(const QVVector2& point) const { return areNear(vector2_, point, kPointTolerance); }

// Static counterpart of equalToPoint, for two points that need no KTVector2.
bool KTVector2::point(const QVVector2& point1, const QVVector2& point2)
{
    return areNear(point1, point2, kPointTolerance);
}

double KTVector2::magnitude() const { return std::sqrt(magnitudeSquared()); }
double KTVector2::magnitudeSquared() const { return dot(vector2_, vector2_); }
double KTVector2::distanceToPoint(const QVVector2& point) const { return std::sqrt(distanceSquaredToPoint(point)); }

double KTVector2::distanceSquaredToPoint(const QVVector2& point) const
{
    QVVector2 d = point - vector2_;
    return dot(d, d);
}

double KTVector2::angleToPoint(const QVVector2& point) const
{
    // Difference taken from this point to the other: from (0, 0) to (0, 1) answers pi/2.
    return std::atan2(point.y - vector2_.y, point.x - vector2_.x);
}

void KTVector2::quantiseWithRoundingFactor(double roundingFactor)
{
    // Each coordinate goes through roundValue, so halves go away from zero. With a factor of 0.5,
    // (1.3, -0.25) becomes (1.5, -0.5).
    vector2_ = {KTUtilities::roundValue(vector2_.x, roundingFactor),
                KTUtilities::roundValue(vector2_.y, roundingFactor)};
}

void KTVector2::restrictToBoundingRect(const KTBoundingRect& rect)
{
    // Each axis is limited on its own, through the rectangle's x range and y range.
    vector2_ = {rect.xRange().imposeLimitsOnValue(vector2_.x), rect.yRange().imposeLimitsOnValue(vector2_.y)};
}

double KTVector2::distanceSquaredToNearestPointInArray(std::span<const KTVector2> points) const
{
    double nearest = std::numeric_limits<double>::max();
    // Squared distances are compared, so no root is taken per point; distanceToNearestPointInArray
    // roots only the final minimum.
    for (const KTVector2& p : points)
        nearest = std::min(nearest, distanceSquaredToPoint(p));
    return nearest;
}

double KTVector2::distanceToNearestPointInArray(std::span<const KTVector2> points) const
{
    return std::sqrt(distanceSquaredToNearestPointInArray(points));
}

KTVector2 KTVector2::vector2AddVector2(const QVVector2& a, const QVVector2& b) { return a + b; }
KTVector2 KTVector2::vector2MinusVector2(const QVVector2& a, const QVVector2& b) { return a - b; }
double KTVector2::vector2DotProductWithVector2(const QVVector2& a, const QVVector2& b) { return dot(a, b); }

KTVector2 KTVector2::averageOfKTVector2Array(std::span<const KTVector2> points)
{
    if (points.empty())
        return {};
    QVVector2 sum;
    for (const KTVector2& p : points)
        sum = sum + p.vector2();
    // The plain mean: (0, 0) and (2, 4) average to (1, 2).
    return sum / static_cast<double>(points.size());
}

bool KTVector2::ktVector2Array(std::span<const KTVector2> points, std::span<const KTVector2> otherPoints)
{
    // The points are matched in order, pair by pair within the point tolerance, so the same points
    // in a different order answer false.
    if (points.size() != otherPoints.size())
        return false;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!points[i].equalToPoint(otherPoints[i]))
            return false;
    return true;
}

std::vector<KTVector2> KTVector2::copyEachKTVector2InArray(std::span<const KTVector2> points)
{
    return {points.begin(), points.end()};
}

KTBezierPath KTVector2::bezierPathFromKTVector2Array(std::span<const KTVector2> points, bool closePath)
{
    KTBezierPath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first point starts the subpath and every later one adds a straight line. One point
        // gives only a move, and an empty span gives an empty path that is never closed.
        if (i == 0)
            path.moveToPoint(points[i]);
        else
            path.addLineToPoint(points[i]);
    }
    if (closePath && !points.empty())
        path.closePath();
    return path;
}

namespace {

// t places the foot of the perpendicular at a + t (b - a), with 0 at a and 1 at b. For a = (0, 0),
// b = (2, 0) and the point (1, 5), t = 0.5. When a and b coincide the divisor is zero.
double projectionParameter(const QVVector2& point, const QVVector2& a, const QVVector2& b)
{
    QVVector2 ab = b - a;
    return dot(point - a, ab) / dot(ab, ab);
}

} // namespace

KTVector2 KTVector2::projectPointOntoLinePassingThroughPoint1Point2(const QVVector2& point, const QVVector2& a,
                                                                    const QVVector2& b)
{
    return a + projectionParameter(point, a, b) * (b - a);
}

KTVector2 KTVector2::projectPointOntoLineSegmentBetweenPoint1Point2(const QVVector2& point, const QVVector2& a,
                                                                    const QVVector2& b)
{
    // Clamped first and then snapped, so t = 0.0004 returns a itself rather than a point a hair
    // away from it.
    double t = KTUtilities::imposeLimitsOnValue(projectionParameter(point, a, b), 0.0, 1.0);
    if (std::fabs(t) <= kSegmentEndParameterTolerance)
        return a;
    if (std::fabs(t - 1.0) <= kSegmentEndParameterTolerance)
        return b;
    return a + t * (b - a);
}

double KTVector2::distanceSquaredFromPointToLinePoint1LinePoint2(const QVVector2& point, const QVVector2& a,
                                                                 const QVVector2& b)
{
    // c is the cross product of b - a and a - point; its square over the squared length is the
    // squared perpendicular distance. For a = (0, 0), b = (2, 0) and the point (1, 3), c = -6, and
    // 36 / 4 = 9.
    double c = (b.x - a.x) * (a.y - point.y) - (a.x - point.x) * (b.y - a.y);
    QVVector2 ab = b - a;
    return c * c / dot(ab, ab);
}

double KTVector2::distanceSquaredFromPointToSegmentPoint1SegmentPoint2(const QVVector2& point, const QVVector2& a,
                                                                       const QVVector2& b)
{
    // Past either end the nearest point of the segment is that end. Between the ends it is the
    // perpendicular foot, so the distance to the line applies.
    double t = projectionParameter(point, a, b);
    if (t < 0.0)
        return KTUtilities::distanceSquaredBetweenPoint1(point, a);
    if (t > 1.0)
        return KTUtilities::distanceSquaredBetweenPoint1(point, b);
    return distanceSquaredFromPointToLinePoint1LinePoint2(point, a, b);
}

bool KTVector2::pointsAreCollinear(const QVVector2& p, const QVVector2& q, const QVVector2& r)
{
    // Shoelace form of twice the signed area: (0, 0), (1, 1) and (2, 2) give -2 + 0 + 2 = 0, so
    // they are collinear.
    return std::fabs(r.x * (p.y - q.y) + p.x * (q.y - r.y) + q.x * (r.y - p.y)) <= kAreaTolerance;
}

bool KTVector2::lineDrawnFromLinePoint1(const QVVector2& a, const QVVector2& b, const QVVector2& point,
                                        bool includeEndpoints)
{
    // Endpoints are tested first, so a point at an end answers includeEndpoints even when a and b
    // coincide.
    if (areNear(point, a, kPointTolerance) || areNear(point, b, kPointTolerance))
        return includeEndpoints;
    // Past this check a and b differ by more than the tolerance on some axis, so dot(d, d) below
    // is not zero.
    if (areNear(a, b, kPointTolerance))
        return false;
    QVVector2 d = b - a;
    double c = d.x * (a.y - point.y) - (a.x - point.x) * d.y;
    // Written as a negated "within" test so that NaN answers false.
    if (!(c * c / dot(d, d) <= kLineDistanceSquaredTolerance))
        return false;
    // For a near-vertical segment the x extent is too narrow to bound the point, so its y extent
    // is tested instead.
    if (std::fabs(d.x) <= kPointTolerance)
        return std::min(a.y, b.y) <= point.y && point.y <= std::max(a.y, b.y);
    return std::min(a.x, b.x) <= point.x && point.x <= std::max(a.x, b.x);
}

bool areNear(const KTVector2& a, const KTVector2& b, double tolerance)
{
    return areNear(a.vector2(), b.vector2(), tolerance);
}

// Prints as "(x, y)" through the QVVector2 operator.
std::ostream& operator<<(std::ostream& out, const KTVector2& v) { return out << v.vector2(); }
