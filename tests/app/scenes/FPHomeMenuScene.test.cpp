/*
 * Drives the home menu scene through taps at world-space centres, the shared key input, popups,
 * the application delegate and the storage, and checks what it shows and writes. HomeMenuTest runs
 * each scene under the shared director and resets the rating prompt, popups and keyboard around
 * every test. It replaces the design scene factory with one that builds EditorStandIn, which
 * records the selected project when the editor is opened. namesOnDisk and namesOnSlider compare
 * the stored order with the slider's order. Separate tests cover each screen's end layout at
 * tablet and phone sizes, skipping the intro, naming, slider snapping, rename, duplicate and
 * delete, keyboard and wheel, and the about page.
 */
#include "app/scenes/FPHomeMenuScene.hpp"

#include "app/AppManager.hpp"
#include "app/AppTestSupport.hpp"
#include "app/FPAppDelegate.hpp"
#include "app/projects/FPProject.hpp"
#include "app/projects/FPStorage.hpp"
#include "app/scenes/FPAboutNode.hpp"
#include "app/scenes/FPDesignScene.hpp"
#include "app/scenes/FPProjectPreview.hpp"
#include "app/scenes/FPProjectSlider.hpp"
#include "app/scenes/KTActivityIndicator.hpp"
#include "app/services/KTRatingPrompt.hpp"
#include "app/services/KTWebAddress.hpp"
#include "controls/FPPopupManager.hpp"
#include "controls/KTLabelTTF.hpp"
#include "controls/KTSprite.hpp"
#include "library/storage/KTStorage.hpp"
#include "rendering/SceneHostTestSupport.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHLabel.hpp"
#include "ScopedEnvironment.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Stands in for the plan editor: remembers which project it was opened on.
class EditorStandIn : public FPScene {
public:
    // Reads the menu's selected project at construction, so project keeps whatever was selected at
    // the moment the factory built the editor.
    explicit EditorStandIn(ConstructionKey key) : FPScene(key), project(AppManager::sharedInstance().menuSelectedProject()) {}
    std::shared_ptr<FPProject> project;
};

