/*
 * Holds a triangle's three corners together with a cached centroid and bounding rectangle, and
 * answers containment and overlap questions about it. The constructor, move and both rotate
 * methods update both cached values, because the containment tests read the bounding rectangle.
 * The edge, overlap and collinearity tests are handed to KTPolygon and KTVector2.
 */
#include "library/geometry/KTTriangle.hpp"

#include "library/geometry/KTBezierPath.hpp"
#include "library/geometry/KTPolygon.hpp"

#include <cmath>
#include <ostream>

KTTriangle::KTTriangle(const QVVector2& corner1, const QVVector2& corner2, const QVVector2& corner3)
    : triangleVertices_ {KTVector2(corner1), KTVector2(corner2), KTVector2(corner3)}
{
    recalculateCentroidAndBoundingRect();
}

void KTTriangle::recalculateCentroidAndBoundingRect()
{
    const QVVector2& a = triangleVertices_[0];
    const QVVector2& b = triangleVertices_[1];
    const QVVector2& c = triangleVertices_[2];
    // The centroid is the mean of the corners: (0,0), (3,0) and (0,3) give (1,1).
    centroid_ = (a + b + c) / 3.0;
    boundingRect_ = KTBoundingRect(triangleVertices_);
}

void KTTriangle::move(const QVVector2& offset)
{
    for (KTVector2& v : triangleVertices_)
        v.move(offset);
    centroid_.move(offset);
    boundingRect_.move(offset);
}

void KTTriangle::rotate(double angle)
{
    for (KTVector2& v : triangleVertices_)
        v.rotate(angle);
    centroid_.rotate(angle);
    // An axis-aligned rectangle stops being axis-aligned once rotated, so it is rebuilt from the
    // rotated corners; the centroid is a single point and can simply be rotated.
    boundingRect_ = KTBoundingRect(triangleVertices_);
}

void KTTriangle::rotate(double angle, const QVVector2& pivot)
{
    // Shifting the pivot to the origin, rotating there and shifting back turns the triangle about
    // the pivot.
    move(-pivot);
    rotate(angle);
    move(pivot);
}

bool KTTriangle::containsPointExcludingEdges(const QVVector2& point) const
{
    return KTPolygon::convexVerticesBoundPointExcludingEdges(triangleVertices_, boundingRect_, point);
}

bool KTTriangle::containsPointIncludingEdges(const QVVector2& p) const
{
    // The bounding rectangle rejects far points cheaply before the three side tests run.
    if (!boundingRect_.containsPointIncludingEdges(p))
        return false;
    bool firstSignPositive = false;
    for (std::size_t i = 0; i < 3; ++i) {
        const QVVector2& a = triangleVertices_[i];
        const QVVector2& b = triangleVertices_[(i + 1) % 3];
        // This is the cross product of edge a→b with a→p, and its sign tells which side of the
        // edge p lies on. For corners (0,0), (1,0), (0,1) and p = (0.2,0.2), the three edges give
        // 0.2, 0.6 and 0.2, all positive, so p is inside.
        double s = (p.y - a.y) * (b.x - a.x) - (b.y - a.y) * (p.x - a.x);
        // On an edge's line: the edge alone decides, whatever the other edges would say.
        if (std::fabs(s) <= kAreaTolerance)
            return KTVector2::lineDrawnFromLinePoint1(a, b, p, true);
        // Each sign is compared only with the first edge's sign, so corners wound either way work.
        bool positive = s > 0.0;
        if (i == 0)
            firstSignPositive = positive;
        else if (positive != firstSignPositive)
            return false;
    }
    return true;
}

bool KTTriangle::overlapsTriangle(const KTTriangle& triangle, bool excludingEdges) const
{
    return KTPolygon::convexPolygonsOverlapGivenKTVector2Array(triangleVertices_, triangle.triangleVertices_,
                                                               excludingEdges);
}

bool KTTriangle::verticesAreCollinear() const
{
    return KTVector2::pointsAreCollinear(triangleVertices_[0], triangleVertices_[1], triangleVertices_[2]);
}

bool KTTriangle::verticesAreAllEqual() const
{
    return triangleVertices_[0].equalToPoint(triangleVertices_[1]) &&
           triangleVertices_[1].equalToPoint(triangleVertices_[2]);
}

KTBezierPath KTTriangle::bezierPath() const { return KTVector2::bezierPathFromKTVector2Array(triangleVertices_, true); }

// Corners are compared pairwise in stored order, so the same triangle listed from a different
// starting corner is not near.
bool areNear(const KTTriangle& a, const KTTriangle& b, double tolerance)
{
    for (std::size_t i = 0; i < 3; ++i)
        if (!areNear(a.triangleVertices()[i], b.triangleVertices()[i], tolerance))
            return false;
    return true;
}

std::ostream& operator<<(std::ostream& out, const KTTriangle& triangle)
{
    return out << "[" << triangle.corner1() << ", " << triangle.corner2() << ", " << triangle.corner3() << "]";
}
