#pragma once

#include "library/base/CGTypes.hpp"
#include "library/geometry/KTBoundingRect.hpp"
#include "library/geometry/KTPointLine.hpp"
#include "library/geometry/KTTriangle.hpp"
#include "library/geometry/KTVector2.hpp"
#include "library/storage/KTPlistValue.hpp"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <vector>

class KTBezierPath;

// The outline of a plan item, with an ear-clipping triangulation kept up to date.
//
// Vertices are kept in the caller's order, either direction; edge i runs from vertex i to vertex
// (i + 1) mod n. The ears are always made from the vertices taken counter-clockwise. Every change of
// the vertices ends with one of the three update operations (polygonVerticesHaveBeenEdited,
// ...Moved, ...Rotated), so the derived fields never go stale.
//
// A plan holds an outline for every item and most are never hit-tested or filled, so an edit only
// records that the ears are due, and they are made when first asked for. A move or a turn of an
// outline whose ears are due makes them first, from the vertices they would have been made from,
// so the ears come out exactly as if they had been made at the edit.
//
// A polygon that crosses itself, or has fewer than three distinct corners, makes no ears: it is not
// simple, and every ear-based query answers false. Points compare with kPointTolerance (one
// millimetre). Side tests compare a cross product with kAreaTolerance, so their edge band narrows
// as edges grow; the simplicity check that must not depend on the outline's size scales the outline
// first (polygonIsSimpleWithVertices).
//
// Changes whose numbers are not finite (an offset, angle, factor, pivot or new vertex at NaN or
// infinity, a zero rounding factor, a mirror line without a direction) are refused and leave the
// polygon as it was.
//
// Saved as {"PolygonVertices": [vector dictionaries in vertex order]}.
class KTPolygon {
public:
    KTPolygon() = default;
    explicit KTPolygon(std::vector<KTVector2> vertices);
    explicit KTPolygon(const CGRect& rect);
    // Vertex i is the circle point at angleOffset + 2 pi i / n; fewer than 3 sides gives none.
    static std::optional<KTPolygon> asRegularPolygonWithNumberOfSides(std::int64_t numberOfSides, double radius,
                                                                      const QVVector2& centre, double angleOffset);
    explicit KTPolygon(const KTPlistDictionary* dictionary);
    KTPlistDictionary dictionaryCopy() const;
    // (x, y), (x + w, y), (x + w, y + h), (x, y + h).
    void resetToRect(const CGRect& rect);

    // ---- Keeping the derived fields up to date ------------------------------------------------
    // Full recomputation: bounding rectangle, signed area, centroid, direction and ears.
    void polygonVerticesHaveBeenEdited();
    // After every vertex moved by the offset: the ears and rectangle move with them.
    void polygonVerticesHaveBeenMoved(const QVVector2& offset);
    // After every vertex rotated about the origin: the ears rotate with them.
    void polygonVerticesHaveBeenRotated(double angle);

    // ---- Whole-polygon changes ----------------------------------------------------------------
    void move(const QVVector2& offset);
    void moveCentroidToPosition(const QVVector2& position);
    void rotate(double angle);
    void rotate(double angle, const QVVector2& pivot);
    void rotateAboutCentroid(double angle);
    void scale(double factor);
    void scaleV2(const QVVector2& factors);
    void scale(double factor, const QVVector2& pivot);
    void scaleAboutCentroid(double factor);
    void scaleV2(const QVVector2& factors, const QVVector2& pivot);
    void scaleV2AboutCentroid(const QVVector2& factors);
    void reflectAboutLine(const KTPointLine& line);
    void quantiseVerticesWithRoundingFactor(double roundingFactor);
    void removeAllVertices();

    // ---- Vertex editing -----------------------------------------------------------------------
    void addVertexAtPoint(const QVVector2& point);
    // The index is limited to [0, n] (n appends).
    void forcedInsertOfVertex(const QVVector2& point, std::int64_t index);
    // An index outside [0, n) changes nothing.
    void forcedRemovalOfVertexAtIndex(std::int64_t index);
    // Inserts a copy of the point into the first edge passing through it (ends excluded).
    bool attemptToInsertVertexOnPolygonEdge(const QVVector2& point);
    bool attemptToRemoveVertexAtPoint(const QVVector2& point);
    void moveVertexAtUnregulatedIndex(std::int64_t index, const QVVector2& offset);

