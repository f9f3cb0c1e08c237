/*
 * Grows, moves, measures and tests an axis-aligned rectangle kept as one KTRange per axis. Every
 * constructor starts from the empty default and widens it through the updateToInclude methods, so
 * building, merging and rotating all go through the same per-axis include step. Measures read the
 * two ranges. The Including and Excluding tests combine the tolerant edge test with the strict
 * Fast test. Normalising, clamping and random points are handed to the ranges axis by axis.
 */
#include "library/geometry/KTBoundingRect.hpp"

#include <cmath>
#include <ostream>

KTBoundingRect::KTBoundingRect(const CGRect& rect) { updateToIncludeCGRect(rect); }

// The points may come in either order: (5, 1) and (2, 4) give x from 2 to 5 and y from 1 to 4.
KTBoundingRect::KTBoundingRect(const QVVector2& point1, const QVVector2& point2)
{
    updateToIncludeKTVector2(point1);
    updateToIncludeKTVector2(point2);
}

// An empty span leaves the rectangle in its empty default state.
KTBoundingRect::KTBoundingRect(std::span<const KTVector2> points) { updateToIncludeKTVector2Array(points); }

KTBoundingRect::KTBoundingRect(std::span<const KTBoundingRect> rects) { updateToIncludeBoundingRectArray(rects); }

KTBoundingRect KTBoundingRect::byCopyingBoundingRect(const KTBoundingRect& rect, double padding)
{
    KTBoundingRect copy = rect;
    copy.addPadding(padding);
    return copy;
}

KTBoundingRect KTBoundingRect::byRotatingBoundingRect(const KTBoundingRect& rect, double angle, const QVVector2& pivot)
{
    // The result encloses the four rotated corners, so it is usually larger than the source.
    // Rotating x 0..2, y 0..1 by a quarter turn about its centre (1, 0.5) gives x 0.5..1.5, y
    // -0.5..1.5.
    const QVVector2 corners[4] = {
        {rect.xMin(), rect.yMin()}, {rect.xMax(), rect.yMin()}, {rect.xMax(), rect.yMax()}, {rect.xMin(), rect.yMax()}};
    KTBoundingRect rotated;
    for (const QVVector2& corner : corners) {
        KTVector2 v(corner);
        v.rotate(angle, pivot);
        rotated.updateToIncludeKTVector2(v);
    }
    return rotated;
}

KTBoundingRect KTBoundingRect::byRotatingBoundingRect(const KTBoundingRect& rect, double angle)
{
    return byRotatingBoundingRect(rect, angle, rect.centre());
}

// fabs keeps width and height non-negative whatever sign rangeSpread returns.
double KTBoundingRect::width() const { return std::fabs(xRange_.rangeSpread()); }
double KTBoundingRect::height() const { return std::fabs(yRange_.rangeSpread()); }
double KTBoundingRect::area() const { return width() * height(); }
CGSize KTBoundingRect::size() const { return {width(), height()}; }
KTVector2 KTBoundingRect::centre() const { return KTVector2(xRange_.rangeMidpoint(), yRange_.rangeMidpoint()); }

::GLKVector2 KTBoundingRect::centreV2() const
{
    // Narrowed to float for the GLKVector2 type, so large coordinates lose precision here.
    return {static_cast<float>(xRange_.rangeMidpoint()), static_cast<float>(yRange_.rangeMidpoint())};
}

// A 3 by 4 rectangle gives 5.
double KTBoundingRect::diagonalLength() const { return std::sqrt(width() * width() + height() * height()); }

// The origin is (xMin, yMin) and the size is the spread of each range.
CGRect KTBoundingRect::rect() const { return {{xMin(), yMin()}, {xMax() - xMin(), yMax() - yMin()}}; }

CGRect KTBoundingRect::rectWithPadding(double padding) const
{
    CGRect r = rect();
    // Grows by the padding on every side: x 0..10 padded by 1 becomes origin -1 with width 12. A
    // negative padding shrinks it by the same rule.
    return {{r.origin.x - padding, r.origin.y - padding}, {r.size.width + 2 * padding, r.size.height + 2 * padding}};
}

