/*
 * Tests FPScene and its subclasses by driving them through the shared director and advancing time
 * with the fixture's frame helper. RecordingScene appends a word for each hook it receives to a
 * string the test owns, so a test can check which relays arrive and in what order. The tests cover
 * the splash handoff to the home menu or the editor, layer setup, touch swallowing, deferred
 * resize handling, delayed main-thread calls, keyboard relays, the about page and degenerate
 * window sizes. AppManager and the director are shared singletons, so tests that swap the design
 * scene factory put the old one back at the end.
 */
#include "app/scenes/FPScene.hpp"

#include "app/AppManager.hpp"
#include "app/AppTestSupport.hpp"
#include "app/projects/FPProject.hpp"
#include "app/projects/FPStorage.hpp"
#include "app/scenes/FPAboutNode.hpp"
#include "app/scenes/FPHomeMenuScene.hpp"
#include "app/scenes/FPSplashScene.hpp"
#include "app/services/FPCodeUtils.hpp"
#include "rendering/SceneHostTestSupport.hpp"
#include "rendering/SHDirector.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// A scene that records the hooks it hears.
class RecordingScene : public FPScene {
public:
    // The log string belongs to the test and must outlive the scene, because every hook appends to
    // it through this pointer.
    explicit RecordingScene(ConstructionKey key, std::string* log) : FPScene(key), log_(log) {}
    void windowResizeDetected() override
    {
        // The base runs first so FPScene's own resize work, such as re-laying out the about page,
        // still happens before the log entry.
        FPScene::windowResizeDetected();
        *log_ += "resize ";
    }
    // The text itself is logged so a test can check which string reached the scene.
    void userTextHasChanged(const std::string& text) override { *log_ += "text:" + text + " "; }
    void returnKeyWasPressed() override { *log_ += "return "; }
    void keyboardWillDismiss() override { *log_ += "dismiss "; }
    void applicationWillResignActive() override { *log_ += "resign "; }
    void applicationDidBecomeActive() override { *log_ += "active "; }
    void applicationWillEnterForeground() override { *log_ += "foreground "; }
    void applicationDidEnterBackground() override { *log_ += "background "; }

private:
    std::string* log_;
};

using FPSceneTest = AppSceneTest;

// The handoff needs elapsed time strictly above one second. Four 0.25 frames make exactly 1.0, and
// the extra 0.001 frame brings it to 1.001.
TEST_F(FPSceneTest, SplashHandsOverToTheHomeMenuOnTheFirstFrameAboveOneSecondOnce)
{
    auto splash = FPScene::create<FPSplashScene>();
    SHDirector& director = SHDirector::sharedDirector();
    director.runWithScene(splash);
    EXPECT_EQ(AppManager::sharedInstance().currentScene(), splash);
    ASSERT_EQ(splash->children().size(), 3u) << "the two control layers and the white layer";

    for (int i = 0; i < 4; ++i) // 1.0 second exactly: not yet
        frame(0.25);
    EXPECT_EQ(director.runningScene(), splash);
    EXPECT_TRUE(splash->staticPeriodOver());
    EXPECT_FALSE(splash->dynamicPeriodOver());

    // At 1.001 seconds the home menu replaces the splash directly, so no transition is running
    // afterwards.
    frame(0.001);
    auto home = std::dynamic_pointer_cast<FPHomeMenuScene>(director.runningScene());
    ASSERT_TRUE(home) << "replaced at once, without a fade";
    EXPECT_FALSE(director.isInTransition());
    EXPECT_TRUE(splash->dynamicPeriodOver());
    EXPECT_EQ(AppManager::sharedInstance().currentScene(), home);

    // The splash scene, even if stepped again, never switches a second time.
    splash->update(1.0);
    EXPECT_EQ(director.runningScene(), home);
}

