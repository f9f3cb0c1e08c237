/*
 * Small numeric helpers used across the geometry code: clamping, mapping between ranges, rounding
 * to a step, wrapping angles and array indices, interpolation, easing curves, and spacing objects
 * along a line or a screen axis. Most of them are stateless. The screen-position helpers read one
 * shared size stored by setDisplayedSize, and that size starts zeroed, so those helpers answer 0
 * until it is set.
 */
#include "library/geometry/KTUtilities.hpp"

#include "library/base/KTLog.hpp"

#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Beyond this size, stepping by 2 pi no longer changes a double in a useful number of steps, so the
// angle is first brought near the range with a remainder. Below it, the plain stepping of the rule
// is kept so that ordinary angles come out bit for bit as the rule gives them.
constexpr double kAngleSteppingLimit = 1024.0 * kTwoPi;

CGSize& storedDisplayedSize()
{
    static CGSize size;
    return size;
}

} // namespace

double KTUtilities::imposeLimitsOnValue(double value, double minimum, double maximum)
{
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    return value;
}

double KTUtilities::normaliseDenormalisedValue(double value, double minimum, double maximum, bool clip)
{
    double v = clip ? imposeLimitsOnValue(value, minimum, maximum) : value;
    // Maps minimum to 0 and maximum to 1, so 15 in [10, 20] gives 0.5. Minimum and maximum must
    // differ, and without clip a value outside the range gives a result outside [0, 1].
    return (v - minimum) / (maximum - minimum);
}

double KTUtilities::denormaliseNormalisedValue(double normalisedValue, double minimum, double maximum, bool clip)
{
    double t = clip ? imposeLimitsOnValue(normalisedValue, 0.0, 1.0) : normalisedValue;
    return t * (maximum - minimum) + minimum;
}

double KTUtilities::roundValue(double value, double roundingFactor)
{
    // Rounds to the nearest multiple of the factor. For 1.3 with factor 0.25, the value is 5.2
    // steps, which rounds to 5 and gives 1.25; halves round away from zero.
    return std::round(value / roundingFactor) * roundingFactor;
}
double KTUtilities::floorValue(double value, double flooringFactor)
{
    return std::floor(value / flooringFactor) * flooringFactor;
}
double KTUtilities::ceilValue(double value, double ceilingFactor)
{
    return std::ceil(value / ceilingFactor) * ceilingFactor;
}

double KTUtilities::angleInRangeMinusPiToPi(double angle)
{
    // A non-finite angle has no meaningful wrap, so it maps to 0. The result lies in (-pi, pi]: 3
    // pi / 2 steps down once to -pi / 2, and -pi itself steps up to pi.
    if (!std::isfinite(angle))
        return 0.0;
    if (std::fabs(angle) > kAngleSteppingLimit)
        angle = std::fmod(angle, kTwoPi);
    while (angle <= -std::numbers::pi)
        angle += kTwoPi;
    while (angle > std::numbers::pi)
        angle -= kTwoPi;
    return angle;
}

double KTUtilities::angleInRangeZeroToTwoPi(double angle)
{
    if (!std::isfinite(angle))
        return 0.0;
    if (std::fabs(angle) > kAngleSteppingLimit)
        angle = std::fmod(angle, kTwoPi);
    // The result lies in [0, 2 pi): -pi / 2 becomes 3 pi / 2, and 2 pi itself becomes 0.
    while (angle < 0.0)
        angle += kTwoPi;
    while (angle >= kTwoPi)
        angle -= kTwoPi;
    return angle;
}

QVVector2 KTUtilities::circlePointAtAngle(double angle, double radius) { return circlePointAtAngle(angle, radius, {}); }

