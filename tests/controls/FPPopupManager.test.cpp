/*
 * Tests the popup manager's alerts and action sheets in a scene run by the shared director. They
 * check where a popup sits and in what order, and that taps and keys are swallowed while one shows
 * but pass to the scene otherwise. They also check how popups asked for meanwhile queue and how a
 * sheet is placed on each device idiom. The fixture makes its scene current in SetUp, and TearDown
 * resets the manager before dropping the scene, so no popup state outlives a test.
 */
#include "controls/FPPopupManager.hpp"

#include "ButtonTestSupport.hpp"

#include "rendering/SHDirector.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHScene.hpp"
#include "rendering/SceneHostTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Centre of a rectangle, e.g. origin (10, 20) and size 100 by 40 give (60, 40); used to tap the
// middle of a choice.
CGPoint centreOf(const CGRect& r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }

// True when the rectangle lies wholly within a view of that size starting at the origin; touching
// an edge still counts as inside.
bool inside(const CGRect& inner, CGSize view)
{
    return inner.origin.x >= 0 && inner.origin.y >= 0 && inner.origin.x + inner.size.width <= view.width &&
           inner.origin.y + inner.size.height <= view.height;
}

class Popups : public ButtonTest {
protected:
    void SetUp() override
    {
        ButtonTest::SetUp();
        scene = std::make_shared<SHScene>();
        // Running the scene gives popups a parent to be added to; without a director scene nothing
        // shows.
        SHDirector::sharedDirector().runWithScene(scene);
    }
    void TearDown() override
    {
        // The manager is reset before the scene goes, so a shown or queued popup cannot carry into
        // the next test.
        FPPopupManager::reset();
        scene.reset();
        ButtonTest::TearDown();
    }
    void presentDeleteSheet()
    {
        // "Delete" is the destructive choice; each closure records its answer, so a test can tell
        // which one ran.
        FPPopupManager::presentActionSheetWithTitle(
            "Delete Floor", "Are you sure?", std::string("Delete"), [this] { answers.push_back("delete"); },
            [this] { answers.push_back("cancel"); });
    }
    std::shared_ptr<SHScene> scene;
    // The answers in the order their closures ran.
    std::vector<std::string> answers;
};

} // namespace

TEST_F(Popups, AnAlertShowsInTheSceneAndItsOKOnlyClosesIt)
{
    FPPopupManager::showAlertWithTitle("Export", "Nothing to export.");
    FPPopup* popup = FPPopupManager::presentedPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->parent(), scene.get());
    // The popup is a direct child of the scene at the manager's popup z-order.
    EXPECT_EQ(popup->zOrder(), FPPopupManager::kPopupZ);
    ASSERT_EQ(popup->actions().size(), 1u);
    EXPECT_EQ(popup->actions()[0].title, "OK");
    // In the middle of the view.
    CGPoint middle = centreOf(popup->panelFrame());
    // A tolerance of one point absorbs rounding of the centred panel.
    EXPECT_NEAR(middle.x, kTablet.width / 2, 1);
    EXPECT_NEAR(middle.y, kTablet.height / 2, 1);

    // A tap beside the choices is taken and changes nothing.
    EXPECT_TRUE(FPPopupManager::attemptToUseTapAtPoint({5, 5}));
    CGRect panel = popup->panelFrame();
    // A point inside the panel, 10 in from its left and 5 below its top in y-up coordinates, away
    // from the choice.
    EXPECT_TRUE(FPPopupManager::attemptToUseTapAtPoint({panel.origin.x + 10, panel.origin.y + panel.size.height - 5}));
    ASSERT_TRUE(FPPopupManager::popupIsShowing());
    // Only a tap on the OK choice closes the alert.
    EXPECT_TRUE(FPPopupManager::attemptToUseTapAtPoint(centreOf(FPPopupManager::presentedPopup()->frameOfActionAtIndex(0))));
    EXPECT_FALSE(FPPopupManager::popupIsShowing());
    // Closing removes the popup node from the scene.
    EXPECT_TRUE(scene->children().empty());
    // Without a popup taps and keys go to the scene.
    EXPECT_FALSE(FPPopupManager::attemptToUseTapAtPoint({5, 5}));
    EXPECT_FALSE(FPPopupManager::keyDown(SHKey::Return));
}

