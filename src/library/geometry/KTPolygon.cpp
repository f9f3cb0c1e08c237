/*
 * Keeps a polygon as an ordered ring of vertices, together with derived fields (bounding rect,
 * signed area, centroid, orientation flag and a triangulation into ears) that are brought back in
 * step after every change. Most edits call polygonVerticesHaveBeenEdited, which recomputes
 * everything and marks the ears due. Moves and rotations instead take cheaper hooks that shift the
 * existing rect and ears. The ears are rebuilt by ear clipping in makeEars only when they are next
 * needed, and the containment and overlap queries depend on them. Static helpers give area,
 * centroid, simplicity and convex-overlap (separating-axis) answers for any span of vertices, and
 * changing methods refuse non-finite numbers.
 */
#include "library/geometry/KTPolygon.hpp"

#include "library/base/KTLog.hpp"
#include "library/geometry/KTBezierPath.hpp"
#include "library/geometry/KTRandom.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "library/storage/KTStorage.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <ostream>

namespace {

// The same key is used for loading in the dictionary constructor and for saving in dictionaryCopy,
// so a saved polygon reads back its own vertices.
constexpr const char* kVerticesKey = "PolygonVertices";

// Any index wrapped into a vertex list that is not empty.
std::size_t regulatedIndex(std::int64_t index, std::size_t count)
{
    // Wrapping lets callers walk the ring past either end, so an index of -1 stands for the last
    // vertex.
    const std::int64_t regulated = KTUtilities::regulateArrayIndex(index, static_cast<std::int64_t>(count));
    // Holds only for a non-zero count; every caller tests for an empty list before wrapping.
    assert(regulated >= 0 && static_cast<std::size_t>(regulated) < count);
    return static_cast<std::size_t>(regulated);
}

// How a vertex of the working outline sits between its neighbours, for ear clipping.
enum class CornerKind : std::uint8_t { Convex, Reflex, Degenerate };

// With A the previous vertex, B the vertex and C the next: the sign of the turn decides. When the
// three are collinear, A is turned by +90 degrees about B and the turn tried again, so that a vertex
// on a straight run is reflex, a vertex where the outline turns back is convex, and a vertex equal to
// its predecessor is degenerate (it takes part in nothing). NaN coordinates come out reflex.
CornerKind classifyCorner(const QVVector2& a, const QVVector2& b, const QVVector2& c)
{
    constexpr double tolerance = kAreaTolerance;
    // This is the cross product of (B - A) and (C - A); on the counterclockwise working outline a
    // positive value is a left turn, which is a convex corner. Example: A (0,0), B (1,0), C (1,1)
    // gives 1, so B is convex.
    double turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(turn) > tolerance)
        return turn > 0.0 ? CornerKind::Convex : CornerKind::Reflex;
    // Example: A (0,0), B (1,0), C (2,0) gives a turn of 0 and a turned point (1,-1). The second
    // turn is -1, so B is reflex. With C (0.5,0), where the outline runs back, it is 0.5 and B is
    // convex.
    QVVector2 turned {b.x + b.y - a.y, a.x + b.y - b.x};
    double turnedTurn = (b.x - turned.x) * (c.y - turned.y) - (b.y - turned.y) * (c.x - turned.x);
    if (std::fabs(turnedTurn) <= tolerance)
        return CornerKind::Degenerate;
    return turnedTurn > 0.0 ? CornerKind::Convex : CornerKind::Reflex;
}

// Working storage of the ear clipping, kept between calls so that re-triangulating during a drag
// allocates nothing once it has seen an outline of that size.
struct EarClippingScratch {
    // The outline shrinks as ears are clipped. kinds holds one corner kind per entry of outline,
    // at the same index.
    std::vector<QVVector2> outline;
    std::vector<CornerKind> kinds;
};

EarClippingScratch& earClippingScratch()
{
    // thread_local gives each thread its own buffers, so triangulations on different threads never
    // share them.
    thread_local EarClippingScratch scratch;
    return scratch;
}

// The projection interval of an outline on the axis (dx, dy): p(v) = dx v.y - dy v.x.
struct Interval {
    double minimum;
    double maximum;
};