// Converts only the centre of the parent-space bounding box to world space; a node without a
// parent keeps its local centre.
CGPoint centreOf(const KTNode& node)
{
    CGRect box = node.boundingBox();
    CGPoint local{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    const SHNode* parent = node.node()->parent();
    return parent ? parent->convertToWorldSpace(local) : local;
}

// Keeps the order in which FPStorage::readAndInitAllProjects returns projects; the tests expect
// the newest or most recently renamed first.
std::vector<std::string> namesOnDisk()
{
    std::vector<std::string> names;
    for (const auto& project : FPStorage::readAndInitAllProjects())
        names.push_back(project->projectName());
    return names;
}

// Empty when the scene has no slider, as on the home and new screens.
std::vector<std::string> namesOnSlider(const FPHomeMenuScene& scene)
{
    std::vector<std::string> names;
    if (scene.projectSlider())
        for (const auto& preview : scene.projectSlider()->projectPreviews())
            names.push_back(preview->project()->projectName());
    return names;
}

class HomeMenuTest : public AppSceneTest {
protected:
    // Every test starts with no rating-prompt count, no popup and no keyboard. The factory
    // captures this and stores each editor it builds in editor, so a test can see whether and on
    // which project the editor opened.
    void SetUp() override
    {
        AppSceneTest::SetUp();
        KTRatingPrompt::shared().reset();
        FPPopupManager::reset();
        AppManager::sharedInstance().keyInput().hideKeyboardIfShowing();
        AppManager::sharedInstance().setDesignSceneFactory([this] {
            editor = FPScene::create<EditorStandIn>();
            return editor;
        });
    }
    void TearDown() override
    {
        AppManager::sharedInstance().keyInput().hideKeyboardIfShowing();
        // The factory captures the fixture, so it is cleared before the fixture goes away.
        AppManager::sharedInstance().setDesignSceneFactory({});
        FPPopupManager::reset();
        KTWebAddress::setOpenerForTesting({});
        // Both scenes are released before the base teardown.
        editor.reset();
        scene.reset();
        AppSceneTest::TearDown();
    }

    // Projects created in this order; the list shows the last one first.
    static void createProjects(const std::vector<std::string>& names)
    {
        // Each call creates, saves and selects a project; with A, B and C the slider lists C, B,
        // A.
        for (const std::string& name : names)
            FPStorage::createSaveSelectNewProjectWithName(name);
        // Clears the selection left by the last creation, so the menu opens with none.
        AppManager::sharedInstance().setMenuSelectedProject(nullptr);
    }

    // The home menu, past its intro and settled on the home screen.
    void openMenu()
    {
        // Three seconds of frames carry the scene past its intro, so menuIsActive is true
        // afterwards.
        scene = FPScene::create<FPHomeMenuScene>();
        SHDirector::sharedDirector().runWithScene(scene);
        run(3.0);
    }
    // Frames of a sixtieth of a second.
    static void run(double seconds)
    {
        // One second is sixty frames.
        for (double t = 0; t < seconds; t += 1.0 / 60)
            frame(1.0 / 60);
    }
    // Returns whether the scene used the tap, which several tests assert is false while input is
    // blocked.
    bool tap(const KTNode& node) { return scene->singleTapOneFingerAtScreenPoint(centreOf(node), centreOf(node)); }
    void openEditScreen()
    {
        // A fatal assertion inside this helper ends only the helper, not the calling test.
        ASSERT_TRUE(tap(*scene->bottomActionLabel()));
        run(1.0);
        ASSERT_EQ(scene->state(), FPHomeMenuStateEdit);
    }
    std::shared_ptr<FPProjectPreview> central() const { return scene->projectSlider()->centralProjectPreview(); }
    static KTKeyInput& keys() { return AppManager::sharedInstance().keyInput(); }
    // Answers with the first action whose style matches, and fails the test when no action has
    // that style.
    static void answerPopup(FPPopupActionStyle style)
    {
        FPPopup* popup = FPPopupManager::presentedPopup();
        ASSERT_NE(popup, nullptr);
        for (std::size_t i = 0; i < popup->actions().size(); ++i)
            if (popup->actions()[i].style == style) {
                FPPopupManager::answerWithActionAtIndex(static_cast<std::int64_t>(i));
                return;
            }
        FAIL() << "no such choice";
    }

    std::shared_ptr<FPHomeMenuScene> scene;
    std::shared_ptr<EditorStandIn> editor;
};

// ---- Screens and their end positions ------------------------------------------------------------

struct Idiom {
    // The same shape as in the pictures test: phone selects the phone idiom through
    // TESSALY_DEVICE, and view is the director's view size.
    const char* name;
    bool phone;
    CGSize view;
};

// Where the elements end up on each screen, in screen fractions, and whether they show.
struct ScreenLayout {
    const char* name;
    FPHomeMenuState state;
    double lineY;
    CGPoint topLabel;
    bool topShows;
    CGPoint bottomLabel;
    bool bottomShows;
    bool backShows;
    bool aboutShows;
    bool newNameShows;
};

class HomeMenuScreens : public HomeMenuTest, public ::testing::WithParamInterface<std::tuple<Idiom, ScreenLayout>> {};

TEST_P(HomeMenuScreens, EachScreenEndsWithItsElementsInPlace)
{
    const auto& [idiom, layout] = GetParam();
    ScopedEnvironment environment;
    if (idiom.phone)
        environment.set("TESSALY_DEVICE", "phone");
    SHDirector::sharedDirector().setViewSize(idiom.view, 1);
    createProjects({"Cottage"});
    openMenu();
    // The intro must be over before a tap can choose a screen.
    ASSERT_TRUE(scene->menuIsActive());
    if (layout.state == FPHomeMenuStateNew)
        tap(*scene->topActionLabel());
    else if (layout.state == FPHomeMenuStateEdit)
        tap(*scene->bottomActionLabel());
    // One second lets the move to the new screen finish.
    run(1.0);
    ASSERT_EQ(scene->state(), layout.state);

    CGSize view = idiom.view;
    // Scales the fractions by the current view size, which is larger after the resize below; on
    // the tablet, home's top label at (0.5, 0.44) must be within 0.01 of (512, 337.92).
    auto near = [&](CGPoint actual, CGPoint fraction) {
        return std::abs(actual.x - fraction.x * view.width) < 0.01 && std::abs(actual.y - fraction.y * view.height) < 0.01;
    };
    // On the home screen the line sits at 0.666 of the height, 511.488 on the tablet; on the new
    // and edit screens it sits at 0.8.
    EXPECT_NEAR(scene->blackLineSprite()->position().y, layout.lineY * view.height, 0.01);
    // The black line is scaled to span the whole view width.
    EXPECT_NEAR(scene->blackLineSprite()->scaledContentSize().width, view.width, 0.01);
    EXPECT_TRUE(near(scene->topActionLabel()->position(), layout.topLabel));
    EXPECT_TRUE(near(scene->bottomActionLabel()->position(), layout.bottomLabel));
    // Alphas are compared exactly, so every fade has to be finished after the one second of
    // frames.
    EXPECT_EQ(scene->topActionLabel()->alpha(), layout.topShows ? 1 : 0);
    EXPECT_EQ(scene->bottomActionLabel()->alpha(), layout.bottomShows ? 1 : 0);
    EXPECT_EQ(scene->backLabel()->alpha(), layout.backShows ? 1 : 0);
    EXPECT_EQ(scene->aboutLabel()->alpha(), layout.aboutShows ? 1 : 0);
    EXPECT_EQ(scene->projectNewNameLabel()->alpha(), layout.newNameShows ? 1 : 0);
    EXPECT_EQ(scene->plansSprite()->alpha(), layout.state == FPHomeMenuStateHome ? 1 : 0);
    bool edit = layout.state == FPHomeMenuStateEdit;
    EXPECT_EQ(scene->renameProjectLabel()->alpha(), edit ? 1 : 0);
    EXPECT_EQ(scene->noExistingProjectsLabel()->alpha(), 0);
    // The slider exists only on the edit screen.
    EXPECT_EQ(bool(scene->projectSlider()), edit);
    if (edit) {
        // On the tablet this is (512, 276.48).
        EXPECT_TRUE(near(scene->projectSlider()->position(), {0.5, 0.36}));
    }
    // The logo stands on the line on the menus, and sits at the line's height on home.
    CGPoint logo = scene->logoSprite()->position();
    EXPECT_TRUE(near(logo, {0.5, layout.lineY}));
    // Anchor 0.5 centres the logo on the line on home; anchor 0 puts its bottom edge on the line
    // on the menus.
    EXPECT_EQ(scene->logoSprite()->anchorPoint().y, layout.state == FPHomeMenuStateHome ? 0.5 : 0);
    // The back label's top-left corner is inset by its own height both ways.
    double h = scene->backLabel()->scaledContentSize().height;
    // With a label 20 points high in a 768-point view, the box starts at x 20 and its top edge is
    // at 748.
    EXPECT_NEAR(scene->backLabel()->boundingBox().origin.x, h, 0.01);
    EXPECT_NEAR(scene->backLabel()->boundingBox().origin.y + h, view.height - h, 0.01);

    // Laying the screen out again for a new window size keeps the screen and places it anew.
    CGSize larger{view.width * 1.25, view.height * 1.25};
    // 1.25 times larger: 1280 by 960 on the tablet.
    SHDirector::sharedDirector().setViewSize(larger, 1);
    scene->windowResizeDetected();
    view = larger;
    EXPECT_EQ(scene->state(), layout.state);
    EXPECT_NEAR(scene->blackLineSprite()->position().y, layout.lineY * view.height, 0.01);
    EXPECT_TRUE(near(scene->topActionLabel()->position(), layout.topLabel));
    EXPECT_NEAR(scene->whiteFillSprite()->scaledContentSize().width, view.width, 0.01);
}

// Shared by the screen layout instances and the about-page stacking test.
const Idiom kTablet{"tablet", false, {1024, 768}};
const Idiom kPhone{"phone", true, {667, 375}};

// Combine gives six cases, named like tablet_home or phone_edit.
INSTANTIATE_TEST_SUITE_P(
    TabletAndPhone, HomeMenuScreens,
    ::testing::Combine(
        ::testing::Values(kTablet, kPhone),
        ::testing::Values(
            ScreenLayout{"home", FPHomeMenuStateHome, 0.666, {0.5, 0.44}, true, {0.5, 0.32}, true, false, true, false},
            ScreenLayout{"new", FPHomeMenuStateNew, 0.8, {0.5, 0.8}, true, {0.5, -0.68}, false, true, false, true},
            ScreenLayout{"edit", FPHomeMenuStateEdit, 0.8, {0.5, -0.56}, false, {0.5, 0.8}, true, true, false, false})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

TEST_F(HomeMenuTest, TapsDuringTheIntroOnlySkipItAndNoneIsUsedWhileAProjectLoads)
{
    createProjects({"Cottage"});
    scene = FPScene::create<FPHomeMenuScene>();
    SHDirector::sharedDirector().runWithScene(scene);
    // One second is still inside the intro.
    run(1.0);
    EXPECT_FALSE(scene->menuIsActive());
    // Nobody waits for the opening: a tap ends it, and chooses nothing yet.
    EXPECT_TRUE(tap(*scene->bottomActionLabel()));
    EXPECT_TRUE(scene->menuIsActive());
    EXPECT_EQ(scene->state(), FPHomeMenuStateHome);
    run(1.0);

    openEditScreen();
    // Tapping the central preview's name starts loading it.
    ASSERT_TRUE(tap(*central()->nameLabel()));
    EXPECT_EQ(scene->state(), FPHomeMenuStateLoading);
    // The scene change is scheduled 0.21 seconds after the current scene time.
    EXPECT_NEAR(scene->timeToChangeScene(), scene->timeInExistance() + 0.21, 1e-9);
    EXPECT_FALSE(tap(*scene->backLabel())) << "nothing is used until the editor opens";
    // At 0.1 seconds the busy box is not yet showing; by 0.25 seconds the scene is changing and
    // the editor has been built.
    run(0.1);
    EXPECT_FALSE(KTActivityIndicator::shared().isShowing());
    run(0.15);
    EXPECT_TRUE(scene->changingScene());
    ASSERT_TRUE(editor) << "opened 0.01 seconds after the busy box";
    EXPECT_EQ(editor->project->projectName(), "Cottage");
    // The editor holds the same project object that the menu selected.
    EXPECT_EQ(editor->project, AppManager::sharedInstance().menuSelectedProject());
}

TEST_F(HomeMenuTest, ANewProjectIsNamedWithTheKeyboardAndOpensInTheEditor)
{
    // Each row types into the new-project field from a fresh menu and expects that name both in
    // the editor and first on disk.
    struct Row {
        const char* name;
        std::vector<std::string> typing; // "\b" deletes
        bool goLabel;                    // GO instead of the return key
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"typedName", {"B", "a", "r", "n"}, false, "Barn"},
        {"placeholderKept", {}, true, "My Project"},
        {"emptiedName", {"X", "\b"}, true, "My Project"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared so the assertion below sees only this row's editor.
        editor.reset();
        // No projects are created beforehand, so the first name on disk is the one created in this
        // row.
        openMenu();
        ASSERT_TRUE(tap(*scene->topActionLabel()));
        EXPECT_EQ(scene->state(), FPHomeMenuStateNew);
        ASSERT_TRUE(keys().isShowing());
        // The field starts with the placeholder My Project; typing B, a, r, n ends with Barn, so
        // the first key replaces it.
        EXPECT_EQ(keys().text(), "My Project");
        for (const std::string& key : row.typing)
            key == "\b" ? keys().deleteBackward() : keys().insertText(key);
        // The label is checked only when typed text should remain; an emptied name falls back to
        // My Project.
        if (!row.typing.empty() && row.expected != "My Project") {
            EXPECT_EQ(scene->projectNewNameLabel()->hostLabel().string(), row.expected);
        }
        if (row.goLabel)
            ASSERT_TRUE(tap(*scene->createNewProjectLabel()));
        else
            keys().insertText("\n");
        EXPECT_FALSE(keys().isShowing());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->project->projectName(), row.expected);
        EXPECT_EQ(namesOnDisk().front(), row.expected);
    }
}

// ---- The slider ---------------------------------------------------------------------------------

TEST_F(HomeMenuTest, TheSliderSnapsToThePreviewNearestToWhereItWasLetGo)
{
    // Created in order A, B, C, so the slider lists C, B, A and C starts central.
    createProjects({"A", "B", "C"});
    openMenu();
    openEditScreen();
    ASSERT_EQ(namesOnSlider(*scene), (std::vector<std::string>{"C", "B", "A"}));
    double spacing = scene->projectSlider()->previewSpacing();
    // Previews sit 280 points apart.
    EXPECT_EQ(spacing, 280);

    struct Row {
        const char* name;
        // Negative drags move toward the later previews.
        double drag; // in spacings, from the first preview
        std::string settlesOn;
    };
    // At 280 points a spacing, -1.6 is -448 points, whose nearest preview is index 2, A. -0.3
    // rounds to index 0, C. -3.5 is past the last preview and is held at A. A forward drag of 0.8
    // is held at C. An exact tie at -0.5 goes to the first, C.
    for (const Row& row : {Row{"pastTwoPreviews", -1.6, "A"}, Row{"aLittle", -0.3, "C"},
                           Row{"beyondTheEnd", -3.5, "A"}, Row{"backwards", 0.8, "C"},
                           Row{"exactlyHalfwayTakesTheFirst", -0.5, "C"}}) {
        SCOPED_TRACE(row.name);
        scene->panStartedAtScreenPoint({500, 380}, {500, 380});
        // Forty points of vertical pan are given and must not move the slider.
        scene->setPanTranslationScreen(KTVector2(row.drag * spacing, 40.0), KTVector2(0.0, 0.0));
        // While dragging, the offset follows the pan exactly and is not clamped: -3.5 spacings
        // give -980 even past the end.
        EXPECT_NEAR(scene->sliderOffset()->x(), row.drag * spacing, 1e-9);
        EXPECT_EQ(scene->sliderOffset()->y(), 0) << "the vertical part of a pan is ignored";
        // The central preview is chosen as soon as the pan ends; the slider then eases to it for
        // between 0.2 and 0.45 seconds.
        scene->panEnded();
        EXPECT_EQ(central()->project()->projectName(), row.settlesOn);
        run(0.2);
        EXPECT_NE(scene->sliderOffsetPath(), nullptr) << "easing";
        run(0.25);
        EXPECT_EQ(scene->sliderOffsetPath(), nullptr);
        EXPECT_NEAR(scene->sliderOffset()->x(), central()->snappingOffset().x(), 1e-9);
        // Back to the first preview for the next row.
        scene->panStartedAtScreenPoint({500, 380}, {500, 380});
        scene->setPanTranslationScreen(KTVector2(10 * spacing, 0.0), KTVector2(0.0, 0.0));
        scene->panEnded();
        run(0.5);
    }
}

TEST_F(HomeMenuTest, HalfwayBetweenTwoPreviewsBothAreHalfSelectedAndTheActionsFade)
{
    createProjects({"A", "B"});
    openMenu();
    openEditScreen();
    double spacing = scene->projectSlider()->previewSpacing();
    scene->panStartedAtScreenPoint({500, 380}, {500, 380});
    // Half a spacing leaves both previews equally far from the centre, so each shows the same
    // in-between scale and alpha.
    scene->setPanTranslationScreen(KTVector2(-spacing / 2, 0.0), KTVector2(0.0, 0.0));
    for (const auto& preview : scene->projectSlider()->projectPreviews()) {
        EXPECT_NEAR(preview->nameLabel()->scaleX(), 0.75, 1e-9);
        EXPECT_NEAR(preview->nameLabel()->alpha(), 0.75, 1e-6);
        EXPECT_NEAR(preview->createdDateLabel()->scaleX(), 0.5, 1e-9);
        EXPECT_NEAR(preview->modifiedDateLabel()->alpha(), 0.5, 1e-6);
    }
    // The actions are fully faded out at the halfway point.
    EXPECT_EQ(scene->renameProjectLabel()->alpha(), 0);
    EXPECT_EQ(scene->deleteProjectLabel()->alpha(), 0);
    // A quarter of the way the actions are half faded in.
    scene->setPanTranslationScreen(KTVector2(-spacing / 4, 0.0), KTVector2(0.0, 0.0));
    // Fading in linearly, the actions are at alpha 1 on a preview and 0 half a spacing away, so a
    // quarter spacing gives 0.5.
    EXPECT_NEAR(scene->duplicateProjectLabel()->alpha(), 0.5, 1e-6);
    // Ends the pan so the scene is not left mid-gesture.
    scene->panEnded();
}

TEST_F(HomeMenuTest, TappingAnotherPreviewSlidesToItAndTappingTheCentralOneOpensIt)
{
    createProjects({"A", "B", "C"});
    openMenu();
    openEditScreen();
    // The third preview is A, the oldest project.
    auto third = scene->projectSlider()->projectPreviews()[2];
    // Far previews show their names at half size: still a target.
    ASSERT_TRUE(tap(*third->nameLabel()));
    // Tapping a non-central preview only slides to it; the state stays Edit.
    EXPECT_EQ(scene->state(), FPHomeMenuStateEdit);
    run(0.5);
    EXPECT_EQ(central(), third);
    EXPECT_FALSE(tap(*scene->topActionLabel())) << "below the screen, and not an edit-screen target";
    ASSERT_TRUE(tap(*third->nameLabel()));
    EXPECT_EQ(scene->state(), FPHomeMenuStateLoading);
    // 0.3 seconds covers the 0.21-second delay before the editor opens.
    run(0.3);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->project->projectName(), "A");
}

// ---- Rename, duplicate, delete through the storage -----------------------------------------------

TEST_F(HomeMenuTest, ARenameShowsWithEveryKeyAndIsWrittenWhenEditingEnds)
{
    // My Project was created last, so it is first and central.
    createProjects({"Shed", "My Project"});
    openMenu();
    openEditScreen();
    ASSERT_EQ(central()->project()->projectName(), "My Project");
    ASSERT_TRUE(tap(*scene->renameProjectLabel()));
    ASSERT_TRUE(keys().isShowing());
    keys().insertText("L");
    EXPECT_EQ(keys().text(), "L") << "the placeholder name clears at the first key";
    keys().insertText("oft");
    // The preview's name label follows each key.
    EXPECT_EQ(central()->nameLabel()->hostLabel().string(), "Loft");
    EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"My Project", "Shed"})) << "not written while typing";
    // While typing, the slider stays put and other taps are not used.
    EXPECT_FALSE(tap(*scene->deleteProjectLabel()));
    // Return commits the rename and writes it to disk.
    keys().insertText("\n");
    EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"Loft", "Shed"}));
    EXPECT_EQ(namesOnSlider(*scene), (std::vector<std::string>{"Loft", "Shed"}));

    // Any other name stays in the field to be edited; renaming the second project moves it to the
    // front of the list, while the slider keeps its order until it is built again.
    scene->slideSliderToOffset(scene->projectSlider()->projectPreviews()[1]->snappingOffset());
    run(0.5);
    ASSERT_TRUE(tap(*scene->renameProjectLabel()));
    // A name other than the placeholder stays in the field, selected.
    EXPECT_EQ(keys().text(), "Shed");
    EXPECT_TRUE(keys().wholeTextSelected()) << "the first key replaces the name, as a desktop rename";
    // With the whole text selected, Sheds replaces Shed rather than being added to it.
    keys().insertText("Sheds");
    keys().insertText("\n");
    EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"Sheds", "Loft"}));
    EXPECT_EQ(namesOnSlider(*scene), (std::vector<std::string>{"Loft", "Sheds"}));
}

