/*
 * Tests the animated node layer: alpha, rotation and anchor placement, the premade paths and what
 * happens when a path finishes. It also covers how a node manager steps its nodes, sprites with
 * labels, copying a sprite, and a manager wrapped as a node. Time is advanced in quarter-second
 * steps so the sums hit path durations exactly. For example, four steps end a one-second path
 * exactly, and a fifth step passes its end.
 */
#include "controls/KTNode.hpp"
#include "controls/KTNodeManager.hpp"
#include "controls/KTNodeManagerNode.hpp"
#include "controls/KTSprite.hpp"
#include "controls/KTSpriteLabelTTF.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHNode.hpp"
#include "rendering/SHSprite.hpp"

#include "rendering/SceneHostTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double kTolerance = 0.001;

// A bare node whose host node has the given content size, 20 by 10 unless stated.
std::shared_ptr<KTNode> boxNode(CGSize size = {20, 10})
{
    auto node = std::make_shared<KTNode>();
    node->node()->setContentSize(size);
    return node;
}

// Steps of a quarter second are exact in binary, so the sums land on the durations exactly.
constexpr double kStep = 0.25;

} // namespace

TEST(KTNodeAlpha, ClampsToTheUnitRange)
{
    struct Row {
        const char* name;
        double given, expected;
    } rows[] = {{"above one", 1.5, 1}, {"below zero", -0.2, 0}, {"inside", 0.4, 0.4}};
    for (const Row& row : rows) {
        auto node = boxNode();
        node->setAlpha(row.given);
        EXPECT_DOUBLE_EQ(node->alpha(), row.expected) << row.name;
        // The clamped alpha is mirrored to the host node's opacity. For example, 1.5 becomes 1 and
        // -0.2 becomes 0 on both.
        EXPECT_DOUBLE_EQ(node->node()->opacity(), row.expected) << row.name;
    }
}

TEST(KTNodePlacement, RotationIsRadiansCounterClockwiseOverHostDegreesClockwise)
{
    auto node = boxNode();
    node->setRotationRadians(std::numbers::pi / 2);
    // A quarter turn of pi/2 radians counter-clockwise reads as -90 degrees on the host node.
    EXPECT_NEAR(node->node()->rotation(), -90, kTolerance);
    EXPECT_NEAR(node->rotationRadians(), std::numbers::pi / 2, kTolerance);
}

TEST(KTNodePlacement, ReanchoringWithoutMovingKeepsTheBoxAndNormalisedPointsFollowTheScale)
{
    auto node = boxNode({20, 10});
    // Scale 2 by 3 makes the 20 by 10 box 40 by 30. Centred at (100, 50), it spans x 80 to 120 and
    // y 35 to 65.
    node->setScaleX(2, 3);
    node->setAnchorPoint({0.5, 0.5});
    node->setPosition({100, 50});
    CGRect before = node->boundingBox();
    node->setAnchorPointWithoutChangingNodePosition({0, 1});
    CGRect after = node->boundingBox();
    EXPECT_NEAR(after.origin.x, before.origin.x, kTolerance);
    EXPECT_NEAR(after.origin.y, before.origin.y, kTolerance);
    // Re-anchoring to (0, 1) keeps that box, so the position moves to the new anchor's corner,
    // (80, 65).
    EXPECT_NEAR(node->position().x, 80, kTolerance);
    EXPECT_NEAR(node->position().y, 65, kTolerance);
    // (1, 0) is the bottom-right corner: 40 wide and 30 high from the top-left anchor.
    CGPoint corner = node->positionOfNormalisedNodeX(1, 0);
    EXPECT_NEAR(corner.x, 120, kTolerance);
    EXPECT_NEAR(corner.y, 35, kTolerance);
}