TEST_F(FPSceneTest, SplashOpensTheStartupProjectInTheEditorMadeOnceThenReopened)
{
    AppManager& manager = AppManager::sharedInstance();
    AppManager::SceneFactory before = manager.designSceneFactory();
    std::string log;
    // The factory builds a RecordingScene, so the editor can be told apart from the home menu by
    // its type.
    manager.setDesignSceneFactory([&log] { return FPScene::create<RecordingScene>(&log); });
    SHDirector& director = SHDirector::sharedDirector();
    std::string firstID;
    // The first pass creates the project and the second reopens it. The ID kept from pass 0 must
    // match in pass 1.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        // The name is set again on each pass because the splash consumes it.
        manager.setStartupProjectName("Beach House");
        director.runWithScene(FPScene::create<FPSplashScene>());
        // Two 0.6 frames give 1.2 seconds, which is past the one-second handoff.
        frame(0.6);
        frame(0.6);
        EXPECT_TRUE(std::dynamic_pointer_cast<RecordingScene>(director.runningScene())) << "the editor, not the home menu";
        EXPECT_TRUE(director.isInTransition()) << "it fades in";
        ASSERT_TRUE(manager.menuSelectedProject());
        EXPECT_EQ(manager.menuSelectedProject()->projectName(), "Beach House");
        if (start == 0)
            firstID = manager.menuSelectedProject()->projectID();
        EXPECT_EQ(manager.menuSelectedProject()->projectID(), firstID);
        EXPECT_FALSE(manager.takeStartupProjectName()) << "used once";
    }
    // A single stored project shows that the second start reopened the project rather than making
    // another.
    EXPECT_EQ(FPStorage::readAndInitAllProjects().size(), 1u);
    // AppManager outlives this test, so the previous factory is restored.
    manager.setDesignSceneFactory(before);
}

TEST_F(FPSceneTest, SplashShowsTheHomeMenuWhenTheStartupProjectHasNoEditor)
{
    AppManager& manager = AppManager::sharedInstance();
    AppManager::SceneFactory before = manager.designSceneFactory();
    // A null factory means no editor can be built, which makes the splash fall back.
    manager.setDesignSceneFactory(nullptr);
    manager.setStartupProjectName("Garage");
    SHDirector& director = SHDirector::sharedDirector();
    director.runWithScene(FPScene::create<FPSplashScene>());
    // The warning goes to stdout, so it is captured and compared exactly, newline included.
    std::string out = captureStdout([] {
        frame(0.6);
        frame(0.6);
    });
    EXPECT_EQ(out, "WARNING: The plan editor is not available - staying on the current scene.\n");
    EXPECT_TRUE(std::dynamic_pointer_cast<FPHomeMenuScene>(director.runningScene()));
    manager.setDesignSceneFactory(before);
}

TEST_F(FPSceneTest, NewSceneHasItsLayersAndFlagsAndBecomesCurrent)
{
    std::string log;
    auto scene = FPScene::create<RecordingScene>(&log);
    EXPECT_EQ(AppManager::sharedInstance().currentScene(), scene);
    // Bottom layer at 0 and top layer at 1000, so the top layer draws above the bottom one.
    EXPECT_EQ(scene->nodeManagerBottom()->zOrder(), 0);
    EXPECT_EQ(scene->nodeManagerTop()->zOrder(), 1000);
    EXPECT_EQ(scene->nodeManagerTop()->parent(), scene.get());
    EXPECT_FALSE(scene->panActive() || scene->pinchActive() || scene->touchDisabled());
    EXPECT_EQ(scene->contentSize(), SHDirector::sharedDirector().winSize());

    // The manager does not keep the scene alive.
    std::weak_ptr<FPScene> alive = scene;
    scene.reset();
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(AppManager::sharedInstance().currentScene(), nullptr);
}

