#pragma once

// `tessaly export PLAN.plist -o DIR [--pdf] [--all-floors | --floor N|land] [--grid] [--sketches]
// [--no-dimensions] [--no-scale-bar] [--low-res] [--units metric|imperial]`: exports a saved plan
// as the editor's export does, into DIR, with the same pages and file names, and prints the paths
// of the files to share, one a line. Without --all-floors the page is the floor named by --floor,
// else the floor the plan was being edited on. Options not given keep the plan's own export
// options. Files of an earlier export in DIR are replaced; nothing else in DIR is touched.
// Needs no display: it draws on an offscreen context.
namespace FPPlanExportCommand {

// The arguments after "export". Answers the exit status: 0; 1 when no GL context can be made or
// nothing could be written ("Export failed." and the reason on standard error); or 2 (one message
// on standard error, nothing written) for bad arguments or a plan that cannot be read.
int run(int argc, char** argv);

} // namespace FPPlanExportCommand
