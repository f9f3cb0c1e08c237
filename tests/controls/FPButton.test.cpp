/*
 * Builds small button trees with buttonDictionary and drives them through FPButtonManager and
 * FPButton. FPButtonFamily rebuilds one fixed tree for each test. Its states() reads every
 * member's state into a map, so a whole family can be compared in one expectation. Other tests
 * build their own trees on a RecordingButtonScene and settle the manager before they touch, pan or
 * measure. Positions are given through the setDisplayPosition calls, and touches are tested at
 * those points.
 */
#include "ButtonTestSupport.hpp"

#include "controls/FPButtonGroup.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHSprite.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

namespace {

// root (method 0)
//   1 (children 11, 12; 11 has child 111)
//   2 (disables its siblings; child 21)
//   3 (deactivated)
//   4 (title popup)
KTPlistDictionary familyTree()
{
    // The root and buttons 1, 11 and 2 get method 0 because they have children; the others write
    // no ChildrenDistributionMethod.
    return buttonDictionary({.method = 0},
        {buttonDictionary({.id = 1, .method = 0},
                          {buttonDictionary({.id = 11, .method = 0}, {buttonDictionary({.id = 111})}),
                           buttonDictionary({.id = 12})}),
         buttonDictionary({.id = 2, .method = 0, .disableSiblings = true}, {buttonDictionary({.id = 21})}),
         buttonDictionary({.id = 3, .activated = false}),
         buttonDictionary({.id = 4, .type = "title_popup"})});
}

class FPButtonFamily : public ButtonTest {
protected:
    void SetUp() override
    {
        ButtonTest::SetUp();
        // The manager is rebuilt in SetUp, so each test starts with every button in its initial
        // state.
        manager = FPButtonManager::withDesignScene(&scene, buttonsData(familyTree()));
    }
    // In these tests 0 means hidden, 1 shown and 2 selected, as the step names and the
    // FPButtonState comparisons elsewhere bear out.
    std::map<int, std::int64_t> states() const
    {
        std::map<int, std::int64_t> out;
        for (int id : {1, 11, 111, 12, 2, 21, 3, 4})
            out[id] = manager->getStateOfButtonWithID(id);
        return out;
    }
    RecordingButtonScene scene;
    std::shared_ptr<FPButtonManager> manager;
};

} // namespace

TEST_F(FPButtonFamily, StateTransitionsOfAButtonAndItsFamily)
{
    using States = std::map<int, std::int64_t>;
    struct Step {
        const char* name;
        std::int64_t state;
        int id;
        States expected;
    } steps[] = {
        {"the root shows its activated children", 2, 0,
         {{1, 1}, {11, 0}, {111, 0}, {12, 0}, {2, 1}, {21, 0}, {3, 0}, {4, 1}}},
        {"selecting a grandchild selects its ancestors and shows its siblings and children", 2, 111,
         {{1, 2}, {11, 2}, {111, 2}, {12, 1}, {2, 1}, {21, 0}, {3, 0}, {4, 1}}},
        {"selecting a sibling unselects the other and hides its children", 2, 12,
         {{1, 2}, {11, 1}, {111, 0}, {12, 2}, {2, 1}, {21, 0}, {3, 0}, {4, 1}}},
        {"a button that disables its siblings hides them and their children", 2, 2,
         {{1, 0}, {11, 0}, {111, 0}, {12, 0}, {2, 2}, {21, 1}, {3, 0}, {4, 0}}},
        {"unselecting it brings the siblings back and hides its children", 1, 2,
         {{1, 1}, {11, 0}, {111, 0}, {12, 0}, {2, 1}, {21, 0}, {3, 0}, {4, 1}}},
        {"a deactivated button asked to be selected stays hidden", 2, 3,
         {{1, 1}, {11, 0}, {111, 0}, {12, 0}, {2, 1}, {21, 0}, {3, 0}, {4, 1}}},
    };
    // The steps run in order on one manager, and each starts from the state the previous step
    // left. In step 2, selecting 111 selects 1 and 11 and shows 12, while 2 and 4 stay shown. In
    // step 4, selecting 2 hides 1, its descendants and the title popup 4. Unselecting 2 in step 5
    // restores the state from step 1.
    for (const Step& step : steps) {
        // Id 0 stands for the root, which is reached through masterButton because the root
        // dictionary writes no ButtonID.
        FPButton* button = step.id == 0 ? manager->masterButton() : manager->getButtonWithID(step.id);
        ASSERT_NE(button, nullptr) << step.name;
        button->setState(step.state);
        EXPECT_EQ(states(), step.expected) << step.name;
    }
}

