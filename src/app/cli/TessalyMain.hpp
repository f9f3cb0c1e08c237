#pragma once

// The program's entry: reads the command line and runs the application.
namespace TessalyMain {

int run(int argc, char** argv);

} // namespace TessalyMain
