#pragma once

#include "rendering/SHColour.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHNode.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// A node that draws whatever the test gives it.
class DrawingNode : public SHNode {
public:
    std::function<void()> drawing;
    void draw() override { drawing(); }
};

// One offscreen window with a GLES2 context for the whole test run (SDL_VIDEODRIVER=offscreen is
// set unless the environment chose a driver). Answers whether the context is there.
bool ensureOffscreenGL();

// Whether a test without the offscreen context fails rather than skips: in continuous integration
// (the setting CI), where every drawing test turning into a skip would otherwise pass unseen.
bool offscreenGLIsRequired();

// Starts a drawing test (or its fixture's SetUp): without the offscreen context it skips on a
// developer's machine and fails in continuous integration.
#define TESSALY_NEED_OFFSCREEN_GL()                                                                                    \
    do {                                                                                                               \
        if (!ensureOffscreenGL()) {                                                                                    \
            if (offscreenGLIsRequired())                                                                               \
                FAIL() << "no offscreen GL context, and CI is set: the drawing tests cannot run";                     \
            GTEST_SKIP() << "no offscreen GL";                                                                         \
        }                                                                                                              \
    } while (false)

// Draws the node into a fresh render target of this many pixels (scale 1) cleared to the colour,
// and reads it back.
std::shared_ptr<SHImage> renderNode(SHNode& node, int width, int height, SHColour clear = SHColour::white());

// The pixel at (x, y) in points from the bottom left of a scale-1 image.
SHPixel pixelAtPoint(const SHImage& image, int x, int y);

// How many pixels of two images of the same size differ at all.
int differingPixels(const SHImage& a, const SHImage& b);

// Whether two pixels agree within a tolerance per channel (blending rounds differently on
// different drivers).
::testing::AssertionResult pixelNear(const SHPixel& actual, const SHPixel& expected, int tolerance = 3);

// Resets the director, the matrix stack and the timer queue between tests.
void resetSceneHost();

// Tests that draw: each on the offscreen context (see TESSALY_NEED_OFFSCREEN_GL), from a reset scene host.
class OffscreenDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TESSALY_NEED_OFFSCREEN_GL();
        resetSceneHost();
    }
    void TearDown() override { resetSceneHost(); }
};
