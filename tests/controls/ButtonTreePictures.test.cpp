/*
 * For each named screen, builds a fresh manager on the bundled button data and opens that screen
 * by selecting ids or editing a block's floors. It then settles the animations and checks every
 * shown button against the view. Disabled buttons and buttons wholly off the view are skipped. The
 * rest must lie inside the view, fit both of their texts, and not overlap any other. Each screen
 * is then rendered over a grey plan that is darkened by the mask alpha. The whole suite runs once
 * for the tablet view and once for the phone view.
 */
#include "ButtonTestSupport.hpp"

#include "library/geometry/KTBoundingRect.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHSprite.hpp"

#include "rendering/SceneHostTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// The editor's menus drawn offscreen as a user sees them, at a tablet size and at the phone idiom.
// Every picture is checked for what a person would notice: buttons on top of each other, buttons
// cut by the edge of the view, labels too long for their button. With TESSALY_BUTTON_SHOTS=DIR the
// pictures are also written there as PNG files, to look at.

namespace {

// name labels the failure trace and the PNG file; open puts the manager, scene and block into that
// screen's state before the checks.
struct Screen {
    const char* name;
    std::function<void(FPButtonManager&, RecordingButtonScene&, FPBlock&)> open;
};

// Selects each id in turn. Selecting one deep id is enough, since selecting a button also selects
// its ancestors.
void select(FPButtonManager& m, std::initializer_list<std::int64_t> ids)
{
    for (std::int64_t id : ids)
        m.setState(FPButtonStateSelected, id);
}

const std::vector<Screen>& screens()
{
    // Static, so the list is built on the first call and shared by both view sizes.
    static const std::vector<Screen> all = {
        {"home", [](auto&, auto&, auto&) {}},
        {"menu", [](auto& m, auto&, auto&) { select(m, {1}); }},
        {"options",
         [](auto& m, auto&, auto&) {
             // The texts the editor writes into the wall and ceiling buttons, at their longest.
             m.getButtonWithID(302)->setLabelText("INTERNAL\nTHICKNESS:\n9 1/16\"");
             m.getButtonWithID(303)->setLabelText("EXTERNAL\nTHICKNESS:\n230 mm");
             m.getButtonWithID(304)->setLabelText("CEILING\nHEIGHT:\n10' 11 1/2\"");
             select(m, {100});
         }},
        {"export", [](auto& m, auto&, auto&) { select(m, {101}); }},
        {"rooms", [](auto& m, auto&, auto&) { select(m, {103}); }},
        {"furniture", [](auto& m, auto&, auto&) { select(m, {104}); }},
        {"furniture-bedroom", [](auto& m, auto&, auto&) { select(m, {10400}); }},
        {"furniture-living", [](auto& m, auto&, auto&) { select(m, {10401}); }},
        {"furniture-dining", [](auto& m, auto&, auto&) { select(m, {10402}); }},
        {"furniture-kitchen", [](auto& m, auto&, auto&) { select(m, {10403}); }},
        {"furniture-bathroom", [](auto& m, auto&, auto&) { select(m, {10404}); }},
        {"furniture-stairs", [](auto& m, auto&, auto&) { select(m, {10405}); }},
        {"doors", [](auto& m, auto&, auto&) { select(m, {10406}); }},
        {"windows", [](auto& m, auto&, auto&) { select(m, {10407}); }},
        {"draw", [](auto& m, auto&, auto&) { select(m, {105}); }},
        {"land",
         [](auto& m, auto&, auto& block) {
             // Changing the block's slot does not move the buttons, so the floor buttons are
             // refreshed from the block before the menu is selected.
             block.setFloorBeingEditedAsSlot(FPFloorSlotLand);
             m.updateFloorButtons(block);
             select(m, {106});
         }},
        {"sketch",
         [](auto& m, auto&, auto& block) {
             block.setFloorBeingEditedAsSlot(FPFloorSlotSketch);
             m.updateFloorButtons(block);
             select(m, {107});
         }},
        {"floors",
         [](auto& m, auto&, auto& block) {
             // Adds building floors until there are three, so the floors menu has several entries
             // to lay out.
             while (block.buildingFloors().size() < 3)
                 block.createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(true);
             select(m, {108});
             m.updateFloorButtons(block);
         }},
        {"room-menu", [](auto& m, auto&, auto&) { select(m, {20}); }},
        {"room-label-menu", [](auto& m, auto&, auto&) { select(m, {1005}); }},
        {"furniture-menu", [](auto& m, auto&, auto&) { select(m, {30}); }},
        {"opening-menu", [](auto& m, auto&, auto&) { select(m, {40}); }},
        {"shape-menu", [](auto& m, auto&, auto&) { select(m, {50}); }},
        {"circle-menu", [](auto& m, auto&, auto&) { select(m, {60}); }},
        {"line-menu", [](auto& m, auto&, auto&) { select(m, {70}); }},
        {"text-menu", [](auto& m, auto&, auto&) { select(m, {80}); }},
        {"sketch-menu", [](auto& m, auto&, auto&) { select(m, {90}); }},
    };
    return all;
}

bool overlap(const CGRect& a, const CGRect& b)
{
    // The overlap width is the smaller right edge minus the larger left edge. For a at 0 to 100
    // and b at 99.8 to 200 it is 0.2, below 0.5, so buttons that only touch do not count.
    double w = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width) - std::max(a.origin.x, b.origin.x);
    double h = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height) - std::max(a.origin.y, b.origin.y);
    return w > 0.5 && h > 0.5;
}

