/*
 * Exercises FPHintAndFloorInfo, which owns a hint label, a backdrop behind it and a
 * floor-information label, against a fake Host whose fields each test sets to choose the button
 * manager, block and selector state it reports. Each test gets a fresh KTNodeManager and
 * FPHintAndFloorInfo. Time only moves when step or nodes->update is called, so fades and pulses
 * are checked by advancing frames and then reading alpha, scale and the running KTPath objects.
 * Hints arrive through updateHintConfigLazily. Floor information comes from showFloorInfo,
 * updateFloorInfoUI and currentEditingFloorInfoText, which read the host and the unit source.
 */
#include "controls/FPHintAndFloorInfo.hpp"

#include "ButtonTestSupport.hpp"

#include "controls/KTNodeManager.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedrawShapeBoxLand.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/SHLabel.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Absolute slack for EXPECT_NEAR on alphas, scales and positions; a few checks below pass their
// own looser bound.
constexpr double kTolerance = 0.001;

// Fake host where every answer comes from a public field, so a test steers what FPHintAndFloorInfo
// sees by assigning manager, theBlock or selector; the defaults mean no manager, no block and no
// open selector.
struct Host : FPHintAndFloorInfo::Host {
    const FPButtonManager* manager = nullptr;
    const FPBlock* theBlock = nullptr;
    bool selector = false;
    const FPButtonManager* hintButtonManager() const override { return manager; }
    const FPBlock* hintBlock() const override { return theBlock; }
    bool colourOrWidthSelectorIsShown() const override { return selector; }
};

// Builds a hint config; with only the text given it is a dark-text hint placed at the top.
FPHintConfig hint(const std::string& text, std::int64_t position = FPHintPositionTop, bool light = false)
{
    FPHintConfig config;
    config.hintText = text;
    config.hintPosition = position;
    config.lightTextColour = light;
    return config;
}

// Y of a node's top edge, the bounding box's origin.y plus its height, used to check that a top
// hint hangs from the padded area.
double top(const KTNode& node) { return node.boundingBox().origin.y + node.boundingBox().size.height; }

class HintAndFloorInfo : public ButtonTest {
protected:
    void SetUp() override
    {
        ButtonTest::SetUp();
        nodes = std::make_shared<KTNodeManager>();
        // Built from the node manager and the host member, so nodes must be made first; both are
        // recreated for every test.
        texts = std::make_unique<FPHintAndFloorInfo>(*nodes, host);
    }
    void TearDown() override
    {
        texts.reset();
        // Resetting the unit source keeps an override installed by one test from carrying into the
        // next.
        FPUserUnits::setSource(nullptr);
        ButtonTest::TearDown();
    }
    void step(double seconds, double frame = 0.05)
    {
        // Advances all nodes in fixed frames; the 1e-9 slack stops float drift from adding a
        // frame, so step(0.3) runs six 0.05 s frames, not seven.
        for (double t = 0; t < seconds - 1e-9; t += frame)
            nodes->update(frame);
    }
    Host host;
    std::shared_ptr<KTNodeManager> nodes;
    std::unique_ptr<FPHintAndFloorInfo> texts;
};

} // namespace

TEST_F(HintAndFloorInfo, StartsHiddenAboveThePlanInLayerOrder)
{
    // Nothing shows before a hint or floor is set, and the z orders stack floor info under the
    // backdrop under the hint label.
    EXPECT_EQ(texts->hintLabel().alpha(), 0);
    EXPECT_EQ(texts->hintBackdrop().alpha(), 0);
    EXPECT_EQ(texts->floorInfoLabel().alpha(), 0);
    EXPECT_FALSE(texts->hintConfig());
    EXPECT_EQ(texts->floorInfoLabel().node()->zOrder(), 10000);
    EXPECT_EQ(texts->hintBackdrop().node()->zOrder(), 10001);
    EXPECT_EQ(texts->hintLabel().node()->zOrder(), 10002);
}

