// The colour wheel and the width slider drawn offscreen at the tablet and the phone size, probed
// where their parts must show. With TESSALY_TEST_PICTURES set the pictures are saved there.

#include "controls/FPColourSelector.hpp"
#include "controls/FPWidthSelector.hpp"
#include "rendering/SHMatrixStack.hpp"
#include "rendering/SHNode.hpp"
#include "rendering/SceneHostTestSupport.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TestHome.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Draws the selector with its centre at the middle of a picture of the size.
std::shared_ptr<SHImage> picture(FPUserSelector& selector, int width, int height, const std::string& name)
{
    DrawingNode node;
    node.drawing = [&] {
        SHMatrixStack& stack = SHMatrixStack::shared();
        stack.push();
        stack.translate(static_cast<float>(width / 2 - selector.position().x()),
                        static_cast<float>(height / 2 - selector.position().y()));
        selector.openglDrawUserSelector();
        stack.pop();
    };
    auto image = renderNode(node, width, height, SHColour {0.85f, 0.85f, 0.85f, 1});
    if (image)
        if (const char* folder = std::getenv("TESSALY_TEST_PICTURES"))
            image->writePNGToFile(std::string(folder) + "/" + name + ".png");
    return image;
}

bool reddish(const SHPixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool cyanish(const SHPixel& p) { return p.r < 60 && p.g > 200 && p.b > 200; }
bool dark(const SHPixel& p) { return p.r < 40 && p.g < 40 && p.b < 40; }
bool white(const SHPixel& p) { return p.r > 230 && p.g > 230 && p.b > 230; }
bool background(const SHPixel& p) { return std::abs(p.r - 217) < 4 && std::abs(p.g - 217) < 4 && std::abs(p.b - 217) < 4; }

class FPSelectorPicturesTest : public TestHome {};

} // namespace

TEST_F(FPSelectorPicturesTest, TheWheelAndTheSliderShowTheirPartsAtTabletAndPhoneSizes)
{
    TESSALY_NEED_OFFSCREEN_GL();
    struct Row {
        const char* name;
        const char* device;
        double scale; // phone sizes against tablet ones
    };
    const Row rows[] = {{"tablet", nullptr, 1}, {"phone", "phone", 0.65}};
    ScopedEnvironment environment;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        resetSceneHost();
        if (row.device)
            environment.set("TESSALY_DEVICE", row.device);
        else
            environment.unset("TESSALY_DEVICE");
        FPColourSelector::releaseReuseableColourSelector();
        FPWidthSelector::releaseReuseableWidthSelector();
        FPColourSelector& wheel = *FPColourSelector::reuseableColourSelector();
        FPWidthSelector& slider = *FPWidthSelector::reuseableWidthSelector();
        wheel.repositionUserSelector();
        slider.repositionUserSelector();
        wheel.resetToColourHSLA(KTColourHSLA(0.6, 0.8, 0.45, 0.5), 0.15, 1, 0, 1);

        auto wheelImage = picture(wheel, 300, 300, std::string("colour-wheel-") + row.name);
        ASSERT_NE(wheelImage, nullptr);
        const double r = wheel.paletteRadius();
        auto at = [&](const SHImage& image, double x, double y) {
            return pixelAtPoint(image, static_cast<int>(150 + x), static_cast<int>(150 + y));
        };
        // Hue 1 (red) at the left of the hue ring, hue 0.5 (cyan) at its right.
        EXPECT_TRUE(reddish(at(*wheelImage, -5 * r / 6, 3))) << "hue ring, left";
        EXPECT_TRUE(cyanish(at(*wheelImage, 5 * r / 6, -10 * row.scale))) << "hue ring, right";
        // Lightness from black at the bottom to white at the top of its arc.
        EXPECT_TRUE(dark(at(*wheelImage, 0.1 * r, -r / 2))) << "lightness arc, bottom";
        EXPECT_TRUE(white(at(*wheelImage, 0.1 * r, r / 2))) << "lightness arc, top";
        // The bullseye in the colour at full alpha: blue.
        const SHPixel centre = at(*wheelImage, 0, -0.08 * r);
        EXPECT_GT(centre.b, 150);
        EXPECT_LT(centre.r, 60);
        EXPECT_TRUE(background(at(*wheelImage, r + 8, r + 8))) << "outside the wheel";

        auto sliderImage = picture(slider, 300, 120, std::string("width-slider-") + row.name);
        ASSERT_NE(sliderImage, nullptr);
        const double w = slider.sliderWidth(), h = slider.sliderHeight();
        auto on = [&](double x, double y) {
            return pixelAtPoint(*sliderImage, static_cast<int>(150 + x), static_cast<int>(60 + y));
        };
        EXPECT_TRUE(dark(on(0.4 * w, 0.3 * h))) << "the tall end";
        EXPECT_TRUE(background(on(-0.4 * w, 0.4 * h))) << "above the thin end";
        EXPECT_TRUE(white(on(12, 0))) << "the handle's white ring at the middle";
    }
    FPColourSelector::releaseReuseableColourSelector();
    FPWidthSelector::releaseReuseableWidthSelector();
}