Interval projectOntoAxis(std::span<const KTVector2> outline, double dx, double dy)
{
    // Starting at +infinity and -infinity makes the first vertex set both ends. An empty outline
    // keeps this inverted interval.
    Interval interval {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    bool sawNaN = false;
    for (const KTVector2& v : outline) {
        double p = dx * v.y() - dy * v.x();
        // std::min and std::max return their first argument when the second is NaN, so a NaN
        // projection would vanish from the interval; this flag is what reports it.
        sawNaN = sawNaN || std::isnan(p);
        interval.minimum = std::min(interval.minimum, p);
        interval.maximum = std::max(interval.maximum, p);
    }
    if (sawNaN)
        interval = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    return interval;
}

// Changes are refused when their numbers are not finite: one NaN offset from a bad gesture would
// otherwise turn a room into an outline that no later edit can repair.
bool isFinite(double value) { return std::isfinite(value); }
// Checks both components, so a vector with either one NaN or infinite is refused.
bool isFinite(const QVVector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Invalid stands for a NaN projection, which ends the overlap test with no overlap.
enum class AxisVerdict { Overlapping, Touching, Separated, Invalid };

AxisVerdict testAxis(std::span<const KTVector2> edgeOwner, std::size_t j, std::span<const KTVector2> left,
                     std::span<const KTVector2> right)
{
    // Edge j runs from vertex j to the next one, and the last edge wraps to vertex 0 to close the
    // ring.
    const KTVector2& first = edgeOwner[j];
    const KTVector2& second = edgeOwner[(j + 1) % edgeOwner.size()];
    double dx = first.x() - second.x();
    double dy = first.y() - second.y();
    // Projecting with (dx, dy) measures each vertex across the edge, so the two outlines are
    // compared along the edge's normal. A zero-length edge projects everything to 0 and so comes
    // out Touching.
    Interval l = projectOntoAxis(left, dx, dy);
    Interval r = projectOntoAxis(right, dx, dy);
    if (std::isnan(l.minimum) || std::isnan(r.minimum))
        return AxisVerdict::Invalid;
    // The axis is an edge, not normalised: the projections are products of two plan vectors.
    constexpr double tolerance = kAreaTolerance;
    // Touching is tested before Separated, so a gap within the tolerance counts as touching.
    // Example: [0,5] against [5,9] is Touching, and [0,5] against [6,9] is Separated.
    if (std::fabs(l.maximum - r.minimum) <= tolerance || std::fabs(l.minimum - r.maximum) <= tolerance)
        return AxisVerdict::Touching;
    if (l.maximum < r.minimum || l.minimum > r.maximum)
        return AxisVerdict::Separated;
    return AxisVerdict::Overlapping;
}

} // namespace

// ---- Construction ---------------------------------------------------------------------------------

KTPolygon::KTPolygon(std::vector<KTVector2> vertices) : polygonVertices_(std::move(vertices))
{
    // Fills the bounding rect, area, centroid and orientation from the moved-in vertices, and
    // marks the ears due.
    polygonVerticesHaveBeenEdited();
}

// The rect becomes four vertices; resetToRect also recomputes the derived fields.
KTPolygon::KTPolygon(const CGRect& rect) { resetToRect(rect); }

std::optional<KTPolygon> KTPolygon::asRegularPolygonWithNumberOfSides(std::int64_t numberOfSides, double radius,
                                                                      const QVVector2& centre, double angleOffset)
{
    // With fewer than three corners there is no area, so nothing is built and the warning is
    // logged.
    if (numberOfSides < 3) {
        KTLog::print("WARNING: Can not create regular polygon - need at least 3 sides.");
        return std::nullopt;
    }
    std::vector<KTVector2> vertices;
    vertices.reserve(static_cast<std::size_t>(numberOfSides));
    for (std::int64_t i = 0; i < numberOfSides; ++i) {
        // The sides are spaced evenly: for 4 sides the angles are the offset plus 0, pi/2, pi and
        // 3pi/2.
        double angle =
            angleOffset + 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(numberOfSides);
        vertices.emplace_back(KTUtilities::circlePointAtAngle(angle, radius, centre));
    }
    return KTPolygon(std::move(vertices));
}

// The loaded vertices go straight into the member, and the derived fields are rebuilt from them in
// the body.
KTPolygon::KTPolygon(const KTPlistDictionary* dictionary)
    : polygonVertices_(
          KTStorage::loadArrayOfDictionaryWritableObjectsOfClass<KTVector2>(dictionary, kVerticesKey, nullptr))
{
    polygonVerticesHaveBeenEdited();
}

KTPlistDictionary KTPolygon::dictionaryCopy() const
{
    KTPlistDictionary dictionary;
    // Only the vertices are saved; every derived field is recomputed when the polygon is loaded.
    KTStorage::saveArrayOfDictionaryWritableObjects(polygonVertices_, dictionary, kVerticesKey);
    return dictionary;
}

void KTPolygon::resetToRect(const CGRect& rect)
{
    double x = rect.origin.x;
    double y = rect.origin.y;
    double w = rect.size.width;
    double h = rect.size.height;
    // For a positive width and height this order gives a positive signed area (w*h), so the
    // orientation flag reads counterclockwise.
    polygonVertices_.assign({KTVector2(x, y), KTVector2(x + w, y), KTVector2(x + w, y + h), KTVector2(x, y + h)});
    polygonVerticesHaveBeenEdited();
}

// ---- Derived fields -------------------------------------------------------------------------------

void KTPolygon::polygonVerticesHaveBeenEdited()
{
    // An empty ring has no bounding rect, and the queries that need one answer false or the
    // origin.
    if (polygonVertices_.empty())
        boundingRect_.reset();
    else
        boundingRect_ = KTBoundingRect(polygonVertices_);
    signedArea_ = signedAreaGivenKTVector2ArrayOfPolygonVertices(polygonVertices_);
    centroid_ = centroidGivenKTVector2ArrayOfPolygonVertices(polygonVertices_, signedArea_);
    // A zero area, which every outline of fewer than three vertices has, counts as
    // counterclockwise.
    verticesHaveCounterClockwiseDirection_ = signedArea_ >= 0.0;
    // Triangulating is deferred: the ears are rebuilt only when they are next asked for.
    earsDue_ = true;
}

void KTPolygon::makeEarsOfVertices() const
{
    // A clockwise ring is handed over reversed, so the clipping always works on a counterclockwise
    // outline where a convex corner is a positive turn. On failure the ears are empty and the flag
    // is false.
    earsCreatedSuccessfully_ = makeEars(polygonVertices_, !verticesHaveCounterClockwiseDirection_, ears_);
    earsDue_ = false;
}

void KTPolygon::polygonVerticesHaveBeenMoved(const QVVector2& offset)
{
    // A translation leaves the area unchanged and keeps the rect axis-aligned, so both can be
    // shifted instead of recomputed.
    if (boundingRect_)
        boundingRect_->move(offset);
    for (KTTriangle& ear : ears_)
        ear.move(offset);
    // The centroid is recomputed from the moved vertices, reusing the unchanged signed area.
    centroid_ = centroidGivenKTVector2ArrayOfPolygonVertices(polygonVertices_, signedArea_);
}

void KTPolygon::polygonVerticesHaveBeenRotated(double angle)
{
    // An axis-aligned rect cannot be turned with the outline, so it is rebuilt from the rotated
    // vertices; the area and orientation stay as they were.
    if (polygonVertices_.empty())
        boundingRect_.reset();
    else
        boundingRect_ = KTBoundingRect(polygonVertices_);
    for (KTTriangle& ear : ears_)
        ear.rotate(angle);
    centroid_ = centroidGivenKTVector2ArrayOfPolygonVertices(polygonVertices_, signedArea_);
}

// ---- Whole-polygon changes ------------------------------------------------------------------------

void KTPolygon::move(const QVVector2& offset)
{
    if (!isFinite(offset))
        return;
    // The moved hook shifts ears_ in place and does not mark them due, so the ears are made
    // current first to match the vertices they will be shifted with.
    makeDueEars();
    for (KTVector2& v : polygonVertices_)
        v.move(offset);
    polygonVerticesHaveBeenMoved(offset);
}

void KTPolygon::moveCentroidToPosition(const QVVector2& position) { move(position - centroid_); }

void KTPolygon::rotate(double angle)
{
    if (!isFinite(angle))
        return;
    makeDueEars();
    for (KTVector2& v : polygonVertices_)
        v.rotate(angle);
    polygonVerticesHaveBeenRotated(angle);
}

void KTPolygon::rotate(double angle, const QVVector2& pivot)
{
    if (!(isFinite(angle) && isFinite(pivot)))
        return;
    QVVector2 p = pivot; // the pivot may be our own centroid, which the moves change
    // Shifting the pivot to the origin, rotating about the origin and shifting back turns the
    // outline about the pivot. Each of the three calls updates the derived fields.
    move(-p);
    rotate(angle);
    move(p);
}

void KTPolygon::rotateAboutCentroid(double angle) { rotate(angle, centroid_); }

void KTPolygon::scale(double factor)
{
    if (!isFinite(factor))
        return;
    // A uniform factor multiplies the area by its square (2 turns area 1 into 4), so everything is
    // recomputed. A factor of 0 collapses the outline to the origin, where the centroid falls back
    // to the vertex average.
    for (KTVector2& v : polygonVertices_)
        v.scale(factor);
    polygonVerticesHaveBeenEdited();
}

void KTPolygon::scaleV2(const QVVector2& factors)
{
    if (!isFinite(factors))
        return;
    for (KTVector2& v : polygonVertices_)
        v.scaleV2(factors);
    // One negative factor mirrors the outline, which flips the sign of the signed area and so the
    // orientation flag; this is another reason for the full recompute.
    polygonVerticesHaveBeenEdited();
}

void KTPolygon::scale(double factor, const QVVector2& pivot) { scaleV2({factor, factor}, pivot); }

void KTPolygon::scaleAboutCentroid(double factor) { scale(factor, centroid_); }

void KTPolygon::scaleV2(const QVVector2& factors, const QVVector2& pivot)
{
    if (!(isFinite(factors) && isFinite(pivot)))
        return;
    QVVector2 p = pivot;
    // Each vertex is scaled about the pivot by shifting it, scaling it about the origin and
    // shifting it back. The pivot is copied first because it may be centroid_.
    for (KTVector2& v : polygonVertices_) {
        v.move(-p);
        v.scaleV2(factors);
        v.move(p);
    }
    polygonVerticesHaveBeenEdited();
}

void KTPolygon::scaleV2AboutCentroid(const QVVector2& factors) { scaleV2(factors, centroid_); }

void KTPolygon::reflectAboutLine(const KTPointLine& line)
{
    // A line without a direction (or without a place) mirrors nothing.
    double lengthSquared = line.segmentLengthSquared();
    // The negated comparison also rejects a NaN length, and the finite checks reject an infinite
    // length or a line placed at infinity.
    if (polygonVertices_.empty() || !(lengthSquared > 0.0) || !isFinite(lengthSquared) || !isFinite(line.point1()))
        return;
    for (KTVector2& v : polygonVertices_)
        v.reflectAboutLine(line);
    // Mirroring reverses the winding, so the recompute flips the orientation flag.
    polygonVerticesHaveBeenEdited();
}

void KTPolygon::quantiseVerticesWithRoundingFactor(double roundingFactor)
{
    // A zero rounding factor is refused along with non-finite ones.
    if (!(isFinite(roundingFactor) && roundingFactor != 0.0))
        return;
    for (KTVector2& v : polygonVertices_)
        v.quantiseWithRoundingFactor(roundingFactor);
    polygonVerticesHaveBeenEdited();
}

void KTPolygon::removeAllVertices()
{
    // Afterwards there is no rect, the area is 0 and the ears stay empty, because makeEars fails
    // on fewer than three vertices.
    polygonVertices_.clear();
    polygonVerticesHaveBeenEdited();
}

// ---- Vertex editing -------------------------------------------------------------------------------

void KTPolygon::addVertexAtPoint(const QVVector2& point)
{
    if (!isFinite(point))
        return;
    // The new vertex goes after the last one, so it also becomes the start of the closing edge
    // back to vertex 0.
    polygonVertices_.emplace_back(point);
    polygonVerticesHaveBeenEdited();
}

void KTPolygon::forcedInsertOfVertex(const QVVector2& point, std::int64_t index)
{
    if (!isFinite(point))
        return;
    // The index is clamped, not wrapped. With 4 vertices, an index of 7 appends at the end and an
    // index of -2 inserts at the front.
    std::int64_t at = std::clamp<std::int64_t>(index, 0, numberOfSides());
    polygonVertices_.insert(polygonVertices_.begin() + at, KTVector2(point));
    polygonVerticesHaveBeenEdited();
}

void KTPolygon::forcedRemovalOfVertexAtIndex(std::int64_t index)
{
    // An index out of range is ignored rather than wrapped, unlike the unregulated accessors.
    if (index < 0 || index >= numberOfSides())
        return;
    polygonVertices_.erase(polygonVertices_.begin() + index);
    polygonVerticesHaveBeenEdited();
}

bool KTPolygon::attemptToInsertVertexOnPolygonEdge(const QVVector2& point)
{
    std::int64_t edge = indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(point, false);
    if (edge < 0)
        return false;
    // Inserting after the start of the edge splits it in two. For the closing edge (the last
    // index) the point goes at the end, between the last vertex and vertex 0.
    polygonVertices_.insert(polygonVertices_.begin() + edge + 1, KTVector2(point));
    polygonVerticesHaveBeenEdited();
    return true;
}

bool KTPolygon::attemptToRemoveVertexAtPoint(const QVVector2& point)
{
    // Only the first matching vertex is removed.
    std::int64_t index = indexOfVertexThatEqualsPoint(point);
    if (index < 0)
        return false;
    polygonVertices_.erase(polygonVertices_.begin() + index);
    polygonVerticesHaveBeenEdited();
    return true;
}

void KTPolygon::moveVertexAtUnregulatedIndex(std::int64_t index, const QVVector2& offset)
{
    if (!isFinite(offset))
        return;
    // The index wraps, and an empty ring gives null after a warning.
    KTVector2* vertex = vertexAtUnregulatedIndex(index);
    if (!vertex)
        return;
    vertex->move(offset);
    polygonVerticesHaveBeenEdited();
}

// ---- Clean-up -------------------------------------------------------------------------------------

bool KTPolygon::removeAllDuplicateVertices()
{
    bool changed = false;
    for (std::size_t i = 0; i < polygonVertices_.size(); ++i) {
        // Each position keeps its first occurrence and loses every later match. Example:
        // [A,B,A,C,B] becomes [A,B,C,B] at i = 0 and then [A,B,C] at i = 1.
        const QVVector2 vertex = polygonVertices_[i];
        auto duplicate = [&](const KTVector2& v) { return v.equalToPoint(vertex); };
        auto firstLater = polygonVertices_.begin() + static_cast<std::ptrdiff_t>(i) + 1;
        auto kept = std::remove_if(firstLater, polygonVertices_.end(), duplicate);
        changed = changed || kept != polygonVertices_.end();
        polygonVertices_.erase(kept, polygonVertices_.end());
    }
    if (changed)
        polygonVerticesHaveBeenEdited();
    return changed;
}

bool KTPolygon::removeAdjacentDuplicateVertices()
{
    bool changed = false;
    std::size_t i = 0;
    // A lone vertex is its own neighbour; it stays rather than removing itself.
    while (i < polygonVertices_.size() && polygonVertices_.size() > 1) {
        // The ring is compared cyclically, so the last vertex is compared with the first.
        std::size_t next = (i + 1) % polygonVertices_.size();
        if (!polygonVertices_[next].equalToPoint(polygonVertices_[i])) {
            ++i;
            continue;
        }
        // i does not advance after an erase, so the new neighbour is compared with the same
        // vertex. Example: [A,B,B,A] becomes [A,B,A] and then [B,A].
        polygonVertices_.erase(polygonVertices_.begin() + static_cast<std::ptrdiff_t>(next));
        changed = true;
        // Removing the first vertex (the last one's neighbour) shifts the vertex we stand on.
        if (next < i)
            --i;
    }
    if (changed)
        polygonVerticesHaveBeenEdited();
    return changed;
}

bool KTPolygon::removeCollinearEdgeCausingVertices()
{
    bool changed = false;
    std::int64_t i = 0;
    // The loop stops at two vertices, so an outline that folds back on itself is never emptied.
    while (numberOfSides() > 2 && i < numberOfSides()) {
        double b = angleOfLineToNextVertexFromVertexWithIndex(i);
        // These are the directions of edge i and of the following edge. A difference of pi means
        // the outline runs out to vertex i+1 and straight back, so that tip is removed. Continuing
        // straight on gives 0 and is left alone.
        double d = angleOfLineToNextVertexFromVertexWithIndex(i + 1);
        double between = KTUtilities::angleInRangeZeroToTwoPi(std::fabs(b - d));
        if (std::fabs(between - std::numbers::pi) <= kAngleTolerance) {
            // i+1 can equal the vertex count for the closing pair, so it is wrapped before
            // erasing.
            std::int64_t doubledBack = KTUtilities::regulateArrayIndex(i + 1, numberOfSides());
            polygonVertices_.erase(polygonVertices_.begin() + doubledBack);
            changed = true;
        } else {
            ++i;
        }
    }
    if (changed)
        polygonVerticesHaveBeenEdited();
    return changed;
}

bool KTPolygon::removeAllStraightVertices()
{
    bool changed = false;
    std::size_t i = 0;
    while (i < polygonVertices_.size()) {
        const QVVector2 vertex = polygonVertices_[i];
        // The vertex is looked up by position, so for repeated positions the first occurrence is
        // what is tested. After an erase the same index holds the next vertex.
        if (angleAtVertexIsPI(vertex)) {
            polygonVertices_.erase(polygonVertices_.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else {
            ++i;
        }
    }
    if (changed)
        polygonVerticesHaveBeenEdited();
    return changed;
}

// ---- Queries --------------------------------------------------------------------------------------

double KTPolygon::area() const { return std::fabs(signedArea_); }

KTVector2* KTPolygon::vertexAtUnregulatedIndex(std::int64_t index)
{
    // The non-const overload reuses the const lookup and casts the constness away from its
    // pointer.
    return const_cast<KTVector2*>(static_cast<const KTPolygon*>(this)->vertexAtUnregulatedIndex(index));
}

const KTVector2* KTPolygon::vertexAtUnregulatedIndex(std::int64_t index) const
{
    // The warning is logged on every access to an empty ring, and null comes back.
    if (polygonVertices_.empty()) {
        KTLog::print("WARNING: Cannot edit vertex, not vertices exist.");
        return nullptr;
    }
    return &polygonVertices_[regulatedIndex(index, polygonVertices_.size())];
}

QVVector2 KTPolygon::vertexPositionAtUnregulatedIndex(std::int64_t index) const
{
    const KTVector2* vertex = vertexAtUnregulatedIndex(index);
    // An empty ring reads as the origin.
    return vertex ? vertex->vector2() : QVVector2 {};
}

const QVVector2& KTPolygon::edgeStart(std::int64_t index) const
{
    // A reference is returned, so the empty case needs an origin that outlives the call.
    static const QVVector2 origin;
    if (polygonVertices_.empty())
        return origin;
    return polygonVertices_[regulatedIndex(index, polygonVertices_.size())];
}

const QVVector2& KTPolygon::edgeEnd(std::int64_t index) const
{
    // The index is wrapped once here and once more in edgeStart after adding 1. Example: with 4
    // vertices, edge 3 ends at vertex 0.
    return edgeStart(KTUtilities::regulateArrayIndex(index, numberOfSides()) + 1);
}

double KTPolygon::angleOfLineToNextVertexFromVertexWithIndex(std::int64_t index) const
{
    // The result lies in (-pi, pi]; a zero-length edge gives atan2(0, 0).
    QVVector2 d = edgeEnd(index) - edgeStart(index);
    // Single precision, as edge directions have always been compared.
    return static_cast<double>(std::atan2(static_cast<float>(d.y), static_cast<float>(d.x)));
}

double KTPolygon::angleOfEdgeTangentWithCounterClockwiseDirectionAtStartingIndex(std::int64_t index) const
{
    double angle = angleOfLineToNextVertexFromVertexWithIndex(index);
    // A clockwise ring stores its edges backwards, so the direction is turned by pi. Example: on a
    // clockwise ring an edge at angle 0 has a counterclockwise tangent of pi.
    if (verticesHaveCounterClockwiseDirection_)
        return angle;
    return KTUtilities::angleInRangeMinusPiToPi(angle + std::numbers::pi);
}

double KTPolygon::angleOfEdgeTangentWithClockwiseDirectionAtStartingIndex(std::int64_t index) const
{
    double angle = angleOfLineToNextVertexFromVertexWithIndex(index);
    // This mirrors the function above: the edge is turned by pi only when the ring is
    // counterclockwise.
    if (!verticesHaveCounterClockwiseDirection_)
        return angle;
    return KTUtilities::angleInRangeMinusPiToPi(angle + std::numbers::pi);
}

KTVector2 KTPolygon::midpointOfEdgeAtStartingIndex(std::int64_t index) const
{
    return (edgeStart(index) + edgeEnd(index)) * 0.5;
}

KTVector2 KTPolygon::normalisedEdgePoint(double t, std::int64_t startingIndex) const
{
    const QVVector2& a = edgeStart(startingIndex);
    // t = 0 gives the start, 1 the end and 0.5 the midpoint. t is not clamped, so other values lie
    // on the extended line.
    return a + t * (edgeEnd(startingIndex) - a);
}

KTPointLine KTPolygon::lineOfEdgeAtStartingIndex(std::int64_t index) const
{
    return KTPointLine(KTVector2(edgeStart(index)), KTVector2(edgeEnd(index)));
}

double KTPolygon::lengthSquaredOfEdgeAtStartingIndex(std::int64_t index) const
{
    return KTUtilities::distanceSquaredBetweenPoint1(edgeStart(index), edgeEnd(index));
}

double KTPolygon::lengthOfEdgeAtStartingIndex(std::int64_t index) const
{
    // The square root is taken in single precision, so lengths carry float rounding.
    return static_cast<double>(std::sqrt(static_cast<float>(lengthSquaredOfEdgeAtStartingIndex(index))));
}

bool KTPolygon::attemptToConvertPointToEdgeCoordinates(const QVVector2& point, double& normalisedEdgePointStorage,
                                                       std::int64_t& startingIndexStorage) const
{
    // Endpoints count here, and the scan runs from edge 0. A vertex k at 1 or above is therefore
    // reported as the end of edge k-1 with t = 1, and vertex 0 as t = 0 on edge 0.
    std::int64_t edge = indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(point, true);
    if (edge < 0)
        return false;
    // t is the square root of d²/L², which is d/L. Example: edge (0,0)-(4,0) and point (1,0) give
    // sqrt(1/16) = 0.25.
    double lengthSquared = lengthSquaredOfEdgeAtStartingIndex(edge);
    double fromStartSquared = KTUtilities::distanceSquaredBetweenPoint1(point, edgeStart(edge));
    startingIndexStorage = edge;
    // A zero-length edge only passes through its own end: the point is at its start.
    normalisedEdgePointStorage =
        lengthSquared > 0.0 ? static_cast<double>(std::sqrt(static_cast<float>(fromStartSquared / lengthSquared)))
                            : 0.0;
    return true;
}

KTVector2 KTPolygon::normalisedBoundingRectPointOfVertexAtIndex(std::int64_t index) const
{
    // An empty ring or a missing rect gives the origin.
    if (polygonVertices_.empty() || !boundingRect_)
        return {};
    return boundingRect_->normaliseDenormalisedPoint(edgeStart(index), false);
}

std::int64_t KTPolygon::indexOfVertexThatEqualsPoint(const QVVector2& point) const
{
    // Returns the first match in ring order, or -1 when no vertex matches.
    for (std::size_t i = 0; i < polygonVertices_.size(); ++i)
        if (polygonVertices_[i].equalToPoint(point))
            return static_cast<std::int64_t>(i);
    return -1;
}

bool KTPolygon::containsVertex(const QVVector2& point) const { return indexOfVertexThatEqualsPoint(point) >= 0; }

std::int64_t KTPolygon::indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(const QVVector2& point,
                                                                             bool includeEndpoints) const
{
    std::size_t n = polygonVertices_.size();
    // The modulo adds the closing edge. An empty ring gives -1, and a single vertex gives an edge
    // from that vertex to itself.
    for (std::size_t i = 0; i < n; ++i)
        if (KTVector2::lineDrawnFromLinePoint1(polygonVertices_[i], polygonVertices_[(i + 1) % n], point,
                                               includeEndpoints))
            return static_cast<std::int64_t>(i);
    return -1;
}

std::int64_t KTPolygon::indexOfNearestVertexToPoint(const QVVector2& point) const
{
    // On an empty ring this stays 0; both callers test for empty first.
    std::int64_t nearest = 0;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < polygonVertices_.size(); ++i) {
        double d = polygonVertices_[i].distanceSquaredToPoint(point);
        // A strict comparison keeps the earlier vertex on a tie, and a NaN distance never wins.
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = static_cast<std::int64_t>(i);
        }
    }
    return nearest;
}

KTVector2* KTPolygon::nearestVertexToPoint(const QVVector2& point)
{
    if (polygonVertices_.empty())
        return nullptr;
    return &polygonVertices_[static_cast<std::size_t>(indexOfNearestVertexToPoint(point))];
}

std::optional<KTVector2> KTPolygon::copyOfNearestVertexToPoint(const QVVector2& point) const
{
    if (polygonVertices_.empty())
        return std::nullopt;
    return polygonVertices_[static_cast<std::size_t>(indexOfNearestVertexToPoint(point))];
}

KTVector2 KTPolygon::projectPointOntoNearestPolygonEdge(const QVVector2& point) const
{
    // Each edge, including the closing one, is clamped to its segment; ties keep the earlier edge,
    // and an empty ring gives the origin.
    KTVector2 nearest;
    double nearestDistance = std::numeric_limits<double>::infinity();
    std::size_t n = polygonVertices_.size();
    for (std::size_t i = 0; i < n; ++i) {
        KTVector2 projection = KTVector2::projectPointOntoLineSegmentBetweenPoint1Point2(point, polygonVertices_[i],
                                                                                         polygonVertices_[(i + 1) % n]);
        double d = projection.distanceSquaredToPoint(point);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = projection;
        }
    }
    return nearest;
}

