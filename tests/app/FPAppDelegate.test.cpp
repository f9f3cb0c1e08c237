/*
 * Tests FPAppDelegate either on its own or behind an SHApplication, using small scenes that append
 * each hook call to a string owned by the test, so a whole sequence of calls can be checked as one
 * string. Window events become lifecycle hooks. Keys go to the shared key input first while it
 * shows, then to the scene as desktop commands. An open popup takes taps and keys ahead of the
 * scene. Several tests never hand their scene to the director, so they expect the scene just
 * created to be the one the delegate reaches.
 */
#include "app/FPAppDelegate.hpp"

#include "app/AppManager.hpp"
#include "app/scenes/FPScene.hpp"
#include "app/scenes/FPSplashScene.hpp"
#include "AppTestSupport.hpp"
#include "controls/FPPopupManager.hpp"
#include "rendering/SHApplication.hpp"
#include "rendering/SHDirector.hpp"

#include <gtest/gtest.h>

namespace {

// Writes each lifecycle hook and each text change as a word followed by a space, so the order of
// calls is visible in one string.
class LifecycleScene : public FPScene {
public:
    LifecycleScene(ConstructionKey key, std::string* log) : FPScene(key), log_(log) {}
    void applicationWillResignActive() override { *log_ += "resign "; }
    void applicationDidBecomeActive() override { *log_ += "active "; }
    void applicationWillEnterForeground() override { *log_ += "foreground "; }
    void applicationDidEnterBackground() override { *log_ += "background "; }
    void userTextHasChanged(const std::string& text) override { *log_ += "text:" + text + " "; }

private:
    // Points at a string the test owns; that string must outlive the scene.
    std::string* log_;
};

// A scene that asks before it lets the window close, and closes once it has been answered.
class AskingScene : public LifecycleScene {
public:
    using LifecycleScene::LifecycleScene;
    // The first close request stores the quit callback and returns false, which calls the closing
    // off. After the test sets answered, the same request returns true and the closing goes ahead.
    bool applicationShouldTerminate(std::function<void()> quit) override
    {
        if (answered)
            return true;
        quitAfterAnswer = std::move(quit);
        return false;
    }
    // Public so the test can play the user's answer and then run the stored callback itself.
    bool answered = false;
    std::function<void()> quitAfterAnswer;
};

// A scene that writes down the shortcuts, drops and keyboard calls it hears.
class CommandScene : public FPScene {
public:
    CommandScene(ConstructionKey key, std::string* log) : FPScene(key), log_(log) {}
    bool desktopCommand(FPDesktopCommand command) override
    {
        // The cast command value indexes this array directly, so its order must follow
        // FPDesktopCommand's values.
        static const char* names[] = {"undo", "redo", "delete", "cancel", "save", "whole", "in", "out"};
        *log_ += std::string(names[static_cast<int>(command)]) + " ";
        // Returning true reports the command as handled.
        return true;
    }
    bool fileWasDropped(const std::string& path, CGPoint point) override
    {
        *log_ += "drop:" + path + "@" + std::to_string(int(point.x)) + "," + std::to_string(int(point.y)) + " ";
        return true;
    }
    void userTextHasChanged(const std::string& text) override { *log_ += "text:" + text + " "; }
    void keyboardWillDismiss() override { *log_ += "dismiss "; }

private:
    std::string* log_;
};

using FPAppDelegateTest = AppSceneTest;

// Launching alone puts up the splash scene and leaves the application Active.
TEST_F(FPAppDelegateTest, StartsWithTheSplashScene)
{
    FPAppDelegate delegate;
    SHApplication application(delegate);
    application.launch();
    EXPECT_TRUE(std::dynamic_pointer_cast<FPSplashScene>(SHDirector::sharedDirector().runningScene()));
    EXPECT_EQ(AppManager::sharedInstance().currentScene(), SHDirector::sharedDirector().runningScene());
    EXPECT_EQ(application.state(), SHApplication::State::Active);
}

TEST_F(FPAppDelegateTest, WindowEventsBecomeTheFourLifecycleHooksOncePerChange)
{
    FPAppDelegate delegate;
    SHApplication application(delegate);
    application.launch();
    std::string log;
    auto scene = FPScene::create<LifecycleScene>(&log);
    SHDirector::sharedDirector().replaceScene(scene);
    SHDirector& director = SHDirector::sharedDirector();

    application.handleWindowEvent(SHWindowEvent::FocusLost);
    // A repeated FocusLost logs nothing, because hooks fire only when the state changes.
    application.handleWindowEvent(SHWindowEvent::FocusLost);
    EXPECT_EQ(log, "resign ");
    EXPECT_TRUE(director.isAnimating()) << "a window without focus keeps animating";
    application.handleWindowEvent(SHWindowEvent::FocusGained);
    EXPECT_EQ(log, "resign active ");

    log.clear();
    // Minimising an active window logs resign first, then background.
    application.handleWindowEvent(SHWindowEvent::Minimised);
    EXPECT_EQ(log, "resign background ");
    EXPECT_FALSE(director.isAnimating()) << "a minimised window draws nothing";
    // The second Minimised is a no-op; Restored gives only foreground, and active waits for
    // FocusGained.
    application.handleWindowEvent(SHWindowEvent::Minimised);
    application.handleWindowEvent(SHWindowEvent::Restored);
    EXPECT_EQ(log, "resign background foreground ");
    EXPECT_TRUE(director.isAnimating());
    application.handleWindowEvent(SHWindowEvent::FocusGained);
    EXPECT_EQ(log, "resign background foreground active ");

    // Closing is "will resign active", then the end.
    log.clear();
    application.handleWindowEvent(SHWindowEvent::CloseRequested);
    EXPECT_EQ(log, "resign ");
    EXPECT_TRUE(application.quitRequested());
    // Once quitting has been requested, another close request reaches no hook.
    application.handleWindowEvent(SHWindowEvent::CloseRequested);
    EXPECT_EQ(log, "resign ");
}

// A scene may call the closing off (to ask first): the application is active again and runs on,
// until the scene closes it after all.
TEST_F(FPAppDelegateTest, AScenesAnswerCanCallTheClosingOff)
{
    FPAppDelegate delegate;
    SHApplication application(delegate);
    application.launch();
    // The delegate is handed the application in the tests where quitting goes through the delegate
    // rather than through a window event.
    delegate.setApplication(&application);
    std::string log;
    auto scene = FPScene::create<AskingScene>(&log);
    SHDirector::sharedDirector().replaceScene(scene);

    application.handleWindowEvent(SHWindowEvent::CloseRequested);
    // The refused close logs resign, then active, so the scene ends up back in the active state.
    EXPECT_EQ(log, "resign active ");
    EXPECT_FALSE(application.quitRequested());
    EXPECT_EQ(application.state(), SHApplication::State::Active);
    ASSERT_TRUE(scene->quitAfterAnswer);

    scene->answered = true;
    // Running the stored callback repeats the close path, and this time the answer lets it
    // through.
    scene->quitAfterAnswer();
    EXPECT_EQ(log, "resign active resign ");
    EXPECT_TRUE(application.quitRequested());
}

TEST_F(FPAppDelegateTest, KeysReachTheKeyInputOnlyWhileItShows)
{
    FPAppDelegate delegate;
    std::string log;
    auto scene = FPScene::create<LifecycleScene>(&log);
    KTKeyInput& keyInput = AppManager::sharedInstance().keyInput();
    // With no key input showing, the typed text is dropped.
    delegate.applicationTextInput("ignored");
    EXPECT_EQ(log, "");
    // Loads "Lo". Typing "ft" gives "Loft", and Backspace then gives "Lof".
    keyInput.showKeyboardAndLoadText("Lo", true, false);
    delegate.applicationTextInput("ft");
    delegate.applicationKeyDown(SHKey::Backspace, {});
    EXPECT_EQ(log, "text:Loft text:Lof ");
    // Return finishes typing and hides the key input.
    delegate.applicationKeyDown(SHKey::Return, {});
    EXPECT_FALSE(keyInput.isShowing());
}

TEST_F(FPAppDelegateTest, ShortcutKeysBecomeTheScenesCommandsAfterTheKeyInputHadItsTurn)
{
    // The fields read shift, ctrl, alt, so ctrlShift sets the first two.
    constexpr SHKeyModifiers none{}, ctrl{false, true, false}, ctrlShift{true, true, false}, ctrlAlt{false, true, true};
    struct Row {
        const char* name;
        SHKey key;
        SHKeyModifiers modifiers;
        bool typing;
        const char* expected;
    } rows[] = {
        {"CtrlZUndoes", SHKey::Z, ctrl, false, "undo "},
        {"CtrlShiftZRedoes", SHKey::Z, ctrlShift, false, "redo "},
        {"CtrlYRedoes", SHKey::Y, ctrl, false, "redo "},
        {"DeleteAsksToDelete", SHKey::Delete, none, false, "delete "},
        {"BackspaceAsksToDelete", SHKey::Backspace, none, false, "delete "},
        {"EscapeCancels", SHKey::Escape, none, false, "cancel "},
        {"CtrlSSaves", SHKey::S, ctrl, false, "save "},
        {"CtrlZeroShowsTheWholePlan", SHKey::Zero, ctrl, false, "whole "},
        {"HomeShowsTheWholePlan", SHKey::Home, none, false, "whole "},
        {"CtrlPlusZoomsIn", SHKey::Plus, ctrl, false, "in "},
        {"CtrlMinusZoomsOut", SHKey::Minus, ctrl, false, "out "},
        {"PlainLetterIsNothing", SHKey::Z, none, false, ""},
        {"CtrlAltIsNothing", SHKey::Z, ctrlAlt, false, ""},
        {"ReturnIsNothing", SHKey::Return, none, false, ""},
        {"TypingDeleteDeletesNothing", SHKey::Delete, none, true, ""},
        {"TypingBackspaceEditsTheText", SHKey::Backspace, none, true, "text:L "},
        {"TypingEscapePutsTheKeyboardAway", SHKey::Escape, none, true, "dismiss "},
        {"TypingHomeIsNothing", SHKey::Home, none, true, ""},
        {"TypingCtrlZStillUndoes", SHKey::Z, ctrl, true, "undo "},
    };
    FPAppDelegate delegate;
    KTKeyInput& keyInput = AppManager::sharedInstance().keyInput();
    // Each row gets a fresh log and scene. The key input is shared, so it is hidden at the end of
    // every row and the next row starts without typing.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string log;
        auto scene = FPScene::create<CommandScene>(&log);
        if (row.typing)
            keyInput.showKeyboardAndLoadText("Lo", true, false);
        delegate.applicationKeyDown(row.key, row.modifiers);
        EXPECT_EQ(log, row.expected);
        // Escape while typing puts the keyboard away; every other typing row leaves it showing.
        bool stillTyping = row.typing && row.key != SHKey::Escape;
        EXPECT_EQ(keyInput.isShowing(), stillTyping);
        keyInput.hideKeyboardIfShowing();
    }
}