TEST_F(FPSceneTest, TapsAreSwallowedWhileTouchIsDisabled)
{
    std::string log;
    auto scene = FPScene::create<RecordingScene>(&log);
    // A false return means the scene did not consume the tap.
    EXPECT_FALSE(scene->singleTapOneFingerAtScreenPoint({10, 10}, {0, 0}));
    EXPECT_FALSE(scene->doubleTapOneFinger());
    EXPECT_FALSE(scene->singleTapTwoFingers());
    scene->disableTouch();
    // While touch is disabled each tap returns true as consumed, yet no scene hook runs, so the
    // log stays empty.
    EXPECT_TRUE(scene->singleTapOneFingerAtScreenPoint({10, 10}, {0, 0}));
    EXPECT_TRUE(scene->doubleTapOneFinger());
    EXPECT_TRUE(scene->singleTapTwoFingers());
    EXPECT_EQ(log, "") << "a swallowed tap has no other effect";
    scene->enableTouch();
    EXPECT_FALSE(scene->singleTapOneFingerAtScreenPoint({10, 10}, {0, 0}));

    // Pan and pinch flags are independent, and each is cleared only by its own end call.
    scene->panStartedAtScreenPoint({1, 1}, {1, 1});
    scene->pinchBegan();
    EXPECT_TRUE(scene->panActive() && scene->pinchActive());
    scene->panEnded();
    scene->pinchEnded();
    EXPECT_FALSE(scene->panActive() || scene->pinchActive());
}

TEST_F(FPSceneTest, WindowResizeAboveTheThresholdIsHandledOnce0Point01SecondsLater)
{
    std::string log;
    SHDirector& director = SHDirector::sharedDirector();
    director.setViewSize({1024, 768}, 1);
    director.runWithScene(FPScene::create<RecordingScene>(&log));
    auto scene = std::static_pointer_cast<RecordingScene>(director.runningScene());

    // The first frame records the window size, and later sizes are compared against it.
    frame(0.016);
    EXPECT_TRUE(scene->hasSetWindowSize());
    // A change of 0.001 on each axis is at or below the threshold, so nothing is scheduled.
    director.setViewSize({1024.001, 767.999}, 1);
    frame(0.016);
    frame(0.016);
    EXPECT_EQ(log, "") << "0.001 or less in both directions is no change";

    // A width change of 224 exceeds the threshold, and handling is scheduled for 0.01 seconds
    // later.
    director.setViewSize({800, 767.999}, 1);
    // After these two 0.005 frames the call still has not run. The third frame brings the elapsed
    // time to 0.016.
    frame(0.005);
    frame(0.005);
    EXPECT_EQ(log, "") << "not before 0.01 seconds";
    // The scene may be gone from the director by then; the scheduled call keeps it alive.
    director.replaceScene(SHScene::scene());
    scene.reset();
    frame(0.006);
    EXPECT_EQ(log, "resize ");
    // Later frames do not repeat the handling.
    frame(0.1);
    EXPECT_EQ(log, "resize ") << "exactly once";
}

TEST_F(FPSceneTest, RunOnMainThreadAfterDelayKeepsOrderAndNeverRunsInsideTheCaller)
{
    std::string order;
    // Due at 0.02: not reached after the first 0.016 frame, but reached at 0.032 after the second.
    FPCodeUtils::runOnMainThreadAfterDelay(0.02, [&] { order += "late "; });
    // A call scheduled while the queue is running waits for the next frame. It comes due at 0.016,
    // before the 0.02 call.
    FPCodeUtils::runOnMainThreadAfterDelay(0, [&] {
        order += "first ";
        FPCodeUtils::runOnMainThreadAfterDelay(0, [&] { order += "nested "; });
    });
    FPCodeUtils::runOnMainThreadAfterDelay(0, [&] { order += "second "; });
    // Scheduling never runs anything at once; only frames run the queued calls.
    EXPECT_EQ(order, "");
    frame(0.016);
    EXPECT_EQ(order, "first second ");
    frame(0.016);
    EXPECT_EQ(order, "first second nested late ") << "due times decide: the nested call was due first";
}

TEST_F(FPSceneTest, KeyboardRelaysReachTheCurrentSceneOrNothing)
{
    AppManager& manager = AppManager::sharedInstance();
    // No scene exists yet, so the relay has no target.
    manager.keyboardTextHasChanged("lost"); // no current scene: nothing happens
    std::string log;
    auto scene = FPScene::create<RecordingScene>(&log);
    manager.keyboardTextHasChanged("Den");
    manager.keyboardReturnKeyWasPressed();
    // The dismiss relay carries text, but RecordingScene's hook takes none, so only "dismiss" is
    // logged.
    manager.keyboardWillDismiss("Den");
    EXPECT_EQ(log, "text:Den return dismiss ");
}