KTVector2 KTPolygon::projectPointIntoPolygonOrOnNearestPolygonEdge(const QVVector2& point) const
{
    // Containment relies on the ears, so when triangulation fails even an inside point is
    // projected onto the nearest edge.
    if (simplePolygonBoundsPointIncludingEdges(point))
        return point;
    return projectPointOntoNearestPolygonEdge(point);
}

bool KTPolygon::angleAtVertexIsPI(const QVVector2& point) const
{
    std::int64_t index = indexOfVertexThatEqualsPoint(point);
    if (index < 0)
        return false;
    const KTVector2& vertex = polygonVertices_[static_cast<std::size_t>(index)];
    // The neighbours come from the index and wrap around the ring.
    const QVVector2& previous = edgeStart(index - 1);
    const QVVector2& next = edgeStart(index + 1);
    // A neighbour at the same position makes the collinear test meaningless, so a doubled vertex
    // is never counted as straight.
    if (vertex.equalToPoint(previous) || vertex.equalToPoint(next))
        return false;
    return KTVector2::pointsAreCollinear(previous, vertex, next);
}

bool KTPolygon::convexPolygonBoundsPointExcludingEdges(const QVVector2& point) const
{
    if (!boundingRect_)
        return false;
    // The test relies on the ring being convex; the rect gives a quick rejection first.
    return convexVerticesBoundPointExcludingEdges(polygonVertices_, *boundingRect_, point);
}

