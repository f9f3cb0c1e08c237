/*
 * Draws the plan hint, the floor information label and the popups offscreen, then checks chosen
 * pixels for backdrop, text and dimming colours. Each test runs twice, once at the tablet view and
 * once at the phone view. The fixture brings up an offscreen GL context and a fresh scene host
 * around each test. It also resets the popup manager after each test, so a popup left open cannot
 * leak into the next test. The pictures are written as PNGs only when the environment names a
 * directory.
 */
#include "ButtonTestSupport.hpp"

#include "controls/FPHintAndFloorInfo.hpp"
#include "controls/FPPopupManager.hpp"
#include "controls/KTNodeManager.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"
#include "rendering/SHScene.hpp"

#include "rendering/SceneHostTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The hint, the floor information and the popups drawn offscreen as a user sees them, at a tablet
// size and at the phone idiom. With TESSALY_HINT_SHOTS=DIR the pictures are also written there.

namespace {

// Gives the hint code the block it should describe, which is whatever theBlock points at; the test
// sets it before the hint and floor-info object is built.
struct Host : FPHintAndFloorInfo::Host {
    const FPBlock* theBlock = nullptr;
    const FPBlock* hintBlock() const override { return theBlock; }
};

// Plain mean of the three colour channels, 0 to 255; alpha is ignored. The checks compare it
// against fixed thresholds such as 170, 200 and 230.
int luminance(const SHPixel& p) { return (int(p.r) + int(p.g) + int(p.b)) / 3; }

class HintAndPopupPictures : public ButtonTest, public ::testing::WithParamInterface<bool> {
protected:
    // The scene host is reset before ButtonTest::SetUp, and the GL context must exist first, so
    // the assertion stops the test before any drawing is tried.
    void SetUp() override
    {
        ASSERT_TRUE(ensureOffscreenGL());
        resetSceneHost();
        ButtonTest::SetUp();
        // The bool parameter picks the idiom: true is the phone view, false the tablet view.
        phone = GetParam();
        view = phone ? kPhone : kTablet;
        useView(view, phone);
        if (const char* dir = std::getenv("TESSALY_HINT_SHOTS")) {
            shots = dir;
            std::filesystem::create_directories(shots);
        }
    }
    void TearDown() override
    {
        // Popups are torn down before ButtonTest::TearDown, and the scene host is reset last.
        FPPopupManager::reset();
        ButtonTest::TearDown();
        resetSceneHost();
    }
    // Writes nothing unless a directory was given, so a normal run stays side-effect free. A name
    // of "alert" gives "<dir>/phone-alert.png" or "<dir>/tablet-alert.png".
    void save(const SHImage& image, const std::string& name)
    {
        if (!shots.empty())
            image.writePNGToFile(shots + "/" + (phone ? "phone-" : "tablet-") + name + ".png");
    }
    bool phone = false;
    CGSize view{};
    std::string shots;
};

// A near-white ground of about 237 per channel that the pictures are rendered over; kMaskedPlan
// below is about 79, dark enough for white text to stand out.
const SHColour kPlan{0.93f, 0.93f, 0.93f, 1};
// The plan under the catalogue mask.
const SHColour kMaskedPlan{0.31f, 0.31f, 0.31f, 1};

} // namespace

