// Drawing through the scene host into render targets, probed pixel by pixel: colour, position,
// anchor, rotation, opacity cascade, z order, sprites, labels, polygons and render targets.
#include "SceneHostTestSupport.hpp"
#include "support/TestHome.hpp"

#include "rendering/SHColourLayer.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHPolygonNode.hpp"
#include "rendering/SHRenderTarget.hpp"
#include "rendering/SHSprite.hpp"
#include "rendering/SHTextureCache.hpp"

#include <gtest/gtest.h>

namespace {

// Probe colours. White is also what renderNode leaves wherever nothing is drawn, unless it is
// given another background, as in the sprite opacity test.
constexpr SHPixel kWhite{255, 255, 255, 255};
constexpr SHPixel kRed{255, 0, 0, 255};
constexpr SHPixel kBlue{0, 0, 255, 255};
constexpr SHPixel kGreen{0, 255, 0, 255};
constexpr SHPixel kBlack{0, 0, 0, 255};

// Each test needs an offscreen GL context. The scene host is reset before and after each test, so
// that whatever one test leaves in it cannot change the pictures of the next.
class SceneDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ensureOffscreenGL());
        resetSceneHost();
    }
    void TearDown() override { resetSceneHost(); }

    // Turns 0 to 255 channels into the 0 to 1 colour the layer takes, so kRed becomes {1, 0, 0,
    // 1}.
    static std::shared_ptr<SHColourLayer> layer(SHPixel p, CGSize size)
    {
        return SHColourLayer::layerWithColour({p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f}, size);
    }
};

// The 10 by 6 layer at (5, 8) covers x 5 to 14 and y 8 to 13. There are two probes at opposite
// inside corners and one just past each of three edges, so a position or size off by one point
// shows.
TEST_F(SceneDrawing, ColourLayerFillsItsRectangleAtItsPosition)
{
    auto root = SHNode::node();
    auto red = layer(kRed, {10, 6});
    red->setPosition({5, 8});
    root->addChild(red);
    auto image = renderNode(*root, 40, 30);
    ASSERT_TRUE(image);
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 5, 8), kRed));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 14, 13), kRed));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 4, 8), kWhite));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 15, 8), kWhite));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 5, 14), kWhite));
}

// Turned 90 degrees about its centre at (20, 20), the 20 by 4 bar spans y 10 to 30 and x 18 to 22.
// The probes at y 11 and 28 find it; those at x 11 and 28, where the unturned bar would lie, find
// white.
TEST_F(SceneDrawing, AnchorAndRotationTurnAboutTheAnchor)
{
    auto root = SHNode::node();
    auto bar = layer(kBlue, {20, 4});
    bar->setAnchorPoint({0.5, 0.5});
    bar->setPosition({20, 20});
    bar->setRotation(90); // clockwise: the bar stands upright on its centre
    root->addChild(bar);
    auto image = renderNode(*root, 40, 40);
    ASSERT_TRUE(image);
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 20, 28), kBlue));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 20, 11), kBlue));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 28, 20), kWhite));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 11, 20), kWhite));
}

// Without cascade the child keeps full opacity and stays black. With it, the child draws at half
// opacity over the white background: 0.5 times 0 plus 0.5 times 255 is 127.5, hence 128 within 2.
TEST_F(SceneDrawing, OpacityCascadesOnlyWhenTheParentAsks)
{
    for (bool cascade : {false, true}) {
        auto root = SHNode::node();
        auto parent = SHNode::node();
        parent->setOpacity(0.5);
        parent->setCascadeOpacityEnabled(cascade);
        parent->addChild(layer(kBlack, {10, 10}));
        root->addChild(parent);
        auto image = renderNode(*root, 10, 10);
        ASSERT_TRUE(image);
        SHPixel expected = cascade ? SHPixel{128, 128, 128, 255} : kBlack;
        EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 5, 5), expected, 2)) << "cascade " << cascade;
    }
}