    // ---- Clean-up (each answers whether it changed anything) ----------------------------------
    bool removeAllDuplicateVertices();
    // Removes each vertex equal to the one before it (cyclically); a single vertex is kept.
    bool removeAdjacentDuplicateVertices();
    // Removes vertices where the outline doubles back on itself.
    bool removeCollinearEdgeCausingVertices();
    // Removes vertices where the outline runs straight on (or reverses): see angleAtVertexIsPI.
    bool removeAllStraightVertices();

    // ---- Queries ------------------------------------------------------------------------------
    const std::vector<KTVector2>& polygonVertices() const { return polygonVertices_; }
    const std::vector<KTTriangle>& ears() const
    {
        makeDueEars();
        return ears_;
    }
    // None once an edit has left no vertices; an empty rectangle on a new polygon.
    const std::optional<KTBoundingRect>& boundingRect() const { return boundingRect_; }
    bool verticesHaveCounterClockwiseDirection() const { return verticesHaveCounterClockwiseDirection_; }
    bool earsCreatedSuccessfully() const
    {
        makeDueEars();
        return earsCreatedSuccessfully_;
    }
    bool polygonIsSimple() const { return earsCreatedSuccessfully(); }
    double signedArea() const { return signedArea_; }
    const QVVector2& centroid() const { return centroid_; }
    CGPoint centroid_CG() const { return {centroid_.x, centroid_.y}; }
    std::int64_t numberOfSides() const { return static_cast<std::int64_t>(polygonVertices_.size()); }
    double area() const;

    // Any index, wrapped into range. None (with a warning) when there are no vertices.
    KTVector2* vertexAtUnregulatedIndex(std::int64_t index);
    const KTVector2* vertexAtUnregulatedIndex(std::int64_t index) const;
    // The vertex's position; (0, 0) (with the same warning) when there are no vertices.
    QVVector2 vertexPositionAtUnregulatedIndex(std::int64_t index) const;

    // Edge i, index taken modulo n. Angles are in (-pi, pi].
    double angleOfLineToNextVertexFromVertexWithIndex(std::int64_t index) const;
    double angleOfEdgeTangentWithCounterClockwiseDirectionAtStartingIndex(std::int64_t index) const;
    double angleOfEdgeTangentWithClockwiseDirectionAtStartingIndex(std::int64_t index) const;
    KTVector2 midpointOfEdgeAtStartingIndex(std::int64_t index) const;
    KTVector2 normalisedEdgePoint(double t, std::int64_t startingIndex) const;
    KTPointLine lineOfEdgeAtStartingIndex(std::int64_t index) const;
    double lengthSquaredOfEdgeAtStartingIndex(std::int64_t index) const;
    double lengthOfEdgeAtStartingIndex(std::int64_t index) const;
    // The first edge through the point (ends included), as its start index and the point's fraction
    // t along it. Nothing is stored when no edge passes through the point.
    bool attemptToConvertPointToEdgeCoordinates(const QVVector2& point, double& normalisedEdgePointStorage,
                                                std::int64_t& startingIndexStorage) const;
    KTVector2 normalisedBoundingRectPointOfVertexAtIndex(std::int64_t index) const;

    // First index whose vertex equals the point, or -1.
    std::int64_t indexOfVertexThatEqualsPoint(const QVVector2& point) const;
    bool containsVertex(const QVVector2& point) const;
    // First edge i through the point (the segment test of KTVector2::lineDrawnFromLinePoint1), or -1.
    std::int64_t indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(const QVVector2& point,
                                                                      bool includeEndpoints) const;
    // The first of the nearest vertices; 0 for an empty polygon.
    std::int64_t indexOfNearestVertexToPoint(const QVVector2& point) const;
    KTVector2* nearestVertexToPoint(const QVVector2& point);
    std::optional<KTVector2> copyOfNearestVertexToPoint(const QVVector2& point) const;
    KTVector2 projectPointOntoNearestPolygonEdge(const QVVector2& point) const;
    KTVector2 projectPointIntoPolygonOrOnNearestPolygonEdge(const QVVector2& point) const;
    // Whether the outline runs straight on, or turns straight back, at the vertex equal to the point.
    bool angleAtVertexIsPI(const QVVector2& point) const;