bool KTPolygon::simplePolygonBoundsPointIncludingEdges(const QVVector2& point) const
{
    // The rect rejects most outside points before any ear is looked at.
    if (!boundingRect_ || !boundingRect_->containsPointIncludingEdges(point))
        return false;
    const std::vector<KTTriangle>& triangles = ears();
    if (triangles.empty()) {
        KTLog::print("WARNING: No ears exist, cannot check if the point is bounded by the simple polygon.");
        return false;
    }
    // Each ear counts its own edges, so a point on an inner diagonal is inside, as is one on the
    // outline.
    return std::any_of(triangles.begin(), triangles.end(),
                       [&](const KTTriangle& ear) { return ear.containsPointIncludingEdges(point); });
}

bool KTPolygon::simplePolygonOverlapsOtherSimplePolygonExcludingEdges(const KTPolygon& polygon) const
{
    // These calls bring both triangulations up to date, which the direct reads of ears_ below
    // depend on.
    if (ears().empty() || polygon.ears().empty()) {
        KTLog::print("WARNING: No ears exist, cannot check if the polygon's overlap.");
        return false;
    }
    // Convex pieces whose rectangles do not overlap strictly are separated (or only touch) along one
    // of their edges, which the ear test would find: the rectangles answer first and cheaply.
    if (boundingRect_ && polygon.boundingRect_ && !boundingRect_->overlapsWithBoundingRectFast(*polygon.boundingRect_))
        return false;
    // An ear whose rect misses the other polygon's rect is skipped before its pairs are tested.
    for (const KTTriangle& ear : ears_) {
        if (polygon.boundingRect_ && !ear.boundingRect().overlapsWithBoundingRectFast(*polygon.boundingRect_))
            continue;
        for (const KTTriangle& otherEar : polygon.ears_) {
            if (!ear.boundingRect().overlapsWithBoundingRectFast(otherEar.boundingRect()))
                continue;
            // Edges are excluded, so ears that only share a boundary are not counted as
            // overlapping.
            if (ear.overlapsTriangle(otherEar, true))
                return true;
        }
    }
    return false;
}

