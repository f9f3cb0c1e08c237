#pragma once

#include "library/geometry/KTBoundingRect.hpp"
#include "library/geometry/KTVector2.hpp"

#include <array>
#include <iosfwd>

class KTBezierPath;

// One ear of a polygon's triangulation: three corners with their centroid and bounding rectangle
// kept up to date. Ears of a polygon run counter-clockwise, but nothing here depends on it.
class KTTriangle {
public:
    KTTriangle() = default;
    KTTriangle(const QVVector2& corner1, const QVVector2& corner2, const QVVector2& corner3);

    const std::array<KTVector2, 3>& triangleVertices() const { return triangleVertices_; }
    const KTVector2& corner1() const { return triangleVertices_[0]; }
    const KTVector2& corner2() const { return triangleVertices_[1]; }
    const KTVector2& corner3() const { return triangleVertices_[2]; }
    const KTVector2& centroid() const { return centroid_; }
    const KTBoundingRect& boundingRect() const { return boundingRect_; }

    void move(const QVVector2& offset);
    // About the origin; the bounding rectangle is rebuilt from the rotated corners.
    void rotate(double angle);
    void rotate(double angle, const QVVector2& pivot);

    // Strictly inside: on an edge line (a side test within kAreaTolerance of 0) counts as outside.
    bool containsPointExcludingEdges(const QVVector2& point) const;
    // Inside or on an edge (within 0.002 of it, between its ends).
    bool containsPointIncludingEdges(const QVVector2& point) const;
    // The separating-axis test on the two corner lists (KTPolygon::convexPolygonsOverlapGivenKTVector2Array).
    bool overlapsTriangle(const KTTriangle& triangle, bool excludingEdges) const;
    bool verticesAreCollinear() const;
    bool verticesAreAllEqual() const;
    KTBezierPath bezierPath() const;

private:
    void recalculateCentroidAndBoundingRect();

    std::array<KTVector2, 3> triangleVertices_;
    KTVector2 centroid_;
    KTBoundingRect boundingRect_;
};

bool areNear(const KTTriangle& a, const KTTriangle& b, double tolerance = kPointTolerance);
std::ostream& operator<<(std::ostream& out, const KTTriangle& triangle);