TEST_F(FPButtonFamily, DisablingAllFamilyMembersAndActivation)
{
    manager->masterButton()->setState(FPButtonStateSelected);
    // Selecting 111 through the manager also selects 1 and 11, so disableAllFamilyMembers has a
    // fully selected chain to clear.
    manager->setState(FPButtonStateSelected, 111);
    FPButton* one = manager->getButtonWithID(1);
    one->disableAllFamilyMembers();
    EXPECT_EQ(manager->getStateOfButtonWithID(1), 0);
    EXPECT_EQ(manager->getStateOfButtonWithID(11), 0);
    EXPECT_EQ(manager->getStateOfButtonWithID(111), 0);

    FPButton* three = manager->getButtonWithID(3);
    // Button 3 is a child of the selected root, so activating it shows it. Button 11's parent was
    // just disabled, so activating 11 leaves it hidden.
    three->activate();
    EXPECT_EQ(three->state(), FPButtonStateEnabled) << "activated under a selected parent, it shows";
    three->deactivate();
    EXPECT_EQ(three->state(), FPButtonStateDisabled);
    FPButton* eleven = manager->getButtonWithID(11);
    eleven->deactivate();
    eleven->activate();
    EXPECT_EQ(eleven->state(), FPButtonStateDisabled) << "its parent is hidden, so activating it opens nothing";
    EXPECT_EQ(one->state(), FPButtonStateDisabled);
}

TEST_F(FPButtonFamily, UnknownStateWarnsAndChangesNothing)
{
    FPButton* one = manager->getButtonWithID(1);
    manager->masterButton()->setState(FPButtonStateSelected);
    ::testing::internal::CaptureStdout();
    // 7 is not a state. The warning is expected word for word with no newline, and the button
    // keeps the Enabled state it had.
    one->setState(7);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "WARNING: Unknown FPButton state...");
    EXPECT_EQ(one->state(), FPButtonStateEnabled);
}

TEST_F(FPButtonFamily, LookupsOfMissingIDsAnswerNone)
{
    EXPECT_EQ(manager->getButtonWithID(999), nullptr);
    EXPECT_EQ(manager->getStateOfButtonWithID(999), 0);
    EXPECT_FALSE(manager->buttonIsSelectedWithID(999));
    EXPECT_TRUE(manager->getChildrenButtonsOfButtonID(999).empty());
    // Selecting a missing id is expected to change nothing; the lookups below still give the tree
    // as built.
    manager->setState(FPButtonStateSelected, 999);
    ASSERT_EQ(manager->getChildrenButtonsOfButtonID(1).size(), 2u);
    // familyMemberButtonWithButtonID on 11 reaches its child 111.
    EXPECT_EQ(manager->getButtonWithID(11)->familyMemberButtonWithButtonID(111)->buttonID(), 111);
}

TEST_F(FPButtonFamily, TransitionsSlideAndFadeOverTheSlideDuration)
{
    FPButton* one = manager->getButtonWithID(1);
    // The first point is where the button rests when selected and the second where it rests when
    // shown: x reaches 100 once shown and 300 once selected. The third point is not checked here.
    one->setDisplayPositionSelected({300, 200}, {100, 200}, {0, 0});
    manager->masterButton()->setState(FPButtonStateSelected);
    // At the moment it is shown the button is fully transparent and its sprite is invisible. One
    // slideDuration later it is opaque and at x 100.
    EXPECT_DOUBLE_EQ(one->alpha(), 0);
    EXPECT_FALSE(one->hostSprite().isVisible()) << "an invisible button shows no picture";
    manager->update(one->slideDuration());
    EXPECT_NEAR(one->position().x, 100, 0.001);
    EXPECT_DOUBLE_EQ(one->alpha(), 1);
    EXPECT_TRUE(one->hostSprite().isVisible());
    one->setState(FPButtonStateSelected);
    manager->update(one->slideDuration());
    EXPECT_NEAR(one->position().x, 300, 0.001);
    // One more small update drops the finished path and leaves the button where the slide ended.
    manager->update(0.01);
    EXPECT_EQ(one->positionPath(), nullptr) << "finished slides are dropped";
    EXPECT_NEAR(one->position().x, 300, 0.001);
}