TEST_F(HintAndFloorInfo, ADarkHintFadesInOverItsBackdropAndPulses)
{
    // A hint without light text is drawn in black.
    texts->updateHintConfigLazily(hint("HINT: Drag & drop to create a copy."), true);
    EXPECT_EQ(texts->hintLabel().hostLabel().string(), "HINT: Drag & drop to create a copy.");
    EXPECT_EQ(texts->hintLabel().hostLabel().colour(), SHColour::black());
    // After 0.3 s both fades have finished: the label reaches full alpha, the backdrop only 0.75,
    // and both carry a pulse path.
    step(0.3);
    EXPECT_NEAR(texts->hintLabel().alpha(), 1, kTolerance);
    EXPECT_NEAR(texts->hintBackdrop().alpha(), 0.75, kTolerance);
    ASSERT_TRUE(texts->hintLabel().scalePath());
    ASSERT_TRUE(texts->hintBackdrop().scalePath());

    // The backdrop is the label grown by round(28 / 2) on every side, centred on it.
    CGSize label = texts->hintLabel().node()->contentSize();
    CGSize backdrop = texts->hintBackdrop().node()->contentSize();
    // Fourteen on each side adds 28 to each axis.
    EXPECT_NEAR(backdrop.width, label.width + 28, kTolerance);
    EXPECT_NEAR(backdrop.height, label.height + 28, kTolerance);
    EXPECT_NEAR(texts->hintBackdrop().position().x, texts->hintLabel().position().x, kTolerance);
    EXPECT_NEAR(texts->hintBackdrop().position().y, texts->hintLabel().position().y, kTolerance);
}

TEST_F(HintAndFloorInfo, ALightHintOverTheMaskHasNoBackdrop)
{
    // The third argument asks for light text, which turns the label white and keeps the backdrop
    // from fading in.
    texts->updateHintConfigLazily(hint("HINT: Drag & drop to create land.", FPHintPositionTop, true), true);
    step(0.3);
    EXPECT_EQ(texts->hintLabel().hostLabel().colour(), SHColour::white());
    EXPECT_NEAR(texts->hintLabel().alpha(), 1, kTolerance);
    EXPECT_NEAR(texts->hintBackdrop().alpha(), 0, kTolerance);
}

TEST_F(HintAndFloorInfo, TheHintHangsFromTheTopSitsInTheMiddleOrStandsOnTheBottom)
{
    CGRect padded = FPUtilities::viewPortSafeAreaPadded();
    // The same label is reused for all three positions; a changed position counts as a new hint,
    // so each call lays it out again.
    for (std::int64_t position : {FPHintPositionTop, FPHintPositionMiddle, FPHintPositionBottom}) {
        SCOPED_TRACE(position);
        texts->updateHintConfigLazily(hint("HINT: two\nlines", position), false);
        const KTLabelTTF& label = texts->hintLabel();
        // In every position the anchor stays at the centre and x is the middle of the padded safe
        // area; only the vertical rule changes.
        EXPECT_NEAR(label.anchorPoint().x, 0.5, kTolerance);
        EXPECT_NEAR(label.anchorPoint().y, 0.5, kTolerance);
        EXPECT_NEAR(label.position().x, padded.origin.x + padded.size.width / 2, kTolerance);
        if (position == FPHintPositionTop) {
            EXPECT_NEAR(top(label), padded.origin.y + padded.size.height, kTolerance);
        }
        if (position == FPHintPositionMiddle) {
            EXPECT_NEAR(label.position().y, padded.origin.y + padded.size.height / 2, kTolerance);
        }
        if (position == FPHintPositionBottom) {
            // Bottom: the bounding box's lower edge sits on the padded area's lower edge.
            EXPECT_NEAR(label.boundingBox().origin.y, padded.origin.y, kTolerance);
        }
    }
}

TEST_F(HintAndFloorInfo, ThePulseSwellsForAQuarterOfEveryThreeSeconds)
{
    texts->updateHintConfigLazily(hint("HINT"), true);
    KTLabelTTF& label = texts->hintLabel();
    // Frames of 0.125 s divide the period evenly; at 0.5 s the swell has not begun.
    step(0.5, 0.125);
    EXPECT_NEAR(label.scaleX(), 1, kTolerance);
    step(0.625, 0.125); // 1.125 s: the middle of the swell
    // The peak scale is 1.0375, reached by label and backdrop together.
    EXPECT_NEAR(label.scaleX(), 1.0375, kTolerance);
    EXPECT_NEAR(texts->hintBackdrop().scaleY(), 1.0375, kTolerance);
    // At 1.625 s the swell is over and the scale is back at 1.
    step(0.5, 0.125);
    EXPECT_NEAR(label.scaleX(), 1, kTolerance);
    // The next period swells again.
    double largest = 0;
    // These 28 frames cover 1.625 s to 5.125 s; resetting largest during the first 8 keeps only
    // samples from 2.625 s on, so the maximum must come from the second period's swell, with 0.005
    // slack for where the frames fall.
    for (int frame = 0; frame < 28; ++frame) {
        nodes->update(0.125);
        if (frame < 8)
            largest = 0; // still the end of the first period
        largest = std::max(largest, label.scaleX());
    }
    EXPECT_NEAR(largest, 1.0375, 0.005);
    // After its third period the hint stands still, so an editor left alone draws nothing.
    step(FPHintAndFloorInfo::kPulsePeriod * FPHintAndFloorInfo::kPulseRepeats, 0.125);
    EXPECT_FALSE(label.scalePath());
    EXPECT_NEAR(label.scaleX(), 1, kTolerance);

    // Clearing the hint stops the pulse at once and snaps both scales to exactly 1, while the
    // alphas fade out over the next 0.3 s.
    texts->updateHintConfigLazily(std::nullopt, true);
    EXPECT_FALSE(label.scalePath());
    EXPECT_EQ(label.scaleX(), 1);
    EXPECT_EQ(texts->hintBackdrop().scaleX(), 1);
    step(0.3);
    EXPECT_NEAR(label.alpha(), 0, kTolerance);
    EXPECT_NEAR(texts->hintBackdrop().alpha(), 0, kTolerance);
}

