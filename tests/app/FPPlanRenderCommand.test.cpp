#include "AppTestSupport.hpp"
#include "rendering/SHImage.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using PlanRenderTest = TestHome;

std::string flatFixture() { return std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans/two-bedroom-flat.plist"; }

TEST_F(PlanRenderTest, DrawsTheFloorFramedWithThePagePadding)
{
    std::string out = home() + "/flat.png";
    ProgramRun run = runTessaly({"render", flatFixture(), "-o", out, "--long-side", "600"}, {}, 120);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    auto image = SHImage::imageWithContentsOfFile(out);
    ASSERT_NE(image, nullptr);
    // The flat is 8 m x 8.6 m; with the walls and 12 % padding the page is taller than wide.
    EXPECT_EQ(image->pixelsHigh(), 600);
    EXPECT_LT(image->pixelsWide(), 600);
    EXPECT_GT(image->pixelsWide(), 520);

    // The page maps plan metres to pixels: the page rectangle is the flat padded by the external
    // wall (0.23 m) and then by 12 % of the larger side.
    double padded = 8.6 + 2 * 0.23;
    double g = 0.12 * padded;
    double metres = padded + 2 * g;
    double zoom = 600 / metres;
    auto pixelAt = [&](double x, double y) {
        double left = -0.23 - g, bottom = -0.23 - g;
        int px = static_cast<int>((x - left) * zoom);
        int py = image->pixelsHigh() - 1 - static_cast<int>((y - bottom) * zoom);
        return image->pixelAt(px, py);
    };
    SHPixel livingFloor = pixelAt(1.0, 0.6);
    SHPixel externalWall = pixelAt(-0.1, 2.0);
    SHPixel ground = pixelAt(8.7, 2.0); // right of the plan: the scale bar stands at the left
    EXPECT_EQ(livingFloor.r, 255) << "room fill";
    EXPECT_LT(externalWall.r, 30) << "wall";
    EXPECT_NEAR(ground.r, 242, 3) << "ground";
}

TEST_F(PlanRenderTest, RefusesBadInputAndWritesNothing)
{
    writeText(home() + "/list.plist", "<plist><array/></plist>");
    std::string out = home() + "/never.png";
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    } rows[] = {
        {"missing plan", {"render", home() + "/nowhere.plist", "-o", out}, "cannot read the plan"},
        {"not a plan", {"render", home() + "/list.plist", "-o", out}, "is not a plan"},
        {"no such floor", {"render", flatFixture(), "-o", out, "--floor", "3"}, "has no floor '3'"},
        {"no output", {"render", flatFixture()}, "no output file"},
        {"bad size", {"render", flatFixture(), "-o", out, "--long-side", "huge"}, "--long-side"},
    };
    for (const Row& row : rows) {
        ProgramRun run = runTessaly(row.arguments, {}, 60);
        EXPECT_EQ(run.exitStatus, 2) << row.name;
        EXPECT_NE(run.standardError.find(row.message), std::string::npos) << row.name << ": " << run.standardError;
        EXPECT_FALSE(std::filesystem::exists(out)) << row.name;
    }
}

} // namespace