TEST_F(FPAppDelegateTest, CtrlQQuitsThroughTheClosingPathEvenOverAConfirmation)
{
    FPAppDelegate delegate;
    SHApplication application(delegate);
    delegate.setApplication(&application);
    application.launch();
    std::string log;
    auto scene = FPScene::create<LifecycleScene>(&log);
    SHDirector::sharedDirector().replaceScene(scene);
    // An open action sheet swallows Ctrl+Z, but Ctrl+Q still quits through the closing path, which
    // logs resign.
    FPPopupManager::presentActionSheetWithTitle("Delete Project", "", std::string("Delete"), [] {}, [] {});
    delegate.applicationKeyDown(SHKey::Z, {false, true, false});
    EXPECT_EQ(log, "") << "the confirmation takes the other keys";
    delegate.applicationKeyDown(SHKey::Q, {false, true, false});
    EXPECT_TRUE(application.quitRequested());
    EXPECT_EQ(log, "resign ");
    // The popup manager keeps its state between tests, so it is reset here.
    FPPopupManager::reset();
}

TEST_F(FPAppDelegateTest, ADroppedFileGoesToTheCurrentScene)
{
    FPAppDelegate delegate;
    std::string log;
    auto scene = FPScene::create<CommandScene>(&log);
    delegate.applicationFileDropped("/tmp/plan photo.png", {300, 200});
    EXPECT_EQ(log, "drop:/tmp/plan photo.png@300,200 ");
}

