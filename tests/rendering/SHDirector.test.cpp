/*
 * Tests the shared director's main loop. The checks cover which nodes get updates and with what
 * elapsed time, how pause, stop and a zeroed delta change that time, and that timers still run
 * while paused. They also follow the fade transition, from keeping the outgoing scene to releasing
 * it, a scene replacing itself mid-update, hiding the surface, skipping unchanged frames, and the
 * pixels of the fade veil under the notification node. The director is a singleton, so the fixture
 * resets the scene host before and after each test.
 */
#include "rendering/SHDirector.hpp"

#include "rendering/SHColourLayer.hpp"
#include "rendering/SHRenderTarget.hpp"

#include "SceneHostTestSupport.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Remembers the elapsed time of each update it gets.
class RecordingNode : public SHNode {
public:
    // Scheduling in the constructor means every RecordingNode gets updates unless a test
    // unschedules it.
    RecordingNode() { scheduleUpdate(); }
    void update(double deltaSeconds) override { deltas.push_back(deltaSeconds); }
    std::vector<double> deltas;
};

class SHDirectorTest : public ::testing::Test {
protected:
    void SetUp() override { resetSceneHost(); }
    void TearDown() override { resetSceneHost(); }
    // A reference to the singleton, valid across the resets done in SetUp and TearDown.
    SHDirector& director = SHDirector::sharedDirector();
};

TEST_F(SHDirectorTest, UpdatesReachScheduledNodesOfTheRunningSceneOnly)
{
    auto scene = SHScene::scene();
    auto inScene = std::make_shared<RecordingNode>();
    auto nested = std::make_shared<RecordingNode>();
    auto notScheduled = std::make_shared<RecordingNode>();
    // It stays in the scene, so the scheduled flag alone decides whether it is updated.
    notScheduled->unscheduleUpdate();
    // Scheduled but never added to the running scene.
    auto elsewhere = std::make_shared<RecordingNode>();
    scene->addChild(inScene);
    inScene->addChild(nested);
    inScene->addChild(notScheduled);
    director.runWithScene(scene);

    // One step of 0.25 reaches each scheduled node in the tree exactly once, including the
    // grandchild.
    director.stepMainLoop(0.25);
    EXPECT_EQ(inScene->deltas, std::vector<double>{0.25});
    EXPECT_EQ(nested->deltas, std::vector<double>{0.25});
    EXPECT_TRUE(notScheduled->deltas.empty());
    EXPECT_TRUE(elsewhere->deltas.empty());
}

TEST_F(SHDirectorTest, PauseStopAndZeroDeltaShapeTheFrames)
{
    auto scene = SHScene::scene();
    auto node = std::make_shared<RecordingNode>();
    scene->addChild(node);
    director.runWithScene(scene);
    int timersRun = 0;
    // Due after 0.05, so the first 0.1 step passes its time.
    director.scheduler().scheduleAfterDelay(0.05, [&] { ++timersRun; });

    director.pause();
    director.stepMainLoop(0.1);
    EXPECT_TRUE(node->deltas.empty()) << "paused: no updates";
    EXPECT_EQ(timersRun, 1) << "timers run while paused";
    director.resume();
    director.stepMainLoop(0.1);
    EXPECT_EQ(node->deltas, std::vector<double>{0.0}) << "the first frame after resuming counts no time";

    director.stopAnimation();
    director.stepMainLoop(0.1);
    EXPECT_EQ(node->deltas.size(), 1u) << "stopped: no updates";
    director.startAnimation();
    // Restarting after a stop also counts no time for its first frame.
    director.stepMainLoop(0.1);
    director.setNextDeltaTimeZero(true);
    director.stepMainLoop(0.1);
    director.stepMainLoop(0.1);
    // The three zeros come from the frame after resume, the frame after startAnimation, and the
    // zeroed frame. Only the last step passes its 0.1.
    EXPECT_EQ(node->deltas, (std::vector<double>{0.0, 0.0, 0.0, 0.1}));
}

TEST_F(SHDirectorTest, FadeRunsTheNewSceneAtOnceAndReleasesTheOldOneAtTheEnd)
{
    auto first = SHScene::scene();
    std::weak_ptr<SHScene> firstAlive = first;
    director.runWithScene(first);
    auto second = SHScene::scene();
    auto secondNode = std::make_shared<RecordingNode>();
    second->addChild(secondNode);
    director.replaceSceneWithFade(second, 0.3);
    // Drops the test's own reference, leaving the director's as the only one that keeps the
    // outgoing scene alive.
    first.reset();

    EXPECT_EQ(director.runningScene(), second);
    EXPECT_TRUE(director.isInTransition());
    // 0.2 is less than the fade's 0.3.
    director.stepMainLoop(0.2);
    EXPECT_FALSE(firstAlive.expired()) << "the outgoing scene is still shown";
    EXPECT_EQ(secondNode->deltas.size(), 1u) << "the incoming scene is updated during the fade";
    // After 0.4 in all, the fade has ended and the outgoing scene has been freed.
    director.stepMainLoop(0.2);
    EXPECT_TRUE(firstAlive.expired());
    EXPECT_FALSE(director.isInTransition());

    // No duration, or no scene to fade from, replaces at once.
    auto third = SHScene::scene();
    director.replaceSceneWithFade(third, 0);
    EXPECT_EQ(director.runningScene(), third);
    EXPECT_FALSE(director.isInTransition());
}