TEST_F(HintAndFloorInfo, TheSameHintAgainRestartsNeitherFadeNorPulse)
{
    // Identical text and position must leave the running paths in place, compared by pointer, and
    // the mid-fade alpha untouched.
    texts->updateHintConfigLazily(hint("HINT: Drag & drop to create a copy."), true);
    step(0.1);
    const KTPath* fade = texts->hintLabel().alphaPath();
    const KTPath* pulse = texts->hintLabel().scalePath();
    ASSERT_TRUE(fade);
    double alpha = texts->hintLabel().alpha();
    texts->updateHintConfigLazily(hint("HINT: Drag & drop to create a copy."), true);
    EXPECT_EQ(texts->hintLabel().alphaPath(), fade);
    EXPECT_EQ(texts->hintLabel().scalePath(), pulse);
    EXPECT_EQ(texts->hintLabel().alpha(), alpha);
    // A different position is a different hint.
    texts->updateHintConfigLazily(hint("HINT: Drag & drop to create a copy.", FPHintPositionBottom), true);
    EXPECT_NE(texts->hintLabel().scalePath(), pulse);
}

TEST_F(HintAndFloorInfo, FadesIgnoreMissingNodesAndJumpWhenAlreadyThere)
{
    // Both helpers ignore a null node.
    FPHintAndFloorInfo::fadeInNode(nullptr, 1, true);
    FPHintAndFloorInfo::fadeOutNode(nullptr, true);
    KTNode node;
    node.setAlpha(0.5);
    // With the last argument false the target alpha is set at once and no path is made.
    FPHintAndFloorInfo::fadeInNode(&node, 1, false);
    EXPECT_EQ(node.alpha(), 1);
    EXPECT_FALSE(node.alphaPath());
    // More than 0.99 opaque: the new alpha at once.
    FPHintAndFloorInfo::fadeInNode(&node, 0.75, true);
    EXPECT_EQ(node.alpha(), 0.75);
    FPHintAndFloorInfo::fadeOutNode(&node, true);
    // An animated fade-out uses a 0.25 s ease-out path.
    ASSERT_TRUE(node.alphaPath());
    EXPECT_NEAR(node.alphaPath()->duration(), 0.25, kTolerance);
    EXPECT_EQ(node.alphaPath()->playback(), KTPathPlaybackEaseOut);
    // A node already at 0.005 is snapped to 0 rather than faded.
    node.setAlpha(0.005);
    FPHintAndFloorInfo::fadeOutNode(&node, true);
    EXPECT_EQ(node.alpha(), 0);
    EXPECT_FALSE(node.alphaPath());
}

TEST_F(HintAndFloorInfo, FloorInformationShowsForASelectedBuildingFloorWithoutAnOpenSelector)
{
    // The block is built without a scene and the manager with withDesignScene(nullptr); the host
    // holds raw pointers to both, and both outlive every call in this test.
    FPBlock block(nullptr);
    host.theBlock = &block;
    auto manager = FPButtonManager::withDesignScene(nullptr);
    host.manager = manager.get();
    manager->updateFloorButtons(block);
    // With nothing selected, floor info stays hidden.
    EXPECT_FALSE(texts->showFloorInfo());
    // After button 108 is set selected and the floor buttons are refreshed, button 601 reads as
    // selected and floor info is shown.
    manager->setState(FPButtonStateSelected, 108);
    manager->updateFloorButtons(block);
    EXPECT_TRUE(manager->buttonIsSelectedWithID(601));
    EXPECT_TRUE(texts->showFloorInfo());
    texts->updateFloorInfoUI();
    step(0.3);
    EXPECT_NEAR(texts->floorInfoLabel().alpha(), 1, kTolerance);
    // At the right, ending left of the undo column (so undo never covers it), half way up.
    CGRect padded = FPUtilities::viewPortSafeAreaPadded();
    CGRect box = texts->floorInfoLabel().boundingBox();
    const FPButton* undo = manager->getButtonWithID(1500);
    // The right edge equals the undo button's left edge, its display x minus half its scaled
    // width, less one device padding.
    EXPECT_NEAR(box.origin.x + box.size.width,
                undo->displayPositionUnselected().x - undo->scaledWidth() / 2 - FPUtilities::devicePadding(), kTolerance);
    // Vertical centring is checked with a bound of 0.5 rather than kTolerance.
    EXPECT_NEAR(box.origin.y + box.size.height / 2, padded.origin.y + padded.size.height / 2, 0.5);

    // An open colour or width selector hides floor info even though the floor is still selected,
    // and the label fades back to 0.
    host.selector = true;
    EXPECT_FALSE(texts->showFloorInfo());
    texts->updateFloorInfoUI();
    step(0.3);
    EXPECT_NEAR(texts->floorInfoLabel().alpha(), 0, kTolerance);
}