TEST_F(SceneDrawing, ChildrenDrawInZOrderAroundTheirParent)
{
    // The parent is blue; a negative-z child lies under it, the others over it in rising z, and
    // children of equal z in the order they were added.
    auto parent = layer(kBlue, {30, 10});
    auto under = layer(kRed, {30, 10});
    auto top = layer(kGreen, {10, 10});
    auto middle = layer(kRed, {20, 10});
    auto sameZFirst = layer(kBlack, {10, 10});
    auto sameZSecond = layer(kWhite, {10, 10});
    sameZFirst->setPosition({20, 0});
    sameZSecond->setPosition({20, 0});
    parent->addChild(top, 2);
    parent->addChild(under, -1);
    parent->addChild(middle, 1);
    parent->addChild(sameZFirst, 3);
    parent->addChild(sameZSecond, 3);
    auto image = renderNode(*parent, 30, 10);
    ASSERT_TRUE(image);
    // At x 5 the green child at z 2 covers the red middle. At x 15 only the red middle at z 1
    // covers the blue parent. At x 25 the white second of the equal-z pair covers the black first.
    // The red under-child shows nowhere.
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 5, 5), kGreen));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 15, 5), kRed));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 25, 5), kWhite));

    // A child with a negative z lies wholly under its parent, so the blue parent hides it
    // completely.
    auto onlyUnder = layer(kBlue, {10, 10});
    onlyUnder->addChild(layer(kRed, {10, 10}), -5);
    auto covered = renderNode(*onlyUnder, 10, 10);
    ASSERT_TRUE(covered);
    EXPECT_TRUE(pixelNear(pixelAtPoint(*covered, 5, 5), kBlue));
}

TEST_F(SceneDrawing, InvisibleNodesAndTheirChildrenAreNotDrawn)
{
    auto root = SHNode::node();
    auto hidden = layer(kRed, {10, 10});
    // The blue child keeps its own visible flag, yet the white probe shows that hiding the parent
    // leaves out the whole subtree.
    hidden->addChild(layer(kBlue, {5, 5}));
    hidden->setVisible(false);
    root->addChild(hidden);
    auto image = renderNode(*root, 10, 10);
    ASSERT_TRUE(image);
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 2, 2), kWhite));
}

// A 2 by 2 picture: red top left, green top right, blue bottom left, black bottom right.
std::shared_ptr<SHImage> quadrants()
{
    return std::make_shared<SHImage>(2, 2, std::vector<SHPixel>{kRed, kGreen, kBlue, kBlack});
}

TEST_F(SceneDrawing, SpriteShowsItsPictureUprightAroundItsAnchor)
{
    auto sprite = SHSprite::spriteWithImage(quadrants(), "test.quadrants");
    // Nearest filtering keeps each texel a sharp 10 point square after scaling, so each probe 2
    // points inside a corner finds one clean colour.
    sprite->texture()->setTexParameters(SHTextureFilter::Nearest, SHTextureFilter::Nearest, SHTextureWrap::ClampToEdge,
                                        SHTextureWrap::ClampToEdge);
    EXPECT_EQ(sprite->contentSize(), (CGSize{2, 2}));
    sprite->setScale(10);
    sprite->setPosition({20, 20}); // anchor at the centre: covers 10..30
    auto root = SHNode::node();
    root->addChild(sprite);
    auto image = renderNode(*root, 40, 40);
    ASSERT_TRUE(image);
    // Red, the picture's top left, shows at the high y of 28, so the picture is not drawn upside
    // down.
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 12, 28), kRed));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 28, 28), kGreen));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 12, 12), kBlue));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 28, 12), kBlack));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 8, 20), kWhite));

    // Flipping across x swaps the left and right columns, so the top left now shows the top right
    // green.
    sprite->setFlipX(true);
    auto flipped = renderNode(*root, 40, 40);
    ASSERT_TRUE(flipped);
    EXPECT_TRUE(pixelNear(pixelAtPoint(*flipped, 12, 28), kGreen));
}