QVVector2 KTUtilities::circlePointAtAngle(double angle, double radius, const QVVector2& centre)
{
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

std::int64_t KTUtilities::regulateArrayIndex(std::int64_t index, std::int64_t length)
{
    // A length of 0 or less has no valid index, so the index comes back unchanged.
    if (length <= 0)
        return index;
    // Same result as ((i mod n) + n) mod n with truncating division, without the overflow of i + n.
    std::int64_t r = index % length;
    // With length 5, index 7 gives 2; index -1 leaves a remainder of -1, which becomes 4.
    return r < 0 ? r + length : r;
}

double KTUtilities::distanceBetweenPoint1(const QVVector2& point1, const QVVector2& point2)
{
    return std::sqrt(distanceSquaredBetweenPoint1(point1, point2));
}

double KTUtilities::distanceSquaredBetweenPoint1(const QVVector2& point1, const QVVector2& point2)
{
    QVVector2 d = point2 - point1;
    return dot(d, d);
}

// Written as a weighted sum, so t = 0 and t = 1 give from and to exactly for finite inputs; t
// outside [0, 1] extrapolates.
double KTUtilities::lerpFromValue(double from, double to, double t) { return (1.0 - t) * from + t * to; }

double KTUtilities::lerpFromValue(double from, double to, double t, bool clip)
{
    if (clip && t < 0.0)
        return from;
    if (clip && t > 1.0)
        return to;
    return lerpFromValue(from, to, t);
}

QVVector2 KTUtilities::lerpFromPoint(const QVVector2& from, const QVVector2& to, double t)
{
    return {lerpFromValue(from.x, to.x, t), lerpFromValue(from.y, to.y, t)};
}

QVVector2 KTUtilities::lerpFromPoint(const QVVector2& from, const QVVector2& to, double t, bool clip)
{
    if (clip && t < 0.0)
        return from;
    if (clip && t > 1.0)
        return to;
    return lerpFromPoint(from, to, t);
}

double KTUtilities::linearCoordinateMapValue(double value, double minOld, double maxOld, double minNew, double maxNew)
{
    // Nothing is clamped here. Mapping [0, 10] onto [100, 200] sends 5 to 150 and 15 to 250, and
    // minOld must differ from maxOld.
    return (value - minOld) / (maxOld - minOld) * (maxNew - minNew) + minNew;
}

double KTUtilities::positionOfXInRect(const CGRect& rect, double normalisedX)
{
    // 0 is the origin edge of the rectangle and 1 its far edge; values outside [0, 1] land outside
    // it.
    return rect.origin.x + rect.size.width * normalisedX;
}

double KTUtilities::positionOfYInRect(const CGRect& rect, double normalisedY)
{
    return rect.origin.y + rect.size.height * normalisedY;
}

CGPoint KTUtilities::positionOfPointInRect(const CGRect& rect, double normalisedX, double normalisedY)
{
    return {positionOfXInRect(rect, normalisedX), positionOfYInRect(rect, normalisedY)};
}

CGPoint KTUtilities::positionOfPointInRect(const CGRect& rect, const CGPoint& normalisedPoint)
{
    return positionOfPointInRect(rect, normalisedPoint.x, normalisedPoint.y);
}

double KTUtilities::positionOfNormalisedScreenX(double normalisedScreenX)
{
    return storedDisplayedSize().width * normalisedScreenX;
}

double KTUtilities::positionOfNormalisedScreenY(double normalisedScreenY)
{
    return storedDisplayedSize().height * normalisedScreenY;
}

CGPoint KTUtilities::positionOfNormalisedScreenX(double normalisedScreenX, double normalisedScreenY)
{
    return {positionOfNormalisedScreenX(normalisedScreenX), positionOfNormalisedScreenY(normalisedScreenY)};
}

double KTUtilities::positionOfObjectWithIndex(std::int64_t index, std::int64_t totalObjects, double spacing,
                                              double groupAnchor, double screenAnchor, bool horizontal, bool reversed)
{
    return positionOfObjectWithIndex(index, totalObjects, spacing, groupAnchor, screenAnchor, horizontal, reversed,
                                     0.0);
}

double KTUtilities::positionOfObjectWithIndex(std::int64_t index, std::int64_t totalObjects, double spacing,
                                              double groupAnchor, double screenAnchor, bool horizontal, bool reversed,
                                              double offset)
{
    double n = static_cast<double>(totalObjects);
    // Reversing renumbers the slots, so index 0 takes the last slot.
    double k = reversed ? n - 1.0 - static_cast<double>(index) : static_cast<double>(index);
    double screen = horizontal ? storedDisplayedSize().width : storedDisplayedSize().height;
    // The group spans spacing (n - 1), and groupAnchor picks which point of that span sits on the
    // screen anchor: 0 the first object, 0.5 the middle, 1 the last. With width 100, screenAnchor
    // 0.5, spacing 10, three objects and groupAnchor 0.5, this gives 50 + 10k - 10, so 40, 50 and
    // 60.
    return screenAnchor * screen + k * spacing - spacing * (n - 1.0) * groupAnchor + offset;
}

double KTUtilities::positionOfObjectWithIndex(std::int64_t index, std::int64_t totalObjects, double start, double end,
                                              bool reversed)
{
    // One object (or none) has no spacing to divide by: it sits at the start rather than at 0/0.
    if (totalObjects <= 1)
        return start;
    double n = static_cast<double>(totalObjects);
    double k = reversed ? n - 1.0 - static_cast<double>(index) : static_cast<double>(index);
    // Five objects from 0 to 8 sit 2 apart: index 1 gives 2, and with reversed set index 0 gives
    // 8.
    return start + k / (n - 1.0) * (end - start);
}

double KTUtilities::animateNormalisedValue(double t, std::int64_t pathPlayback, bool clip)
{
    if (clip)
        t = imposeLimitsOnValue(t, 0.0, 1.0);
    // Every curve maps 0 to 0 and 1 to 1. Type 0 is linear, 1 a quadratic ease-in, 2 a quadratic
    // ease-out, and 3 an ease-in-out whose two halves meet at 0.5 when t is 0.5. Without clip, t
    // outside [0, 1] follows the same formulas.
    switch (pathPlayback) {
    case 0:
        return t;
    case 1:
        return t * t;
    case 2:
        return t * (2.0 - t);
    case 3:
        return t < 0.5 ? 2.0 * t * t : -2.0 * t * t + 4.0 * t - 1.0;
    default:
        KTLog::print("WARNING: Unknown path playback type.");
        return t;
    }
}

// Every later screen-position call reads this value, and nothing else in this code writes it.
void KTUtilities::setDisplayedSize(const CGSize& size) { storedDisplayedSize() = size; }

CGSize KTUtilities::displayedSize() { return storedDisplayedSize(); }