TEST_F(HomeMenuTest, ARenameLeftWithBackIsGivenUpOnScreenAndInTheLibrary)
{
    createProjects({"Cottage"});
    openMenu();
    openEditScreen();
    // Held so the preview can be checked after the screen changes.
    auto preview = central();
    ASSERT_TRUE(tap(*scene->renameProjectLabel()));
    keys().insertText("Cottage ruin");
    EXPECT_EQ(preview->nameLabel()->hostLabel().string(), "Cottage ruin");
    // Back ends the rename without saving, hides the keyboard and returns home.
    ASSERT_TRUE(tap(*scene->backLabel()));
    EXPECT_FALSE(keys().isShowing());
    EXPECT_EQ(scene->state(), FPHomeMenuStateHome);
    EXPECT_EQ(preview->project()->projectName(), "Cottage");
    EXPECT_EQ(preview->nameLabel()->hostLabel().string(), "Cottage") << "the fading slider shows the kept name";
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"Cottage"});
    // One second lets the return to home finish before the edit screen is opened again, which
    // builds the slider anew.
    run(1.0);
    openEditScreen();
    EXPECT_EQ(namesOnSlider(*scene), std::vector<std::string>{"Cottage"});
}

TEST_F(HomeMenuTest, DuplicatingShowsTheBusyBoxBeforeTheCopyAndPutsTheCopyFirst)
{
    createProjects({"Flat 2"});
    openMenu();
    openEditScreen();
    // Duplicating first shows the busy box and blocks touches; the copy runs on a later frame.
    ASSERT_TRUE(tap(*scene->duplicateProjectLabel()));
    EXPECT_TRUE(KTActivityIndicator::shared().isShowing());
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"Flat 2"}) << "the copy waits until the box has been drawn";
    EXPECT_TRUE(scene->touchDisabled());
    // One frame is enough for the copy: the box hides, touches return, and the slider is rebuilt.
    frame(1.0 / 60);
    EXPECT_FALSE(KTActivityIndicator::shared().isShowing());
    EXPECT_FALSE(scene->touchDisabled());
    // The copy of Flat 2 is named Flat 3, placed first on disk and on the slider, and made
    // central.
    EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"Flat 3", "Flat 2"}));
    EXPECT_EQ(namesOnSlider(*scene), (std::vector<std::string>{"Flat 3", "Flat 2"}));
    EXPECT_EQ(central()->project()->projectName(), "Flat 3");
    run(1.0);
    EXPECT_FALSE(KTActivityIndicator::shared().isShowing());
}

