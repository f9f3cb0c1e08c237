/*
 * Tests KTOpenGLCamera's mapping between plan coordinates and viewport points, the clamping of
 * zoom and position to their limits, and the model-view levels that setup pushes and pulldown pops
 * on the shared matrix stack.
 */
#include "rendering/KTOpenGLCamera.hpp"

#include "rendering/SHMatrixStack.hpp"

#include <gtest/gtest.h>

namespace {

::testing::AssertionResult near(const KTVector2& a, double x, double y, double tolerance = 1e-3)
{
    // Both coordinates must be within the tolerance. The failure message shows the actual point.
    if (std::fabs(a.x() - x) <= tolerance && std::fabs(a.y() - y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x() << ", " << a.y() << ") is not (" << x << ", " << y << ")";
}

} // namespace

TEST(KTOpenGLCamera, MapsPlanPointsToTheViewAndBack)
{
    // A 1024 × 768 view at zoom 60, centred on plan point (2,1).
    KTOpenGLCamera camera({1024, 768}, 60, KTVector2(2, 1));
    // (p - centre) x zoom + half the view.
    EXPECT_TRUE(near(camera.cartesianViewportPointFromOpenGLPoint(KTVector2(3, 1)), 512 + 60, 384));
    // The view's centre maps back to the camera centre.
    EXPECT_TRUE(near(camera.openGLPointFromCartesianViewportPoint(KTVector2(512, 384)), 2, 1));
    // Touch points have their origin at the top left.
    EXPECT_TRUE(near(camera.openGLPointFromFlippedViewportPoint(KTVector2(512, 384 - 120)), 2, 3));
    // 120 pixels divided by zoom 60 gives 2.
    EXPECT_NEAR(camera.openGLLengthFromViewportLength(120), 2, 1e-5);
    EXPECT_NEAR(camera.viewportLengthFromOpenGLLength(1), 60, 1e-4);
    KTBoundingRect view = camera.openGLRectFromFullViewportRect();
    // The left edge is half the width in plan units left of the centre: 2 - 512/60.
    EXPECT_NEAR(view.xMin(), 2 - 512.0 / 60, 1e-4);
    EXPECT_NEAR(view.yMax(), 1 + 384.0 / 60, 1e-4);
    // Divides by the view size: 256/1024 = 0.25 and 768/768 = 1.
    EXPECT_TRUE(near(camera.normalisedViewportPointFromViewportPoint(KTVector2(256, 768)), 0.25, 1));
    EXPECT_EQ(camera.minViewportSize(), 768);
    EXPECT_EQ(camera.maxViewportSize(), 1024);
}

TEST(KTOpenGLCamera, LimitsHoldTheZoomAndTheCentre)
{
    // A zoom limited to the range 7 to 220.
    KTOpenGLCamera camera({1024, 768}, 40, KTVector2(0, 0), 7, 220);
    camera.setZoom(300);
    EXPECT_EQ(camera.zoom(), 220);
    camera.setZoom(40);
    // 40 × 0.01 = 0.4, which is held at the minimum of 7.
    camera.multiplyZoom(0.01);
    EXPECT_EQ(camera.zoom(), 7);
    camera.removeMinZoom();
    camera.setZoom(2);
    EXPECT_EQ(camera.zoom(), 2);

    auto bounds = std::make_shared<KTBoundingRect>(QVVector2{-1, -1}, QVVector2{1, 1});
    camera.setCameraPositionBoundingRect(bounds, false);
    // From (0,0), x is clamped to the bound's edge at 1. y = -0.5 lies inside the bound and passes
    // through.
    camera.offsetCameraPosition(KTVector2(5, -0.5));
    EXPECT_TRUE(near(camera.cameraPosition(), 1, -0.5));
    camera.setCameraPositionBoundingRect(nullptr, false);
    // With no bound the offset applies in full: 1 + 5 = 6.
    camera.offsetCameraPosition(KTVector2(5, 0));
    EXPECT_TRUE(near(camera.cameraPosition(), 6, -0.5));

    // Values that are not numbers, and a zoom of zero, are refused.
    camera.setZoom(std::nan(""));
    camera.setZoom(0);
    camera.offsetCameraPosition(KTVector2(INFINITY, 0));
    // Neither the zoom nor the position changed after the refused calls.
    EXPECT_EQ(camera.zoom(), 2);
    EXPECT_TRUE(near(camera.cameraPosition(), 6, -0.5));
}

TEST(KTOpenGLCamera, SetupAndPulldownBracketTheModelViewMatrix)
{
    SHMatrixStack& stack = SHMatrixStack::shared();
    // The shared stack is reset first, so the depths below count from 1.
    stack.reset();
    KTOpenGLCamera camera({100, 100}, 10, KTVector2(1, 1));
    camera.openglSetupCamera();
    EXPECT_EQ(stack.depth(), 2u);
    double x, y;
    // (2 - 1) × 10 + 50 = 60 and (1 - 1) × 10 + 50 = 50, that is, the offset from the camera
    // centre times the zoom, plus half the view.
    stack.modelView().transformPoint(2, 1, x, y);
    EXPECT_NEAR(x, 60, 1e-4);
    EXPECT_NEAR(y, 50, 1e-4);
    camera.openglPulldownCamera();
    // Pulldown pops exactly the level that setup pushed.
    EXPECT_EQ(stack.depth(), 1u);
}
