/*
 * Checks where a popup parent places its children for each distribution method, on a tablet-sized
 * and a phone-sized view. Each case builds a fresh manager through layOut. layOut nests one parent
 * with ID 9 and its children under a root, places the parent and calls distributeActivatedChildren
 * once. The assertions then read selected, unselected and slide-origin positions and slide
 * durations. useView must run before layOut, because the expected numbers differ between the two
 * sizes, and the warning tests capture output only around a second distribution.
 */
#include "ButtonTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double kTolerance = 0.001;

// Holds the manager that built the tree, the raw parent pointer it returned, and the parent's
// children in the order childrenButtons gives them, which is the order the expected rows are
// written in.
struct Layout {
    std::shared_ptr<FPButtonManager> manager;
    FPButton* parent = nullptr;
    std::vector<std::shared_ptr<FPButton>> children;
};

// A parent (ID 9, of the type given) at `at` with n popup children, laid out by `method`.
Layout layOut(std::int64_t method, int n, CGPoint at = {500, 400}, bool reverse = false,
              std::vector<std::pair<std::int64_t, std::int64_t>> cells = {})
{
    // The parent's method chooses the layout, and the children get IDs 100, 101 and so on, so they
    // never collide with the parent's 9.
    KTPlistDictionary parent = buttonDictionary({.id = 9, .method = method});
    if (reverse)
        parent.set("ReverseChildren", "yes");
    KTPlistArray children;
    // Only the first cells.size() children get GridX and GridY, so cells beyond n are ignored and
    // children beyond the list get no cell.
    for (int i = 0; i < n; ++i) {
        KTPlistDictionary child = buttonDictionary({.id = 100 + i});
        if (std::size_t(i) < cells.size()) {
            child.set("GridX", cells[std::size_t(i)].first);
            child.set("GridY", cells[std::size_t(i)].second);
        }
        children.push_back(child);
    }
    parent.set("ChildrenButtons", std::move(children));
    Layout layout;
    // The parent is an ordinary child of a method-0 root, and its position is set afterwards,
    // before distribution, because several methods place children relative to it, as the offsets
    // from (500, 200) in the verticalAbove row show.
    layout.manager = FPButtonManager::withDesignScene(nullptr, buttonsData(buttonDictionary({.method = 0}, {parent})));
    layout.parent = layout.manager->getButtonWithID(9);
    layout.parent->setDisplayPosition(at);
    // Distribution runs once here, so tests that check warnings call it a second time under
    // capture.
    layout.parent->distributeActivatedChildren();
    layout.children = layout.parent->childrenButtons();
    return layout;
}

// One parameter row: the method, child count and ReverseChildren flag passed to layOut, then each
// child's expected selected place for each idiom.
struct DistributionRow {
    const char* name;
    std::int64_t method;
    int children;
    bool reverse;
    std::vector<CGPoint> tablet; // 1024 x 768, popups 96 points
    std::vector<CGPoint> phone;  // 736 x 414 with the phone idiom, popups 64 points
    // When true, every child's slide origin must equal the parent's position (500, 200); otherwise
    // it must equal the child's own expected place.
    bool slideFromParent;
};

// Lets gtest print a failing parameter by its name instead of as the raw bytes of the struct.
void PrintTo(const DistributionRow& row, std::ostream* os) { *os << row.name; }

// Parameterised fixture over DistributionRow, built on ButtonTest, which supplies useView and the
// view constants.
class FPButtonDistribution : public ButtonTest, public ::testing::WithParamInterface<DistributionRow> {};

} // namespace

TEST_P(FPButtonDistribution, PlacesChildrenForTabletAndPhone)
{
    const DistributionRow& row = GetParam();
    // Both idioms run in one test, each with a fresh manager and the parent at (500, 200).
    for (bool phone : {false, true}) {
        useView(phone ? kPhone : kTablet, phone);
        Layout layout = layOut(row.method, row.children, {500, 200}, row.reverse);
        const std::vector<CGPoint>& expected = phone ? row.phone : row.tablet;
        // Stops before indexing if the layout produced a different number of children than the row
        // lists.
        ASSERT_EQ(layout.children.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const FPButton& child = *layout.children[i];
            std::string where = std::string(phone ? "phone" : "tablet") + " child " + std::to_string(i);
            EXPECT_NEAR(child.displayPositionSelected().x, expected[i].x, kTolerance) << where;
            EXPECT_NEAR(child.displayPositionSelected().y, expected[i].y, kTolerance) << where;
            // Only the x of the unselected place is checked, against the same expected place as
            // the selected one.
            EXPECT_NEAR(child.displayPositionUnselected().x, expected[i].x, kTolerance) << where;
            CGPoint origin = row.slideFromParent ? CGPoint{500, 200} : expected[i];
            // Methods 11 and 12, the centred columns, skip the slide-origin check, so no row
            // constrains where they slide from.
            if (row.method != 11 && row.method != 12) {
                EXPECT_NEAR(child.slideOriginPosition().x, origin.x, kTolerance) << where;
                EXPECT_NEAR(child.slideOriginPosition().y, origin.y, kTolerance) << where;
            }
        }
    }
}