TEST_F(FPButtonFamily, ButtonsThatSlideFromTheTouchPointComeFromItAndGoBackToIt)
{
    KTPlistDictionary child = buttonDictionary({.id = 5});
    // Set directly because ButtonSpec has no field for it.
    child.set("SlideFromRecentTouchPoint", "yes");
    auto m = FPButtonManager::withDesignScene(&scene, buttonsData(buttonDictionary({.method = 0}, {child})));
    FPButton* five = m->getButtonWithID(5);
    five->setDisplayPosition({500, 500});
    scene.touch = {40, 60};
    m->masterButton()->setState(FPButtonStateSelected);
    // When shown, the button starts at the touch point (40, 60) and slides to its display position
    // at 500. When disabled, it goes back to the touch point of that moment, (70, 80), not the
    // earlier one.
    EXPECT_NEAR(five->position().x, 40, 0.001);
    settle(*m);
    EXPECT_NEAR(five->position().x, 500, 0.001);
    scene.touch = {70, 80};
    five->disableButton();
    settle(*m);
    EXPECT_NEAR(five->position().x, 70, 0.001);
    EXPECT_NEAR(five->position().y, 80, 0.001);
}

TEST_F(FPButtonFamily, TouchTogglesAVisibleButtonAndTitlePopupsNeverTakeATap)
{
    FPButton* one = manager->getButtonWithID(1);
    FPButton* four = manager->getButtonWithID(4);
    one->setDisplayPosition({100, 100});
    four->setDisplayPosition({300, 100});
    // Before the root is selected, button 1 is hidden, so a tap on its position finds nothing.
    EXPECT_EQ(manager->attemptToUseTouchAtPoint({100, 100}), nullptr) << "hidden buttons take no tap";
    manager->masterButton()->setState(FPButtonStateSelected);
    settle(*manager);
    EXPECT_EQ(manager->attemptToUseTouchAtPoint({300, 100}), nullptr);
    EXPECT_EQ(four->state(), FPButtonStateEnabled);
    // 100 plus half the scaled width, less 1, lies just inside the right edge, so the tap area is
    // the scaled width centred on the position. The first tap selects 1 and the second tap
    // unselects it.
    EXPECT_EQ(manager->attemptToUseTouchAtPoint({100 + one->scaledWidth() / 2 - 1, 100}), one);
    EXPECT_EQ(one->state(), FPButtonStateSelected);
    EXPECT_EQ(manager->attemptToUseTouchAtPoint({100, 100}), one);
    EXPECT_EQ(one->state(), FPButtonStateEnabled);
    EXPECT_EQ(manager->attemptToUseTouchAtPoint({700, 700}), nullptr);
}

TEST_F(FPButtonFamily, TouchGoesToChildrenBeforeTheirParents)
{
    // Children are added to the manager before their parent: a child on top of its parent wins.
    FPButton* one = manager->getButtonWithID(1);
    FPButton* eleven = manager->getButtonWithID(11);
    manager->masterButton()->setState(FPButtonStateSelected);
    one->setState(FPButtonStateSelected);
    one->setDisplayPosition({100, 100});
    eleven->setDisplayPosition({100, 100});
    settle(*manager);
    EXPECT_EQ(manager->attemptToUseTouchAtPoint({100, 100}), eleven);
}