TEST_F(HomeMenuTest, DeletingAsksFirstAndOnlyTheConfirmationDeletes)
{
    createProjects({"Keep", "Drop"});
    openMenu();
    openEditScreen();
    // Taken before deleting, to check afterwards that the plan file itself is removed.
    std::string planFile = central()->project()->blockPlistFilename();
    ASSERT_TRUE(tap(*scene->deleteProjectLabel()));
    FPPopup* sheet = FPPopupManager::presentedPopup();
    ASSERT_NE(sheet, nullptr);
    // The project's name is quoted in the title, and the message is empty.
    EXPECT_EQ(sheet->title(), "Are you sure you want to delete project 'Drop'?");
    EXPECT_EQ(sheet->message(), "");
    EXPECT_EQ(sheet->actions().front().title, "Delete Project");
    // Cancelling leaves both projects on disk.
    answerPopup(FPPopupActionStyle::Cancel);
    EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"Drop", "Keep"}));

    ASSERT_TRUE(tap(*scene->deleteProjectLabel()));
    // Confirming removes the project from disk, deletes its plan file and rebuilds the slider.
    answerPopup(FPPopupActionStyle::Destructive);
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"Keep"});
    EXPECT_FALSE(KTStorage::fileExistsWithFilename(planFile, KTStorageDirectoryDocuments));
    EXPECT_EQ(namesOnSlider(*scene), std::vector<std::string>{"Keep"});
}