bool KTPolygon::allVerticesLieWithinOrOnPolygon(const KTPolygon& polygon) const
{
    // An empty polygon gives true, as all_of does on an empty range.
    return std::all_of(polygonVertices_.begin(), polygonVertices_.end(),
                       [&](const KTVector2& v) { return polygon.simplePolygonBoundsPointIncludingEdges(v); });
}

KTVector2 KTPolygon::randomEdgePoint() const
{
    if (polygonVertices_.empty())
        return {};
    // Every edge is equally likely, whatever its length, so points on short edges come up more
    // densely.
    std::int64_t edge = static_cast<std::int64_t>(KTRandom::random32() % polygonVertices_.size());
    return normalisedEdgePoint(KTRandom::randomUnitValue(), edge);
}

KTBezierPath KTPolygon::bezierPath() const { return bezierPathGivenKTVector2ArrayOfPolygonVertices(polygonVertices_); }

// ---- Class operations -----------------------------------------------------------------------------

double KTPolygon::signedAreaGivenKTVector2ArrayOfPolygonVertices(std::span<const KTVector2> vertices)
{
    // This is the shoelace sum; counterclockwise rings are positive. Example:
    // (0,0),(1,0),(1,1),(0,1) give 0+1+1+0 = 2, so the area is 1. One or two vertices always give
    // 0.
    double sum = 0.0;
    std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i)
        sum += cross(vertices[i], vertices[(i + 1) % n]);
    return 0.5 * sum;
}