TEST(KTNodePremade, FadeReachesItsAlphaExactlyAtItsDurationAndThenDestroysTheNode)
{
    auto manager = std::make_shared<KTNodeManager>();
    auto node = boxNode();
    node->setAlpha(1);
    node->premade_fadeToAlpha(0.2, 1.0, KTPathPlaybackLinear, KTPathFinishedActionDestroyNode);
    manager->addKTNode(node);
    // Four steps total exactly the one-second duration, so the alpha has reached 0.2 but the node
    // is still held; the fifth step removes it.
    for (int i = 0; i < 4; ++i)
        manager->update(kStep);
    EXPECT_DOUBLE_EQ(node->alpha(), 0.2);
    ASSERT_EQ(manager->ktNodes().size(), 1u) << "the path ends strictly past its duration";
    manager->update(kStep);
    EXPECT_TRUE(manager->ktNodes().empty());
    EXPECT_EQ(node->node()->parent(), nullptr);
    EXPECT_TRUE(node->destroyFlag());
    // Once the paths are gone, the next update clears the destroy flag.
    node->removeAllPaths();
    node->update(kStep);
    EXPECT_FALSE(node->destroyFlag()) << "the flag lasts only the frame it was set in";
}

TEST(KTNodePremade, HalfwayThroughAFadeTheAlphaIsHalfwayLinearly)
{
    auto node = boxNode();
    node->setAlpha(0);
    node->premade_fadeToAlpha(1, 1.0);
    // Alpha is still 0 right after the path is set; update(0.5) then gives the linear midpoint of
    // 0.5.
    EXPECT_DOUBLE_EQ(node->alpha(), 0) << "setting the path applies its start at once";
    node->update(0.5);
    EXPECT_NEAR(node->alpha(), 0.5, kTolerance);
}

TEST(KTNodePremade, DelayHoldsTheNodeStillThenTheEndingFrameAdvancesByItsWholeStep)
{
    auto node = boxNode();
    node->premade_positionPathAsStraightLineFromStartPoint({0, 0}, {100, 0}, 1.0, KTPathFinishedActionNone);
    node->delayByDuration(0.5);
    // The first 0.25 step lies inside the 0.5 delay, so x stays 0.
    node->update(kStep);
    EXPECT_NEAR(node->position().x, 0, kTolerance);
    EXPECT_TRUE(node->delayUpdate());
    // The second step ends the delay, and the path is advanced by the whole 0.25 step: 100 × 0.25
    // = 25.
    node->update(kStep); // the delay ends in this frame
    EXPECT_FALSE(node->delayUpdate());
    EXPECT_NEAR(node->position().x, 25, kTolerance);
}

TEST(KTNodePremade, PulseGoesOutAndComesBackToTheStartingScale)
{
    auto node = boxNode();
    node->setScaleX(2, 1);
    node->premade_pulseSpriteFromCurrentScaleWithScaler(1.5, 1.0, KTPathFinishedActionNone);
    node->update(0.5);
    // A cubic with both middle controls at k s peaks at s + 0.75 (k - 1) s.
    EXPECT_NEAR(node->scaleX(), 2 + 0.75 * 0.5 * 2, kTolerance);
    EXPECT_NEAR(node->scaleY(), 1 + 0.75 * 0.5, kTolerance);
    node->update(0.5);
    EXPECT_NEAR(node->scaleX(), 2, kTolerance);
    EXPECT_NEAR(node->scaleY(), 1, kTolerance);
}

TEST(KTNodePremade, ScreenPlacementsUseTheViewSizeInPoints)
{
    // A 1000 by 500 view at scale factor 1. The director is reset at the end of the test so later
    // tests do not see this size.
    SHDirector::sharedDirector().setViewSize({1000, 500}, 1);
    auto node = boxNode({20, 10});
    node->premade_positionWithScreenAnchorX(0.25, 0.5);
    // The screen anchor (0.25, 0.5) of 1000 by 500 is (250, 250).
    EXPECT_NEAR(node->position().x, 250, kTolerance);
    EXPECT_NEAR(node->position().y, 250, kTolerance);
    node->premade_scaleToFullScreen();
    // Full screen scales the 20 by 10 box by 1000/20 = 50 and 500/10 = 50. Scaling to a height of
    // 30 then gives 30/10 = 3 on both axes.
    EXPECT_NEAR(node->scaleX(), 50, kTolerance);
    EXPECT_NEAR(node->scaleY(), 50, kTolerance);
    node->premade_scaleAspectToHeight(30);
    EXPECT_NEAR(node->scaleX(), 3, kTolerance);
    EXPECT_NEAR(node->scaleY(), 3, kTolerance);
    SHDirector::sharedDirector().reset();
}