// A scene that replaces itself from its own update, as the splash screen does.
class SelfReplacingScene : public SHScene {
public:
    SelfReplacingScene() { scheduleUpdate(); }
    void update(double) override
    {
        SHDirector::sharedDirector().replaceScene(SHScene::scene());
        replaced = true; // touching a member after the replacement must be safe
    }
    bool replaced = false;
};

TEST_F(SHDirectorTest, SceneMayReplaceItselfDuringItsUpdate)
{
    auto scene = std::make_shared<SelfReplacingScene>();
    std::weak_ptr<SHScene> alive = scene;
    director.runWithScene(scene);
    // After this the director holds the only reference, so the scene expires once the replacement
    // takes effect in the step.
    scene.reset();
    director.stepMainLoop(0.1);
    EXPECT_TRUE(alive.expired());
    EXPECT_NE(director.runningScene(), nullptr);
}

TEST_F(SHDirectorTest, HidingAndShowingTheSurfaceStopAndRestartTheLoop)
{
    director.hideSurface();
    EXPECT_TRUE(director.isSurfaceHidden());
    EXPECT_TRUE(director.isPaused());
    EXPECT_FALSE(director.isAnimating());
    director.hideSurface(); // a second hide changes nothing
    director.showSurface();
    EXPECT_FALSE(director.isSurfaceHidden());
    EXPECT_FALSE(director.isPaused());
    EXPECT_TRUE(director.isAnimating());
}

TEST_F(SHDirectorTest, StillSceneIsNotRedrawn)
{
    // Frames are drawn in these tests, so they need a GL context.
    ASSERT_TRUE(ensureOffscreenGL());
    director.setViewSize({64, 48}, 1);
    auto scene = SHScene::scene();
    auto node = SHNode::node();
    scene->addChild(node);
    director.runWithScene(scene);
    // stepMainLoop returns whether it drew a frame. The first frame always draws, and a step with
    // no change draws nothing.
    EXPECT_TRUE(director.stepMainLoop(1.0 / 60));
    EXPECT_FALSE(director.stepMainLoop(1.0 / 60)) << "nothing changed";
    node->setPosition({1, 1});
    EXPECT_TRUE(director.stepMainLoop(1.0 / 60));
    // A window of no size draws nothing and does not fail.
    director.setViewSize({0, 0}, 1);
    node->setPosition({2, 2});
    EXPECT_FALSE(director.stepMainLoop(1.0 / 60));
}

TEST_F(SHDirectorTest, FadeVeilsTheOutgoingThenTheIncomingSceneUnderTheNotificationNode)
{
    ASSERT_TRUE(ensureOffscreenGL());
    director.setViewSize({32, 24}, 1);
    auto whiteScene = SHScene::scene();
    whiteScene->addChild(SHColourLayer::layerWithColour(SHColour::white()));
    auto blackScene = SHScene::scene();
    blackScene->addChild(SHColourLayer::layerWithColour(SHColour::black()));
    auto badge = SHColourLayer::layerWithColour({0, 0, 1, 1}, {4, 4});
    director.setNotificationNode(badge);
    director.runWithScene(whiteScene);
    // A one-second fade through opaque red. The veil thickens over the first half above the white
    // scene and thins over the second half above the black scene.
    director.replaceSceneWithFade(blackScene, 1.0, {1, 0, 0, 1});

    auto frameAt = [&](double step) {
        EXPECT_TRUE(director.stepMainLoop(step));
        // Reads the frame the step just drew from the bound framebuffer.
        return SHRenderTarget::readPixelsOfBoundFramebuffer(32, 24, 1);
    };
    auto quarter = frameAt(0.25);
    // At 0.25 of 1.0 the veil is half opaque: white 255 mixed with red gives (255, 128, 128).
    EXPECT_TRUE(pixelNear(pixelAtPoint(*quarter, 20, 20), {255, 128, 128, 255}, 2)) << "white under half a red veil";
    EXPECT_TRUE(pixelNear(pixelAtPoint(*quarter, 1, 1), {0, 0, 255, 255})) << "the notification node lies above the fade";
    auto threeQuarters = frameAt(0.5);
    // At 0.75 the veil is half opaque again, now over black: (128, 0, 0).
    EXPECT_TRUE(pixelNear(pixelAtPoint(*threeQuarters, 20, 20), {128, 0, 0, 255}, 2)) << "black under half a red veil";
    auto done = frameAt(0.5);
    // At 1.25 the fade is over and the black scene shows without a veil.
    EXPECT_TRUE(pixelNear(pixelAtPoint(*done, 20, 20), {0, 0, 0, 255}));
    EXPECT_FALSE(director.isInTransition());
}

} // namespace