double KTPolygon::areaGivenKTVector2ArrayOfPolygonVertices(std::span<const KTVector2> vertices)
{
    return std::fabs(signedAreaGivenKTVector2ArrayOfPolygonVertices(vertices));
}

QVVector2 KTPolygon::centroidGivenKTVector2ArrayOfPolygonVertices(std::span<const KTVector2> vertices,
                                                                  double polygonSignedArea)
{
    // A near-zero area would divide by nearly nothing, so the vertex average is used instead.
    if (std::fabs(polygonSignedArea) <= kAreaTolerance)
        return KTVector2::averageOfKTVector2Array(vertices);
    QVVector2 sum;
    std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const QVVector2& a = vertices[i];
        const QVVector2& b = vertices[(i + 1) % n];
        double c = cross(a, b);
        sum = sum + (a + b) * c;
    }
    // Example: for the unit square above the sum is (3,3), and dividing by 6 × 1 gives (0.5, 0.5).
    return sum / (6.0 * polygonSignedArea);
}

KTBezierPath KTPolygon::bezierPathGivenKTVector2ArrayOfPolygonVertices(std::span<const KTVector2> vertices)
{
    return KTVector2::bezierPathFromKTVector2Array(vertices, true);
}

bool KTPolygon::polygonIsSimpleWithVertices(std::span<const KTVector2> vertices)
{
    KTBoundingRect bounds(vertices);
    double extent = std::max(bounds.width(), bounds.height());
    // All corners in one place (or none, or unbounded ones): fewer than three distinct corners.
    if (!(extent > 0.0) || !std::isfinite(extent))
        return false;
    // Scaling makes the larger side of the bounds 10, so absolute tolerances act the same whatever
    // the size. Example: an extent of 200 gives a factor of 0.05. The scaling is about the origin,
    // so only the size changes, not the position.
    double factor = 10.0 / extent;
    std::vector<KTVector2> scaled(vertices.begin(), vertices.end());
    for (KTVector2& v : scaled)
        v.scale(factor);
    return KTPolygon(std::move(scaled)).polygonIsSimple();
}