TEST(KTNodeFinishedActions, EachActionDoesWhatItSays)
{
    // Counts calls to the alpha-finished hook, so the CallMethod case can be checked.
    struct HookedNode : KTNode {
        int calls = 0;
        void finishedAlphaPathMethod() override { ++calls; }
    };
    // Five steps run 1.25 seconds, past the one-second fade, so the finished action has fired by
    // the time fade returns.
    auto fade = [](KTNode& node, KTPathFinishedAction action) {
        node.setAlpha(0);
        node.premade_fadeToAlpha(1, 1.0, KTPathPlaybackLinear, action);
        for (int i = 0; i < 5; ++i)
            node.update(kStep);
    };
    {
        HookedNode node;
        fade(node, KTPathFinishedActionNone);
        ASSERT_NE(node.alphaPath(), nullptr);
        // With the None action the path stays, and the next update sets the alpha back to the end
        // value, overwriting 0.3.
        node.setAlpha(0.3);
        node.update(kStep);
        EXPECT_DOUBLE_EQ(node.alpha(), 1) << "a finished path that stays applies its end value again";
    }
    {
        HookedNode node;
        fade(node, KTPathFinishedActionRestart);
        ASSERT_NE(node.alphaPath(), nullptr);
        EXPECT_DOUBLE_EQ(node.alphaPath()->timeInExistance(), 0);
    }
    {
        HookedNode node;
        fade(node, KTPathFinishedActionRemove);
        EXPECT_EQ(node.alphaPath(), nullptr);
        EXPECT_DOUBLE_EQ(node.alpha(), 1);
    }
    {
        HookedNode node;
        fade(node, KTPathFinishedActionReverse);
        ASSERT_NE(node.alphaPath(), nullptr);
        // After a Reverse, a further half second moves the alpha back below 1.
        node.update(0.5);
        EXPECT_LT(node.alpha(), 1) << "a reversed fade heads back";
    }
    {
        HookedNode node;
        fade(node, KTPathFinishedActionCallMethod);
        EXPECT_EQ(node.calls, 1);
    }
}

TEST(KTNodeFinishedActions, AClosureMayStoreANewPathAndClosureForItsOwnSlot)
{
    auto node = boxNode();
    int firstRuns = 0, secondRuns = 0;
    // The first closure stores a second straight-line path from 10 to 20 with RunBlock, plus a new
    // closure, both into the position slot it is running from.
    node->setFinishedPositionPathBlock([&](KTNode& self) {
        ++firstRuns;
        self.premade_positionPathAsStraightLineFromStartPoint({10, 0}, {20, 0}, 0.5, KTPathFinishedActionRunBlock);
        self.setFinishedPositionPathBlock([&](KTNode&) { ++secondRuns; });
    });
    node->premade_positionPathAsStraightLineFromStartPoint({0, 0}, {10, 0}, 0.5, KTPathFinishedActionRunBlock);
    // Three 0.25 steps pass the 0.5-second path's end, so the first closure runs once.
    for (int i = 0; i < 3; ++i)
        node->update(kStep);
    EXPECT_EQ(firstRuns, 1);
    EXPECT_TRUE(node->hasFinishedPositionPathBlock()) << "the closure stored by the closure is kept";
    ASSERT_NE(node->positionPath(), nullptr);
    for (int i = 0; i < 3; ++i)
        node->update(kStep);
    EXPECT_EQ(secondRuns, 1);
    EXPECT_EQ(firstRuns, 1);
    // After the second closure has run, the slot holds no closure, and the node ends at the second
    // path's end, x 20.
    EXPECT_FALSE(node->hasFinishedPositionPathBlock());
    EXPECT_NEAR(node->position().x, 20, kTolerance);
}

