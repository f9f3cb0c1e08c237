#include "app/AppTestSupport.hpp"

#include "app/AppManager.hpp"
#include "app/projects/FPProject.hpp"
#include "app/projects/FPStorage.hpp"
#include "app/scenes/FPDesignScene.hpp"
#include "app/scenes/KTActivityIndicator.hpp"
#include "app/services/KTDesktop.hpp"
#include "app/services/KTFileChooser.hpp"
#include "controls/FPButton.hpp"
#include "controls/FPButtonManager.hpp"
#include "controls/FPPopup.hpp"
#include "controls/FPPopupManager.hpp"
#include "controls/KTLabelTTF.hpp"
#include "export/FPExportJob.hpp"
#include "export/FPExportNode.hpp"
#include "export/FPExportPage.hpp"
#include "library/geometry/KTPolygon.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPSketch.hpp"
#include "rendering/KTOpenGLCamera.hpp"
#include "rendering/SceneHostTestSupport.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHRenderTarget.hpp"
#include "support/ScopedEnvironment.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <unistd.h>

namespace {

// An editor on a new project, driven through the same entry points the gesture recognisers use.
// Points are screen points from the bottom left.
class DesignSceneTest : public AppSceneTest {
protected:
    void SetUp() override
    {
        AppSceneTest::SetUp();
        prepareView();
        FPPopupManager::reset();
        project = FPStorage::createSaveSelectNewProjectWithName("Test House");
        AppManager::sharedInstance().setMenuSelectedProject(project);
        scene = FPScene::create<FPDesignScene>();
        SHDirector::sharedDirector().runWithScene(scene);
        settle();
    }
    void TearDown() override
    {
        FPPopupManager::reset();
        scene.reset();
        AppSceneTest::TearDown();
    }

    // Before the editor is made: the device and the view size it opens in.
    virtual void prepareView() {}

    // Frames until the camera and the buttons have come to rest.
    void settle(int frames = 40)
    {
        for (int i = 0; i < frames; ++i)
            frame(1.0 / 30);
    }

    CGPoint screenPointOf(const QVVector2& planPoint) const
    {
        KTVector2 point = scene->screenCamera()->cartesianViewportPointFromOpenGLPoint(KTVector2(planPoint));
        return {point.x(), point.y()};
    }
    CGPoint openGLPointOf(CGPoint screenPoint) const
    {
        KTVector2 point = scene->screenCamera()->openGLPointFromCartesianViewportPoint(KTVector2(screenPoint));
        return {point.x(), point.y()};
    }

    bool tap(CGPoint screenPoint)
    {
        bool used = scene->singleTapOneFingerAtScreenPoint(screenPoint, openGLPointOf(screenPoint));
        settle(10);
        return used;
    }
    void drag(CGPoint from, CGPoint to, int steps = 8)
    {
        const CGPoint startGL = openGLPointOf(from);
        scene->panStartedAtScreenPoint(from, startGL);
        for (int i = 1; i <= steps; ++i) {
            const double f = double(i) / steps;
            const CGPoint at {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
            const CGPoint atGL = openGLPointOf(at);
            scene->setPanTranslationScreen(KTVector2(at.x - from.x, at.y - from.y),
                                           KTVector2(atGL.x - startGL.x, atGL.y - startGL.y));
            frame(1.0 / 60);
        }
        scene->panEnded();
        settle(10);
    }
    FPButton& button(std::int64_t id)
    {
        FPButton* found = scene->buttonManager()->getButtonWithID(id);
        EXPECT_NE(found, nullptr) << "button " << id;
        return *found;
    }
    FPFloor& floor() { return *scene->block()->floorBeingEdited(); }

    void savePicture(const std::string& name)
    {
        const char* folder = std::getenv("TESSALY_EDITOR_SHOTS");
        if (!folder || !ensureOffscreenGL())
            return;
        CGSize view = SHDirector::sharedDirector().winSize();
        if (auto image = renderNode(*scene, int(view.width), int(view.height)))
            image->writePNGToFile(std::string(folder) + "/" + name + ".png");
    }

    std::shared_ptr<FPProject> project;
    std::shared_ptr<FPDesignScene> scene;
};

// Helpers that build a plan through the editor, as a user does.
class DesignSceneEditing : public DesignSceneTest {
protected:
    // Drags a catalogue item out of its menu (opened from the home menu's child) to the point.
    void dragOut(std::int64_t menuID, std::int64_t itemID, CGPoint to, std::int64_t subMenuID = 0)
    {
        tap({900, 120}); // empty plan: nothing selected, the home menu shows
        tap(button(menuID).position());
        if (subMenuID)
            tap(button(subMenuID).position());
        drag(button(itemID).position(), to);
    }
    std::shared_ptr<FPRoom> room(std::size_t index) { return floor().rooms().at(index); }
    std::string planFile() const
    {
        return *KTStorage::pathOfFilename(project->blockPlistFilename(), KTStorageDirectoryDocuments);
    }
    std::string savedPlan() const
    {
        auto plan = KTStorage::readPlistWithFilename(project->blockPlistFilename(), KTStorageDirectoryDocuments);
        return plan ? KTPlistXML::serialize(KTPlistValue(*plan)) : "";
    }
    std::size_t undoSteps() { return scene->undoRedo().undoManager().undoCount(); }
};

TEST_F(DesignSceneEditing, RoomsAreDraggedOutMovedStretchedUndoneAndSaved)
{
    ASSERT_TRUE(ensureOffscreenGL());
    savePicture("empty");
    dragOut(103, 2003, {300, 300});
    ASSERT_EQ(floor().rooms().size(), 1u);
    EXPECT_EQ(scene->selectedObject(), room(0));
    EXPECT_EQ(undoSteps(), 1u);

    // A second room, then moved against the first: the two share a wall.
    dragOut(103, 20030, {750, 300});
    ASSERT_EQ(floor().rooms().size(), 2u);
    const double gap = room(1)->polygon().boundingRect()->xMin() - room(0)->polygon().boundingRect()->xMax();
    const CGPoint centre = screenPointOf(room(1)->coordsOfCentreOpenGL());
    drag(centre, {centre.x - gap * scene->oneMeterOpenGLInScreenPoints() - 8, centre.y});
    EXPECT_NEAR(room(1)->polygon().boundingRect()->xMin(), room(0)->polygon().boundingRect()->xMax(), 0.001);
    savePicture("two-rooms");

    // Stretched by a corner with the resize tool.
    tap(screenPointOf(room(0)->coordsOfCentreOpenGL()));
    tap(button(1002).position());
    ASSERT_FALSE(scene->stretchPoints().empty());
    const double widthBefore = room(0)->polygon().boundingRect()->width();
    const QVVector2 corner = room(0)->polygon().boundingRect()->centre().vector2() -
                             QVVector2(widthBefore / 2, room(0)->polygon().boundingRect()->height() / 2);
    const CGPoint from = screenPointOf(corner);
    drag(from, {from.x - 60, from.y});
    EXPECT_GT(room(0)->polygon().boundingRect()->width(), widthBefore + 0.5);
    savePicture("stretched");
    EXPECT_EQ(undoSteps(), 4u);

    scene->desktopCommand(FPDesktopCommand::Undo);
    settle();
    EXPECT_NEAR(room(0)->polygon().boundingRect()->width(), widthBefore, 0.001);
    savePicture("undone");

    scene->exitToMenu();
    const std::string saved = savedPlan();
    EXPECT_EQ(saved, KTPlistXML::serialize(KTPlistValue(scene->block()->dictionaryCopy())));
    EXPECT_NE(saved.find("BED 2"), std::string::npos);
}

// A new item dropped where it may not go is gone without a trace in the history.
TEST_F(DesignSceneEditing, AnInvalidDropOfANewRoomLeavesNoUndoStep)
{
    dragOut(103, 2003, {300, 300});
    ASSERT_EQ(undoSteps(), 1u);
    tap({900, 120});
    const std::string before = KTPlistXML::serialize(KTPlistValue(scene->block()->dictionaryCopy()));
    // Right onto the first room.
    dragOut(103, 20030, {330, 330});
    EXPECT_EQ(floor().rooms().size(), 1u);
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(KTPlistXML::serialize(KTPlistValue(scene->block()->dictionaryCopy())), before);
    EXPECT_EQ(scene->selectedObject(), nullptr);
}

TEST_F(DesignSceneEditing, DeletingAsksFirstAndCancellingKeepsTheRoom)
{
    // A room dropped from the catalogue stays selected.
    dragOut(103, 2003, {300, 300});
    ASSERT_EQ(scene->selectedObject(), room(0));
    tap(button(1007).position());
    FPPopup* sheet = FPPopupManager::presentedPopup();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "Are you sure you want to delete room 'BED 1'?");
    savePicture("delete-sheet");
    // Cancel is the last choice.
    FPPopupManager::answerWithActionAtIndex(static_cast<std::int64_t>(sheet->actions().size()) - 1);
    EXPECT_EQ(floor().rooms().size(), 1u);
    EXPECT_FALSE(scene->buttonManager()->buttonGroupDELETE().anyButtonIsSelected());