std::optional<std::vector<KTTriangle>> KTPolygon::createEarsWithPolygonVertices(std::span<const KTVector2> vertices)
{
    std::vector<KTTriangle> ears;
    // The vertices are taken in the order given, with no reversal for clockwise input.
    if (!makeEars(vertices, false, ears))
        return std::nullopt;
    return ears;
}

bool KTPolygon::makeEars(std::span<const KTVector2> vertices, bool reversed, std::vector<KTTriangle>& ears)
{
    ears.clear();
    // A successful clipping of n vertices leaves n - 2 ears.
    if (vertices.size() < 3)
        return false;
    // A corner at NaN or infinity makes every tolerance test meaningless (a lone NaN triangle would
    // otherwise pass as a simple outline).
    for (const KTVector2& v : vertices)
        if (!std::isfinite(v.x()) || !std::isfinite(v.y()))
            return false;

    EarClippingScratch& scratch = earClippingScratch();
    std::vector<QVVector2>& w = scratch.outline;
    std::vector<CornerKind>& kinds = scratch.kinds;
    w.clear();
    // Reversing puts a clockwise ring in counterclockwise order, so Convex means a positive turn.
    if (reversed)
        for (auto it = vertices.rbegin(); it != vertices.rend(); ++it)
            w.push_back(it->vector2());
    else
        for (const KTVector2& v : vertices)
            w.push_back(v.vector2());

    auto classify = [&](std::size_t k) {
        std::size_t m = w.size();
        kinds[k] = classifyCorner(w[(k + m - 1) % m], w[k], w[(k + 1) % m]);
    };
    // Every corner is classified once here; after that only the neighbours of each clipped vertex
    // are classified again.
    kinds.assign(w.size(), CornerKind::Degenerate);
    for (std::size_t k = 0; k < w.size(); ++k)
        classify(k);

    while (w.size() > 3) {
        std::size_t m = w.size();
        std::size_t ear = m;
        // The search stops at the first convex corner whose triangle holds no reflex vertex.
        // Degenerate corners never become ears and never block one.
        for (std::size_t k = 0; k < m && ear == m; ++k) {
            if (kinds[k] != CornerKind::Convex)
                continue;
            KTTriangle candidate(w[(k + m - 1) % m], w[k], w[(k + 1) % m]);
            bool blocked = false;
            // Steps 2 to m-2 visit every vertex except the triangle's own three corners.
            for (std::size_t step = 2; step + 1 < m && !blocked; ++step) {
                std::size_t j = (k + step) % m;
                blocked = kinds[j] == CornerKind::Reflex && candidate.containsPointIncludingEdges(w[j]);
            }
            if (!blocked) {
                ear = k;
                ears.push_back(candidate);
            }
        }
        // With no ear to clip, the outline cannot be triangulated, and the function fails with no
        // ears left.
        if (ear == m) {
            ears.clear();
            return false;
        }
        w.erase(w.begin() + static_cast<std::ptrdiff_t>(ear));
        kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(ear));
        // Only the two neighbours of the clipped vertex see a different corner; classifying them
        // again gives what classifying every vertex afresh would.
        std::size_t remaining = w.size();
        // The neighbours of the clipped vertex are now at ear-1 and ear, both taken modulo the new
        // size. Example: clipping ear 4 of 5 reclassifies vertices 3 and 0.
        classify((ear + remaining - 1) % remaining);
        classify(ear % remaining);
    }
    // The last three vertices form the final ear, so a 4-vertex ring yields 2 ears.
    ears.emplace_back(w[0], w[1], w[2]);

    // Clipping can succeed on a self-crossing outline; this check on the finished ears rejects
    // such cases.
    if (!polygonEarsRepresentSimplePolygon(ears)) {
        ears.clear();
        return false;
    }
    return true;
}

