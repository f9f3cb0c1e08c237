/*
 * Checks the layout and text functions behind one export page without drawing anything: the long
 * side of an image for a screen, which floors a page shows, how the plan and its padding map onto
 * pixels and points, and what the title and title block say. Blocks are built in code with one
 * rectangular room or read from a plist fixture, and results are compared with worked numbers.
 */
#include "export/FPExportPage.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPExportOptions.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Large-screen rows are capped, at 3600 pixels with high resolution and 1200 without; small-screen
// rows fall under the caps, giving 1000 as is and 1800 with high resolution.
TEST(FPExportPage, TheLongSideOfAnImageFollowsTheScreenUpToItsLimit)
{
    struct Row {
        const char* name;
        double screenPixels;
        bool highRes;
        double longSide;
    };
    const Row rows[] = {
        {"large screen, high resolution", 2048, true, 3600},
        {"large screen", 2048, false, 1200},
        {"small screen, high resolution", 1000, true, 1800},
        {"small screen", 1000, false, 1000},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FPExportPage::longSideOfImage(row.screenPixels, row.highRes), row.longSide) << row.name;
}

// A block whose floor being edited holds one room of the given size, with its corner at the origin.
std::unique_ptr<FPBlock> blockWithRoom(double width, double height)
{
    auto block = std::make_unique<FPBlock>(nullptr);
    FPFloor& floor = *block->floorBeingEdited();
    // The room is pushed straight into the floor's list, so the bounding rectangles are
    // recalculated afterwards to take it in.
    floor.rooms().push_back(std::make_shared<FPRoom>(
        KTPolygon(std::vector<KTVector2> {{0, 0}, {width, 0}, {width, height}, {0, height}}), &floor, "ROOM"));
    floor.calculateBoundingRects();
    return block;
}

TEST(FPExportPage, ThePageIsThePlanPaddedTwiceAndFillsTheImage)
{
    // 10 m by 5 m once the external wall is added round the room.
    auto probe = std::make_unique<FPBlock>(nullptr);
    const double wall = probe->externalWallThickness();
    // With wall thickness w, the room spans 0 to 10 - 2w and the wall adds w on each side, so the
    // plan runs from -w to 10 - w; the probe block exists only to read w before the room is made.
    auto block = blockWithRoom(10 - 2 * wall, 5 - 2 * wall);
    const auto floors = FPExportPage::floorsToExportForBaseFloor(*block, block->floorBeingEdited(), false);
    ASSERT_EQ(floors.size(), 1u);
    // Long side 3600 pixels at scale 2. With 1.2 of padding on both sides the page is 10 + 2.4 =
    // 12.4 by 5 + 2.4 = 7.4, and its height in pixels is 3600 * 7.4 / 12.4 = 2148.39, rounded to
    // 2148.
    const auto layout = FPExportPage::layoutForFloors(*block, floors, 3600, 2);
    ASSERT_TRUE(layout);
    EXPECT_NEAR(layout->padding, 1.2, 1e-6);
    EXPECT_NEAR(layout->pageRect.width(), 12.4, 1e-6);
    EXPECT_NEAR(layout->pageRect.height(), 7.4, 1e-6);
    EXPECT_EQ(layout->pixelsWide, 3600);
    EXPECT_EQ(layout->pixelsHigh, static_cast<int>(std::round(3600 * 7.4 / 12.4)));
    // The viewport is in points at the scale; the page fills it; the band is g at the zoom.
    EXPECT_DOUBLE_EQ(layout->viewportSize.width, 1800);
    EXPECT_NEAR(layout->zoom * 12.4, 1800, 1e-6);
    EXPECT_NEAR(layout->bandInPoints(), 1.2 * 1800 / 12.4, 1e-6);
    // The plan's centre, and so the page's, lies halfway between -w and 10 - w, at 5 - w.
    EXPECT_NEAR(layout->pageRect.centre().x(), 5 - wall, 1e-6);
}

TEST(FPExportPage, ASquarePlanGivesExactlyTheLongSideAskedForBothWays)
{
    // Multiplying before dividing once gave 799 x 799 for 800.
    for (double side : {800.0, 1000.0, 3600.0}) {
        auto block = blockWithRoom(7.3, 7.3);
        // A square room gives a square page, so both sides must come out at the requested long
        // side exactly.
        const auto layout = FPExportPage::layoutForFloors(
            *block, FPExportPage::floorsToExportForBaseFloor(*block, block->floorBeingEdited(), false), side, 1);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->pixelsWide, static_cast<int>(side));
        EXPECT_EQ(layout->pixelsHigh, static_cast<int>(side));
    }
}