TEST_F(FPSceneTest, HomeMenuClearsTheSelectionAndConsumesTheSaveAndCloseFlag)
{
    AppManager& manager = AppManager::sharedInstance();
    manager.setMenuSelectedSketchFilename(std::string("tessaly_id_1_image_0.png"));
    manager.userSavedAndClosedProject();
    // Constructing the home menu clears the selected project and sketch and consumes the
    // saved-and-closed flag.
    auto home = FPScene::create<FPHomeMenuScene>();
    EXPECT_EQ(manager.menuSelectedProject(), nullptr);
    EXPECT_FALSE(manager.menuSelectedSketchFilename().has_value());
    EXPECT_FALSE(manager.hasUserRecentlySavedAndClosedProject());
    EXPECT_FALSE(home->hidesStatusBar());
}

TEST_F(FPSceneTest, TheAboutPageTakesTheNextTapClosesAndFollowsTheWindow)
{
    std::string log;
    auto scene = FPScene::create<RecordingScene>(&log);
    scene->addAboutNode();
    auto first = scene->aboutNode();
    ASSERT_TRUE(first);
    // The about page sits at z 10001 on the top layer.
    EXPECT_EQ(first->node()->zOrder(), 10001);
    EXPECT_TRUE(first->showing());
    // A second page replaces the first, which fades out and goes.
    scene->addAboutNode();
    EXPECT_NE(scene->aboutNode(), first);
    EXPECT_FALSE(first->showing());

    // At width 800 the logo should be centred near x = 400 once resize handling runs.
    SHDirector::sharedDirector().setViewSize({800, 1280}, 1);
    scene->windowResizeDetected();
    CGRect logo = scene->aboutNode()->aboutElementAtIndex(0)->boundingBox();
    EXPECT_NEAR(logo.origin.x + logo.size.width / 2, 400, 0.5) << "laid out for the new width";

    // The tap closes the about page and counts as consumed.
    EXPECT_TRUE(scene->singleTapOneFingerAtScreenPoint({5, 5}, {5, 5}));
    EXPECT_EQ(scene->aboutNode(), nullptr);
    EXPECT_FALSE(scene->singleTapOneFingerAtScreenPoint({5, 5}, {5, 5})) << "the next tap is the scene's again";
    // Twenty 0.02 updates give 0.4 seconds, enough for both fade-outs to finish and remove their
    // nodes.
    for (int i = 0; i < 20; ++i)
        scene->nodeManagerTop()->update(0.02);
    EXPECT_TRUE(scene->nodeManagerTop()->ktNodes().empty()) << "both pages faded out and destroyed";
}

TEST_F(FPSceneTest, TinyAndEmptyWindowsNeitherFailNorDraw)
{
    // The home menu draws, so these frames need an offscreen GL context.
    ASSERT_TRUE(ensureOffscreenGL());
    SHDirector& director = SHDirector::sharedDirector();
    director.runWithScene(FPScene::create<FPHomeMenuScene>());
    // Sizes include zero width and zero height, with three frames each, before returning to 1024
    // by 768.
    for (CGSize size : {CGSize{1, 1}, CGSize{0, 0}, CGSize{3, 0}, CGSize{1024, 768}}) {
        director.setViewSize(size, 1);
        for (int i = 0; i < 3; ++i)
            frame(0.02);
    }
    // The content size follows the final window size.
    EXPECT_EQ(std::static_pointer_cast<FPScene>(director.runningScene())->contentSize(), (CGSize{1024, 768}));
    director.setViewSize({0, 0}, 1);
    SHDirector::setNeedsRedraw();
    // Even with a redraw requested, a zero-size view makes stepMainLoop report false.
    EXPECT_FALSE(director.stepMainLoop(0.02)) << "nothing to draw into";
}

} // namespace