// Worked checks: on the tablet, bottomEdge spaces three 96-point popups around the view's centre x
// of 512 (416, 512, 608); on the phone it spaces 64-point popups around 368, half of 736.
// horizontalRight steps 96 or 64 right from the parent's x of 500, and horizontalLeft steps the
// same amounts left. The centred columns centre on y 384 (768 / 2) and 207 (414 / 2). Reversed
// rows list the same places in the opposite order.
INSTANTIATE_TEST_SUITE_P(
    Methods, FPButtonDistribution,
    ::testing::Values(
        DistributionRow{"offScreen", 0, 2, false, {{-1000, -1000}, {-1000, -1000}}, {{-1000, -1000}, {-1000, -1000}}, false},
        DistributionRow{"homeCorners",
                        1,
                        6,
                        false,
                        {{70.4, 732.8}, {512, 732.8}, {953.6, 732.8}, {512, 35.2}, {70.4, 35.2}, {953.6, 35.2}},
                        {{44, 392}, {368, 392}, {692, 392}, {368, 22}, {44, 22}, {692, 22}},
                        false},
        DistributionRow{"leftEdgeOneColumn", 2, 3, false, {{56, 480}, {56, 384}, {56, 288}}, {{36, 271}, {36, 207}, {36, 143}}, false},
        DistributionRow{"bottomEdge", 3, 3, false, {{416, 128}, {512, 128}, {608, 128}}, {{304, 64}, {368, 64}, {432, 64}}, true},
        DistributionRow{"bottomEdgeReversed", 3, 3, true, {{608, 128}, {512, 128}, {416, 128}}, {{432, 64}, {368, 64}, {304, 64}}, true},
        DistributionRow{"verticalAbove", 4, 2, false, {{500, 288}, {500, 376}}, {{500, 256}, {500, 312}}, true},
        DistributionRow{"horizontalRight", 5, 2, false, {{596, 200}, {692, 200}}, {{564, 200}, {628, 200}}, true},
        DistributionRow{"topEdge", 6, 2, false, {{464, 640}, {560, 640}}, {{336, 350}, {400, 350}}, true},
        DistributionRow{"horizontalLeft", 9, 2, false, {{404, 200}, {308, 200}}, {{436, 200}, {372, 200}}, true},
        DistributionRow{"centredColumn", 11, 3, false, {{512, 288}, {512, 384}, {512, 480}}, {{368, 143}, {368, 207}, {368, 271}}, false},
        DistributionRow{"centredColumnReversed", 12, 3, false, {{512, 480}, {512, 384}, {512, 288}}, {{368, 271}, {368, 207}, {368, 143}}, false},
        DistributionRow{"autoGridFromTopLeft", 20, 3, false, {{416, 384}, {512, 384}, {608, 384}}, {{304, 207}, {368, 207}, {432, 207}}, true}),
    [](const ::testing::TestParamInfo<DistributionRow>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, RelativeStackSlidesOutOfTheParentsRightEdge)
{
    // On the tablet the middle child sits at x 604 and the outer two one popup further right at
    // 700, 48 above and below the parent's y of 400. The phone repeats this with 64-point popups
    // (568, 632, ±32). Every child slides from the parent's right edge, 548 or 532, at y 400.
    struct Row {
        bool phone;
        std::vector<CGPoint> places;
        CGPoint origin;
    } rows[] = {
        {false, {{700, 448}, {604, 400}, {700, 352}}, {548, 400}},
        {true, {{632, 432}, {568, 400}, {632, 368}}, {532, 400}},
    };
    for (const Row& row : rows) {
        useView(row.phone ? kPhone : kTablet, row.phone);
        Layout three = layOut(8, 3, {500, 400});
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(three.children[i]->displayPositionSelected().x, row.places[i].x, kTolerance) << row.phone << i;
            EXPECT_NEAR(three.children[i]->displayPositionSelected().y, row.places[i].y, kTolerance) << row.phone << i;
            EXPECT_NEAR(three.children[i]->slideOriginPosition().x, row.origin.x, kTolerance) << row.phone << i;
            EXPECT_NEAR(three.children[i]->slideOriginPosition().y, row.origin.y, kTolerance) << row.phone << i;
        }
    }
    // With two children, child 1 sits level with the reference point at y 352 and child 0 one
    // 96-point popup above it at 448, and the slide origin moves down to that point.
    useView(kTablet, false);
    Layout layout = layOut(8, 2, {500, 400});
    // The reference point is the parent's right edge moved down by half its height: (548, 352).
    EXPECT_NEAR(layout.children[1]->displayPositionSelected().y, 352, kTolerance);
    EXPECT_NEAR(layout.children[0]->displayPositionSelected().y, 448, kTolerance);
    EXPECT_NEAR(layout.children[0]->displayPositionSelected().x, 604, kTolerance);
    EXPECT_NEAR(layout.children[0]->slideOriginPosition().x, 548, kTolerance);
    EXPECT_NEAR(layout.children[0]->slideOriginPosition().y, 352, kTolerance);
}