TEST_F(HintAndFloorInfo, FloorInformationTextsInBothUnitSystems)
{
    EXPECT_FALSE(texts->currentEditingFloorInfoText()) << "no block, no text";
    FPBlock block(nullptr);
    host.theBlock = &block;
    struct Row {
        const char* name;
        std::function<void()> setup;
        std::int64_t units;
        const char* text;
    };
    // Captured before any row runs, so furnish always adds to the first floor, even after land
    // switches the edited floor.
    FPFloor* building = block.floorBeingEdited();
    // Adds a 5 by 4 room holding one armchair, then regenerates walls and bounding rects so the
    // text reads current sizes.
    auto furnish = [&] {
        auto room = std::make_shared<FPRoom>(CGRect{{0, 0}, {5, 4}}, building, "LIVING");
        building->rooms().push_back(room);
        (void)room->attemptToInsertFitout(std::make_shared<FPFitout>(CGRect{{1, 1}, {1, 1}}, building, "living-armchair.png"));
        building->generateAllWallVerts();
        building->sourceBoundingRectsHaveChanged();
    };
    auto land = [&] {
        block.setFloorBeingEditedAsSlot(FPFloorSlotLand);
        FPFloor* floor = block.floorBeingEdited();
        (void)floor->attemptToInsertFreedrawIntoFloor(
            std::make_shared<FPFreedrawShapeBoxLand>(CGRect{{0, 0}, {20, 25}}, true, floor));
    };
    // Rows run in order on one block, and each setup builds on the state before it: the furnished
    // imperial row reuses the room from the metric row, and land imperial reuses the land.
    // Internal 20 m2 is the 5 by 4 room; in imperial units that is 20 x 10.7639 = 215 ft2, and
    // 5.37 m / 0.9144 = 5.87 yd.
    const Row rows[] = {
        {"empty metric", [] {}, FPUnitsMetric, "FLOOR 1\nInternal - 0m2\nExternal - 0m2"},
        {"empty imperial", [] {}, FPUnitsImperial, "FLOOR 1\nInternal - 0ft2\nExternal - 0ft2"},
        {"furnished metric", furnish, FPUnitsMetric, "FLOOR 1\nInternal - 20m2\nExternal - 24m2\n5.37m x 4.37m"},
        {"furnished imperial", [] {}, FPUnitsImperial, "FLOOR 1\nInternal - 215ft2\nExternal - 261ft2\n5.87yd x 4.78yd"},
        // Land has no rooms, so no size line.
        {"land metric", land, FPUnitsMetric, "LAND\nInternal - 0m2\nExternal - 0m2"},
        {"land imperial", [] {}, FPUnitsImperial, "LAND\nInternal - 0ft2\nExternal - 0ft2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::int64_t units = row.units;
        // The unit source is installed per row, with units captured by value; TearDown clears it.
        FPUserUnits::setSource([units] { return units; });
        row.setup();
        std::optional<SHAttributedString> text = texts->currentEditingFloorInfoText();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->plainText(), row.text);
        // The first run is the 42-point heading, the second the 28-point body, and every run is
        // white in the TTF font.
        ASSERT_GE(text->runs.size(), 2u);
        EXPECT_NEAR(text->runs[0].fontSize, 42, kTolerance);
        EXPECT_NEAR(text->runs[1].fontSize, 28, kTolerance);
        for (const SHTextRun& run : text->runs) {
            EXPECT_EQ(run.colour, SHColour::white());
            EXPECT_EQ(run.fontName, FPUtilities::TTFFontName());
        }
    }
}
