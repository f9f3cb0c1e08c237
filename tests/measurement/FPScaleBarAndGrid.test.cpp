#include "measurement/FPGrid.hpp"
#include "measurement/FPScaleBar.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPBlock.hpp"

#include <gtest/gtest.h>

namespace {

// A camera on a screen of this width showing this many metres across it.
KTOpenGLCamera cameraShowing(double metresAcross, double screenWidth = 1000, double screenHeight = 700)
{
    return KTOpenGLCamera({screenWidth, screenHeight}, screenWidth / metresAcross, KTVector2(0, 0));
}

std::vector<std::string> labelTexts(const FPScaleBar& bar)
{
    std::vector<std::string> texts;
    for (const auto& label : bar.labelScaleDivisions())
        texts.push_back(label->labelText());
    return texts;
}

class UnitsScope {
public:
    explicit UnitsScope(std::int64_t units)
    {
        FPUserUnits::setSource([units] { return units; });
    }
    ~UnitsScope() { FPUserUnits::setSource(nullptr); }
};

} // namespace

TEST(FPScaleBar, LengthIsOneTwoOrFiveTimesAPowerOfTen)
{
    UnitsScope metric(FPUnitsMetric);
    struct Row {
        double metresAcross;
        std::int64_t coefficient;
        std::int64_t exponent;
        std::vector<std::string> labels;
    } rows[] = {
        {37, 20, 0, {"0", "2", "4", "6", "8", "10", "20"}},
        {13, 10, 0, {"0", "1", "2", "3", "4", "5", "10"}},
        {1.5, 10, -1, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "1.0"}},
        {80, 5, 1, {"0", "10", "20", "30", "40", "50"}},
    };
    FPBlock block(nullptr);
    for (const Row& row : rows) {
        FPScaleBar bar(&block);
        bar.updateForCamera(cameraShowing(row.metresAcross), true);
        EXPECT_EQ(bar.lengthScientificCoefficient(), row.coefficient) << row.metresAcross;
        EXPECT_EQ(bar.lengthScientificExponent(), row.exponent) << row.metresAcross;
        EXPECT_EQ(labelTexts(bar), row.labels) << row.metresAcross;
        // The bar is as long on screen as its length at the camera's zoom, under the middle of the screen.
        EXPECT_NEAR(bar.size().width, bar.lengthOfScaleBar() * 1000 / row.metresAcross, 1e-3) << row.metresAcross;
        EXPECT_EQ(bar.centre(), (CGPoint{500, 120})) << row.metresAcross;
        EXPECT_EQ(bar.unitsLabel()->string(), "METRES");
    }
}

TEST(FPScaleBar, ImperialYardsAndLowResolution)
{
    UnitsScope imperial(FPUnitsImperial);
    FPBlock block(nullptr);
    FPScaleBar bar(&block);
    bar.updateForCamera(cameraShowing(37, 600), true);
    // 29.6 m is 32.37 yd: a 20-yard bar.
    EXPECT_EQ(bar.lengthScientificCoefficient(), 20);
    EXPECT_FALSE(bar.metricUnits());
    EXPECT_EQ(bar.unitsLabel()->string(), "YARDS");
    EXPECT_NEAR(bar.size().width, 20 * 0.9144 * 600 / 37, 1e-3);
    // A 600-point screen uses the small sizes.
    EXPECT_FALSE(bar.highRes());
    EXPECT_EQ(bar.size().height, 10);
    EXPECT_EQ(bar.centre().y, 60);
    EXPECT_EQ(bar.divisionFontSize(), 9);

    bar.updateForCamera(cameraShowing(37, 600, 1000), false);
    EXPECT_EQ(bar.centre(), (CGPoint{50, 500}));
    EXPECT_NEAR(bar.angle(), 1.5707963267948966, 1e-12);
}

TEST(FPScaleBar, StripesAlternateHalvesAndTheFirstHasNone)
{
    FPBlock block(nullptr);
    FPScaleBar bar(&block);
    const auto& fills = bar.fillScaleDivisions();
    ASSERT_EQ(fills.size(), 8u);
    EXPECT_EQ(fills[0]->normalisedFillVerts(), nullptr);
    EXPECT_EQ(bar.scaleDivisionFillBeforeScaleDivisionFill(fills[0].get()), nullptr);
    const GLKVector2* upper = fills[1]->normalisedFillVerts()->positionGLVertData()->vertData2D();
    const GLKVector2* lower = fills[2]->normalisedFillVerts()->positionGLVertData()->vertData2D();
    EXPECT_FLOAT_EQ(upper[0].y, 0.5f);
    EXPECT_FLOAT_EQ(upper[0].x, 0.0f);
    EXPECT_FLOAT_EQ(upper[2].x, 0.05f);
    EXPECT_FLOAT_EQ(lower[0].y, 0.0f);
    EXPECT_FLOAT_EQ(lower[2].y, 0.5f);
}