    bool convexPolygonBoundsPointExcludingEdges(const QVVector2& point) const;
    bool simplePolygonBoundsPointIncludingEdges(const QVVector2& point) const;
    bool simplePolygonOverlapsOtherSimplePolygonExcludingEdges(const KTPolygon& polygon) const;
    bool allVerticesLieWithinOrOnPolygon(const KTPolygon& polygon) const;
    KTVector2 randomEdgePoint() const;
    KTBezierPath bezierPath() const;

    // ---- Class operations ---------------------------------------------------------------------
    // Positive for counter-clockwise vertices.
    static double signedAreaGivenKTVector2ArrayOfPolygonVertices(std::span<const KTVector2> vertices);
    static double areaGivenKTVector2ArrayOfPolygonVertices(std::span<const KTVector2> vertices);
    // The area centroid; the plain mean of the vertices when the area is within kAreaTolerance of 0.
    static QVVector2 centroidGivenKTVector2ArrayOfPolygonVertices(std::span<const KTVector2> vertices,
                                                                  double polygonSignedArea);
    static KTBezierPath bezierPathGivenKTVector2ArrayOfPolygonVertices(std::span<const KTVector2> vertices);
    // Simplicity judged on a copy scaled to span 10 units, so that the fixed tolerances act alike at
    // every size.
    static bool polygonIsSimpleWithVertices(std::span<const KTVector2> vertices);
    // Ear clipping of counter-clockwise vertices; none when it fails or the ears do not form a simple
    // polygon.
    static std::optional<std::vector<KTTriangle>> createEarsWithPolygonVertices(std::span<const KTVector2> vertices);
    static bool polygonEarsRepresentSimplePolygon(std::span<const KTTriangle> ears);
    // Separating-axis test of two convex outlines. Projections within kAreaTolerance of each other
    // touch: touching is no overlap when excluding edges, and no separation when including them.
    static bool convexPolygonsOverlapGivenKTVector2Array(std::span<const KTVector2> left,
                                                         std::span<const KTVector2> right, bool excludingEdges);
    // The strict point-in-convex-outline test shared with KTTriangle: the point must be strictly
    // inside the rectangle and strictly on the same side of every edge (|s| > kAreaTolerance, where s
    // grows with the edge's length).
    static bool convexVerticesBoundPointExcludingEdges(std::span<const KTVector2> vertices, const KTBoundingRect& rect,
                                                       const QVVector2& point);

private:
    // Makes the ears of the vertices (taken in reverse when asked) into `ears`, reusing its storage.
    static bool makeEars(std::span<const KTVector2> vertices, bool reversed, std::vector<KTTriangle>& ears);
    void makeDueEars() const
    {
        if (earsDue_)
            makeEarsOfVertices();
    }
    void makeEarsOfVertices() const;
    const QVVector2& edgeStart(std::int64_t index) const;
    const QVVector2& edgeEnd(std::int64_t index) const;

    std::vector<KTVector2> polygonVertices_;
    mutable std::vector<KTTriangle> ears_;
    std::optional<KTBoundingRect> boundingRect_ = KTBoundingRect();
    bool verticesHaveCounterClockwiseDirection_ = true;
    mutable bool earsCreatedSuccessfully_ = false;
    // The vertices were edited since the ears were last made.
    mutable bool earsDue_ = false;
    double signedArea_ = 0;
    QVVector2 centroid_;
};

// Same number of vertices, each within the tolerance of its partner in order.
bool areNear(const KTPolygon& a, const KTPolygon& b, double tolerance = kPointTolerance);
std::ostream& operator<<(std::ostream& out, const KTPolygon& polygon);