TEST_F(ButtonTest, PanPicksAPannableButtonUnderOrNearThePoint)
{
    RecordingButtonScene scene;
    auto m = FPButtonManager::withDesignScene(
        &scene, buttonsData(buttonDictionary({.method = 0}, {buttonDictionary({.id = 1, .pannable = true}),
                                                             buttonDictionary({.id = 2, .pannable = true}),
                                                             buttonDictionary({.id = 3})})));
    FPButton* one = m->getButtonWithID(1);
    FPButton* two = m->getButtonWithID(2);
    FPButton* three = m->getButtonWithID(3);
    one->setDisplayPosition({200, 400});
    two->setDisplayPosition({600, 400});
    three->setDisplayPosition({400, 400});
    m->masterButton()->setState(FPButtonStateSelected);
    settle(*m);
    // Half the width places each test point relative to an edge. 40 points past the edge still
    // picks 1 but 60 points past picks nothing, so the reach is between the two. A point 10 short
    // of 2's left edge is nearer 2 than 1.
    double half = one->scaledWidth() / 2;
    struct Row {
        const char* name;
        CGPoint point;
        FPButton* expected;
    } rows[] = {
        {"on the button", {200, 400}, one},
        {"40 points beside it", {200 + half + 40, 400}, one},
        {"60 points beside it", {200 - half - 60, 400}, nullptr},
        {"on a button that cannot be panned", {400, 400}, nullptr},
        {"nearer the second", {600 - half - 10, 400}, two},
    };
    for (const Row& row : rows)
        EXPECT_EQ(m->attemptToUsePanAtPoint(row.point), row.expected) << row.name;
    // Once 2 is hidden and settled, a pan on its centre picks nothing.
    two->disableButton();
    settle(*m);
    EXPECT_EQ(m->attemptToUsePanAtPoint({600, 400}), nullptr) << "hidden buttons cannot be panned";
}

TEST_F(ButtonTest, TextureNamesFollowTypeChildrenAndState)
{
    RecordingButtonScene scene;
    auto m = FPButtonManager::withDesignScene(
        &scene, buttonsData(buttonDictionary(
                    {.method = 0}, {buttonDictionary({.id = 1}, {buttonDictionary({.id = 11})}),
                                    buttonDictionary({.id = 2, .type = "double_popup"}),
                                    buttonDictionary({.id = 3, .type = "home"}),
                                    buttonDictionary({.id = 4, .type = "vertical"}),
                                    buttonDictionary({.id = 5, .type = "title_popup"}),
                                    buttonDictionary({.id = 6, .type = "floor"}),
                                    buttonDictionary({.id = 7, .type = "something else"})})));
    // The child count is passed in rather than read from the tree: button 1 gives the B picture
    // with one child and the A picture with none. Each type maps to its own picture number, and an
    // unknown type falls back to the popup pictures.
    struct Row {
        int id;
        std::size_t children;
        std::int64_t state;
        const char* expected;
    } rows[] = {
        {1, 1, 1, "button_1_B_unselected.png"}, {1, 0, 2, "button_1_A_selected.png"},
        {2, 0, 1, "button_6_A_unselected.png"}, {3, 0, 2, "button_2_selected.png"},
        {4, 0, 2, "button_3.png"},              {5, 0, 1, "button_5.png"},
        {6, 0, 1, "button_4_unselected.png"},   {7, 0, 1, "button_1_A_unselected.png"},
    };
    // The root is selected first so its children can take the states in the rows.
    m->masterButton()->setState(FPButtonStateSelected);
    for (const Row& row : rows) {
        FPButton* button = m->getButtonWithID(row.id);
        button->setState(row.state);
        EXPECT_EQ(button->getButtonTextureFilenameWithNumberOfChildrenButtons(row.children), row.expected) << row.id;
    }
    FPButton* title = m->getButtonWithID(5);
    EXPECT_EQ(title->getFontName(), "ArialNarrowBold");
    EXPECT_EQ(title->label()->colour(), SHColour::white());
    EXPECT_EQ(m->getButtonWithID(1)->label()->colour(), SHColour::black());
}

