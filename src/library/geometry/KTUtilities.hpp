#pragma once

#include "library/base/CGTypes.hpp"
#include "library/geometry/QVVector2.hpp"

#include <cstdint>

// Scalar and layout helpers shared by the whole system. Angles are radians, counter-clockwise from
// the positive x axis; screen positions are points with the origin at the bottom left.
class KTUtilities {
public:
    KTUtilities() = delete;

    static double imposeLimitsOnValue(double value, double minimum, double maximum);
    // (v - lo) / (hi - lo), v first limited to [lo, hi] when clipping. A zero-width range divides by
    // zero, as the formula says; callers that can meet one test the width first.
    static double normaliseDenormalisedValue(double value, double minimum, double maximum, bool clip);
    static double denormaliseNormalisedValue(double normalisedValue, double minimum, double maximum, bool clip);

    // Round, floor or ceiling of v / f, times f; rounding takes halves away from zero.
    static double roundValue(double value, double roundingFactor);
    static double floorValue(double value, double flooringFactor);
    static double ceilValue(double value, double ceilingFactor);

    // Into (-pi, pi] and [0, 2 pi). An infinite or NaN angle has no direction and answers 0.
    static double angleInRangeMinusPiToPi(double angle);
    static double angleInRangeZeroToTwoPi(double angle);

    static QVVector2 circlePointAtAngle(double angle, double radius);
    static QVVector2 circlePointAtAngle(double angle, double radius, const QVVector2& centre);

    // Any index into [0, length), counting backwards from the end for negative indices; a length of
    // zero (or less) answers the index unchanged.
    static std::int64_t regulateArrayIndex(std::int64_t index, std::int64_t length);

    static double distanceBetweenPoint1(const QVVector2& point1, const QVVector2& point2);
    static double distanceSquaredBetweenPoint1(const QVVector2& point1, const QVVector2& point2);

    static double lerpFromValue(double from, double to, double t);
    static double lerpFromValue(double from, double to, double t, bool clip);
    static QVVector2 lerpFromPoint(const QVVector2& from, const QVVector2& to, double t);
    static QVVector2 lerpFromPoint(const QVVector2& from, const QVVector2& to, double t, bool clip);

    static double linearCoordinateMapValue(double value, double minOld, double maxOld, double minNew, double maxNew);

    // origin + size x normalised value, per axis.
    static double positionOfXInRect(const CGRect& rect, double normalisedX);
    static double positionOfYInRect(const CGRect& rect, double normalisedY);
    static CGPoint positionOfPointInRect(const CGRect& rect, double normalisedX, double normalisedY);
    static CGPoint positionOfPointInRect(const CGRect& rect, const CGPoint& normalisedPoint);

    // Fractions of the key window's size (see setDisplayedSize).
    static double positionOfNormalisedScreenX(double normalisedScreenX);
    static double positionOfNormalisedScreenY(double normalisedScreenY);
    static CGPoint positionOfNormalisedScreenX(double normalisedScreenX, double normalisedScreenY);

    // n objects s apart along the screen's width (horizontal) or height, with the group's point g
    // (0 the first object, 1 the last) at the screen fraction a, then moved by the offset.
    static double positionOfObjectWithIndex(std::int64_t index, std::int64_t totalObjects, double spacing,
                                            double groupAnchor, double screenAnchor, bool horizontal, bool reversed);
    static double positionOfObjectWithIndex(std::int64_t index, std::int64_t totalObjects, double spacing,
                                            double groupAnchor, double screenAnchor, bool horizontal, bool reversed,
                                            double offset);
    // n objects spread evenly from start to end; a single object sits at the start.
    static double positionOfObjectWithIndex(std::int64_t index, std::int64_t totalObjects, double start, double end,
                                            bool reversed);

    // Playback kinds: 0 linear, 1 ease in (t^2), 2 ease out (t (2 - t)), 3 ease in and out.
    static double animateNormalisedValue(double t, std::int64_t pathPlayback, bool clip);

    // The key window's size in points. The window layer sets it whenever the window changes size;
    // until then it is zero.
    static void setDisplayedSize(const CGSize& size);
    static CGSize displayedSize();
};