TEST_F(SceneDrawing, WrapModesDecideWhatLiesBeyondTheTexture)
{
    // A texture rectangle twice the picture's size shows the picture repeated, or its edges drawn
    // out, as the wrap mode says.
    struct Row {
        SHTextureWrap wrap;
        SHPixel topRightQuarterTopLeft; // the picture's red corner, or green stretched on
    } rows[] = {{SHTextureWrap::Repeat, kRed}, {SHTextureWrap::ClampToEdge, kGreen}, {SHTextureWrap::MirroredRepeat, kGreen}};
    for (const Row& row : rows) {
        auto texture = std::make_shared<SHTexture>(quadrants());
        texture->setTexParameters(SHTextureFilter::Nearest, SHTextureFilter::Nearest, row.wrap, row.wrap);
        auto sprite = SHSprite::spriteWithTexture(texture);
        // A texture rectangle of 4 by 4 texels on a 2 by 2 texture reaches texel columns 2 and 3,
        // which only the wrap mode fills.
        sprite->setTextureRect({{0, 0}, {4, 4}});
        sprite->setAnchorPoint({0, 0});
        sprite->setScale(10); // 40 by 40, each texel 10 points
        auto image = renderNode(*sprite, 40, 40);
        ASSERT_TRUE(image);
        EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 5, 35), kRed)) << "the picture itself at the top left";
        // The probe at (25, 35) falls in texel column 2 of the top row. Repeat wraps it to column
        // 0, red; ClampToEdge holds it at column 1, green; MirroredRepeat reflects it back to
        // column 1, green too.
        EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 25, 35), row.topRightQuarterTopLeft)) << static_cast<int>(row.wrap);
    }
}

TEST_F(SceneDrawing, SpriteOpacityAndTintBlendOverWhatIsBelow)
{
    auto sprite = SHSprite::spriteWithImage(SHImage::imageWithColour(4, 4, kWhite), "test.white");
    sprite->setAnchorPoint({0, 0});
    sprite->setColour({1, 0, 0, 1});
    sprite->setOpacity(0.5);
    auto image = renderNode(*sprite, 4, 4, SHColour::black());
    ASSERT_TRUE(image);
    // White tinted red at half opacity over the black background gives 0.5 times 255, about 128,
    // in red and 0 in green and blue, within 2.
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 1, 1), {128, 0, 0, 255}, 2));
}

TEST_F(SceneDrawing, LabelDrawsTextInsideItsBoxInItsColour)
{
    auto label = SHLabel::labelWithString("Hall", "ArialNarrow", 24);
    label->setColour(SHColour::black());
    label->setPosition({50, 20});
    CGSize size = label->contentSize();
    ASSERT_GT(size.width, 10);
    ASSERT_GT(size.height, 10);
    auto root = SHNode::node();
    root->addChild(label);
    auto image = renderNode(*root, 100, 40);
    ASSERT_TRUE(image);
    int inside = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            SHPixel p = pixelAtPoint(*image, x, y);
            bool dark = p.r < 128 && p.g < 128 && p.b < 128;
            // A pixel counts as in the box when its centre, x + 0.5, lies within half the content
            // size plus one point of the label's position on each axis. Any dark pixel outside
            // means text drawn beyond its measured box.
            bool inBox = std::abs(x + 0.5 - 50) <= size.width / 2 + 1 && std::abs(y + 0.5 - 20) <= size.height / 2 + 1;
            (inBox ? inside : outside) += dark ? 1 : 0;
            // Black text on white must give only greys: a pixel whose channels differ fails.
            EXPECT_TRUE(p.r == p.g && p.g == p.b) << "black text on white stays grey at " << x << ", " << y;
        }
    EXPECT_GT(inside, 30);
    EXPECT_EQ(outside, 0);
}

TEST_F(SceneDrawing, PolygonFillsOnlyItsInsideEvenWhenConcave)
{
    // An L: the notch at the top right stays empty.
    auto polygon = SHPolygonNode::polygonWithVertices({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, {1, 0, 0, 1}, 2,
                                                      {0, 0, 1, 1});
    polygon->setPosition({5, 5});
    auto root = SHNode::node();
    root->addChild(polygon);
    auto image = renderNode(*root, 30, 30);
    ASSERT_TRUE(image);
    // With the polygon moved to (5, 5), these probes sit at local (5, 5), (15, 5) and (5, 15),
    // inside each arm of the L. The probe at (21, 21) is local (16, 16), in the empty notch.
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 10, 10), kRed));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 20, 10), kRed));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 10, 20), kRed));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 21, 21), kWhite));
    // (5, 15) is local (0, 10), on the left edge, where the 2 point blue border lies over the
    // fill.
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 5, 15), kBlue)) << "the border lies on the edge";
}

