#pragma once

// `tessaly info PLAN.plist [--json]`: a summary of a saved plan for users and scripts, made
// without a display. For each building floor: its name, its rooms (name, area, the width and
// height of their bounding rectangle, ceiling height) and its internal and external areas; as text
// in the user's units, or with --json as numbers in metres (null where a measure is not a finite
// single-precision number). Both end with the number of items of the file that could not be loaded
// ("dropped_items"), each of which has had its own warning on standard error.
namespace FPPlanInfoCommand {

// The arguments after "info". Answers the exit status: 0, or 2 (with one message on standard
// error) for bad arguments or a path that does not exist, cannot be read or is not a plan.
int run(int argc, char** argv);

} // namespace FPPlanInfoCommand