    scene->desktopCommand(FPDesktopCommand::DeleteSelection);
    sheet = FPPopupManager::presentedPopup();
    ASSERT_NE(sheet, nullptr);
    FPPopupManager::answerWithActionAtIndex(0);
    EXPECT_TRUE(floor().rooms().empty());
    EXPECT_EQ(scene->selectedObject(), nullptr);
    scene->desktopCommand(FPDesktopCommand::Undo);
    EXPECT_EQ(floor().rooms().size(), 1u);
}

TEST_F(DesignSceneEditing, RenamingWithTheKeyboardIsOneUndoStep)
{
    dragOut(103, 2003, {300, 300});
    tap(button(1005).position());
    tap(button(1702).position());
    KTKeyInput& keys = AppManager::sharedInstance().keyInput();
    ASSERT_TRUE(keys.isShowing());
    for (int i = 0; i < 5; ++i)
        keys.deleteBackward();
    keys.insertText("Study");
    EXPECT_EQ(room(0)->name(), "Study");
    const std::size_t steps = undoSteps();
    keys.hideKeyboardIfShowing();
    EXPECT_EQ(undoSteps(), steps + 1);
    scene->desktopCommand(FPDesktopCommand::Undo);
    EXPECT_EQ(room(0)->name(), "BED 1");

    // Opening and closing the keyboard without typing records nothing.
    tap(screenPointOf(room(0)->coordsOfCentreOpenGL()));
    tap(button(1005).position());
    tap(button(1702).position());
    const std::size_t unchanged = undoSteps();
    keys.hideKeyboardIfShowing();
    EXPECT_EQ(undoSteps(), unchanged);
}

// Two bedrooms dragged out, and one copied with the copy tool: each gets the next free name. A new
// floor is one undo step, and undoing it takes the floor away again.
TEST_F(DesignSceneEditing, SecondBedroomsGetTheNextNameAndANewFloorIsUndone)
{
    dragOut(103, 2003, {250, 300});
    dragOut(103, 2003, {600, 300});
    ASSERT_EQ(floor().rooms().size(), 2u);
    EXPECT_EQ(room(1)->name(), "BED 2");
    tap(button(1000).position());
    const CGPoint centre = screenPointOf(room(1)->coordsOfCentreOpenGL());
    drag(centre, {centre.x, centre.y + 300});
    ASSERT_EQ(floor().rooms().size(), 3u);
    EXPECT_EQ(room(2)->name(), "BED 3");

    const std::size_t steps = undoSteps();
    tap({900, 120});
    tap(button(108).position());
    tap(button(606).position());
    EXPECT_EQ(scene->block()->buildingFloors().size(), 2u);
    EXPECT_EQ(undoSteps(), steps + 1);
    scene->desktopCommand(FPDesktopCommand::Undo);
    settle();
    EXPECT_EQ(scene->block()->buildingFloors().size(), 1u);
    EXPECT_EQ(scene->block()->buildingFloors().at(0)->rooms().size(), 3u) << "the floor before it is as it was";
    scene->desktopCommand(FPDesktopCommand::Redo);
    settle();
    EXPECT_EQ(scene->block()->buildingFloors().size(), 2u);
}

// A plan that cannot be written keeps the editor open with a message, so nothing is lost.
TEST_F(DesignSceneEditing, LeavingWithAPlanThatCannotBeWrittenStaysInTheEditor)
{
    dragOut(103, 2003, {300, 300});
    // Saved once, so the background writer has nothing left to write over what follows.
    ASSERT_TRUE(scene->saveCurrentBlockToFile());
    // A folder with something in it where the plan file goes: the write cannot replace it.
    ASSERT_TRUE(KTStorage::removeItemAtPath(planFile()));
    ASSERT_TRUE(KTStorage::createDirectoryAtPath(planFile() + "/blocked"));
    // Something to write: leaving with nothing changed writes nothing, and needs nothing.
    dragOut(103, 2003, {600, 300});
    scene->exitToMenu();
    FPPopup* alert = FPPopupManager::presentedPopup();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Cannot Save");
    EXPECT_EQ(AppManager::sharedInstance().currentScene(), scene);
}

// A plan with more rooms and items on a floor than a floor can hold is refused before anything is
// built: the editor says why, with the count, opens empty, and leaves the file exactly as it was,
// however the editor is left. (A floor of empty entries shows the count.)
TEST_F(DesignSceneEditing, APlanTooLargeToLoadIsRefusedAndItsFileLeftAsItWas)
{
    scene.reset();
    const std::size_t rooms = FPBlock::kMaximumItemsPerFloor + 1;
    std::string plan = "<plist><dict><key>BuildingFloors</key><array><dict/><dict><key>Rooms</key><array>";
    for (std::size_t i = 0; i < rooms; ++i)
        plan += "<dict/>";
    plan += "</array></dict></array></dict></plist>";
    std::ofstream(planFile(), std::ios::binary | std::ios::trunc) << plan;
    scene = FPScene::create<FPDesignScene>();
    FPPopup* alert = FPPopupManager::presentedPopup();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Plan Too Large");
    EXPECT_NE(alert->message().find("FLOOR 2 holds " + std::to_string(rooms) + " rooms and items, more than the " +
                                    std::to_string(FPBlock::kMaximumItemsPerFloor) + " a floor can hold"),
              std::string::npos)
        << alert->message();
    EXPECT_TRUE(floor().rooms().empty());
    FPPopupManager::answerWithActionAtIndex(0);

    EXPECT_TRUE(scene->saveCurrentBlockToFile());
    scene->applicationWillResignActive();
    scene->exitToMenu();
    std::ifstream kept(planFile(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), plan);
    EXPECT_FALSE(KTStorage::fileExistsAtPath(planFile() + ".unreadable"));
}

// ---- Dispatch order ------------------------------------------------------------------------------
// Each row sets the editor up so that several steps of the dispatch could take the tap; the first
// that applies must decide. Every row starts from one room, "BED 1", selected. (Which tool takes a
// pan is the tools' own dispatch: tests/editing/FPEditorTools.test.cpp.)

class DispatchTest : public DesignSceneEditing {
public:
    void SetUp() override
    {
        DesignSceneEditing::SetUp();
        dragOut(103, 2003, {400, 300});
        ASSERT_EQ(scene->selectedObject(), room(0));
    }
    using DesignSceneTest::button;
    using DesignSceneTest::drag;
    using DesignSceneTest::floor;
    using DesignSceneTest::scene;
    using DesignSceneTest::screenPointOf;
    using DesignSceneTest::tap;
    using DesignSceneEditing::room;
    CGPoint roomCentre() { return screenPointOf(room(0)->coordsOfCentreOpenGL()); }
    // The middle of the room's lowest edge, nudged inside by the points.
    CGPoint bottomEdge(double inside = 0)
    {
        const KTBoundingRect box = *room(0)->polygon().boundingRect();
        CGPoint at = screenPointOf(QVVector2(box.centre().x(), box.yMin()));
        return {at.x, at.y + inside};
    }
};

struct TapRow {
    const char* name;
    std::function<void(DispatchTest&)> setUp;
    std::function<CGPoint(DispatchTest&)> where;
    bool used;
    std::function<void(DispatchTest&)> check;
};

const TapRow kTapRows[] = {
    {"TouchDisabledSwallowsIt", [](DispatchTest& t) { t.scene->disableTouch(); },
     [](DispatchTest& t) { return CGPoint {900, 120}; }, true,
     [](DispatchTest& t) { EXPECT_EQ(t.scene->selectedObject(), t.room(0)); }},
    {"AMessageOnScreenTakesIt", [](DispatchTest&) { FPPopupManager::showAlertWithTitle("Note", "A message."); },
     [](DispatchTest&) { return CGPoint {900, 120}; }, true,
     [](DispatchTest& t) {
         EXPECT_EQ(t.scene->selectedObject(), t.room(0));
         EXPECT_TRUE(FPPopupManager::popupIsShowing());
     }},
    {"AButtonBeatsThePlanBehindIt", [](DispatchTest&) {}, [](DispatchTest& t) { return t.button(1002).position(); }, true,
     [](DispatchTest& t) {
         EXPECT_EQ(t.scene->selectedObject(), t.room(0));
         EXPECT_EQ(t.button(1002).state(), FPButtonStateSelected);
     }},
    {"AnOpenCatalogueOnlyUnselects", [](DispatchTest& t) { t.tap({900, 120}); t.tap(t.button(103).position()); },
     [](DispatchTest& t) { return t.roomCentre(); }, true,
     [](DispatchTest& t) { EXPECT_EQ(t.scene->selectedObject(), nullptr); }},
    {"TheSplitToolAddsACornerInsteadOfSelecting", [](DispatchTest& t) { t.tap(t.button(1003).position()); },
     [](DispatchTest& t) { return t.bottomEdge(); }, true,
     [](DispatchTest& t) {
         EXPECT_EQ(t.room(0)->polygon().numberOfSides(), 5);
         EXPECT_EQ(t.scene->splitPoints().size(), 5u);
         EXPECT_EQ(t.scene->selectedObject(), t.room(0));
     }},
    {"TheWallToolHidesTheWallNearTheTap", [](DispatchTest& t) { t.tap(t.button(1004).position()); },
     [](DispatchTest& t) { return t.bottomEdge(20); }, true,
     [](DispatchTest& t) {
         int hidden = 0;
         for (std::int64_t i = 0; i < t.room(0)->polygon().numberOfSides(); ++i)
             hidden += t.room(0)->wallIsVisibileAtIndex(i) ? 0 : 1;
         EXPECT_EQ(hidden, 1);
         EXPECT_EQ(t.scene->selectedObject(), t.room(0));
     }},
    {"TappingTheSelectedItemUnselectsIt", [](DispatchTest&) {}, [](DispatchTest& t) { return t.roomCentre(); }, false,
     [](DispatchTest& t) { EXPECT_EQ(t.scene->selectedObject(), nullptr); }},
    {"TappingAnItemSelectsIt", [](DispatchTest& t) { t.tap({900, 120}); }, [](DispatchTest& t) { return t.roomCentre(); },
     false, [](DispatchTest& t) { EXPECT_EQ(t.scene->selectedObject(), t.room(0)); }},
    {"TappingEmptyPlanUnselects", [](DispatchTest&) {}, [](DispatchTest&) { return CGPoint {900, 120}; }, false,
     [](DispatchTest& t) { EXPECT_EQ(t.scene->selectedObject(), nullptr); }},
};

class TapDispatch : public DispatchTest, public ::testing::WithParamInterface<TapRow> {};

TEST_P(TapDispatch, TheFirstStepThatAppliesDecides)
{
    const TapRow& row = GetParam();
    row.setUp(*this);
    const CGPoint at = row.where(*this);
    EXPECT_EQ(tap(at), row.used);
    row.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Rows, TapDispatch, ::testing::ValuesIn(kTapRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Pictures ---------------------------------------------------------------------------------------
// The editor's main moments at the tablet's size and at the phone idiom, drawn offscreen. With
// TESSALY_EDITOR_SHOTS naming a folder the pictures are kept there to be looked at.

class EditorPictures : public DesignSceneEditing, public ::testing::WithParamInterface<bool> {
protected:
    void prepareView() override
    {
        if (GetParam()) {
            environment.set("TESSALY_DEVICE", "phone");
            SHDirector::sharedDirector().setViewSize({667, 375}, 1);
        }
    }
    std::string name(const std::string& moment) const { return std::string(GetParam() ? "phone-" : "tablet-") + moment; }
    ScopedEnvironment environment;
};

TEST_P(EditorPictures, TheMainMomentsOfAnEdit)
{
    ASSERT_TRUE(ensureOffscreenGL());
    const CGSize view = SHDirector::sharedDirector().winSize();
    auto at = [&](double x, double y) { return CGPoint {view.width * x, view.height * y}; };
    savePicture(name("empty"));

    // A furnished plan: two rooms side by side, a bed in the first.
    dragOut(103, 2003, at(0.25, 0.35));
    dragOut(103, 20030, at(0.62, 0.35));
    dragOut(104, 33201, at(0.28, 0.4), 10400);
    ASSERT_EQ(floor().rooms().size(), 2u);
    tap(screenPointOf(room(1)->coordsOfCentreOpenGL()));
    tap(button(1005).position());
    EXPECT_EQ(scene->selectedObject(), room(1));
    savePicture(name("room-selected-with-menu"));

    // A stretch in progress, dragged outwards by a corner.
    tap(button(1002).position());
    ASSERT_FALSE(scene->stretchPoints().empty());
    const KTBoundingRect box = *room(1)->polygon().boundingRect();
    const CGPoint corner = screenPointOf(QVVector2(box.xMax(), box.yMin()));
    const CGPoint cornerGL = openGLPointOf(corner);
    scene->panStartedAtScreenPoint(corner, cornerGL);
    const CGPoint to {corner.x + view.width * 0.08, corner.y - view.height * 0.1};
    const CGPoint toGL = openGLPointOf(to);
    scene->setPanTranslationScreen(KTVector2(to.x - corner.x, to.y - corner.y),
                                   KTVector2(toGL.x - cornerGL.x, toGL.y - cornerGL.y));
    frame(1.0 / 60);
    EXPECT_TRUE(room(1)->stretchInProgress());
    savePicture(name("stretch-in-progress"));
    scene->panEnded();
    settle();

    // The colour wheel on the bed.
    tap({view.width - 20, view.height * 0.1});
    auto bed = floor().rooms()[0]->fitouts().at(0);
    tap(screenPointOf(bed->coordsOfCentreOpenGL()));
    ASSERT_EQ(scene->selectedObject(), bed);
    tap(button(29002).position());
    EXPECT_NE(scene->currentUserSelector(), nullptr);
    savePicture(name("colour-wheel"));

    // The question before a room goes.
    tap(screenPointOf(room(0)->coordsOfCentreOpenGL()));
    scene->desktopCommand(FPDesktopCommand::DeleteSelection);
    settle();
    EXPECT_TRUE(FPPopupManager::popupIsShowing());
    savePicture(name("delete-sheet"));
}

INSTANTIATE_TEST_SUITE_P(Idioms, EditorPictures, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Phone" : "Tablet"); });

} // namespace

namespace {

TEST_F(DesignSceneEditing, APageIsMadeForAFloorWithSomethingOnItAtTheExportsSize)
{
    ASSERT_TRUE(ensureOffscreenGL());
    EXPECT_EQ(scene->exportBaseFloorToRenderTexture(&floor()), nullptr) << "an empty floor makes no page";
    dragOut(103, 2003, {300, 300});
    ASSERT_EQ(floor().rooms().size(), 1u);
    auto page = scene->exportBaseFloorToRenderTexture(&floor());
    ASSERT_NE(page, nullptr);
    const CGSize screen = SHDirector::sharedDirector().winSizeInPixels();
    EXPECT_EQ(std::max(page->pixelsWide(), page->pixelsHigh()),
              static_cast<int>(FPExportPage::longSideOfImage(std::max(screen.width, screen.height), true)));
    EXPECT_EQ(scene->exportBaseFloorToRenderTexture(scene->block()->sketchFloor()), nullptr);
    EXPECT_EQ(scene->exportBaseFloorToRenderTexture(nullptr), nullptr);
}

// ---- Export ----------------------------------------------------------------------------------------------------------

// A file dialog that answers at once with what the test says.
class ImmediateChooser : public KTFileChooser {
public:
    explicit ImmediateChooser(Answer answer) : answer_(std::move(answer)) {}
    void chooseFile(const Request& request, Completion completion) override
    {
        requests.push_back(request);
        completion(answer_);
    }
    bool isChoosing() const override { return false; }
    std::vector<Request> requests;

private:
    Answer answer_;
};

// The editor's export: the page over the editor, its pages one a frame, the outcome and the share
// sheet. The desktop and its file dialog are replaced, so what would be opened, shown, printed or
// saved is recorded instead.
class EditorExport : public DesignSceneEditing {
protected:
    void SetUp() override
    {
        DesignSceneEditing::SetUp();
        KTDesktop::setHandler([this](KTDesktop::Action action, const std::vector<std::string>& paths) {
            desktopAsked.push_back({action, paths});
            return true;
        });
    }
    void TearDown() override
    {
        KTDesktop::setHandler(nullptr);
        KTFileChooser::setShared(nullptr);
        DesignSceneEditing::TearDown();
    }

    // A room of the given size on the building floor of the index, made through the model.
    void addRoomToBuildingFloor(std::size_t index, CGRect rect)
    {
        FPBlock& block = *scene->block();
        while (block.buildingFloors().size() <= index)
            block.createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(false);
        FPFloor& target = *block.buildingFloors()[index];
        target.rooms().push_back(std::make_shared<FPRoom>(rect, &target, "ROOM"));
        target.generateAllWallVerts();
    }
    void setOption(std::int64_t buttonID, bool value)
    {
        FPExportOptions options = scene->block()->exportOptions();
        if (options.optionValueWithButtonID(buttonID) != value)
            options.toggleOptionWithButtonID(buttonID);
        scene->block()->setExportOptions(options);
    }
    // Frames until the page has finished (or a few seconds of frames have passed).
    void runExport()
    {
        for (int i = 0; i < 300 && scene->exportNode() && !scene->exportNode()->exportHasCompleted(); ++i)
            frame(1.0 / 30);
    }
    std::vector<std::string> workspaceFiles() const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(*FPExportNode::exportWorkspacePath(), error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> titlesOfShownPopup()
    {
        std::vector<std::string> titles;
        if (FPPopup* popup = FPPopupManager::presentedPopup())
            for (const auto& action : popup->actions())
                titles.push_back(action.title);
        return titles;
    }
    static std::int64_t indexOfChoice(const std::string& title)
    {
        const auto titles = titlesOfShownPopup();
        auto found = std::find(titles.begin(), titles.end(), title);
        return found == titles.end() ? -1 : found - titles.begin();
    }

    static std::string labelText(const KTLabelTTF& label)
    {
        const SHLabel& host = label.hostLabel();
        return host.attributedString() ? host.attributedString()->plainText() : host.string();
    }

    std::vector<std::pair<KTDesktop::Action, std::vector<std::string>>> desktopAsked;
};

TEST_F(EditorExport, NothingToExportIsRefusedWithAnAlert)
{
    struct Row {
        const char* name;
        std::function<void()> prepare;
        std::string title;
        std::function<std::string(FPBlock&)> message;
    };
    const Row rows[] = {
        {"an empty project", [] {}, "Empty Project",
         [](FPBlock&) { return std::string("Cannot export an empty project."); }},
        {"every floor of an empty project", [this] { setOption(806, false); }, "Empty Project",
         [](FPBlock&) { return std::string("Cannot export an empty project."); }},
        {"the sketch floor alone",
         [this] {
             setOption(806, true);
             addRoomToBuildingFloor(0, {{0, 0}, {4, 3}});
             scene->block()->setFloorBeingEditedAsSlot(FPFloorSlotSketch);
         },
         "Cannot Export",
         [](FPBlock& block) {
             return "Cannot export the " + block.floorAsText(block.sketchFloor()) +
                    " floor - please select a different floor.";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FPPopupManager::reset();
        row.prepare();
        scene->validateExport();
        ASSERT_TRUE(FPPopupManager::popupIsShowing());
        EXPECT_EQ(FPPopupManager::presentedPopup()->title(), row.title);
        EXPECT_EQ(FPPopupManager::presentedPopup()->message(), row.message(*scene->block()));
        EXPECT_EQ(scene->exportNode(), nullptr);
    }
}

TEST_F(EditorExport, EveryFloorIsExportedOnePageAFrameThenOfferedOnTheShareSheet)
{
    ASSERT_TRUE(ensureOffscreenGL());
    // Three floors, the middle one empty.
    addRoomToBuildingFloor(0, {{0, 0}, {5, 4}});
    addRoomToBuildingFloor(2, {{0, 0}, {3, 6}});
    ASSERT_EQ(scene->block()->buildingFloors().size(), 3u);
    setOption(806, false);
    setOption(807, false);
    // Files of an earlier export are gone when the next one starts.
    std::filesystem::create_directories(*FPExportNode::exportWorkspacePath());
    std::ofstream(*FPExportNode::exportWorkspacePath() + "/ExportedProjectPage7.png") << "old";

    tap(button(101).position());
    tap(button(FPExportOptions::kStartExportButtonID).position());
    ASSERT_NE(scene->exportNode(), nullptr);
    EXPECT_TRUE(scene->exportNodeIsShowing());

    // The pages come one a frame, each announced.
    std::vector<std::string> progress{labelText(scene->exportNode()->loadingMessageLabel())};
    for (int i = 0; i < 300 && !scene->exportNode()->exportHasCompleted(); ++i) {
        frame(1.0 / 30);
        const std::string text = labelText(scene->exportNode()->loadingMessageLabel());
        if (progress.empty() || progress.back() != text)
            progress.push_back(text);
    }
    ASSERT_TRUE(scene->exportNode()->exportHasCompleted());
    // Every floor in the block's order: the land floor (nothing on it: no page, but its number is
    // used up), the building floors (the empty middle one shows the floor below), the sketches.
    EXPECT_EQ(progress, (std::vector<std::string>{FPExportNode::kLoadingMessage, "Exporting page 1 of 5...",
                                                  "Exporting page 2 of 5...", "Exporting page 3 of 5...",
                                                  "Exporting page 4 of 5...", "Exporting page 5 of 5..."}));
    EXPECT_EQ(workspaceFiles(), (std::vector<std::string>{"ExportedProjectPage2.png", "ExportedProjectPage3.png",
                                                          "ExportedProjectPage4.png"}));

    EXPECT_EQ(labelText(scene->exportNode()->finishedMessageLabel()), "Export completed successfully.");

    // The share sheet opens by itself with the desktop's choices.
    EXPECT_EQ(titlesOfShownPopup(),
              (std::vector<std::string>{"Save a Copy...", "Open", "Show in Folder", "Print", "Cancel"}));
    FPPopupManager::answerWithActionAtIndex(indexOfChoice("Open"));
    ASSERT_EQ(desktopAsked.size(), 1u);
    EXPECT_EQ(desktopAsked[0].first, KTDesktop::Action::open);
    EXPECT_EQ(desktopAsked[0].second, scene->exportNode()->sharableActivityItems());
    EXPECT_FALSE(FPPopupManager::popupIsShowing());
    // A tap on the plan under the page reaches nothing but the page.
    EXPECT_TRUE(tap({512, 200}));
    EXPECT_TRUE(scene->exportNodeIsShowing());
    EXPECT_EQ(scene->selectedObject(), nullptr);

    // "Share Again" opens it again; "Back" closes the page and leaves the plan as it was.
    const std::string planBefore = KTPlistXML::serialize(KTPlistValue(scene->block()->dictionaryCopy()));
    tap(scene->exportNode()->shareLabel().position());
    EXPECT_TRUE(FPPopupManager::popupIsShowing());
    FPPopupManager::answerWithActionAtIndex(indexOfChoice("Print"));
    ASSERT_EQ(desktopAsked.size(), 2u);
    EXPECT_EQ(desktopAsked[1].first, KTDesktop::Action::print);
    tap(scene->exportNode()->backLabel().position());
    EXPECT_EQ(scene->exportNode(), nullptr);
    EXPECT_EQ(KTPlistXML::serialize(KTPlistValue(scene->block()->dictionaryCopy())), planBefore);
    savePicture("export-closed");

    // The same as PDF: one document of the two pages; the first export's files are gone.
    setOption(807, true);
    scene->validateExport();
    runExport();
    EXPECT_EQ(workspaceFiles(),
              (std::vector<std::string>{"ExportedProject.pdf", "ExportedProjectPage2.pdf", "ExportedProjectPage2.png",
                                        "ExportedProjectPage3.pdf", "ExportedProjectPage3.png", "ExportedProjectPage4.pdf",
                                        "ExportedProjectPage4.png"}));
    EXPECT_EQ(scene->exportNode()->sharableActivityItems(),
              std::vector<std::string>{*FPExportNode::exportWorkspacePath() + "/ExportedProject.pdf"});
}

TEST_F(EditorExport, AnExportThatWritesNothingFailsAndOffersNothing)
{
    ASSERT_TRUE(ensureOffscreenGL());
    addRoomToBuildingFloor(0, {{0, 0}, {5, 4}});
    scene->validateExport();
    // Once the workspace has been emptied, a folder takes the page's place.
    for (int i = 0; i < 60 && !scene->exportNode()->exportHasBegun(); ++i)
        frame(1.0 / 30);
    ASSERT_TRUE(scene->exportNode()->exportHasBegun());
    std::filesystem::create_directories(FPExportJob::filePathOfPNGWithPageNumber(*FPExportNode::exportWorkspacePath(), 1));
    runExport();
    ASSERT_TRUE(scene->exportNode()->exportHasCompleted());
    const std::string message = labelText(scene->exportNode()->finishedMessageLabel());
    EXPECT_EQ(message.rfind("Export failed.", 0), 0u) << message;
    EXPECT_NE(message.find("Page 1 could not be written."), std::string::npos) << message;
    EXPECT_TRUE(scene->exportNode()->sharableActivityItems().empty());
    EXPECT_FALSE(FPPopupManager::popupIsShowing()) << "no share sheet without files";
    const auto& shown = scene->exportNode()->currentTopNodes();
    EXPECT_EQ(shown.size(), 3u) << "the logo, the message and the way back";
    // Escape is the way back once the export has ended.
    scene->desktopCommand(FPDesktopCommand::Cancel);
    EXPECT_EQ(scene->exportNode(), nullptr);
}

TEST_F(EditorExport, SaveACopyWritesThePagesWhereTheDialogSays)
{
    ASSERT_TRUE(ensureOffscreenGL());
    addRoomToBuildingFloor(0, {{0, 0}, {5, 4}});
    addRoomToBuildingFloor(1, {{0, 0}, {4, 4}});
    setOption(806, false);
    const std::string chosen = home() + "/Copies/My Plan.png";
    std::filesystem::create_directories(home() + "/Copies");
    auto chooser = std::make_unique<ImmediateChooser>(KTFileChooser::Answer{KTFileChooser::Outcome::chosen, chosen, {}});
    ImmediateChooser& asked = *chooser;
    KTFileChooser::setShared(std::move(chooser));

    scene->validateExport();
    runExport();
    ASSERT_TRUE(FPPopupManager::popupIsShowing());
    FPPopupManager::answerWithActionAtIndex(indexOfChoice("Save a Copy..."));
    ASSERT_EQ(asked.requests.size(), 1u);
    EXPECT_EQ(asked.requests[0].purpose, KTFileChooser::Purpose::saveCopy);
    EXPECT_EQ(asked.requests[0].suggestedName, "ExportedProjectPage2.png");
    // Two pages (the land floor's number is used up): numbered after the chosen name, each the
    // same bytes as its page.
    for (int copyNumber : {1, 2}) {
        std::ifstream copy(home() + "/Copies/My Plan " + std::to_string(copyNumber) + ".png", std::ios::binary);
        std::ifstream original(
            FPExportJob::filePathOfPNGWithPageNumber(*FPExportNode::exportWorkspacePath(), copyNumber + 1),
            std::ios::binary);
        ASSERT_TRUE(copy && original) << copyNumber;
        EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(copy), {}, std::istreambuf_iterator<char>(original)));
    }
    EXPECT_FALSE(FPPopupManager::popupIsShowing()) << "no complaint after a good copy";

    // A desktop without any dialog says so.
    KTFileChooser::setShared(std::make_unique<ImmediateChooser>(
        KTFileChooser::Answer{KTFileChooser::Outcome::unavailable, {}, "No file dialog is available on this desktop."}));
    scene->exportNode()->saveCopyOfSharedFiles();
    ASSERT_TRUE(FPPopupManager::popupIsShowing());
    EXPECT_EQ(FPPopupManager::presentedPopup()->title(), "Cannot Save a Copy");
}

// ---- Plan files that did not load whole, and closing with changes that cannot be written ----------------------------

class PlanFileKeeping : public DesignSceneEditing {
protected:
    void TearDown() override
    {
        KTFileChooser::setShared(nullptr);
        DesignSceneEditing::TearDown();
    }
    // The editor opened again on a plan file of these bytes, as opening the project does.
    void reopenWithPlanFile(const std::string& bytes)
    {
        FPPopupManager::reset();
        scene.reset();
        TestHome::writeText(planFile(), bytes);
        scene = FPScene::create<FPDesignScene>();
        SHDirector::sharedDirector().runWithScene(scene);
        settle();
    }
    static KTPlistDictionary roomEntry(const std::string& name, const std::string& referenceID,
                                       const std::vector<KTVector2>& corners)
    {
        KTPlistDictionary room;
        room.set("ClassString", "FPRoom");
        room.set("Name", name);
        room.set("ReferenceID", referenceID);
        room.set("Polygon", KTPolygon(corners).dictionaryCopy());
        return room;
    }
    static std::string planWithRooms(const std::vector<KTPlistDictionary>& rooms)
    {
        KTPlistArray entries;
        for (const auto& room : rooms)
            entries.emplace_back(room);
        KTPlistDictionary floor;
        floor.set("Rooms", std::move(entries));
        KTPlistDictionary plan;
        plan.set("BuildingFloors", KTPlistArray {KTPlistValue(std::move(floor))});
        return KTPlistXML::serialize(KTPlistValue(plan));
    }
    // A small room far from the origin: the editor opens at the origin, where rooms are dropped.
    static KTPlistDictionary farRoom(const std::string& name, const std::string& referenceID, double x = 100)
    {
        return roomEntry(name, referenceID, {{x, 100}, {x + 1.5, 100}, {x + 1.5, 101.5}, {x, 101.5}});
    }
    // The alert shown, which must be in the editor itself (not the scene it replaced).
    FPPopup* alertInEditor(const std::string& title)
    {
        FPPopup* alert = FPPopupManager::presentedPopup();
        EXPECT_NE(alert, nullptr) << title;
        if (!alert)
            return nullptr;
        EXPECT_EQ(alert->title(), title);
        EXPECT_EQ(alert->parent(), scene.get()) << title;
        return alert;
    }
    static bool messageHas(const FPPopup* popup, const std::string& text)
    {
        return popup && popup->message().find(text) != std::string::npos;
    }
    static std::int64_t indexOfChoice(const std::string& title)
    {
        FPPopup* popup = FPPopupManager::presentedPopup();
        if (!popup)
            return -1;
        for (std::size_t i = 0; i < popup->actions().size(); ++i)
            if (popup->actions()[i].title == title)
                return static_cast<std::int64_t>(i);
        return -1;
    }
    // Leaving as the application does: on resigning active, then for the home menu.
    void leaveWithoutEditing()
    {
        scene->applicationWillResignActive();
        EXPECT_TRUE(scene->saveCurrentBlockToFile());
    }
};

// A plan with a room over the corner limit opens without it, says what was left out and where the
// file will be kept, and is written only once something is changed, after being moved aside whole.
TEST_F(PlanFileKeeping, APlanThatLoadedInPartIsKeptWholeBesideTheFirstSave)
{
    std::vector<KTVector2> tooMany;
    for (std::size_t i = 0; i <= FPPolygon::kMaximumNumberOfVertices; ++i) {
        const double angle = 2 * std::numbers::pi * double(i) / double(FPPolygon::kMaximumNumberOfVertices + 1);
        tooMany.emplace_back(150 + 5 * std::cos(angle), 5 * std::sin(angle));
    }
    const std::string original = planWithRooms({farRoom("KEEP", "keep-1"), roomEntry("ROUND", "round-1", tooMany)});
    reopenWithPlanFile(original);
    EXPECT_EQ(floor().rooms().size(), 1u);
    FPPopup* alert = alertInEditor("Plan Opened Incomplete");
    EXPECT_TRUE(messageHas(alert, "left out 1 part"));
    EXPECT_TRUE(messageHas(alert, "FPRoom 'ROUND' on FLOOR 1 - " + std::to_string(tooMany.size()) + " corners"));
    EXPECT_TRUE(messageHas(alert, "\"" + planFile() + ".original\""));
    FPPopupManager::answerWithActionAtIndex(0);

    leaveWithoutEditing();
    EXPECT_EQ(TestHome::readText(planFile()), original);
    EXPECT_FALSE(KTStorage::fileExistsAtPath(planFile() + ".original"));

    dragOut(103, 2003, {300, 300});
    ASSERT_EQ(floor().rooms().size(), 2u);
    ASSERT_TRUE(scene->saveCurrentBlockToFile());
    EXPECT_EQ(TestHome::readText(planFile() + ".original"), original);
    auto saved = KTStorage::readPlistAtFilePath(planFile());
    ASSERT_TRUE(saved);
    EXPECT_EQ(FPBlock(*saved, nullptr).buildingFloors()[0]->rooms().size(), 2u);
}

// Each unreadable plan file is kept under a name of its own, so a second one is saved over too;
// until something changes, the file is left as it is.
TEST_F(PlanFileKeeping, EveryUnreadablePlanIsKeptAsideUnderANameOfItsOwn)
{
    for (const std::string& aside : {planFile() + ".unreadable", planFile() + ".2.unreadable"}) {
        SCOPED_TRACE(aside);
        const std::string garbage = "<plist><dict><key>BuildingFloors</key><array><dict>" + aside;
        reopenWithPlanFile(garbage);
        EXPECT_TRUE(floor().rooms().empty());
        FPPopup* alert = alertInEditor("Cannot Read Plan");
        EXPECT_TRUE(messageHas(alert, "\"" + aside + "\""));
        FPPopupManager::answerWithActionAtIndex(0);

        leaveWithoutEditing();
        EXPECT_EQ(TestHome::readText(planFile()), garbage);
        EXPECT_FALSE(KTStorage::fileExistsAtPath(aside));

        dragOut(103, 2003, {300, 300});
        EXPECT_FALSE(FPPopupManager::popupIsShowing()) << "nothing to complain about";
        ASSERT_TRUE(scene->saveCurrentBlockToFile());
        EXPECT_EQ(TestHome::readText(aside), garbage);
        auto saved = KTPlistXML::readFile(planFile());
        ASSERT_TRUE(saved);
        EXPECT_EQ(FPBlock(*saved->asDictionary(), nullptr).buildingFloors()[0]->rooms().size(), 1u);
    }
}

// Two rooms of a file with one ReferenceID: undo must select the room that was selected, and not
// the other one, which Delete would then remove.
TEST_F(PlanFileKeeping, RepeatedReferenceIDsGetNewOnesSoUndoSelectsTheRightRoom)
{
    std::string out = captureStdout([&] {
        reopenWithPlanFile(planWithRooms({farRoom("FIRST", "same"), farRoom("SECOND", "same", 110)}));
    });
    EXPECT_NE(out.find("WARNING: Gave 1 items a new ReferenceID while loading"), std::string::npos) << out;
    ASSERT_EQ(floor().rooms().size(), 2u);
    EXPECT_NE(room(0)->referenceID(), room(1)->referenceID());

    room(1)->selectObject();
    scene->setSelectedObject(room(1));
    scene->blockEditWillBeginWithAction("CHANGE");
    room(1)->toggleLabelNameVisibility();
    scene->blockEditDidEndWithBlockChanged(true);
    scene->undoRedo().undo();
    auto* selected = dynamic_cast<FPRoom*>(scene->selectedObject().get());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->name(), "SECOND");
}

// Closing the window with changes that cannot be written asks first; staying, trying again and
// saving a copy elsewhere each do what they say.
TEST_F(PlanFileKeeping, ClosingWithChangesThatCannotBeWrittenAsks)
{
    int quits = 0;
    auto quit = [&quits] { ++quits; };
    EXPECT_TRUE(scene->applicationShouldTerminate(quit)) << "nothing changed";

    dragOut(103, 2003, {300, 300});
    ASSERT_TRUE(scene->saveCurrentBlockToFile());
    EXPECT_TRUE(scene->applicationShouldTerminate(quit)) << "everything written";
    // A folder with something in it where the plan file goes: no write can replace it.
    ASSERT_TRUE(KTStorage::removeItemAtPath(planFile()));
    ASSERT_TRUE(KTStorage::createDirectoryAtPath(planFile() + "/blocked"));
    dragOut(103, 2003, {600, 300});
    FPPopupManager::reset(); // the background writer's complaint
    scene->applicationWillResignActive();
    EXPECT_FALSE(scene->applicationShouldTerminate(quit));
    FPPopup* question = alertInEditor("Quit Without Saving?");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->actions().size(), 4u);

    // Asked once, however often the window is closed meanwhile.
    EXPECT_FALSE(scene->applicationShouldTerminate(quit));
    EXPECT_EQ(FPPopupManager::numberOfWaitingPopups(), 0u);
    FPPopupManager::answerWithActionAtIndex(indexOfChoice("Cancel"));
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(FPPopupManager::popupIsShowing());

    // Trying again is closing again.
    EXPECT_FALSE(scene->applicationShouldTerminate(quit));
    FPPopupManager::answerWithActionAtIndex(indexOfChoice("Try Again"));
    EXPECT_EQ(quits, 1);

    // A dialog that is cancelled asks again; a copy written where the dialog says lets it close.
    EXPECT_FALSE(scene->applicationShouldTerminate(quit));
    KTFileChooser::setShared(std::make_unique<ImmediateChooser>(KTFileChooser::Answer{KTFileChooser::Outcome::cancelled, {}, {}}));
    FPPopupManager::answerWithActionAtIndex(indexOfChoice("Save a Copy..."));
    alertInEditor("Quit Without Saving?");
    const std::string copy = home() + "/Rescued/Test House.plist";
    auto chooser = std::make_unique<ImmediateChooser>(KTFileChooser::Answer{KTFileChooser::Outcome::chosen, copy, {}});
    ImmediateChooser& asked = *chooser;
    KTFileChooser::setShared(std::move(chooser));
    FPPopupManager::answerWithActionAtIndex(indexOfChoice("Save a Copy..."));
    ASSERT_EQ(asked.requests.size(), 1u);
    EXPECT_EQ(asked.requests[0].purpose, KTFileChooser::Purpose::saveCopy);
    EXPECT_EQ(asked.requests[0].suggestedName, "Test House.plist");
    EXPECT_EQ(quits, 2);
    auto rescued = KTStorage::readPlistAtFilePath(copy);
    ASSERT_TRUE(rescued);
    EXPECT_EQ(FPBlock(*rescued, nullptr).buildingFloors()[0]->rooms().size(), 2u);
    EXPECT_TRUE(scene->applicationShouldTerminate(quit));
}

// ---- Sketch import ---------------------------------------------------------------------------------------------------

// Pictures to trace, chosen in the file dialog or dropped onto the editor, through the same steps
// the real dialog and window use; the frames run the import's three steps.
class SketchImport : public DesignSceneEditing {
protected:
    void TearDown() override
    {
        KTFileChooser::setShared(nullptr);
        DesignSceneEditing::TearDown();
    }

    // A JPEG stored w x h with its left half red and its right half blue, and an Exif orientation.
    std::string writePhoto(const std::string& name, int w, int h, int orientation)
    {
        std::vector<SHPixel> pixels(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[std::size_t(y) * w + x] = x < w / 2 ? SHPixel{255, 0, 0, 255} : SHPixel{0, 0, 255, 255};
        auto jpeg = *SHImage(w, h, std::move(pixels)).jpegRepresentation(90);
        // The Exif block (big-endian, one entry: the orientation) goes right after the start marker.
        const std::vector<std::uint8_t> exif{0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                                             0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, std::uint8_t(orientation), 0, 0,
                                             0, 0, 0, 0};
        jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());
        return writeBytes(name, jpeg);
    }
    std::string writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = home() + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    void runImport()
    {
        for (int i = 0; i < 20; ++i)
            frame(1.0 / 60);
        settle(10);
    }
    const std::vector<std::shared_ptr<FPSketch>>& sketches() { return scene->block()->sketchFloor()->sketches(); }
    void expectEditorResponsive()
    {
        EXPECT_FALSE(scene->touchDisabled());
        EXPECT_FALSE(KTActivityIndicator::shared().isShowing());
    }
};

TEST_F(SketchImport, AQuarterTurnedPhotoBecomesAnUprightSketchRightOfThePlanAsOneStep)
{
    dragOut(103, 2003, {300, 300});
    ASSERT_EQ(floor().rooms().size(), 1u);
    const KTBoundingRect plan = scene->block()->minimumBoundingRectOfAllFloors();
    const std::size_t stepsBefore = scene->undoRedo().undoManager().undoCount();

    scene->imageWasPicked(writePhoto("photo.jpg", 4000, 3000, 6));
    frame(0.02);
    EXPECT_TRUE(KTActivityIndicator::shared().isShowing()) << "the box shows while the picture is imported";
    EXPECT_TRUE(scene->touchDisabled());
    runImport();
    expectEditorResponsive();

    ASSERT_EQ(sketches().size(), 1u);
    const auto& sketch = sketches()[0];
    const KTBoundingRect rect = *sketch->polygon().boundingRect();
    EXPECT_NEAR(rect.width(), 9, 1e-3);
    EXPECT_NEAR(rect.height(), 12, 1e-3);
    EXPECT_NEAR(rect.xMin(), plan.xMin() + 1.05 * plan.width(), 1e-6);
    EXPECT_NEAR(rect.yMin(), plan.yMin() + 0.5 * plan.height(), 1e-6);
    EXPECT_EQ(scene->block()->floorBeingEdited(), scene->block()->sketchFloor());
    EXPECT_EQ(scene->selectedObject(), sketch);
    EXPECT_EQ(scene->undoRedo().undoManager().undoCount(), stepsBefore + 1);

    // The copy in the project: upright (the stored left half is now the top) and at most one and
    // a half screen lengths.
    ASSERT_EQ(project->supportingImageFilenames().size(), 1u);
    const std::string copy = *KTStorage::pathOfFilename(project->supportingImageFilenames()[0], KTStorageDirectoryDocuments);
    auto image = SHImage::imageWithContentsOfFile(copy);
    ASSERT_NE(image, nullptr);
    const double limit = 1.5 * std::max(SHDirector::sharedDirector().winSize().width, SHDirector::sharedDirector().winSize().height);
    EXPECT_EQ(image->pixelsHigh(), int(limit));
    EXPECT_EQ(image->pixelsWide(), int(limit * 3 / 4));
    EXPECT_GT(image->pixelAt(image->pixelsWide() / 2, 10).r, 200);
    EXPECT_GT(image->pixelAt(image->pixelsWide() / 2, image->pixelsHigh() - 10).b, 200);

    // One undo takes the sketch away; the copied file stays with the project.
    scene->undoRedo().undo();
    settle(5);
    EXPECT_TRUE(scene->block()->sketchFloor()->sketches().empty());
    EXPECT_TRUE(std::filesystem::exists(copy));
}

TEST_F(SketchImport, AThinPictureMakesASquareSketchAndADropIsCentredWhereItFell)
{
    const CGPoint dropAt{600, 400};
    const CGPoint dropGL = openGLPointOf(dropAt);
    std::vector<SHPixel> column(2000, SHPixel{0, 0, 0, 255});
    auto png = *SHImage(1, 2000, column).pngRepresentation();
    EXPECT_TRUE(scene->fileWasDropped(writeBytes("column.png", png), dropAt));
    runImport();
    ASSERT_EQ(sketches().size(), 1u);
    const KTBoundingRect rect = *sketches()[0]->polygon().boundingRect();
    EXPECT_NEAR(rect.width(), 12, 1e-6);
    EXPECT_NEAR(rect.height(), 12, 1e-6);
    EXPECT_NEAR(rect.centre().x(), dropGL.x, 1e-6);
    EXPECT_NEAR(rect.centre().y(), dropGL.y, 1e-6);
}

TEST_F(SketchImport, FilesThatAreNotPicturesWeTakeAreRefusedAndChangeNothing)
{
    // A PNG header claiming 100000 x 100000 pixels, and nothing after it.
    std::vector<std::uint8_t> huge{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                   0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0};
    const std::string whole = writePhoto("whole.jpg", 64, 48, 1);
    std::string cut = TestHome::readText(whole);
    cut.resize(cut.size() / 2);
    TestHome::writeText(home() + "/cut.jpg", cut);
    TestHome::writeText(home() + "/notes.png", "not a picture at all");
    // A link to a picture outside the home folder.
    const std::string outside = std::filesystem::temp_directory_path().string() + "/tessaly-outside-" + std::to_string(::getpid()) + ".jpg";
    std::filesystem::copy_file(whole, outside, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_symlink(outside, home() + "/link.jpg");
    // A folder in the home folder that is a link to one outside it.
    std::filesystem::create_symlink(std::filesystem::path(outside).parent_path(), home() + "/linkdir");
    ScopedEnvironment environment;
    environment.set("HOME", home());

    struct Row {
        const char* name;
        std::string path;
        std::string reason;
    };
    const Row rows[] = {
        {"a header claiming 100000 x 100000", writeBytes("huge.png", huge), "too large to import"},
        {"a cut JPEG", home() + "/cut.jpg", "incomplete or damaged"},
        {"a text file named .png", home() + "/notes.png", "not a picture Tessaly can read"},
        {"a link out of the home folder", home() + "/link.jpg", "link to a file outside your home folder"},
        {"a folder linked out of the home folder", home() + "/linkdir/" + std::filesystem::path(outside).filename().string(),
         "link to a file outside your home folder"},
        {"a file that is not there", home() + "/missing.png", "not a file that can be imported"},
    };
    const std::string planBefore = KTPlistXML::serialize(KTPlistValue(scene->block()->dictionaryCopy()));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FPPopupManager::reset();
        scene->imageWasPicked(row.path);
        runImport();
        expectEditorResponsive();
        ASSERT_TRUE(FPPopupManager::popupIsShowing());
        EXPECT_EQ(FPPopupManager::presentedPopup()->title(), "Cannot Import Picture");
        EXPECT_NE(FPPopupManager::presentedPopup()->message().find(row.reason), std::string::npos)
            << FPPopupManager::presentedPopup()->message();
        EXPECT_TRUE(sketches().empty());
        EXPECT_FALSE(scene->canUndo());
        EXPECT_TRUE(project->supportingImageFilenames().empty());
    }
    EXPECT_EQ(KTPlistXML::serialize(KTPlistValue(scene->block()->dictionaryCopy())), planBefore);
    // The same picture through a link inside the home folder is taken.
    std::filesystem::create_symlink(whole, home() + "/inside.jpg");
    FPPopupManager::reset();
    scene->imageWasPicked(home() + "/inside.jpg");
    runImport();
    EXPECT_EQ(sketches().size(), 1u);
    std::filesystem::remove(outside);
}

TEST_F(SketchImport, TheImportButtonAsksTheFileDialog)
{
    struct Row {
        const char* name;
        KTFileChooser::Outcome outcome;
        bool photo;
        std::size_t sketches;
        std::optional<std::string> alertTitle;
    };
    const Row rows[] = {
        {"a chosen picture", KTFileChooser::Outcome::chosen, true, 1, std::nullopt},
        {"a cancelled dialog", KTFileChooser::Outcome::cancelled, false, 0, std::nullopt},
        {"no dialog on this desktop", KTFileChooser::Outcome::unavailable, false, 0, "Cannot Choose a Picture"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& sketch : std::vector<std::shared_ptr<FPSketch>>(sketches()))
            scene->block()->sketchFloor()->attemptToRemoveSketchFromFloor(sketch.get());
        FPPopupManager::reset();
        const std::string path = row.photo ? writePhoto("chosen.jpg", 40, 30, 1) : "";
        auto chooser = std::make_unique<ImmediateChooser>(KTFileChooser::Answer{row.outcome, path, "No file dialog is available."});
        ImmediateChooser& asked = *chooser;
        KTFileChooser::setShared(std::move(chooser));
        scene->showImagePicker();
        runImport();
        ASSERT_EQ(asked.requests.size(), 1u);
        EXPECT_EQ(asked.requests[0].purpose, KTFileChooser::Purpose::openImage);
        EXPECT_EQ(sketches().size(), row.sketches);
        EXPECT_EQ(FPPopupManager::popupIsShowing(), row.alertTitle.has_value());
        if (row.alertTitle && FPPopupManager::popupIsShowing()) {
            EXPECT_EQ(FPPopupManager::presentedPopup()->title(), *row.alertTitle);
            EXPECT_NE(FPPopupManager::presentedPopup()->message().find("Drop a picture onto the window"), std::string::npos);
        }
        expectEditorResponsive();
    }
}

// A picture chosen on the home menu to start from: the new editor opens with it as a sketch at the
// origin, selected on the sketch floor, the camera flown to it.
TEST_F(SketchImport, AStartingPictureIsPlacedAtTheOriginAndSelected)
{
    std::vector<SHPixel> pixels(300 * 200, SHPixel{10, 20, 30, 255});
    auto filename = project->generateUniqueProjectImageNameAndCopySupportingImage(SHImage(300, 200, pixels));
    ASSERT_TRUE(filename);
    AppManager::sharedInstance().setMenuSelectedSketchFilename(filename);
    scene = FPScene::create<FPDesignScene>();
    SHDirector::sharedDirector().runWithScene(scene);
    settle();
    ASSERT_EQ(sketches().size(), 1u);
    const KTBoundingRect rect = *sketches()[0]->polygon().boundingRect();
    EXPECT_NEAR(rect.xMin(), 0, 1e-9);
    EXPECT_NEAR(rect.yMin(), 0, 1e-9);
    EXPECT_NEAR(rect.width(), 12, 1e-9);
    EXPECT_NEAR(rect.height(), 8, 1e-9);
    EXPECT_EQ(scene->selectedObject(), sketches()[0]);
    EXPECT_EQ(scene->block()->floorBeingEdited(), scene->block()->sketchFloor());
    // The sketch's centre is on the screen's middle line, a quarter of the screen above its centre.
    const CGPoint centre = screenPointOf(rect.centre().vector2());
    const CGSize view = SHDirector::sharedDirector().winSize();
    EXPECT_NEAR(centre.x, view.width / 2, 10);
    EXPECT_NEAR(centre.y, view.height * 3 / 4, 10);
}

} // namespace