bool KTPolygon::polygonEarsRepresentSimplePolygon(std::span<const KTTriangle> ears)
{
    if (ears.empty())
        return false;
    // A flat ear would cover no area and could hide a fold in the outline.
    for (const KTTriangle& ear : ears)
        if (ear.verticesAreCollinear())
            return false;
    // Every pair is tested, so the cost grows with the square of the ear count.
    for (std::size_t i = 0; i < ears.size(); ++i)
        for (std::size_t j = i + 1; j < ears.size(); ++j) {
            // Ears whose rectangles do not overlap strictly cannot overlap with edges excluded.
            if (!ears[i].boundingRect().overlapsWithBoundingRectFast(ears[j].boundingRect()))
                continue;
            if (ears[i].overlapsTriangle(ears[j], true))
                return false;
        }
    return true;
}

bool KTPolygon::convexPolygonsOverlapGivenKTVector2Array(std::span<const KTVector2> left,
                                                         std::span<const KTVector2> right, bool excludingEdges)
{
    if (left.empty() || right.empty()) {
        KTLog::print("WARNING: Cannot test if the convex polygons overlap as there are no vertices.");
        return false;
    }
    // The edges of both outlines are tried as separating axes; one separating axis is enough to
    // rule out overlap.
    for (std::span<const KTVector2> owner : {left, right}) {
        for (std::size_t j = 0; j < owner.size(); ++j) {
            // An invalid verdict comes from a NaN projection and is treated as no overlap.
            switch (testAxis(owner, j, left, right)) {
            case AxisVerdict::Invalid:
            case AxisVerdict::Separated:
                return false;
            case AxisVerdict::Touching:
                // Touching outlines share only edge points: no overlap when edges are excluded. When
                // they are included, touching on this axis decides nothing: another axis may still
                // separate the two.
                if (excludingEdges)
                    return false;
                break;
            case AxisVerdict::Overlapping:
                break;
            }
        }
    }
    return true;
}

bool KTPolygon::convexVerticesBoundPointExcludingEdges(std::span<const KTVector2> vertices, const KTBoundingRect& rect,
                                                       const QVVector2& p)
{
    if (vertices.empty() || !rect.containsPointFast(p))
        return false;
    std::size_t n = vertices.size();
    // Only agreement between signs matters, so the test works for either winding.
    bool firstSignPositive = false;
    for (std::size_t i = 0; i < n; ++i) {
        const QVVector2& a = vertices[i];
        const QVVector2& b = vertices[(i + 1) % n];
        double s = (p.y - a.y) * (b.x - a.x) - (b.y - a.y) * (p.x - a.x);
        // A point on an edge's line gives |s| within the tolerance and is rejected, which excludes
        // the edges. A NaN value fails too.
        if (!(std::fabs(s) > kAreaTolerance))
            return false;
        bool positive = s > 0.0;
        if (i == 0)
            firstSignPositive = positive;
        else if (positive != firstSignPositive)
            return false;
    }
    return true;
}

bool areNear(const KTPolygon& a, const KTPolygon& b, double tolerance)
{
    const auto& va = a.polygonVertices();
    const auto& vb = b.polygonVertices();
    // Vertices are compared by index, so the same outline starting at another vertex is not near.
    if (va.size() != vb.size())
        return false;
    for (std::size_t i = 0; i < va.size(); ++i)
        if (!areNear(va[i], vb[i], tolerance))
            return false;
    return true;
}

std::ostream& operator<<(std::ostream& out, const KTPolygon& polygon)
{
    // The output reads as polygon[v0, v1, ...], and an empty polygon prints polygon[].
    out << "polygon[";
    for (std::size_t i = 0; i < polygon.polygonVertices().size(); ++i)
        out << (i ? ", " : "") << polygon.polygonVertices()[i];
    return out << "]";
}
