// Fuzzes plan drawing: any bytes are read as `tessaly render` reads a plan file, and every floor
// of what loads is drawn offscreen, as a page and as the editor draws it. Nothing may crash,
// allocate without bound or stall (libFuzzer's -timeout and -rss_limit_mb catch the last two).
#include "PlanDrawing.hpp"
#include "rendering/SHGLView.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<SHGLView> view;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Loading prints a warning for everything it leaves out; thousands a second say nothing here.
    std::freopen("/dev/null", "w", stdout);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("TESSALY_RESOURCES", TESSALY_SOURCE_RESOURCES, 0);
    // Pictures a plan names are looked for in a home of its own, never the user's.
    if (!std::getenv("TESSALY_HOME")) {
        static char home[] = "/tmp/tessaly-fuzz-XXXXXX";
        if (::mkdtemp(home))
            ::setenv("TESSALY_HOME", home, 1);
    }
    std::string error;
    view = SHGLView::open("tessaly fuzz", {64, 64}, error);
    if (!view) {
        std::fprintf(stderr, "fuzz_plan_draw: no offscreen drawing context: %s\n", error.c_str());
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PlanDrawing::loadAndDraw(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
