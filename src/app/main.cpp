/*
 * Hands the command line to TessalyMain::run and returns its exit code.
 */
#include "app/cli/TessalyMain.hpp"

int main(int argc, char** argv)
{
    return TessalyMain::run(argc, argv);
}
