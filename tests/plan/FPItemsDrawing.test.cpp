/*
 * Renders a room, a door opening on its bottom wall, three freehand shapes and two fitouts
 * offscreen, then samples pixels to check what was drawn. Each item is drawn in plan metres inside
 * one scaled matrix-stack push. Points are checked against darkness and a blue-tinted ring colour:
 * walls and outlines must be dark, the opening must blank its stretch of wall, and only the
 * selected fitout may get a ring. Setting TESSALY_TEST_PICTURES also saves the picture for
 * inspection.
 */
#include "plan/FPFitout.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPFreedrawShapeCircle.hpp"
#include "plan/FPOpening.hpp"
#include "rendering/SHMatrixStack.hpp"
#include "rendering/SHNode.hpp"
#include "rendering/SceneHostTestSupport.hpp"

#include "PlanTestSupport.hpp"
#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Plan metres to pixels.
constexpr float kScale = 40;

} // namespace

class FPItemsDrawingTest : public TestHome {};

TEST_F(FPItemsDrawingTest, OpeningsBlankTheirWallAndItemsShowTheirLines)
{
    TESSALY_NEED_OFFSCREEN_GL();
    resetSceneHost();
    PlanFixture plan;
    // The room spans x 1 to 7 and y 1 to 5.5, so its bottom wall lies along y = 1.
    auto room = plan.addRect(1, 1, 6, 4.5);
    plan.floor().generateAllWallVerts();
    // A 1.5 m opening on the bottom wall, centred at x = 4.
    FPOpening opening({4, 1}, 1.5, {1.5, 0.75}, &plan.floor(), "door-sliding.png", FPOpeningTypeSqueezed);
    double position = 0;
    std::int64_t index = 0;
    // The opening has to be tied to the room's edge before drawing so that it blanks that wall.
    // The edge index and position are found from the same centre point it was built at.
    ASSERT_TRUE(room->polygon().attemptToConvertPointToEdgeCoordinates({4, 1}, position, index));
    opening.setOwningRoom(room.get(), 0, static_cast<double>(index), position);
    FPFreedrawLine line({9, 1}, 5, {0, 0}, 0.2, false, true, false, &plan.floor());
    FPFreedrawShapeBox box(CGRect{{9, 3}, {3, 2}}, true, &plan.floor());
    FPFreedrawShapeCircle circle(CGRect{{9, 6}, {3, 3}}, true, &plan.floor());
    FPFitout fitout(CGRect{{2, 3}, {2, 1.5}}, &plan.floor(), "bedroom-kingBed.png");
    FPFitout selectedFitout(CGRect{{2, 7}, {2, 1.5}}, &plan.floor(), "bedroom-kingBed.png");
    // Only this fitout is selected, so it alone should get a selection ring; the other fitout is
    // the control.
    selectedFitout.selectObject();

    DrawingNode node;
    // All items go through one scale of kScale, so every check below can be written in plan
    // metres.
    node.drawing = [&] {
        SHMatrixStack& stack = SHMatrixStack::shared();
        stack.push();
        stack.scale(kScale, kScale);
        room->openglDrawFPPolygon();
        opening.openglDrawFPPolygon();
        line.openglDrawFPPolygon();
        box.openglDrawFPPolygon();
        circle.openglDrawFPPolygon();
        fitout.openglDrawFPPolygon();
        selectedFitout.openglDrawFPPolygon();
        stack.pop();
    };
    // 640 x 400 pixels at 40 per metre covers 16 x 10 metres, which holds every item above.
    auto image = renderNode(node, 640, 400);
    ASSERT_NE(image, nullptr);
    if (const char* folder = std::getenv("TESSALY_TEST_PICTURES"))
        image->writePNGToFile(std::string(folder) + "/items.png");

    auto dark = [](const SHPixel& p) { return p.r < 100 && p.g < 100 && p.b < 100; };
    // Converts a plan point to a pixel by scaling both axes, so (2, 1) is read at pixel (80, 40).
    auto at = [&](double x, double y) { return pixelAtPoint(*image, static_cast<int>(x * kScale), static_cast<int>(y * kScale)); };
    EXPECT_TRUE(dark(at(2, 1))) << "the wall beside the opening";
    // 3.5 lies inside the opening's span of 3.25 to 4.75, which is its centre 4 plus or minus half
    // of 1.5.
    EXPECT_FALSE(dark(at(3.5, 1.0))) << "the wall blanked by the opening's fill";
    EXPECT_TRUE(dark(at(11, 1))) << "the line";
    EXPECT_FALSE(dark(at(11, 1.3))) << "beside the line";
    EXPECT_TRUE(dark(at(9, 4))) << "the box's outline";
    EXPECT_TRUE(dark(at(12, 7.5))) << "the circle's outline";
    EXPECT_FALSE(dark(at(10.5, 7.5))) << "inside the circle";
    // Rings only around what is selected: 0.25 to 0.75 outside the bounds.
    auto ringColour = [](const SHPixel& p) { return p.b > p.r + 40; };
    // The selected fitout's bounds start at x = 2, so x = 1.5 is 0.5 outside them, the middle of
    // the ring band.
    EXPECT_TRUE(ringColour(at(1.5, 7.75))) << "the selected fitout's ring";
    // Same offset from the unselected fitout's bounds, which start at x = 2 and y = 3.
    EXPECT_FALSE(ringColour(at(1.5, 3.75))) << "no ring around the fitout not selected";
    EXPECT_FALSE(ringColour(at(4, 0.4))) << "no ring around the opening not selected";
}