TEST_F(SceneDrawing, RenderTargetSpriteShowsWhatWasDrawnUpright)
{
    SHRenderTarget target(20, 20, 1.0);
    ASSERT_TRUE(target.isValid());
    // The target is cleared to fully transparent, so the half left undrawn lets renderNode's white
    // show through the sprite.
    target.beginWithClear({0, 0, 0, 0});
    auto topHalf = layer(kRed, {20, 10});
    topHalf->setPosition({0, 10});
    target.visit(*topHalf);
    target.end();

    auto sprite = target.sprite();
    sprite->setAnchorPoint({0, 0});
    auto image = renderNode(*sprite, 20, 20);
    ASSERT_TRUE(image);
    // Red at y 15, where the layer was drawn, and white at y 5 show that the sprite presents the
    // target's picture the right way up.
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 10, 15), kRed));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 10, 5), kWhite)) << "the cleared half is transparent";
}

TEST_F(SceneDrawing, HalvedTargetAveragesEachSquareOfFourPixels)
{
    // A one-pixel black line on white, on an odd column: halved, it becomes a half-grey column
    // rather than vanishing or staying black; the white stays white.
    SHRenderTarget target(8, 8, 2.0);
    ASSERT_TRUE(target.isValid());
    target.beginWithClear(SHColour::white());
    // Pixel column 1 (half a point at two pixels a point), from the bottom up to half way.
    auto line = layer(kBlack, {0.5, 2});
    line->setPosition({0.5, 0});
    target.visit(*line);
    target.end();
    // Each pixel of the halved target averages a 2 by 2 square. Column 0 of the half pairs white
    // column 0 with black column 1, so two of four pixels are black and red comes out near 128.
    auto half = target.halved();
    ASSERT_TRUE(half && half->isValid());
    EXPECT_EQ(half->pixelsWide(), 4);
    EXPECT_DOUBLE_EQ(half->size().width, target.size().width) << "the same size in points";
    auto image = half->newImage();
    ASSERT_TRUE(image);
    // Rows run from the top: rows 2 and 3 of the 4 pixel high half cover the bottom 4 of the 8
    // original rows, where the 2 point line lies.
    EXPECT_NEAR(image->pixelAt(0, 3).r, 128, 2);
    EXPECT_NEAR(image->pixelAt(0, 2).r, 128, 2);
    EXPECT_EQ(image->pixelAt(1, 3), kWhite);
    EXPECT_EQ(image->pixelAt(0, 0), kWhite) << "rows run from the top: the line ends half way up";

    SHRenderTarget odd(7, 8, 1.0);
    // A width of 7 pixels cannot be split into pairs, so halved() answers null.
    EXPECT_EQ(odd.halved(), nullptr);
}

TEST_F(SceneDrawing, TextBelowTheSmallestHeightIsLeftOutWhole)
{
    auto label = SHLabel::labelWithString("WAY", "ArialNarrow", 12);
    label->setColour({0, 0, 0, 1});
    label->setAnchorPoint({0, 0});
    label->setPosition({2, 2});
    // Renders the label alone on a 60 by 30 picture and counts pixels with red below 128 as ink. A
    // failed render counts as none.
    auto inkedPixels = [&] {
        auto image = renderNode(*label, 60, 30);
        int count = 0;
        for (int y = 0; image && y < image->pixelsHigh(); ++y)
            for (int x = 0; x < image->pixelsWide(); ++x)
                count += image->pixelAt(x, y).r < 128 ? 1 : 0;
        return count;
    };
    const double height = label->contentSize().height;
    const double standard = SHLabel::smallestHeightInPixels();
    // A label whose drawn height falls below this smallest height is left out entirely, not drawn
    // faint.
    EXPECT_EQ(standard, 4);
    EXPECT_GT(inkedPixels(), 10);
    // Just above the label's own height every pixel goes; just below it, the text returns.
    SHLabel::setSmallestHeightInPixels(height + 1);
    EXPECT_EQ(inkedPixels(), 0);
    SHLabel::setSmallestHeightInPixels(height - 1);
    EXPECT_GT(inkedPixels(), 10);
    SHLabel::setSmallestHeightInPixels(0);
    EXPECT_EQ(SHLabel::smallestHeightInPixels(), 1) << "never less than a pixel";
    // Restored to the standard 4 pixels before the scale check, so that check runs at the standard
    // size.
    SHLabel::setSmallestHeightInPixels(standard);

    // At the standard size, a label scaled to three pixels high is left out.
    label->setScale(3 / height);
    // Scaled by 3 / height, the label is 3 pixels high, below the standard 4, so nothing is inked.
    EXPECT_EQ(inkedPixels(), 0);
}