bool inside(const CGRect& box, CGSize view)
{
    // Each edge may stray half a point, so rounding in the layout does not flag a button that sits
    // flush with the view's edge.
    return box.origin.x >= -0.5 && box.origin.y >= -0.5 && box.origin.x + box.size.width <= view.width + 0.5 &&
           box.origin.y + box.size.height <= view.height + 0.5;
}

bool outside(const CGRect& box, CGSize view)
{
    // True when the box lies wholly beyond any edge, again with half a point of slack. Such
    // buttons are skipped rather than reported as cut.
    return box.origin.x + box.size.width <= 0.5 || box.origin.y + box.size.height <= 0.5 ||
           box.origin.x >= view.width - 0.5 || box.origin.y >= view.height - 0.5;
}

// Builds "id 'label'" for failure messages; it assumes the button has a label.
std::string describe(const FPButton& b)
{
    std::ostringstream s;
    s << b.buttonID() << " '" << b.label()->string() << "'";
    return s.str();
}

class ButtonTreePictures : public ButtonTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // The GL context must exist before rendering. The scene host is reset both before and
        // after, around the director's setup and restore.
        ASSERT_TRUE(ensureOffscreenGL());
        resetSceneHost();
        ButtonTest::SetUp();
    }
    void TearDown() override
    {
        ButtonTest::TearDown();
        resetSceneHost();
    }
};

} // namespace

TEST_P(ButtonTreePictures, EveryMenuShowsWholeReadableButtonsThatDoNotOverlap)
{
    bool phone = GetParam();
    CGSize view = phone ? kPhone : kTablet;
    // Replaces the tablet view that SetUp chose whenever this run uses the phone idiom.
    useView(view, phone);
    const char* shots = std::getenv("TESSALY_BUTTON_SHOTS");
    if (shots)
        std::filesystem::create_directories(shots);
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        RecordingButtonScene scene;
        scene.undo = true;
        // A fresh block for each screen, so floors added for the floors screen do not reach the
        // screens after it.
        FPBlock block(nullptr);
        auto manager = FPButtonManager::withDesignScene(&scene);
        // Floor buttons are matched to the empty block before the screen opens. The land, sketch
        // and floors screens refresh them again after changing the block.
        manager->updateFloorButtons(block);
        screen.open(*manager, scene, block);
        // Button logic runs after the screen opens, then settle lets every slide end, so the boxes
        // are measured at rest.
        manager->evaluateButtonLogic();
        settle(*manager);

        std::vector<FPButton*> shown;
        for (const auto& node : manager->ktNodes()) {
            auto* button = dynamic_cast<FPButton*>(node.get());
            // Disabled buttons are hidden, so they are left out of every check.
            if (!button || button->state() == FPButtonStateDisabled)
                continue;
            CGRect box = button->boundingBox();
            if (outside(box, view))
                continue; // tucked away off the view on purpose (the floors tab while its menu is open)
            EXPECT_TRUE(inside(box, view)) << describe(*button) << " is cut by the edge of the view";
            // Both of its texts must fit, whichever shows.
            const SHLabel& label = *button->label();
            for (const std::string& shownText : {button->labelText(), button->alternateText()}) {
                // Bounds of 1e5 leave the text unwrapped, so its natural size is compared with the
                // label's fixed area.
                CGSize text = SHLabel::sizeOfText(shownText, label.fontName(), label.fontSize(), {1e5, 1e5});
                EXPECT_LE(text.width, label.dimensions().width) << describe(*button) << " is too long for its button";
                EXPECT_LE(text.height, label.dimensions().height) << describe(*button) << " is too tall for its button";
            }
            shown.push_back(button);
        }
        // At least two buttons must show, which catches a screen that opened nothing.
        EXPECT_GE(shown.size(), 2u);
        // Each pair is compared once, with i less than j.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(overlap(shown[i]->boundingBox(), shown[j]->boundingBox()))
                    << describe(*shown[i]) << " overlaps " << describe(*shown[j]);

        // The plan behind, dimmed as the mask dims it while a catalogue is open.
        double dim = 1 - manager->globalMaskAlpha();
        // With a mask alpha of 0.5, dim is 0.5 and the shade is 0.465; with no mask the plan
        // behind is 0.93 grey.
        auto shade = static_cast<float>(0.93 * dim);
        auto image = renderNode(*manager, int(view.width), int(view.height), SHColour{shade, shade, shade, 1});
        ASSERT_TRUE(image);
        if (shots)
            image->writePNGToFile(std::string(shots) + "/" + (phone ? "phone-" : "tablet-") + screen.name + ".png");
    }
}

// Names the two instances "tablet" and "phone" instead of by index.
INSTANTIATE_TEST_SUITE_P(Views, ButtonTreePictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "phone" : "tablet"; });
