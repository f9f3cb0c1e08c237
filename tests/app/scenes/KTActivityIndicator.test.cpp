/*
 * Checks the shared activity indicator in two ways. First, showing a message places one box as the
 * director's notification node, a second message swaps in a new box, and hiding clears the node.
 * Second, it renders the box offscreen and samples pixels for the grey fill, the rounded corners
 * and some white content inside.
 */
#include "app/scenes/KTActivityIndicator.hpp"

#include "app/AppTestSupport.hpp"
#include "rendering/SceneHostTestSupport.hpp"
#include "rendering/SHColourLayer.hpp"
#include "rendering/SHDirector.hpp"

#include <gtest/gtest.h>

namespace {

using KTActivityIndicatorTest = AppSceneTest;

TEST_F(KTActivityIndicatorTest, ShowsOneBoxAboveEverythingAndHides)
{
    KTActivityIndicator& indicator = KTActivityIndicator::shared();
    SHDirector& director = SHDirector::sharedDirector();
    indicator.showAcitivityIndicatorWithMessage("Loading");
    // Kept so the second show can be compared against it: the test expects a new node, not the
    // same node relabelled.
    auto first = indicator.node();
    EXPECT_EQ(director.notificationNode(), first);
    indicator.showAcitivityIndicatorWithMessage("Duplicating");
    EXPECT_NE(indicator.node(), first) << "a second message replaces the first box";
    EXPECT_EQ(director.notificationNode(), indicator.node());
    indicator.hideActivityIndictor();
    EXPECT_FALSE(indicator.isShowing());
    EXPECT_EQ(director.notificationNode(), nullptr);
    // A second hide follows a hide that already cleared the node, so it is called with nothing
    // showing.
    indicator.hideActivityIndictor(); // hiding twice is harmless
}

TEST_F(KTActivityIndicatorTest, BoxIsATranslucentBlackSquareCentredOnTheScreen)
{
    ASSERT_TRUE(ensureOffscreenGL());
    SHDirector& director = SHDirector::sharedDirector();
    // A 200 by 200 view at scale 1 makes points and pixels the same. A 120-point box centred at
    // 100,100 then spans 40 to 160, so 42 lies just inside an edge and 38 just outside.
    director.setViewSize({200, 200}, 1);
    KTActivityIndicator& indicator = KTActivityIndicator::shared();
    indicator.showAcitivityIndicatorWithMessage("Loading");
    auto image = renderNode(*indicator.node(), 200, 200);
    ASSERT_TRUE(image);
    // Black at 0.4 over white is 153; just inside the 120-point square's straight edges.
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 100, 42), {153, 153, 153, 255}, 2));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 42, 100), {153, 153, 153, 255}, 2));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 38, 100), {255, 255, 255, 255}));
    // The rounded corners leave the square's very corner white.
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 41, 41), {255, 255, 255, 255}));
    // Something white (spinner, message) is drawn inside the box.
    int bright = 0;
    // Scans 45 to 154 on both axes, which stays inside the box's edges. Only pixels with red above
    // 200 count, and the 153 grey fill never passes that, so only drawing brighter than the fill
    // is counted.
    for (int y = 45; y < 155; ++y)
        for (int x = 45; x < 155; ++x)
            bright += pixelAtPoint(*image, x, y).r > 200 ? 1 : 0;
    EXPECT_GT(bright, 50);
}

} // namespace
