/*
 * Finds the shift that lays a dragged room's edge onto a facing neighbour's edge. outwardEdgesOf
 * turns a polygon into edges with unit outward normals, picking the normal's side from the sign of
 * the polygon's area. faceToFaceSnap then tests every moving edge against every neighbour edge and
 * keeps the valid pair with the smallest absolute gap. It expects edges made by outwardEdgesOf,
 * whose lengths are never below the point tolerance.
 */
#include "plan/FPFaceSnap.hpp"

#include "library/geometry/KTPolygon.hpp"
#include "library/geometry/KTTolerance.hpp"

#include <algorithm>
#include <cmath>

namespace FPFaceSnap {

namespace {

double length(const QVVector2& v) { return std::sqrt(dot(v, v)); }

} // namespace

std::vector<Edge> outwardEdgesOf(const KTPolygon& polygon)
{
    std::vector<Edge> edges;
    const auto& vertices = polygon.polygonVertices();
    const std::size_t count = vertices.size();
    // Fewer than three vertices bound no area, so no edges are given.
    if (count < 3)
        return edges;
    // Counter-clockwise (positive area): the outside is on each edge's right.
    const double side = polygon.signedArea() >= 0 ? 1 : -1;
    edges.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const QVVector2 start = vertices[i].vector2();
        const QVVector2 end = vertices[(i + 1) % count].vector2();
        const QVVector2 along = end - start;
        const double edgeLength = length(along);
        // Dropping tiny edges also keeps the later division by the edge length away from zero.
        if (edgeLength < kPointTolerance)
            continue;
        // The edge turned a quarter turn clockwise, scaled to unit length: along (2, 0) on a
        // counter-clockwise room gives (0, -2) * (1 / 2) = (0, -1), the right-hand side.
        edges.push_back({start, end, QVVector2{along.y, -along.x} * (side / edgeLength)});
    }
    return edges;
}

std::optional<Snap> faceToFaceSnap(const std::vector<Edge>& movingEdges, const std::vector<Edge>& neighbourEdges,
                                   double reach, double tolerance)
{
    // Unit normals whose dot product is at most -cos(kParallelTolerance) lie within that angle of
    // pointing opposite ways.
    const double facing = -std::cos(kParallelTolerance);
    std::optional<Snap> best;
    double bestGap = 0;
    for (const Edge& moving : movingEdges) {
        const QVVector2 along = moving.end - moving.start;
        const double movingLength = length(along);
        const QVVector2 direction = along / movingLength;
        for (const Edge& neighbour : neighbourEdges) {
            // Face to face: the normals point at each other.
            if (dot(moving.outwardNormal, neighbour.outwardNormal) > facing)
                continue;
            // How far the neighbour's edge lies in front of the moving edge (its midpoint, so
            // that a tilt within the tolerance splits evenly).
            const double gap = dot((neighbour.start + neighbour.end) / 2 - moving.start, moving.outwardNormal);
            // Only gaps greater than -tolerance and less than reach count: a neighbour exactly at
            // the reach is ignored.
            if (gap >= reach || gap <= -tolerance)
                continue;
            // A gap no nearer than the best so far is skipped, so on a tie the first pair found
            // wins.
            if (best && std::abs(gap) >= std::abs(bestGap))
                continue;
            // Neighbour ends projected onto the moving edge, then clipped to it: moving length 4
            // with a = 3 and b = 6 gives from 3, to 4, a shared 1 m.
            const double a = dot(neighbour.start - moving.start, direction);
            const double b = dot(neighbour.end - moving.start, direction);
            const double from = std::max(0.0, std::min(a, b));
            const double to = std::min(movingLength, std::max(a, b));
            if (to - from < kMinimumSharedLength)
                continue;
            const QVVector2 offset = moving.outwardNormal * gap;
            bestGap = gap;
            // The shared ends lie on the moving edge shifted by the offset, which puts them on the
            // neighbour's line.
            best = Snap{offset, moving.start + direction * from + offset, moving.start + direction * to + offset};
        }
    }
    // A gap under the point tolerance is treated as already joined: the offset becomes zero and
    // the shared stretch goes back onto the unshifted edge.
    if (best && std::abs(bestGap) < kPointTolerance) {
        best->sharedStart = best->sharedStart - best->offset;
        best->sharedEnd = best->sharedEnd - best->offset;
        best->offset = {0, 0};
    }
    return best;
}

} // namespace FPFaceSnap
