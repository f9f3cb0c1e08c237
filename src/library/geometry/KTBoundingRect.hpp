#pragma once

#include "library/base/CGTypes.hpp"
#include "library/geometry/GLKVector2.hpp"
#include "library/geometry/KTRange.hpp"
#include "library/geometry/KTVector2.hpp"

#include <iosfwd>
#include <span>

// An axis-aligned rectangle as an x range and a y range. An empty rectangle (nothing included yet)
// reads as all zeros.
//
// Edge tests use the point tolerance: a point within kPointTolerance of an edge is on it. The
// "Fast" tests are strict and use no tolerance.
class KTBoundingRect {
public:

    KTBoundingRect() = default;
    explicit KTBoundingRect(const CGRect& rect);
    KTBoundingRect(const QVVector2& point1, const QVVector2& point2);
    explicit KTBoundingRect(std::span<const KTVector2> points);
    explicit KTBoundingRect(std::span<const KTBoundingRect> rects);
    static KTBoundingRect byCopyingBoundingRect(const KTBoundingRect& rect, double padding);
    // The bounding rectangle of the rectangle's four corners rotated about the pivot (or the centre).
    static KTBoundingRect byRotatingBoundingRect(const KTBoundingRect& rect, double angle, const QVVector2& pivot);
    static KTBoundingRect byRotatingBoundingRect(const KTBoundingRect& rect, double angle);

    const KTRange& xRange() const { return xRange_; }
    const KTRange& yRange() const { return yRange_; }
    double xMin() const { return xRange_.minimum(); }
    double xMax() const { return xRange_.maximum(); }
    double yMin() const { return yRange_.minimum(); }
    double yMax() const { return yRange_.maximum(); }
    bool isEmpty() const { return !xRange_.rangeHasBeenInitialised(); }

    double width() const;
    double height() const;
    double area() const;
    CGSize size() const;
    KTVector2 centre() const;
    ::GLKVector2 centreV2() const;
    double diagonalLength() const;
    CGRect rect() const;
    CGRect rectWithPadding(double padding) const;

    void move(const QVVector2& offset);
    void addPadding(double padding);
    void addPaddingX(double padding);
    void addPaddingY(double padding);
    void updateToIncludeBoundingRect(const KTBoundingRect& rect);
    void updateToIncludeBoundingRectArray(std::span<const KTBoundingRect> rects);
    void updateToIncludeCGRect(const CGRect& rect);
    void updateToIncludeCGPoint(const CGPoint& point);
    void updateToIncludeKTVector2(const QVVector2& point);
    void updateToIncludeKTVector2Array(std::span<const KTVector2> points);

    bool pointIsOnEdge(const QVVector2& point) const;
    bool containsPointFast(const QVVector2& point) const;
    bool containsCGPointFast(const CGPoint& point) const;
    bool containsPointIncludingEdges(const QVVector2& point) const;
    bool containsPointExcludingEdges(const QVVector2& point) const;
    // Edges within the tolerance of each other, with the other axis overlapping (or corners touching).
    bool boundingRectIsOnEdge(const KTBoundingRect& rect) const;
    bool overlapsWithBoundingRectFast(const KTBoundingRect& rect) const;
    bool overlapsWithBoundingRectIncludingEdges(const KTBoundingRect& rect) const;
    bool overlapsWithBoundingRectExcludingEdges(const KTBoundingRect& rect) const;

    // The range rules per axis: (0.5, 0.5) denormalised is the centre, (0, 1) the top-left corner.
    double normaliseDenormalisedX(double x, bool clip) const;
    double normaliseDenormalisedY(double y, bool clip) const;
    KTVector2 normaliseDenormalisedPoint(const QVVector2& point, bool clip) const;
    KTVector2 normaliseDenormalisedX(double x, double y, bool clip) const;
    double denormaliseNormalisedX(double x, bool clip) const;
    double denormaliseNormalisedY(double y, bool clip) const;
    KTVector2 denormaliseNormalisedPoint(const QVVector2& point, bool clip) const;
    KTVector2 denormaliseNormalisedX(double x, double y, bool clip) const;
    KTVector2 imposeLimitsOnPoint(const QVVector2& point) const;
    KTVector2 randomPointInRect() const;

    bool operator==(const KTBoundingRect&) const = default;

private:
    KTRange xRange_;
    KTRange yRange_;
};

bool areNear(const KTBoundingRect& a, const KTBoundingRect& b, double tolerance = kPointTolerance);
std::ostream& operator<<(std::ostream& out, const KTBoundingRect& rect);