TEST_F(ButtonTest, LeftEdgeStacksTwoStaggeredColumnsForEightAndRowsOfTwoForTwelve)
{
    Layout eight = layOut(2, 8);
    // Middle child 4 in the first column on the view's middle; odd ones in the second column.
    const double first = 8 + 48, second = 8 + 144;
    // Children alternate between the columns, and each index step moves down 48, half a popup:
    // child 0 is at y 576, child 4 at 384 and child 7 at 240.
    for (int i = 0; i < 8; ++i) {
        CGPoint p = eight.children[std::size_t(i)]->displayPositionSelected();
        EXPECT_NEAR(p.x, i % 2 == 0 ? first : second, kTolerance) << i;
        EXPECT_NEAR(p.y, 384 - (i - 4) * 48, kTolerance) << i;
    }
    // Twelve children form rows of two, 96 apart: 6 and 7 share the middle row at y 384 and 4 and
    // 5 the row above at 480. Child 0 is three rows up at 672 and child 11 two rows down at 192.
    Layout twelve = layOut(2, 12);
    struct Row {
        int index;
        CGPoint place;
    } rows[] = {{6, {first, 384}}, {7, {second, 384}}, {5, {second, 480}}, {4, {first, 480}},
                {0, {first, 672}}, {11, {second, 192}}};
    for (const Row& row : rows) {
        CGPoint p = twelve.children[std::size_t(row.index)]->displayPositionSelected();
        EXPECT_NEAR(p.x, row.place.x, kTolerance) << row.index;
        EXPECT_NEAR(p.y, row.place.y, kTolerance) << row.index;
    }
}

