/*
 * Implements the drawing-test helpers. One offscreen GL window is opened lazily for the whole run,
 * and the CI setting decides whether its absence fails a test or skips it. The helpers also render
 * a node into a scale-1 render target and read it back, compare pixels, and reset the director,
 * matrix stack and scheduler between tests.
 */
#include "SceneHostTestSupport.hpp"

#include "rendering/SHDirector.hpp"
#include "rendering/SHGLView.hpp"
#include "rendering/SHMatrixStack.hpp"
#include "rendering/SHNode.hpp"
#include "rendering/SHRenderTarget.hpp"
#include "rendering/SHScheduler.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool ensureOffscreenGL()
{
    // A function-local static opens the window on the first call only; a failed open is kept as
    // null too, so later calls return false without trying again.
    static std::unique_ptr<SHGLView> view = [] {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        auto opened = SHGLView::open("tessaly tests", {320, 240}, error);
        if (!opened)
            std::fprintf(stderr, "no offscreen GL context: %s\n", error.c_str());
        return opened;
    }();
    return view != nullptr;
}

bool offscreenGLIsRequired()
{
    const char* ci = std::getenv("CI");
    // CI counts as set unless it is unset, empty, "0" or "false"; for example, CI=true makes a
    // missing context fail the test.
    return ci && *ci && std::strcmp(ci, "0") != 0 && std::strcmp(ci, "false") != 0;
}

std::shared_ptr<SHImage> renderNode(SHNode& node, int width, int height, SHColour clear)
{
    SHRenderTarget target(width, height, 1.0);
    // Null when the target cannot be made, for example without a GL context.
    if (!target.isValid())
        return nullptr;
    target.beginWithClear(clear);
    target.visit(node);
    target.end();
    return target.newImage();
}

// Flips y, because image rows count from the top and points from the bottom: in a 240-high image,
// point y 0 is row 239.
SHPixel pixelAtPoint(const SHImage& image, int x, int y) { return image.pixelAt(x, image.pixelsHigh() - 1 - y); }

::testing::AssertionResult pixelNear(const SHPixel& a, const SHPixel& e, int tolerance)
{
    auto near = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    if (near(a.r, e.r) && near(a.g, e.g) && near(a.b, e.b) && near(a.a, e.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ", " << int(a.a)
                                         << ") is not within " << tolerance << " of (" << int(e.r) << ", " << int(e.g) << ", "
                                         << int(e.b) << ", " << int(e.a) << ")";
}

void resetSceneHost()
{
    SHDirector::sharedDirector().reset();
    SHMatrixStack::shared().reset();
    SHScheduler::shared().removeAll();
}

int differingPixels(const SHImage& a, const SHImage& b)
{
    int differing = 0;
    // Walks a's size only, so b must be at least as large.
    for (int y = 0; y < a.pixelsHigh(); ++y)
        for (int x = 0; x < a.pixelsWide(); ++x)
            differing += a.pixelAt(x, y) == b.pixelAt(x, y) ? 0 : 1;
    return differing;
}