TEST_F(ButtonTest, ScalesFontsAndLabelAreasForTabletAndPhone)
{
    struct Row {
        const char* name;
        CGSize view;
        bool phone;
        // Per view: on the tablet, popups scale to 0.75, home buttons to 0.8, and the medium font
        // is 20. On both phones the medium font is 10, and the small phone's popups scale to 0.9.
        double popupScale, homeScale, mediumFont;
    } rows[] = {
        {"tablet", kTablet, false, 0.75, 0.8, 20},
        {"large phone", kPhone, true, 1, 1, 10},
        {"small phone", {480, 320}, true, 0.9, 1, 10},
    };
    for (const Row& row : rows) {
        useView(row.view, row.phone);
        RecordingButtonScene scene;
        // A new manager for each row, built after useView, so its buttons are made for that row's
        // view.
        auto m = FPButtonManager::withDesignScene(
            &scene, buttonsData(buttonDictionary({.method = 0}, {buttonDictionary({.id = 1}),
                                                                 buttonDictionary({.id = 2, .type = "home"})})));
        FPButton* popup = m->getButtonWithID(1);
        FPButton* home = m->getButtonWithID(2);
        EXPECT_DOUBLE_EQ(popup->getUniversalScaleForType(), row.popupScale) << row.name;
        EXPECT_DOUBLE_EQ(home->getUniversalScaleForType(), row.homeScale) << row.name;
        EXPECT_DOUBLE_EQ(popup->getFontSize(), row.mediumFont) << row.name;
        CGSize sprite = popup->hostSprite().contentSize();
        // The label area is 80% of the unscaled sprite width: 0.8 times 128 gives 102.4 on the
        // tablet and 0.8 times 64 gives 51.2 on a phone.
        EXPECT_DOUBLE_EQ(popup->labelDimensionsSize().width, 0.8 * sprite.width) << row.name;
        EXPECT_DOUBLE_EQ(popup->hostSprite().scaleX(), row.popupScale) << row.name;
        // The phone's pictures are the tablet's at half size.
        EXPECT_DOUBLE_EQ(sprite.width, row.phone ? 64 : 128) << row.name;
    }
}

TEST_F(ButtonTest, AlternateTextAndLabelText)
{
    RecordingButtonScene scene;
    KTPlistDictionary snap = buttonDictionary({.id = 1, .label = "SNAP\nON"});
    snap.set("AlternateText", "SNAP\nOFF");
    auto m = FPButtonManager::withDesignScene(&scene, buttonsData(buttonDictionary({.method = 0}, {snap})));
    FPButton* button = m->getButtonWithID(1);
    EXPECT_EQ(button->label()->string(), "SNAP\nON");
    button->showAlternateLabelText(true);
    EXPECT_EQ(button->label()->string(), "SNAP\nOFF");
    // Each setter shows the text it sets, even while the alternate text is showing. labelText
    // still answers the label text "X" after "Y" is shown.
    button->setLabelText("X");
    EXPECT_EQ(button->label()->string(), "X");
    button->setAlternateText("Y");
    EXPECT_EQ(button->label()->string(), "Y");
    EXPECT_EQ(button->labelText(), "X");
}

TEST_F(FPButtonFamily, GroupsAnswerByRole)
{
    // The group holds buttons found by id through the manager; an id with no button adds nothing.
    FPButtonGroup group(manager.get());
    group.addButtonWithID(11);
    group.addButtonWithID(12);
    group.addButtonWithID(999);
    EXPECT_EQ(group.weakButtonReferences().size(), 2u) << "a missing ID adds nothing";
    EXPECT_FALSE(group.anyButtonIsEnabled());
    // With nothing selected, firstSelectedButtonID answers the largest int64 value.
    EXPECT_EQ(group.firstSelectedButtonID(), std::numeric_limits<std::int64_t>::max());
    manager->setState(FPButtonStateSelected, 12);
    EXPECT_TRUE(group.anyButtonIsSelected());
    EXPECT_TRUE(group.anyButtonIsEnabled());
    EXPECT_EQ(group.firstSelectedButtonID(), 12);
    EXPECT_TRUE(group.containsSelectedButtonWithID(12));
    EXPECT_FALSE(group.containsSelectedButtonWithID(11));
    EXPECT_TRUE(group.containsButton(manager->getButtonWithID(11)));
    EXPECT_FALSE(group.containsButton(manager->getButtonWithID(2)));
    FPButtonGroup other(manager.get());
    other.addButtonWithID(2);
    // Adds the other group's button 2, so the count goes from 2 to 3.
    group.addAllButtonInOtherGroup(other);
    EXPECT_EQ(group.weakButtonReferences().size(), 3u);
    // Unselecting returns 12 to Enabled, so it stays shown rather than hidden.
    group.unselectAnySelectedButtonInGroup();
    EXPECT_EQ(manager->getStateOfButtonWithID(12), FPButtonStateEnabled);
}