TEST(FPGrid, IntervalFollowsTheZoomAndOpacityHidesIt)
{
    UnitsScope metric(FPUnitsMetric);
    FPBlock block(nullptr);
    FPGrid grid(&block);
    // 30 m across the larger side: h = 15, ratio 1.5: major lines every 10 m, minor every 2 m.
    grid.updateForCamera(cameraShowing(30, 1000, 700));
    EXPECT_EQ(grid.discreteMajorInterval(), 10u);
    EXPECT_EQ(grid.majorIntervalInMetres(), 10);
    EXPECT_EQ(grid.minorDivisions(), 5u);
    EXPECT_EQ(grid.intervalLabel()->string(), "10m");

    grid.updateForCamera(cameraShowing(300, 1000, 700)); // h = 150, ratio 1.5: 100 m
    EXPECT_EQ(grid.discreteMajorInterval(), 100u);
    grid.updateForCamera(cameraShowing(0.005, 1000, 700)); // extreme zoom rounds to at least 1
    EXPECT_EQ(grid.discreteMajorInterval(), 1u);
    grid.updateForCamera(cameraShowing(1e36, 1000, 700)); // beyond whole numbers: the largest kept
    EXPECT_EQ(grid.discreteMajorInterval(), 9'000'000'000'000'000'000u);

    block.setGridOpacity(0.02);
    EXPECT_FALSE(grid.gridIsVisible());
    block.setGridOpacity(0.021);
    EXPECT_TRUE(grid.gridIsVisible());
}

TEST(FPGrid, ImperialIntervalsAreYards)
{
    UnitsScope imperial(FPUnitsImperial);
    FPBlock block(nullptr);
    FPGrid grid(&block);
    grid.updateForCamera(cameraShowing(30, 1000, 700));
    EXPECT_FALSE(grid.metricUnits());
    EXPECT_DOUBLE_EQ(grid.majorIntervalInMetres(), 10 * 0.9144);
    EXPECT_EQ(grid.intervalLabel()->string(), "10yd");
}

#include "rendering/SceneHostTestSupport.hpp"
#include "rendering/SHNode.hpp"

TEST(FPScaleBarAndGridDrawing, StripesTicksAndGridLinesReachTheScreen)
{
    TESSALY_NEED_OFFSCREEN_GL();
    resetSceneHost();
    UnitsScope metric(FPUnitsMetric);
    FPBlock block(nullptr);
    block.setGridOpacity(1.0);
    FPGrid grid(&block);
    FPScaleBar bar(&block);
    KTOpenGLCamera camera = cameraShowing(37, 800, 600);
    grid.updateForCamera(camera);
    bar.updateForCamera(camera, true);
    DrawingNode node;
    node.drawing = [&] {
        grid.openglDrawWithCamera(camera);
        bar.openglDraw();
    };
    auto image = renderNode(node, 800, 600);
    ASSERT_NE(image, nullptr);
    if (const char* folder = std::getenv("TESSALY_TEST_PICTURES"))
        image->writePNGToFile(std::string(folder) + "/grid-and-scale-bar.png");

    // 37 m across 800 points: the bar is 20 m, 432 points long, centred at (400, 120), 20 high.
    double left = 400 - bar.size().width / 2;
    double stripe = bar.size().width * 0.05;
    // The second stripe (0.05 to 0.1) fills the lower half: black there, the upper half light.
    SHPixel lowerSecond = pixelAtPoint(*image, static_cast<int>(left + 1.5 * stripe), 114);
    SHPixel upperSecond = pixelAtPoint(*image, static_cast<int>(left + 1.5 * stripe), 126);
    EXPECT_TRUE(pixelNear(lowerSecond, {0, 0, 0, 255}, 10));
    EXPECT_GT(upperSecond.r, 200);
    // Major grid lines through the plan's origin cross at the screen's middle (2 points wide);
    // beside them the screen is clear.
    EXPECT_LT(pixelAtPoint(*image, 400, 310).r, 60);
    EXPECT_LT(pixelAtPoint(*image, 420, 300).r, 60);
    EXPECT_GT(pixelAtPoint(*image, 420, 310).r, 200);
}

// Views no plan needs (one far wider than the interval can follow, one so far from the origin that
// a step of the interval does not move) draw no endless run of lines: the first no grid at all.
TEST(FPScaleBarAndGridDrawing, ViewsBeyondAnyPlanDrawInBoundedTime)
{
    TESSALY_NEED_OFFSCREEN_GL();
    resetSceneHost();
    UnitsScope metric(FPUnitsMetric);
    FPBlock block(nullptr);
    block.setGridOpacity(1.0);
    const struct {
        const char* name;
        KTOpenGLCamera camera;
        bool anyLine;
    } rows[] = {
        {"a view 1e36 m across", cameraShowing(1e36, 400, 300), false},
        {"a 50 m view 1e17 m from the origin", KTOpenGLCamera({400, 300}, 8, KTVector2(1e17, 1e17)), true},
    };
    for (const auto& row : rows) {
        FPGrid grid(&block);
        grid.updateForCamera(row.camera);
        DrawingNode node;
        node.drawing = [&] { grid.openglDrawWithCamera(row.camera); };
        auto image = renderNode(node, 400, 300);
        ASSERT_NE(image, nullptr) << row.name;
        if (!row.anyLine) {
            for (int y = 0; y < 300; y += 3)
                for (int x = 0; x < 400; x += 3)
                    ASSERT_GT(pixelAtPoint(*image, x, y).r, 200) << row.name << " at " << x << ", " << y;
        }
    }
}