// Adds a test home directory to the GL and scene host setup. The home is set up first and torn
// down last, around the scene host resets.
class RenderTargetFiles : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        ASSERT_TRUE(ensureOffscreenGL());
        resetSceneHost();
    }
    void TearDown() override
    {
        resetSceneHost();
        TestHome::TearDown();
    }
};

TEST_F(RenderTargetFiles, SavedPNGReadsBackPixelForPixel)
{
    SHRenderTarget target(16, 8, 1.0);
    target.beginWithClear(SHColour::white());
    auto corner = SHColourLayer::layerWithColour({0, 0, 1, 1}, {4, 4});
    target.visit(*corner);
    target.end();
    auto image = target.newImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(0, 7), kBlue) << "rows run from the top: the bottom-left corner is the last row";
    EXPECT_EQ(image->pixelAt(0, 0), kWhite);

    std::string path = home() + "/page.png";
    ASSERT_TRUE(target.saveToFile(path));
    auto reread = SHImage::imageWithContentsOfFile(path);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->pixelsWide(), 16);
    EXPECT_EQ(reread->pixelsHigh(), 8);
    // PNG keeps pixels exactly, so the pixels read back must equal those from newImage exactly,
    // not merely be near them.
    EXPECT_EQ(reread->pixels(), image->pixels());

    // A path inside a folder that does not exist must make saveToFile answer false and print a
    // warning, which captureStdout collects.
    std::string out = captureStdout([&] { EXPECT_FALSE(target.saveToFile(home() + "/no/such/folder/page.png")); });
    EXPECT_NE(out.find("WARNING: Cannot write PNG image at path"), std::string::npos) << out;
}

TEST_F(RenderTargetFiles, PointSizedTargetsFollowTheViewScale)
{
    SHDirector::sharedDirector().setViewSize({100, 100}, 2);
    // At a view scale of 2, the point size is cut down to whole points, 30 by 20, which gives 60
    // by 40 pixels.
    auto target = SHRenderTarget::renderTargetWithPointSize(30.9, 20.2);
    ASSERT_TRUE(target->isValid());
    EXPECT_EQ(target->pixelsWide(), 60);
    EXPECT_EQ(target->pixelsHigh(), 40);
    EXPECT_EQ(target->size(), (CGSize{30, 20}));
    // Drawing in points covers the same share of the picture at any scale.
    target->beginWithClear(SHColour::white());
    auto half = SHColourLayer::layerWithColour({1, 0, 0, 1}, {15, 20});
    target->visit(*half);
    target->end();
    auto image = target->newImage();
    ASSERT_TRUE(image);
    // The 15 point wide layer fills pixel columns 0 to 29 at scale 2, so column 30 is the first
    // white one.
    EXPECT_EQ(image->pixelAt(29, 20), kRed);
    EXPECT_EQ(image->pixelAt(30, 20), kWhite);
}

TEST_F(RenderTargetFiles, BadSizesMakeAnInvalidTargetThatAnswersNeutrally)
{
    // A zero width makes the target invalid. Construction prints one warning naming the size;
    // begin and end must still return, and newImage and sprite answer null.
    std::string out = captureStdout([] {
        SHRenderTarget target(0, 10, 1.0);
        EXPECT_FALSE(target.isValid());
        target.begin();
        target.end();
        EXPECT_EQ(target.newImage(), nullptr);
        EXPECT_EQ(target.sprite(), nullptr);
    });
    EXPECT_NE(out.find("WARNING: Cannot make a render target of 0 x 10 pixels."), std::string::npos) << out;
}

} // namespace