TEST_F(HomeMenuTest, WithoutProjectsTheEditScreenSaysSoAndTheActionsFindNothing)
{
    openMenu();
    openEditScreen();
    // With no projects, the notice shows and no preview is central.
    EXPECT_EQ(scene->noExistingProjectsLabel()->alpha(), 1);
    EXPECT_NEAR(scene->noExistingProjectsLabel()->position().x, 512, 0.01);
    EXPECT_NEAR(scene->noExistingProjectsLabel()->position().y, 384, 0.01);
    for (const auto& label : {scene->renameProjectLabel(), scene->duplicateProjectLabel(), scene->deleteProjectLabel()})
        EXPECT_EQ(label->alpha(), 0);
    EXPECT_EQ(scene->projectSlider()->centralProjectPreview(), nullptr);

    // Hidden, the labels still take their taps, and the actions find no project.
    EXPECT_TRUE(tap(*scene->renameProjectLabel()));
    EXPECT_FALSE(keys().isShowing());
    EXPECT_TRUE(tap(*scene->duplicateProjectLabel()));
    EXPECT_FALSE(KTActivityIndicator::shared().isShowing());
    EXPECT_TRUE(namesOnDisk().empty());
    EXPECT_TRUE(tap(*scene->deleteProjectLabel()));
    ASSERT_NE(FPPopupManager::presentedPopup(), nullptr);
    // With no central project, the name in the title is empty.
    EXPECT_EQ(FPPopupManager::presentedPopup()->title(), "Are you sure you want to delete project ''?");
    // Confirming finds nothing to delete, and the scene stays on the edit screen.
    answerPopup(FPPopupActionStyle::Destructive);
    EXPECT_EQ(scene->state(), FPHomeMenuStateEdit);
}