TEST_F(ButtonTest, GridStaggerMakesTheFarthestChildArriveLast)
{
    // Cells are (GridX, GridY): children 0 and 1 are in row 0, and children 2 and 3 in row 1.
    Layout grid = layOut(32, 4, {500, 200}, false, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    struct Row {
        int index;
        CGPoint place;
        double duration;
    } rows[] = {
        {0, {464, 432}, 0.25 + 0.04},                  // top left: one row above the bottom-left corner
        {1, {560, 432}, 0.25 + 0.04 * std::sqrt(2.0)}, // top right: the farthest
        {2, {464, 336}, 0.25},                         // bottom left: the starting corner
        {3, {560, 336}, 0.25 + 0.04},
    };
    // Duration is 0.25 plus 0.04 per cell of distance from child 2's starting cell. Child 1 is
    // diagonal from it, sqrt(2) cells away, so it takes about 0.307 s.
    for (const Row& row : rows) {
        const FPButton& child = *grid.children[std::size_t(row.index)];
        EXPECT_NEAR(child.displayPositionSelected().x, row.place.x, kTolerance) << row.index;
        EXPECT_NEAR(child.displayPositionSelected().y, row.place.y, kTolerance) << row.index;
        EXPECT_NEAR(child.slideDuration(), row.duration, kTolerance) << row.index;
    }
    // Method 23 staggers from the other end: child 2 gets the base 0.25, and child 0, two cells
    // away, gets 0.25 + 2 * 0.04 = 0.33.
    Layout fromRight = layOut(23, 3);
    EXPECT_NEAR(fromRight.children[0]->slideDuration(), 0.33, kTolerance);
    EXPECT_NEAR(fromRight.children[2]->slideDuration(), 0.25, kTolerance);
}

TEST_F(ButtonTest, StaggeredChildrenGetLongerSlides)
{
    // Method 5 adds 0.04 s per child index, so child 2 takes 0.33 s.
    Layout layout = layOut(5, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(layout.children[std::size_t(i)]->slideDuration(), 0.25 + 0.04 * i, kTolerance);
}

TEST_F(ButtonTest, HomeCornersWarnForEveryChildPastTheSixth)
{
    // Eight children for six corners.
    Layout layout = layOut(1, 8);
    ::testing::internal::CaptureStdout();
    // Capture covers only this second distribution, so only its output is compared.
    layout.parent->distributeActivatedChildren();
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string warning = "WARNING: Too many home buttons - there is a problem with the file ButtonsData.plist.";
    // One warning is printed per child beyond the sixth, with no trailing newline, so the expected
    // text is a plain concatenation.
    EXPECT_EQ(out, warning + warning);
    // The sixth child still gets its corner, the last tablet place at x 953.6.
    EXPECT_NEAR(layout.children[5]->displayPositionSelected().x, 953.6, kTolerance);
}

TEST_F(ButtonTest, UnknownMethodWarnsWithItsNumberAndLabelAndPlacesNothing)
{
    // Method 7 has no layout.
    Layout layout = layOut(7, 2);
    ::testing::internal::CaptureStdout();
    layout.parent->distributeActivatedChildren();
    // The message carries the method number and the parent's label, and unlike the corner warning
    // it ends in a newline.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "WARNING: Unknown button distribution method (7) for button 'B9'.\n");
    // Children keep an x of 0, because neither distribution moved them.
    EXPECT_NEAR(layout.children[0]->displayPositionSelected().x, 0, kTolerance);
}

TEST_F(ButtonTest, SpecialButtonsSitOnTheEdgesByTheirOwnRule)
{
    // Special buttons sit directly under the root, and ID 77 matches no special rule.
    KTPlistDictionary root = buttonDictionary(
        {.method = 0}, {buttonDictionary({.id = 108, .type = "vertical", .special = true}),
                        buttonDictionary({.id = 1500, .special = true}), buttonDictionary({.id = 1501, .special = true}),
                        buttonDictionary({.id = 30010, .type = "vertical", .special = true}),
                        buttonDictionary({.id = 77, .special = true})});
    ::testing::internal::CaptureStdout();
    auto m = FPButtonManager::withDesignScene(nullptr, buttonsData(root));
    // Only ID 77 warns, once and with no trailing newline. The other four are placed while the
    // manager is built, without any distribution call.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "WARNING: Unknown special button - button was not distributed.");
    // Vertical tabs are 72 by 256 at 0.8: 57.6 wide; popups 96.
    struct Row {
        int id;
        // 108 sits at half its width in from the left (28.8) and moves to -28.8 when selected.
        // 30010 mirrors it on the right at 1024 - 28.8 = 995.2 and 1024 + 28.8 = 1052.8. 1500 sits
        // half a popup in from the right (976) at mid-height, 1501 sits one popup below it, and
        // neither moves when selected.
        CGPoint unselected, selected, origin;
    } rows[] = {
        {108, {28.8, 384}, {-28.8, 384}, {28.8, 384}},
        {1500, {976, 384}, {976, 384}, {976, 384}},
        {1501, {976, 288}, {976, 288}, {976, 288}},
        {30010, {995.2, 384}, {1052.8, 384}, {995.2, 384}},
    };
    for (const Row& row : rows) {
        FPButton* b = m->getButtonWithID(row.id);
        EXPECT_NEAR(b->displayPositionUnselected().x, row.unselected.x, kTolerance) << row.id;
        EXPECT_NEAR(b->displayPositionUnselected().y, row.unselected.y, kTolerance) << row.id;
        EXPECT_NEAR(b->displayPositionSelected().x, row.selected.x, kTolerance) << row.id;
        EXPECT_NEAR(b->slideOriginPosition().x, row.origin.x, kTolerance) << row.id;
        EXPECT_NEAR(b->slideOriginPosition().y, row.origin.y, kTolerance) << row.id;
    }
}
