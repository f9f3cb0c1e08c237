/*
 * Stores a line as two KTVector2 end points, saved to and loaded from a dictionary under Point1
 * and Point2. It answers length, angle, projection, distance, parallel and intersection questions
 * about the line. Measures on the points are passed on to KTVector2 helpers. The line-against-line
 * tests share crossOfDirections, which is zero for parallel directions and is the divisor of the
 * intersection formula. moveEachPointTowardTheOtherAlongLineByDistance changes both ends in place,
 * and bezierPath emits the segment as a move followed by a line.
 */
#include "library/geometry/KTPointLine.hpp"

#include "library/geometry/KTBezierPath.hpp"
#include "library/storage/KTStorage.hpp"

#include <cmath>
#include <ostream>

KT_REGISTER_DICTIONARY_WRITABLE_CLASS(KTPointLine)

namespace {

// The cross product of the two lines' directions, as the intersection formula uses it.
double crossOfDirections(const KTPointLine& l1, const KTPointLine& l2)
{
    const QVVector2& p1 = l1.point1();
    const QVVector2& p2 = l1.point2();
    const QVVector2& p3 = l2.point1();
    const QVVector2& p4 = l2.point2();
    // This is (p1 - p2) cross (p3 - p4). Its sign depends on the order of the points, and its
    // magnitude is the product of the two lengths times the sine of the angle between them.
    return (p1.x - p2.x) * (p3.y - p4.y) - (p3.x - p4.x) * (p1.y - p2.y);
}

} // namespace

// Both points are read with the same parentObject. The keys match those dictionaryCopy writes, so
// a saved line loads back.
KTPointLine::KTPointLine(const KTPlistDictionary* dictionary, void* parentObject)
    : point1_(KTStorage::loadDictionaryWritableObjectOfClass<KTVector2>(dictionary, "Point1", parentObject)),
      point2_(KTStorage::loadDictionaryWritableObjectOfClass<KTVector2>(dictionary, "Point2", parentObject))
{
}

KTPlistDictionary KTPointLine::dictionaryCopy() const
{
    KTPlistDictionary dictionary;
    KTStorage::saveDictionaryWritableObject(point1_, dictionary, "Point1");
    KTStorage::saveDictionaryWritableObject(point2_, dictionary, "Point2");
    return dictionary;
}

void KTPointLine::move(const QVVector2& offset)
{
    point1_.move(offset);
    point2_.move(offset);
}

KTVector2 KTPointLine::segmentCentre() const { return (point1_.vector2() + point2_.vector2()) * 0.5; }
// The root is taken of the squared form, so callers that only compare can use the squared versions
// and skip it.
double KTPointLine::segmentLength() const { return std::sqrt(segmentLengthSquared()); }
double KTPointLine::segmentLengthSquared() const { return point1_.distanceSquaredToPoint(point2_); }
double KTPointLine::angle() const { return point1_.angleToPoint(point2_); }

KTVector2 KTPointLine::lineProjectionOfPoint(const QVVector2& point) const
{
    // The line and segment versions differ only in which KTVector2 helper they pass the two end
    // points to.
    return KTVector2::projectPointOntoLinePassingThroughPoint1Point2(point, point1_, point2_);
}

KTVector2 KTPointLine::segmentProjectionOfPoint(const QVVector2& point) const
{
    return KTVector2::projectPointOntoLineSegmentBetweenPoint1Point2(point, point1_, point2_);
}

double KTPointLine::distanceFromLineToPoint(const QVVector2& point) const
{
    return std::sqrt(distanceSquaredFromLineToPoint(point));
}

double KTPointLine::distanceSquaredFromLineToPoint(const QVVector2& point) const
{
    return KTVector2::distanceSquaredFromPointToLinePoint1LinePoint2(point, point1_, point2_);
}

double KTPointLine::distanceFromSegmentToPoint(const QVVector2& point) const
{
    return std::sqrt(distanceSquaredFromSegmentToPoint(point));
}

double KTPointLine::distanceSquaredFromSegmentToPoint(const QVVector2& point) const
{
    return KTVector2::distanceSquaredFromPointToSegmentPoint1SegmentPoint2(point, point1_, point2_);
}

bool KTPointLine::segmentPassesThroughPoint(const QVVector2& point, bool includeEndpoints) const
{
    return KTVector2::lineDrawnFromLinePoint1(point1_, point2_, point, includeEndpoints);
}

// Parallel when the cross product of the directions (not normalised, so short lines count as
// parallel sooner) is at most kAreaTolerance in magnitude.
bool KTPointLine::parallelWithLine(const KTPointLine& line) const
{
    return std::fabs(crossOfDirections(*this, line)) <= kAreaTolerance;
}

std::optional<KTVector2> KTPointLine::pointOfIntersectionWithLine(const KTPointLine& line) const
{
    // Same as the static form, with this line as line1.
    return pointOfIntersectionBetweenLine1(*this, line);
}

std::optional<KTVector2> KTPointLine::pointOfIntersectionBetweenLine1(const KTPointLine& line1,
                                                                      const KTPointLine& line2)
{
    double w = crossOfDirections(line1, line2);
    // Negated so that a NaN w also counts as parallel (no intersection).
    if (!(std::fabs(w) > kAreaTolerance))
        return std::nullopt;
    const QVVector2& p1 = line1.point1();
    const QVVector2& p2 = line1.point2();
    const QVVector2& p3 = line2.point1();
    const QVVector2& p4 = line2.point2();
    // a and b are the cross products of each line's own two points. With w they give the meeting
    // point of the two infinite lines, which may lie beyond either segment. For (0,0)-(2,2) and
    // (0,2)-(2,0): w = -8, a = 0 and b = -4, giving (1, 1).
    double a = p1.x * p2.y - p2.x * p1.y;
    double b = p3.x * p4.y - p4.x * p3.y;
    return KTVector2((a * (p3.x - p4.x) - b * (p1.x - p2.x)) / w, (a * (p3.y - p4.y) - b * (p1.y - p2.y)) / w);
}

void KTPointLine::moveEachPointTowardTheOtherAlongLineByDistance(double distance)
{
    // The direction comes from the angle rather than a division by the length, so a zero-length
    // line moves along +x instead of turning into NaN.
    double a = angle();
    // Point1 steps along the angle and point2 steps back by the same amount, so the length drops
    // by twice the distance: (0,0)-(10,0) with distance 2 becomes (2,0)-(8,0). A distance over
    // half the length makes the points pass each other.
    QVVector2 step {distance * std::cos(a), distance * std::sin(a)};
    point1_.move(step);
    point2_.move(-step);
}

KTBezierPath KTPointLine::bezierPath() const
{
    KTBezierPath path;
    // The result is an open two-element path, since no close is added.
    path.moveToPoint(point1_);
    path.addLineToPoint(point2_);
    return path;
}

bool areNear(const KTPointLine& a, const KTPointLine& b, double tolerance)
{
    // End points are matched in order, so a line and its reverse are not near.
    return areNear(a.point1(), b.point1(), tolerance) && areNear(a.point2(), b.point2(), tolerance);
}

std::ostream& operator<<(std::ostream& out, const KTPointLine& line)
{
    // Prints the two end points joined by a hyphen.
    return out << line.point1() << "-" << line.point2();
}