// A whole round through the real editor, as a user makes it: create a project by name, open it,
// come back, rename it, duplicate it and delete the duplicate.
TEST_F(HomeMenuTest, ARoundTripThroughTheRealEditor)
{
    ASSERT_TRUE(ensureOffscreenGL());
    FPDesignScene::registerDesignSceneFactory();
    SHDirector& director = SHDirector::sharedDirector();
    openMenu();
    ASSERT_TRUE(tap(*scene->topActionLabel()));
    keys().insertText("Barn");
    keys().insertText("\n");
    // Half a second covers the delay before the editor opens.
    run(0.5);
    auto editorScene = std::dynamic_pointer_cast<FPDesignScene>(director.runningScene());
    ASSERT_TRUE(editorScene);
    EXPECT_EQ(AppManager::sharedInstance().menuSelectedProject()->projectName(), "Barn");

    editorScene->exitToMenu();
    // 3.5 seconds carry the return to the menu and its intro.
    run(3.5);
    scene = std::dynamic_pointer_cast<FPHomeMenuScene>(director.runningScene());
    ASSERT_TRUE(scene);
    // Coming back clears the selection and counts one significant event for the rating prompt.
    EXPECT_EQ(AppManager::sharedInstance().menuSelectedProject(), nullptr);
    EXPECT_EQ(KTRatingPrompt::shared().significantEventCount(), 1);

    openEditScreen();
    ASSERT_EQ(namesOnSlider(*scene), std::vector<std::string>{"Barn"});
    ASSERT_TRUE(tap(*scene->renameProjectLabel()));
    keys().insertText("Barns");
    keys().insertText("\n");
    ASSERT_TRUE(tap(*scene->duplicateProjectLabel()));
    // The second lets the busy box draw and the copy finish; the copy of Barns is named Barns 2.
    run(1.0);
    EXPECT_EQ(namesOnDisk(), (std::vector<std::string>{"Barns 2", "Barns"}));
    ASSERT_EQ(central()->project()->projectName(), "Barns 2");
    ASSERT_TRUE(tap(*scene->deleteProjectLabel()));
    answerPopup(FPPopupActionStyle::Destructive);
    run(1.0);
    EXPECT_EQ(namesOnDisk(), std::vector<std::string>{"Barns"});
    EXPECT_EQ(namesOnSlider(*scene), std::vector<std::string>{"Barns"});
}

