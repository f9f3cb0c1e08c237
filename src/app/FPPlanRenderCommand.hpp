#pragma once

#include "rendering/KTOpenGLCamera.hpp"

class FPBlock;
class FPFloor;

// `tessaly render PLAN.plist -o OUT.png [--floor N|land|sketch] [--long-side PIXELS] [--grid]
// [--sketches] [--no-scale-bar]`: draws one floor of a saved plan, with the floor below, exactly as
// the export draws a page, framed on the floors with the export's padding, and writes a PNG.
// Needs no display: it draws on an offscreen context.
namespace FPPlanRenderCommand {

// The camera of an export page of the floor: the floors on the page (the floor, the floor below
// when it shows, and the sketches when they are drawn) padded by the external wall, then by 12 % of
// the larger side, filling a picture whose longer side has the given pixels.
KTOpenGLCamera pageCamera(const FPBlock& block, FPFloor& floor, bool sketches, int longSide);

// The arguments after "render". Answers the exit status: 0, 1 when no GL context can be made or
// the file cannot be written, or 2 (one message on standard error, nothing written) for bad
// arguments, a plan that does not exist, cannot be read or is not a plan, or an output path that
// exists and is not a regular file (or a symbolic link to one).
int run(int argc, char** argv);

} // namespace FPPlanRenderCommand