TEST(FPExportPage, BadSizesMakeNoLayout)
{
    auto block = blockWithRoom(4, 3);
    const auto floors = FPExportPage::floorsToExportForBaseFloor(*block, block->floorBeingEdited(), false);
    // Zero, negative, NaN and infinite long sides, and then a scale of 0, each give no layout.
    for (double longSide : {0.0, -10.0, std::nan(""), HUGE_VAL})
        EXPECT_FALSE(FPExportPage::layoutForFloors(*block, floors, longSide, 1)) << longSide;
    EXPECT_FALSE(FPExportPage::layoutForFloors(*block, floors, 1000, 0));
}

TEST(FPExportPage, NoFloorAndTheSketchFloorPutNothingOnAPage)
{
    auto block = blockWithRoom(4, 3);
    // Neither a missing base floor nor the sketch floor as base yields any floor to put on a page.
    EXPECT_TRUE(FPExportPage::floorsToExportForBaseFloor(*block, nullptr, true).empty());
    EXPECT_TRUE(FPExportPage::floorsToExportForBaseFloor(*block, block->sketchFloor(), true).empty());
    // An empty sketch floor adds nothing even with sketches shown.
    EXPECT_EQ(FPExportPage::floorsToExportForBaseFloor(*block, block->floorBeingEdited(), true).size(), 1u);
    // An empty floor makes no page.
    block->createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(true);
    EXPECT_EQ(FPExportPage::floorsToExportForBaseFloor(*block, block->floorBeingEdited(), false).size(), 1u)
        << "the floor below shows under an empty floor";
}

TEST(FPExportPage, TheTitleFallsBackToThePlansNameThenPlan)
{
    EXPECT_EQ(FPExportPage::titleNameWithProjectName("Beach House", "plan-7"), "Beach House");
    EXPECT_EQ(FPExportPage::titleNameWithProjectName("", "plan-7"), "plan-7");
    // An empty project name falls back to the second argument, and with both empty the title is
    // PLAN.
    EXPECT_EQ(FPExportPage::titleNameWithProjectName("", ""), "PLAN");
}

TEST(FPExportPage, TitleBlockTextsInBothUnits)
{
    auto root = KTPlistXML::readFile(std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans/two-bedroom-flat.plist");
    ASSERT_TRUE(root && root->asDictionary());
    FPBlock block(*root->asDictionary(), nullptr);
    FPFloor& floor = *block.buildingFloors()[0];
    const auto floors = FPExportPage::floorsToExportForBaseFloor(block, &floor, false);

    FPExportOptions everyFloor;
    everyFloor.toggleOptionWithButtonID(FPExportOptions::kCurrentFloorOnlyButtonID);
    struct Row {
        const char* name;
        std::int64_t units;
        const FPExportOptions options;
        FPExportTitleBlock expected;
    };
    // Titles are upper-cased and gain " - FLOOR 1" only when every floor is exported. Imperial
    // lengths are in yards: 8.37 m / 0.9144 = 9.15 yd and 8.97 m / 0.9144 = 9.81 yd.
    const Row rows[] = {
        {"metric, this floor", FPUnitsMetric, FPExportOptions(),
         {"BEACH HOUSE", "Internal - 69m2", "External - 77m2", "Overall - 8.37m x 8.97m"}},
        {"imperial, this floor", FPUnitsImperial, FPExportOptions(),
         {"BEACH HOUSE", "Internal - 741ft2", "External - 824ft2", "Overall - 9.15yd x 9.81yd"}},
        {"metric, every floor", FPUnitsMetric, everyFloor,
         {"BEACH HOUSE - FLOOR 1", "Internal - 69m2", "External - 77m2", "Overall - 8.37m x 8.97m"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto titleBlock =
            FPExportPage::titleBlockForBaseFloor(block, floor, floors, row.options, "Beach House", row.units);
        ASSERT_TRUE(titleBlock);
        EXPECT_EQ(titleBlock->title, row.expected.title);
        EXPECT_EQ(titleBlock->internal, row.expected.internal);
        EXPECT_EQ(titleBlock->external, row.expected.external);
        EXPECT_EQ(titleBlock->overall, row.expected.overall);
    }

    // No title block without dimensions, nor ever on the land floor.
    FPExportOptions noDimensions;
    // One toggle turns dimensions off from the defaults, and the title block goes with them.
    noDimensions.toggleOptionWithButtonID(FPExportOptions::kShowDimensionsButtonID);
    EXPECT_FALSE(FPExportPage::titleBlockForBaseFloor(block, floor, floors, noDimensions, "X", FPUnitsMetric));
    EXPECT_FALSE(FPExportPage::titleBlockForBaseFloor(block, *block.landFloor(), floors, FPExportOptions(), "X",
                                                      FPUnitsMetric));
}

} // namespace