// ---- Keyboard and wheel -------------------------------------------------------------------------

TEST_F(HomeMenuTest, KeysAndTheWheelDriveTheMenuThroughTheApplication)
{
    createProjects({"A", "B", "C"});
    openMenu();
    FPAppDelegate delegate;
    // Keys and wheel events go through the application delegate, which passes them to the running
    // scene.
    auto press = [&](SHKey key) { delegate.applicationKeyDown(key, {}); };
    auto wheel = [&](double y) {
        SHPointerEvent event;
        event.kind = SHPointerEvent::Kind::Wheel;
        event.wheelY = y;
        event.point = {512, 384};
        delegate.applicationPointerEvent(event);
    };
    openEditScreen();
    auto name = [&] { return central()->project()->projectName(); };

    // From C, two steps right reach A, the last preview; a third step is held there.
    press(SHKey::Right);
    press(SHKey::Right);
    run(0.5);
    EXPECT_EQ(name(), "A");
    press(SHKey::Right);
    run(0.5);
    EXPECT_EQ(name(), "A") << "the row ends";
    press(SHKey::Left);
    run(0.5);
    EXPECT_EQ(name(), "B");

    // One notch of the wheel is one preview; the slider settles once the wheel rests.
    wheel(1);
    EXPECT_EQ(name(), "C");
    // Two partial steps of -0.4 together move one preview forward, from C back to B.
    wheel(-0.4);
    wheel(-0.4);
    EXPECT_EQ(name(), "B");
    // 0.8 seconds is enough for the slider to settle on the central preview.
    run(0.8);
    EXPECT_NEAR(scene->sliderOffset()->x(), central()->snappingOffset().x(), 1e-9);

    // F2 renames (Return then ends the rename, it does not open the project); Delete asks.
    press(SHKey::F2);
    ASSERT_TRUE(keys().isShowing());
    // The current name B is selected whole, so typing Bx replaces it.
    delegate.applicationTextInput("Bx");
    press(SHKey::Return);
    EXPECT_FALSE(keys().isShowing());
    // The renamed project moves to the front of the list on disk.
    EXPECT_EQ(namesOnDisk().front(), "Bx");
    EXPECT_EQ(scene->state(), FPHomeMenuStateEdit);
    press(SHKey::Delete);
    ASSERT_NE(FPPopupManager::presentedPopup(), nullptr);
    press(SHKey::Escape);
    EXPECT_EQ(FPPopupManager::presentedPopup(), nullptr) << "Escape cancels the sheet first";
    // All three projects remain after the cancelled sheet.
    EXPECT_EQ(namesOnDisk().size(), 3u);

    // The same as commands of the desktop's shortcuts.
    EXPECT_TRUE(scene->desktopCommand(FPDesktopCommand::DeleteSelection));
    ASSERT_NE(FPPopupManager::presentedPopup(), nullptr);
    answerPopup(FPPopupActionStyle::Cancel);
    EXPECT_FALSE(scene->desktopCommand(FPDesktopCommand::Undo));

    // Escape goes back a screen; Return opens the centred project.
    press(SHKey::Escape);
    EXPECT_EQ(scene->state(), FPHomeMenuStateHome);
    run(1.0);
    openEditScreen();
    // Return opens the central project, Bx.
    press(SHKey::Return);
    EXPECT_EQ(scene->state(), FPHomeMenuStateLoading);
    run(0.3);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->project->projectName(), "Bx");
}