void KTBoundingRect::move(const QVVector2& offset)
{
    xRange_.move(offset.x);
    yRange_.move(offset.y);
}

void KTBoundingRect::addPadding(double padding)
{
    xRange_.addPadding(padding);
    yRange_.addPadding(padding);
}

void KTBoundingRect::addPaddingX(double padding) { xRange_.addPadding(padding); }
void KTBoundingRect::addPaddingY(double padding) { yRange_.addPadding(padding); }

void KTBoundingRect::updateToIncludeBoundingRect(const KTBoundingRect& rect)
{
    // Each axis is widened separately by the other rectangle's range on that axis.
    xRange_.updateRangeToIncludeRange(rect.xRange_);
    yRange_.updateRangeToIncludeRange(rect.yRange_);
}

void KTBoundingRect::updateToIncludeBoundingRectArray(std::span<const KTBoundingRect> rects)
{
    for (const KTBoundingRect& r : rects)
        updateToIncludeBoundingRect(r);
}

void KTBoundingRect::updateToIncludeCGRect(const CGRect& rect)
{
    // A rectangle may have a negative size: its minimum and maximum are what count.
    xRange_.updateRangeToIncludeValue(rect.origin.x);
    xRange_.updateRangeToIncludeValue(rect.origin.x + rect.size.width);
    yRange_.updateRangeToIncludeValue(rect.origin.y);
    yRange_.updateRangeToIncludeValue(rect.origin.y + rect.size.height);
}

void KTBoundingRect::updateToIncludeCGPoint(const CGPoint& point) { updateToIncludeKTVector2({point.x, point.y}); }

void KTBoundingRect::updateToIncludeKTVector2(const QVVector2& point)
{
    xRange_.updateRangeToIncludeValue(point.x);
    yRange_.updateRangeToIncludeValue(point.y);
}

void KTBoundingRect::updateToIncludeKTVector2Array(std::span<const KTVector2> points)
{
    for (const KTVector2& p : points)
        updateToIncludeKTVector2(p);
}

bool KTBoundingRect::pointIsOnEdge(const QVVector2& p) const
{
    constexpr double e = kPointTolerance;
    // x must be within e of xMin or xMax, and y must lie in the edge's span widened by e at both
    // ends; the horizontal test mirrors this. Points just outside, such as x = xMax + e/2, also
    // count.
    bool onVerticalEdge =
        (std::fabs(p.x - xMin()) <= e || std::fabs(p.x - xMax()) <= e) && yMin() - e <= p.y && p.y <= yMax() + e;
    bool onHorizontalEdge =
        (std::fabs(p.y - yMin()) <= e || std::fabs(p.y - yMax()) <= e) && xMin() - e <= p.x && p.x <= xMax() + e;
    return onVerticalEdge || onHorizontalEdge;
}

bool KTBoundingRect::containsPointFast(const QVVector2& p) const
{
    // The comparisons are strict, so a point exactly on an edge is outside, and a zero-width
    // rectangle contains nothing.
    return xMin() < p.x && p.x < xMax() && yMin() < p.y && p.y < yMax();
}

bool KTBoundingRect::containsCGPointFast(const CGPoint& point) const { return containsPointFast({point.x, point.y}); }

bool KTBoundingRect::containsPointIncludingEdges(const QVVector2& point) const
{
    // The tolerance band is added to the strict interior, so points up to e outside the rectangle
    // count as contained.
    return pointIsOnEdge(point) || containsPointFast(point);
}

bool KTBoundingRect::containsPointExcludingEdges(const QVVector2& point) const
{
    // The band is removed from the strict interior: a point inside but within e of an edge is not
    // contained.
    return !pointIsOnEdge(point) && containsPointFast(point);
}

