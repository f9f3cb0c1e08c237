#include "app/TessalyMain.hpp"

#include "library/device/KTDevice.hpp"

#include <cstdio>
#include <cstring>

namespace TessalyMain {

namespace {

void printUsage()
{
    std::printf("Usage: tessaly [--version] [--help]\n");
}

} // namespace

int run(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s V%s (B%s)\n", KTDevice::applicationDisplayName().c_str(),
                        KTDevice::shortVersionString().c_str(), KTDevice::buildVersionString().c_str());
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printUsage();
            return 0;
        }
        std::fprintf(stderr, "tessaly: unknown option '%s'\n", argv[i]);
        printUsage();
        return 2;
    }
    // The window and the frame loop start here once the scene host is in place.
    return 0;
}

} // namespace TessalyMain
