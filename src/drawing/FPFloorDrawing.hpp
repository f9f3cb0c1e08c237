#pragma once

#include "drawing/FPDrawingList.hpp"

class FPFloor;

// The vector form of a floor as the plan renderer shows it, for the vector outputs: the rooms'
// fills, the walls' outlines, the fitouts, openings and freedraws, and the room labels' lines,
// from the same outlines, curves, colours and label texts the screen's vertex data is made of.
//
// Not yet in it: the pictures of openings and fitouts (each is its outline rectangle, named after
// its picture), sketches, the grid, the scale bar and a title block.
namespace FPFloorDrawing {

// Line widths, in plan metres, of outlines the screen shows as pictures rather than lines.
inline constexpr double kFitoutOutlineWidth = 0.02;
inline constexpr double kOpeningOutlineWidth = 0.02;

// The floor's drawing, items as they stand (a move under way is not shown). The walls must have
// been generated (the block does that when it loads a plan).
FPDrawingList drawingOfFloor(const FPFloor& floor);

} // namespace FPFloorDrawing