TEST(KTNodeManagerStep, NodesAddedDuringAStepWaitAndNodesRemovedDuringItAreStillStepped)
{
    auto manager = std::make_shared<KTNodeManager>();
    auto late = boxNode();
    auto removed = boxNode();
    auto adder = boxNode();
    // This closure runs while the manager is stepping. It adds late and removes removed in the
    // middle of that step.
    adder->setFinishedAlphaPathBlock([&](KTNode&) {
        manager->addKTNode(late);
        manager->removeKTNode(removed.get());
    });
    // A zero-length fade finishes on the first update, so the closure fires during the first step.
    adder->premade_fadeToAlpha(0, 0, KTPathPlaybackLinear, KTPathFinishedActionRunBlock);
    manager->addKTNode(adder);
    manager->addKTNode(removed);
    manager->update(kStep);
    EXPECT_DOUBLE_EQ(late->timeInExistance(), 0);
    // late is not stepped in the step in which it was added, while removed is still stepped in the
    // step in which it was removed. Afterwards the held nodes are adder then late.
    EXPECT_DOUBLE_EQ(removed->timeInExistance(), kStep);
    ASSERT_EQ(manager->ktNodes().size(), 2u);
    EXPECT_EQ(manager->ktNodes()[1], late);
    manager->update(kStep);
    EXPECT_DOUBLE_EQ(late->timeInExistance(), kStep);
    EXPECT_DOUBLE_EQ(manager->timeInExistance(), 2 * kStep);
}

TEST(KTNodeManagerStep, RemovingANodeThatIsNotHeldChangesNothing)
{
    auto manager = std::make_shared<KTNodeManager>();
    auto held = boxNode();
    auto stranger = boxNode();
    manager->addKTNode(held, 3);
    // Removing a node the manager does not hold, or null, leaves the held node, its host child and
    // its z order of 3 as they were.
    manager->removeKTNode(stranger.get());
    manager->removeKTNode(nullptr);
    ASSERT_EQ(manager->ktNodes().size(), 1u);
    EXPECT_EQ(manager->children().size(), 1u);
    EXPECT_EQ(held->node()->zOrder(), 3);
}

TEST(KTNodeManagerStep, NodesOutsideAManagerAreNotStepped)
{
    auto manager = std::make_shared<KTNodeManager>();
    auto node = boxNode();
    node->premade_positionPathAsStraightLineFromStartPoint({0, 0}, {100, 0}, 1.0, KTPathFinishedActionNone);
    // The node was never added to the manager, so the manager's update does not move it.
    manager->update(kStep);
    EXPECT_NEAR(node->position().x, 0, kTolerance);
}

TEST(KTSpriteLabel, ScaleIsTheFittedScaleTimesTheValueAndTheLabelFadesWithTheSprite)
{
    KTSpriteLabelTTF sprite("pixelBlack.png");
    sprite.setLabel(SHLabel::labelWithString("A", "ArialNarrow", 20));
    // The host scale is the fitted scale times the given scale: 2 × 3 = 6 and 0.5 × 3 = 1.5.
    sprite.setFittedTextureScaleX(2);
    sprite.setFittedTextureScaleY(0.5);
    sprite.setScale(3);
    EXPECT_DOUBLE_EQ(sprite.hostSprite().scaleX(), 6);
    EXPECT_DOUBLE_EQ(sprite.hostSprite().scaleY(), 1.5);
    // The alpha of 1.4 clamps to 1, and the label's opacity follows it.
    sprite.setAlpha(1.4);
    EXPECT_DOUBLE_EQ(sprite.label()->opacity(), 1);
    sprite.premade_fadeToAlpha(0.25, 0.5);
    // Stepping 0.75 is past the 0.5 fade, so the label's opacity lands at 0.25.
    sprite.update(0.75);
    EXPECT_DOUBLE_EQ(sprite.label()->opacity(), 0.25);
    EXPECT_EQ(sprite.label()->parent(), &sprite.hostSprite());
}

