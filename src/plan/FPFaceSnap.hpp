#pragma once

#include "library/geometry/QVVector2.hpp"

#include <optional>
#include <vector>

class KTPolygon;

// Rooms that look joined are joined: when an edge of a dragged room lies parallel to an edge of a
// neighbour, facing it across a gap narrower than the walls' thickness plus the snap distance, the
// room is pulled across the gap so that both edges lie on one line and the rooms share one wall.
// (Corner snapping alone would leave two walls side by side: their centre-lines are a wall
// thickness apart, further than corners ever snap.)
//
// Plan coordinates in metres. Outward means away from the room's inside, whichever way its
// vertices run.
namespace FPFaceSnap {

struct Edge {
    QVVector2 start;
    QVVector2 end;
    QVVector2 outwardNormal; // unit length
};

struct Snap {
    // Added to the room's translation: across the gap, along the edges' common normal only.
    QVVector2 offset;
    // The stretch the two edges will share, on the neighbour's edge.
    QVVector2 sharedStart;
    QVVector2 sharedEnd;
};

// Edges whose directions differ by less than this (radians) are parallel.
constexpr double kParallelTolerance = 0.0175;
// Edges that would share less than this length (metres) are not face to face: they meet near a corner.
constexpr double kMinimumSharedLength = 0.05;

// The polygon's edges with their outward normals; edges shorter than the point tolerance are left out.
std::vector<Edge> outwardEdgesOf(const KTPolygon& polygon);

// The nearest face-to-face edge pair: an edge of the moving room (already moved by its current
// translation) and a neighbour's edge facing it, parallel, overlapping along their length by at
// least the minimum, and in front of it by less than the reach (or behind it by less than the
// tolerance: a slight overlap is pulled back out). A pair already on one line gives no offset but
// still names the shared stretch. None when no pair is within reach.
std::optional<Snap> faceToFaceSnap(const std::vector<Edge>& movingEdges, const std::vector<Edge>& neighbourEdges,
                                   double reach, double tolerance);

} // namespace FPFaceSnap
