#pragma once

// `tessaly render PLAN.plist -o OUT.png [--floor N|land|sketch] [--long-side PIXELS] [--grid]
// [--sketches] [--no-scale-bar] [--units metric|imperial]`: draws one floor of a saved plan, with the floor below, exactly as
// the export draws a page, framed on the floors with the export's padding, and writes a PNG.
// Needs no display: it draws on an offscreen context.
namespace FPPlanRenderCommand {

// The arguments after "render". Answers the exit status: 0, 1 when no GL context can be made or
// the file cannot be written, or 2 (one message on standard error, nothing written) for bad
// arguments, a plan that does not exist, cannot be read or is not a plan, or an output path that
// exists and is not a regular file (or a symbolic link to one).
int run(int argc, char** argv);

} // namespace FPPlanRenderCommand