TEST_F(Popups, ADeleteSheetAnswersTapsOnItsChoicesReturnAndEscape)
{
    struct Row {
        const char* name;
        std::function<void(FPPopup&)> answer;
        const char* expected;
    };
    // Each row answers a fresh sheet one way; Return maps to Cancel, never to the destructive
    // choice.
    const Row rows[] = {
        {"tap delete", [](FPPopup& p) { FPPopupManager::attemptToUseTapAtPoint(centreOf(p.frameOfActionAtIndex(0))); },
         "delete"},
        {"tap cancel", [](FPPopup& p) { FPPopupManager::attemptToUseTapAtPoint(centreOf(p.frameOfActionAtIndex(1))); },
         "cancel"},
        {"return cancels, never deletes", [](FPPopup&) { FPPopupManager::keyDown(SHKey::Return); }, "cancel"},
        {"escape", [](FPPopup&) { FPPopupManager::keyDown(SHKey::Escape); }, "cancel"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared so each row sees only its own answer.
        answers.clear();
        presentDeleteSheet();
        FPPopup* popup = FPPopupManager::presentedPopup();
        ASSERT_TRUE(popup);
        ASSERT_EQ(popup->actions().size(), 2u);
        EXPECT_EQ(popup->actions()[0].title, "Delete");
        EXPECT_EQ(popup->actions()[0].style, FPPopupActionStyle::Destructive);
        EXPECT_EQ(popup->actions()[1].title, "Cancel");
        // Taps outside the choices and other keys leave it waiting.
        EXPECT_TRUE(FPPopupManager::attemptToUseTapAtPoint({1, 1}));
        EXPECT_TRUE(FPPopupManager::attemptToUseTapAtPoint({kTablet.width - 1, kTablet.height - 1}));
        EXPECT_TRUE(FPPopupManager::keyDown(SHKey::Tab));
        EXPECT_TRUE(answers.empty());
        row.answer(*popup);
        // Exactly one closure ran, and only once.
        EXPECT_EQ(answers, std::vector<std::string>{row.expected});
        EXPECT_FALSE(FPPopupManager::popupIsShowing());
    }
}

TEST_F(Popups, ASheetWithoutClosuresOrTitleStillCloses)
{
    // No destructive title gives an empty first choice, and null closures must not stop Return
    // from closing the sheet.
    FPPopupManager::presentActionSheetWithTitle("Delete", "", std::nullopt, nullptr, nullptr);
    ASSERT_TRUE(FPPopupManager::presentedPopup());
    EXPECT_EQ(FPPopupManager::presentedPopup()->actions()[0].title, "");
    FPPopupManager::keyDown(SHKey::Return);
    EXPECT_FALSE(FPPopupManager::popupIsShowing());
}

TEST_F(Popups, PopupsAskedForMeanwhileWaitTheirTurn)
{
    FPPopupManager::showAlertWithTitle("First", "");
    // A closure that asks again is answered after the popup has gone.
    FPPopupManager::presentActionSheetWithTitle("Second", "", std::string("Delete"),
                                                [] { FPPopupManager::showAlertWithTitle("Third", ""); }, nullptr);
    // The sheet waits in the queue while the first alert shows.
    EXPECT_EQ(FPPopupManager::presentedPopup()->title(), "First");
    EXPECT_EQ(FPPopupManager::numberOfWaitingPopups(), 1u);
    FPPopupManager::keyDown(SHKey::Escape); // an alert without a cancel choice: its OK
    EXPECT_EQ(FPPopupManager::presentedPopup()->title(), "Second");
    // Answering Delete runs its closure, which asks for Third; Third shows only once Second has
    // been removed, so the scene holds a single popup.
    FPPopupManager::answerWithActionAtIndex(0);
    ASSERT_TRUE(FPPopupManager::presentedPopup());
    EXPECT_EQ(FPPopupManager::presentedPopup()->title(), "Third");
    EXPECT_EQ(scene->children().size(), 1u);
}

TEST_F(Popups, WithoutASourceViewNothingShowsAndTheWarningSaysSo)
{
    // With the director reset there is no view to present on, so presenting only prints the
    // warning, with no trailing newline.
    SHDirector::sharedDirector().reset();
    ::testing::internal::CaptureStdout();
    presentDeleteSheet();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "WARNING: Cannot find a source view to present the alert controller on - aborting...");
    EXPECT_FALSE(FPPopupManager::popupIsShowing());
    // Building an alert controller also yields null without a view.
    EXPECT_EQ(FPPopupManager::alertControllerWithTitle("a", "b", FPPopupStyleAlert, nullptr), nullptr);
}

TEST_F(Popups, ASheetIsAPopoverOnTabletsAndSitsAtTheBottomOnPhones)
{
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "tablet");
        CGSize view = phone ? kPhone : kTablet;
        // The scene's content size is set to the same view so placement uses it.
        useView(view, phone);
        scene->setContentSize(view);
        presentDeleteSheet();
        FPPopup* popup = FPPopupManager::presentedPopup();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->presentsAsPopover(), !phone);
        CGRect panel = popup->panelFrame();
        EXPECT_TRUE(inside(panel, view));
        // On a phone the sheet lies in the lowest quarter, since y grows upward; on a tablet it is
        // centred horizontally.
        if (phone)
            EXPECT_LT(panel.origin.y, view.height / 4);
        else
            EXPECT_NEAR(centreOf(panel).x, view.width / 2, 1);
        // The choices lie in the panel, one above the other, the cancel choice at the bottom.
        CGRect destructive = popup->frameOfActionAtIndex(0), cancel = popup->frameOfActionAtIndex(1);
        // The destructive choice has the larger y, so it sits above Cancel.
        EXPECT_GT(destructive.origin.y, cancel.origin.y);
        EXPECT_NEAR(cancel.origin.y, panel.origin.y, 0.5);
        // Escape closes the sheet so the next idiom presents a fresh one.
        FPPopupManager::keyDown(SHKey::Escape);
    }
}

// One alert shows and one waits; once the director and scene are gone, neither shows and taps pass
// through.
TEST_F(Popups, APopupWhoseSceneHasGoneIsDropped)
{
    FPPopupManager::showAlertWithTitle("First", "");
    FPPopupManager::showAlertWithTitle("Second", "");
    SHDirector::sharedDirector().reset();
    scene.reset();
    EXPECT_FALSE(FPPopupManager::popupIsShowing());
    EXPECT_FALSE(FPPopupManager::attemptToUseTapAtPoint({1, 1}));
}