TEST_F(HomeMenuTest, EscapeWhileTypingANewNameGoesBackWithoutCreatingAnything)
{
    openMenu();
    FPAppDelegate delegate;
    // Opens the new-name field, which shows the keyboard.
    tap(*scene->topActionLabel());
    delegate.applicationTextInput("Garage");
    // Escape leaves the field, so no project is created and no editor is opened.
    delegate.applicationKeyDown(SHKey::Escape, {});
    EXPECT_EQ(scene->state(), FPHomeMenuStateHome);
    EXPECT_FALSE(keys().isShowing());
    EXPECT_TRUE(namesOnDisk().empty());
    EXPECT_FALSE(editor);
}

// ---- About page, rating prompt ------------------------------------------------------------------

TEST_F(HomeMenuTest, TheAboutPageOpensItsLinksAndAnyTapClosesIt)
{
    openMenu();
    std::vector<std::string> opened;
    // Records each address the page opens instead of opening it, and reports success.
    KTWebAddress::setOpenerForTesting([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    struct Row {
        const char* name;
        std::int64_t element;
        std::vector<std::string> opens;
        std::int64_t rateRequests;
    };
    // Element 0 is the logo and 1 the credits, which open nothing; 2 and 3 open the tutorial and
    // maker addresses; 4 asks for a rating once. Whatever is tapped, the page closes.
    for (const Row& row : {Row{"logo", 0, {}, 0}, Row{"credits", 1, {}, 0},
                           Row{"tutorials", 2, {FPAboutNode::kTutorialWebAddress}, 0},
                           Row{"feedback", 3, {FPAboutNode::kMakerWebAddress}, 0}, Row{"rating", 4, {}, 1}}) {
        SCOPED_TRACE(row.name);
        opened.clear();
        // Resets the rating prompt so each row counts its own rate requests.
        KTRatingPrompt::shared().reset();
        ASSERT_TRUE(tap(*scene->aboutLabel()));
        auto about = scene->aboutNode();
        ASSERT_TRUE(about);
        EXPECT_TRUE(about->showing());
        // 0.4 seconds lets the page fade fully in before it is tapped.
        run(0.4);
        EXPECT_EQ(about->alpha(), 1);
        CGPoint point = centreOf(*about->aboutElementAtIndex(row.element));
        // Not on the label's words: the whole block is the target.
        point.x = about->aboutElementAtIndex(row.element)->boundingBox().origin.x + 2;
        EXPECT_TRUE(scene->singleTapOneFingerAtScreenPoint(point, point));
        EXPECT_EQ(opened, row.opens);
        EXPECT_EQ(KTRatingPrompt::shared().rateRequestCount(), row.rateRequests);
        EXPECT_EQ(scene->aboutNode(), nullptr);
        EXPECT_EQ(scene->state(), FPHomeMenuStateHome) << "the tap went to the page only";
        run(0.4);
        // After a further 0.4 seconds the page is either marked for destruction or held only by
        // this test.
        EXPECT_TRUE(about->destroyFlag() || about.use_count() == 1) << "faded out and gone";
    }
    EXPECT_EQ(scene->aboutNode(), nullptr);
    ASSERT_TRUE(tap(*scene->aboutLabel()));
    // Escape through the delegate closes the page as well.
    FPAppDelegate().applicationKeyDown(SHKey::Escape, {});
    EXPECT_EQ(scene->aboutNode(), nullptr);
    // Index 5 is past the five blocks and gives null, even on a node made outside any scene.
    EXPECT_EQ(FPAboutNode().aboutElementAtIndex(5), nullptr);
}

TEST_F(HomeMenuTest, TheAboutPageStacksItsBlocksInsideTheScreenWithTheLogoOnTop)
{
    for (const Idiom& idiom : {kTablet, kPhone}) {
        SCOPED_TRACE(idiom.name);
        ScopedEnvironment environment;
        if (idiom.phone)
            environment.set("TESSALY_DEVICE", "phone");
        SHDirector::sharedDirector().setViewSize(idiom.view, 1);
        // Built directly, without a scene, at the current view size.
        FPAboutNode about;
        // Starts at the top of the view; each block's top must be at or below the previous block's
        // bottom, so block 0, the logo, is highest.
        double previousBottom = idiom.view.height;
        for (std::int64_t i = 0; i < 5; ++i) {
            CGRect box = about.aboutElementAtIndex(i)->boundingBox();
            EXPECT_GE(box.origin.y, 0);
            EXPECT_LE(box.origin.y + box.size.height, previousBottom + 0.01) << "element " << i;
            EXPECT_GE(box.origin.x, 0);
            EXPECT_LE(box.origin.x + box.size.width, idiom.view.width);
            // Each block is centred horizontally within half a point.
            EXPECT_NEAR(box.origin.x + box.size.width / 2, idiom.view.width / 2, 0.5);
            previousBottom = box.origin.y;
        }
    }
}

TEST_F(HomeMenuTest, ASaveAndCloseCountsAsOneSignificantEvent)
{
    // A save-and-close is counted when the menu next opens.
    AppManager::sharedInstance().userSavedAndClosedProject();
    openMenu();
    EXPECT_EQ(KTRatingPrompt::shared().significantEventCount(), 1);
    // Opening the menu a second time does not count the same save again.
    openMenu();
    EXPECT_EQ(KTRatingPrompt::shared().significantEventCount(), 1);
}

} // namespace