TEST(KTSpriteMimic, CopiesPlacementAlphaAndRestartedPaths)
{
    KTSprite original("pixelBlack.png");
    original.setPosition({5, 6});
    original.setScaleX(2, 3);
    original.setRotationRadians(0.5);
    original.setAlpha(0.7);
    original.premade_positionPathAsStraightLineFromStartPoint({0, 0}, {10, 0}, 1.0, KTPathFinishedActionNone);
    // Half of the path has been run, so the original sits at x 5 when it is copied.
    original.update(0.5);
    // The copy shares the texture and takes the placement and alpha. Its path is restarted at time
    // 0, so x is back at 0, and with 0.25 passed the copy starts in a delay.
    auto copy = KTSprite::byMimicking(original, 0.25);
    EXPECT_EQ(copy->hostSprite().texture(), original.hostSprite().texture());
    EXPECT_DOUBLE_EQ(copy->scaleX(), 2);
    EXPECT_DOUBLE_EQ(copy->scaleY(), 3);
    EXPECT_NEAR(copy->rotationRadians(), 0.5, kTolerance);
    EXPECT_DOUBLE_EQ(copy->alpha(), 0.7);
    ASSERT_NE(copy->positionPath(), nullptr);
    EXPECT_DOUBLE_EQ(copy->positionPath()->timeInExistance(), 0);
    EXPECT_NEAR(copy->position().x, 0, kTolerance) << "the restarted path applies its start";
    EXPECT_TRUE(copy->delayUpdate());
}

class KTNodeDrawing : public ::testing::Test {
protected:
    // Each drawing test needs an offscreen GL context and a fresh scene host, and the host is
    // reset again afterwards.
    void SetUp() override
    {
        ASSERT_TRUE(ensureOffscreenGL());
        resetSceneHost();
    }
    void TearDown() override { resetSceneHost(); }
};

TEST_F(KTNodeDrawing, AFadedSpriteBlendsWithTheBackground)
{
    auto manager = std::make_shared<KTNodeManager>();
    auto sprite = std::make_shared<KTSprite>("pixelBlack.png");
    sprite->premade_scaleToWidth(20, 20);
    sprite->setPosition({10, 10});
    sprite->setAlpha(1);
    sprite->premade_fadeToAlpha(0.5, 1.0);
    manager->addKTNode(sprite);
    // One second ends the fade, so the black sprite is drawn at half alpha.
    manager->update(1.0);
    auto image = renderNode(*manager, 20, 20);
    ASSERT_TRUE(image);
    // The centre pixel is expected to be about 128 on each channel, within 3.
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 10, 10), SHPixel{128, 128, 128, 255}, 3));
}

TEST(KTNodeManagerNodeTest, AWrappedManagerIsPlacedAndFadedAsOneAndSteppedByTheHost)
{
    auto outer = std::make_shared<KTNodeManager>();
    auto inner = std::make_shared<KTNodeManager>();
    auto wrapper = std::make_shared<KTNodeManagerNode>(inner);
    auto child = boxNode();
    child->premade_positionPathAsStraightLineFromStartPoint({0, 0}, {10, 0}, 1.0, KTPathFinishedActionNone);
    inner->addKTNode(child);
    outer->addKTNode(wrapper);
    EXPECT_EQ(&wrapper->ktNodeManager(), inner.get());
    // Wrapping the inner manager schedules its updates.
    EXPECT_TRUE(inner->isUpdateScheduled()) << "the host steps the inner manager";
    wrapper->premade_fadeToAlpha(0, 1.0, KTPathPlaybackLinear, KTPathFinishedActionDestroyNode);
    // Half a second into the wrapper's fade: the outer manager's update leaves the child at 0,
    // while the child's effective opacity follows the wrapper's 0.5.
    outer->update(0.5);
    EXPECT_NEAR(child->position().x, 0, kTolerance) << "the outer manager steps only the wrapper";
    EXPECT_NEAR(child->node()->effectiveOpacity(), 0.5, kTolerance) << "the children fade with the wrapper";
    // 1.25 seconds in all passes the one-second fade, so DestroyNode removes the wrapper and
    // detaches the inner manager from its parent.
    outer->update(0.75);
    EXPECT_TRUE(outer->ktNodes().empty());
    EXPECT_EQ(inner->parent(), nullptr);
}