TEST_F(FPAppDelegateTest, AConfirmationOnScreenTakesEveryTapAndAnswersReturnAndEscape)
{
    FPAppDelegate delegate;
    std::string log;
    auto scene = FPScene::create<LifecycleScene>(&log);
    // Running the scene lets screen taps reach it and its popup.
    SHDirector::sharedDirector().runWithScene(scene);
    std::string answers;
    auto ask = [&] {
        FPPopupManager::presentActionSheetWithTitle("Delete Project", "", std::string("Delete"),
                                                    [&] { answers += "delete "; }, [&] { answers += "cancel "; });
    };
    ask();
    ASSERT_TRUE(FPPopupManager::popupIsShowing());
    // A tap beside the choices is the popup's and answers nothing.
    EXPECT_TRUE(scene->singleTapOneFingerAtScreenPoint({1, 1}, {1, 1}));
    EXPECT_EQ(answers, "");
    delegate.applicationKeyDown(SHKey::Escape, {});
    EXPECT_EQ(answers, "cancel ");
    // Return never answers a destructive choice: only a tap on it does.
    ask();
    delegate.applicationKeyDown(SHKey::Return, {});
    // Return on a sheet whose only choice is destructive answers cancel.
    EXPECT_EQ(answers, "cancel cancel ");
    ask();
    FPPopup* popup = FPPopupManager::presentedPopup();
    // Action 0 is the destructive choice. Its middle is found from its frame: for example, origin
    // (100, 300) and size (200, 40) give (200, 320).
    CGRect destroy = popup->frameOfActionAtIndex(0);
    CGPoint middle{destroy.origin.x + destroy.size.width / 2, destroy.origin.y + destroy.size.height / 2};
    EXPECT_TRUE(scene->singleTapOneFingerAtScreenPoint(middle, middle));
    EXPECT_EQ(answers, "cancel cancel delete ");
    // Answered: taps reach the scene again.
    EXPECT_FALSE(FPPopupManager::popupIsShowing());
    // With the popup gone, LifecycleScene does not take the tap, so it reports false.
    EXPECT_FALSE(scene->singleTapOneFingerAtScreenPoint({1, 1}, {1, 1}));
    FPPopupManager::reset();
}

} // namespace
