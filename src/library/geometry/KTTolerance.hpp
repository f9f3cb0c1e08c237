#pragma once

// The plan's geometric tolerances. Plans are saved, snapped and compared with these numbers, so a
// change to one changes which outlines count as touching, simple or equal.

// Plan units (metres): two points are the same point when both coordinates differ by at most this
// much (one millimetre); a point this close to an edge or a rectangle's side lies on it.
inline constexpr double kPointTolerance = 0.001;

// Square plan units: a product of two plan vectors (the cross product of a side test, which is
// twice the area of the triangle a point makes with an edge; a projection on an axis that is not
// normalised) or an area counts as zero when it is at most this in magnitude. Its band in distance
// narrows as the vectors grow.
inline constexpr double kAreaTolerance = 0.001;

// Radians: two directions are the same when they differ by at most this much.
inline constexpr double kAngleTolerance = 0.001;