TEST_P(HintAndPopupPictures, HintsAndFloorInformation)
{
    // One 6 by 4.5 room is added, and its walls and bounding rects are rebuilt before the hint
    // reads the block.
    FPBlock block(nullptr);
    FPFloor* floor = block.floorBeingEdited();
    floor->rooms().push_back(std::make_shared<FPRoom>(CGRect{{0, 0}, {6, 4.5}}, floor, "LIVING"));
    floor->generateAllWallVerts();
    floor->sourceBoundingRectsHaveChanged();
    Host host;
    host.theBlock = &block;
    auto nodes = std::make_shared<KTNodeManager>();
    nodes->setContentSize(view);
    FPHintAndFloorInfo texts(*nodes, host);

    FPHintConfig dark;
    dark.hintText = "HINT: Drag & drop to move the room.\nTap 'Stretch Walls' to adjust the room's size and shape.\n"
                    "Use 'FITOUT' to add doors, windows and furnishings.";
    texts.updateHintConfigLazily(dark, true);
    // Advancing the node manager by half a second before rendering lets the hint settle into the
    // state that is drawn.
    nodes->update(0.5);
    auto hint = renderNode(*nodes, int(view.width), int(view.height), kPlan);
    ASSERT_TRUE(hint);
    save(*hint, "hint-top");
    // The backdrop's ground colour just inside its top edge, above the first line of text.
    CGRect backdrop = texts.hintBackdrop().boundingBox();
    SHPixel edge = pixelAtPoint(*hint, int(backdrop.origin.x + backdrop.size.width / 2),
                                int(backdrop.origin.y + backdrop.size.height - 3));
    // The backdrop must not be the same brightness as the bare plan at the corner pixel (2, 2), so
    // it is actually drawn.
    EXPECT_NE(luminance(edge), luminance(pixelAtPoint(*hint, 2, 2)));
    // The top of the backdrop lies above 80% of the view height, which puts the default hint at
    // the top of the screen.
    EXPECT_GT(backdrop.origin.y + backdrop.size.height, view.height * 0.8);

    FPHintConfig welcome;
    welcome.hintText = "Welcome to Tessaly!\nReady to create your dream home?\nTap 'ROOMS' to get started.";
    welcome.hintPosition = FPHintPositionMiddle;
    texts.updateHintConfigLazily(welcome, true);
    nodes->update(0.5);
    auto middle = renderNode(*nodes, int(view.width), int(view.height), kPlan);
    save(*middle, "hint-welcome");

    FPHintConfig light;
    light.hintText = "HINT: Drag & drop to create a new room.";
    light.lightTextColour = true;
    texts.updateHintConfigLazily(light, true);
    // The floor text is taken from the hint object itself. The light-text hint is drawn over the
    // darker masked plan, as it is under the catalogue.
    texts.updateFloorInfoWithText(texts.currentEditingFloorInfoText());
    nodes->update(0.5);
    auto info = renderNode(*nodes, int(view.width), int(view.height), kMaskedPlan);
    save(*info, "floor-info-and-light-hint");
    // White text on the right half, middle height: the floor information.
    CGRect box = texts.floorInfoLabel().boundingBox();
    EXPECT_LE(box.origin.x + box.size.width, view.width);
    int brightest = 0;
    // Every second pixel of the label box is sampled. A brightest value above 200 against the
    // roughly 79 ground shows that light text was drawn.
    for (int x = int(box.origin.x); x < int(box.origin.x + box.size.width); x += 2)
        for (int y = int(box.origin.y); y < int(box.origin.y + box.size.height); y += 2)
            brightest = std::max(brightest, luminance(pixelAtPoint(*info, x, y)));
    EXPECT_GT(brightest, 200);
}

TEST_P(HintAndPopupPictures, AnAlertAndADeleteSheet)
{
    auto scene = std::make_shared<SHScene>();
    scene->setContentSize(view);
    // Popups are drawn into the director's running scene, so a scene of the view's size is made
    // current first.
    SHDirector::sharedDirector().runWithScene(scene);

    FPPopupManager::showAlertWithTitle("Export", "There is nothing to export on this floor.");
    auto alert = renderNode(*scene, int(view.width), int(view.height), kPlan);
    ASSERT_TRUE(alert);
    save(*alert, "alert");
    FPPopup* popup = FPPopupManager::presentedPopup();
    ASSERT_TRUE(popup);
    // The plan behind is dimmed; the panel is light.
    EXPECT_LT(luminance(pixelAtPoint(*alert, 2, 2)), 170);
    CGRect panel = popup->panelFrame();
    // Samples 3 points inside the panel's bottom-left corner of the frame (its top-left if y grows
    // upward) and expects a light panel.
    EXPECT_GT(luminance(pixelAtPoint(*alert, int(panel.origin.x + 3), int(panel.origin.y + panel.size.height - 3))), 230);
    // Return is pressed before the action sheet is presented.
    FPPopupManager::keyDown(SHKey::Return);

    FPPopupManager::presentActionSheetWithTitle("Delete Floor", "Are you sure you want to delete this floor?",
                                                std::string("Delete"), nullptr, nullptr);
    auto sheet = renderNode(*scene, int(view.width), int(view.height), kPlan);
    save(*sheet, "delete-sheet");
    popup = FPPopupManager::presentedPopup();
    ASSERT_TRUE(popup);
    // The destructive choice is drawn in red somewhere in its row.
    CGRect row = popup->frameOfActionAtIndex(0);
    bool red = false;
    // Walks the first action's row along its vertical middle and stops at the first strongly red
    // pixel.
    for (int x = int(row.origin.x); x < int(row.origin.x + row.size.width) && !red; ++x) {
        SHPixel p = pixelAtPoint(*sheet, x, int(row.origin.y + row.size.height / 2));
        red = p.r > 150 && p.g < 110 && p.b < 110;
    }
    EXPECT_TRUE(red);
}

// Runs every test with false and with true, named "tablet" and "phone" in the test names.
INSTANTIATE_TEST_SUITE_P(Views, HintAndPopupPictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "phone" : "tablet"; });
