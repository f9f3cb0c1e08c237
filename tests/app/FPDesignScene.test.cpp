/*
 * Drives an FPDesignScene on a new project through the same tap and pan calls that gestures use,
 * stepping frames between actions so that animations finish, and then checks the floor's rooms,
 * the selection and the undo state. SetUp resets the popups, creates and selects the project on
 * AppManager, and only then creates the scene and runs it on the director. Screen and OpenGL
 * points are converted through the scene's screen camera. Pictures are written only when an
 * environment variable names a folder and offscreen GL is available.
 */
#include "AppTestSupport.hpp"

#include "app/AppManager.hpp"
#include "app/FPDesignScene.hpp"
#include "app/FPProject.hpp"
#include "app/FPStorage.hpp"
#include "controls/FPButton.hpp"
#include "controls/FPButtonManager.hpp"
#include "controls/FPPopupManager.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"
#include "rendering/KTOpenGLCamera.hpp"
#include "rendering/SceneHostTestSupport.hpp"
#include "rendering/SHDirector.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// An editor on a new project, driven through the same entry points the gesture recognisers use.
// Points are screen points from the bottom left.
class DesignSceneTest : public AppSceneTest {
protected:
    void SetUp() override
    {
        AppSceneTest::SetUp();
        // Popups are reset in both SetUp and TearDown so that FPPopupManager's static state does
        // not carry from one test into the next.
        FPPopupManager::reset();
        project = FPStorage::createSaveSelectNewProjectWithName("Test House");
        AppManager::sharedInstance().setMenuSelectedProject(project);
        scene = FPScene::create<FPDesignScene>();
        SHDirector::sharedDirector().runWithScene(scene);
        // Button positions are read by the test, so the camera and the buttons must be at rest
        // before the first tap.
        settle();
    }
    void TearDown() override
    {
        FPPopupManager::reset();
        // The scene is released before the base TearDown runs.
        scene.reset();
        AppSceneTest::TearDown();
    }

    // Frames until the camera and the buttons have come to rest.
    void settle(int frames = 40)
    {
        // Each frame advances 1/30 s, so the default of 40 frames covers about 1.33 s.
        for (int i = 0; i < frames; ++i)
            frame(1.0 / 30);
    }

    CGPoint screenPointOf(const QVVector2& planPoint) const
    {
        // Maps a plan point, as OpenGL coordinates of the screen camera, to a viewport point with
        // its origin at the bottom left.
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
        // Returns whether the scene used the tap, then lets 10 frames pass so any menu it opened
        // can appear.
        bool used = scene->singleTapOneFingerAtScreenPoint(screenPoint, openGLPointOf(screenPoint));
        settle(10);
        return used;
    }
    void drag(CGPoint from, CGPoint to, int steps = 8)
    {
        // Each pan translation is measured from the start point in both screen and OpenGL space,
        // not from the previous step.
        const CGPoint startGL = openGLPointOf(from);
        scene->panStartedAtScreenPoint(from, startGL);
        for (int i = 1; i <= steps; ++i) {
            // The path is interpolated linearly. From (100,100) to (500,300) in 8 steps, step 4 is
            // at (300,200) with a translation of (200,100), and step 8 lands exactly on the
            // target.
            const double f = double(i) / steps;
            const CGPoint at {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
            const CGPoint atGL = openGLPointOf(at);
            scene->setPanTranslationScreen(KTVector2(at.x - from.x, at.y - from.y),
                                           KTVector2(atGL.x - startGL.x, atGL.y - startGL.y));
            frame(1.0 / 60);
        }
        // The pan is ended only after the last step, then the scene settles.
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
        // The picture has the size of the director's window, so it matches the screen points used
        // by the taps.
        CGSize view = SHDirector::sharedDirector().winSize();
        if (auto image = renderNode(*scene, int(view.width), int(view.height)))
            image->writePNGToFile(std::string(folder) + "/" + name + ".png");
    }

    std::shared_ptr<FPProject> project;
    std::shared_ptr<FPDesignScene> scene;
};

TEST_F(DesignSceneTest, DragsARoomOutOfTheCatalogueAndUndoesIt)
{
    // This test needs offscreen GL even when no pictures are being saved.
    ASSERT_TRUE(ensureOffscreenGL());
    savePicture("empty");
    // The rooms menu, then the bedroom dragged onto the plan.
    tap(button(103).position());
    savePicture("rooms-menu");
    drag(button(2003).position(), {400, 300});
    savePicture("bedroom-dropped");
    ASSERT_EQ(floor().rooms().size(), 1u);
    std::shared_ptr<FPPolygon> room = floor().rooms()[0];
    // The dropped room becomes the scene's selected object and leaves an undo step behind.
    EXPECT_EQ(scene->selectedObject(), room);
    EXPECT_TRUE(scene->canUndo());

    // A second room dragged against the first shares a wall with it.
    tap({850, 100});
    tap(button(103).position());
    drag(button(20030).position(), {700, 300});
    ASSERT_EQ(floor().rooms().size(), 2u);
    savePicture("two-rooms");

    // The room's stretch tool shows its markers.
    tap(screenPointOf(room->coordsOfCentreOpenGL()));
    savePicture("tap-room");
    tap(button(1002).position());
    savePicture("stretch-tool");
    // The room's first vertex is dragged 60 points left and 60 points down from where it is drawn.
    const QVVector2 corner = room->polygon().polygonVertices()[0].vector2();
    drag(screenPointOf(corner), {screenPointOf(corner).x - 60, screenPointOf(corner).y - 60});
    savePicture("stretched");

    // Undo is issued as a desktop command, then the scene settles before the last picture is
    // taken.
    scene->desktopCommand(FPDesktopCommand::Undo);
    settle();
    savePicture("undone");
}

} // namespace