bool KTBoundingRect::boundingRectIsOnEdge(const KTBoundingRect& r) const
{
    constexpr double e = kPointTolerance;
    // Only opposite edges are compared: this rectangle's left against the other's right, and this
    // right against the other's left.
    bool touchX = std::fabs(xMin() - r.xMax()) <= e || std::fabs(xMax() - r.xMin()) <= e;
    bool touchY = std::fabs(yMin() - r.yMax()) <= e || std::fabs(yMax() - r.yMin()) <= e;
    bool overlapY = yMin() < r.yMax() && yMax() > r.yMin();
    bool overlapX = xMin() < r.xMax() && xMax() > r.xMin();
    // The corner case catches diagonal contact, where neither strict overlap holds. Example: x
    // 0..1 and x 1..2 with y 0..1 and y 0.5..2 touch in x and overlap in y.
    return (touchX && overlapY) || (touchY && overlapX) || (touchX && touchY);
}

bool KTBoundingRect::overlapsWithBoundingRectFast(const KTBoundingRect& r) const
{
    // Strict, so rectangles that only share an edge do not overlap here.
    return xMin() < r.xMax() && xMax() > r.xMin() && yMin() < r.yMax() && yMax() > r.yMin();
}

bool KTBoundingRect::overlapsWithBoundingRectIncludingEdges(const KTBoundingRect& rect) const
{
    return boundingRectIsOnEdge(rect) || overlapsWithBoundingRectFast(rect);
}

bool KTBoundingRect::overlapsWithBoundingRectExcludingEdges(const KTBoundingRect& rect) const
{
    // An overlap so thin that one rectangle's edge lies within e of the other's opposite edge
    // counts as touching, so it is rejected.
    return !boundingRectIsOnEdge(rect) && overlapsWithBoundingRectFast(rect);
}

double KTBoundingRect::normaliseDenormalisedX(double x, bool clip) const
{
    return xRange_.normaliseDenormalisedValue(x, clip);
}
double KTBoundingRect::normaliseDenormalisedY(double y, bool clip) const
{
    return yRange_.normaliseDenormalisedValue(y, clip);
}

KTVector2 KTBoundingRect::normaliseDenormalisedPoint(const QVVector2& point, bool clip) const
{
    // Routes through the two-number overload, which normalises each coordinate by its own axis
    // range.
    return normaliseDenormalisedX(point.x, point.y, clip);
}

KTVector2 KTBoundingRect::normaliseDenormalisedX(double x, double y, bool clip) const
{
    return KTVector2(normaliseDenormalisedX(x, clip), normaliseDenormalisedY(y, clip));
}

double KTBoundingRect::denormaliseNormalisedX(double x, bool clip) const
{
    return xRange_.denormaliseNormalisedValue(x, clip);
}
double KTBoundingRect::denormaliseNormalisedY(double y, bool clip) const
{
    return yRange_.denormaliseNormalisedValue(y, clip);
}

KTVector2 KTBoundingRect::denormaliseNormalisedPoint(const QVVector2& point, bool clip) const
{
    return denormaliseNormalisedX(point.x, point.y, clip);
}

KTVector2 KTBoundingRect::denormaliseNormalisedX(double x, double y, bool clip) const
{
    return KTVector2(denormaliseNormalisedX(x, clip), denormaliseNormalisedY(y, clip));
}

KTVector2 KTBoundingRect::imposeLimitsOnPoint(const QVVector2& point) const
{
    // Each coordinate is clamped by its own axis range.
    return KTVector2(xRange_.imposeLimitsOnValue(point.x), yRange_.imposeLimitsOnValue(point.y));
}

KTVector2 KTBoundingRect::randomPointInRect() const
{
    // x is drawn before y, as two separate draws.
    double x = xRange_.randomValue();
    double y = yRange_.randomValue();
    return KTVector2(x, y);
}

bool areNear(const KTBoundingRect& a, const KTBoundingRect& b, double tolerance)
{
    // Both axes are compared with the same tolerance.
    return areNear(a.xRange(), b.xRange(), tolerance) && areNear(a.yRange(), b.yRange(), tolerance);
}

std::ostream& operator<<(std::ostream& out, const KTBoundingRect& rect)
{
    // Prints in the form {x <range>, y <range>}, using KTRange's own output.
    return out << "{x " << rect.xRange() << ", y " << rect.yRange() << "}";
}
