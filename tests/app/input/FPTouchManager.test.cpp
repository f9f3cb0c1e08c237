/*
 * Drives FPTouchManager with synthetic mouse, wheel and finger events and checks what reaches the
 * current scene. GestureScene overrides the gesture callbacks to append entries to one log, which
 * each test compares with an exact expected string. It also owns a 50-points-a-metre camera for
 * checking plan points and zoom. The fixture's makeScene makes a new scene current, and play feeds
 * events in order to the fixture's manager. Tap answers queued in the scene decide whether a tap
 * counts as used, which decides whether taps pair into a double tap.
 */
#include "app/input/FPTouchManager.hpp"

#include "app/AppManager.hpp"
#include "app/AppTestSupport.hpp"
#include "app/scenes/FPScene.hpp"
#include "rendering/KTOpenGLCamera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

// A camera of 50 points a metre centred on the plan origin over the tablet's view, so the
// middle of the screen (512, 384) is plan point (0, 0).
constexpr double kZoom = 50;

std::string format(double x, double y)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g", std::round(x * 1000) / 1000 + 0.0, std::round(y * 1000) / 1000 + 0.0);
    return text;
}

// A scene that writes down every gesture it hears, and answers taps as it is told.
class GestureScene : public FPScene {
public:
    // The camera views a 1024 by 768 screen at kZoom with the plan origin in the middle, so screen
    // (562, 434) maps to plan ((562 - 512) / 50, (434 - 384) / 50) = (1, 1).
    GestureScene(ConstructionKey key, bool withCamera)
        : FPScene(key), camera_(CGSize{1024, 768}, kZoom, KTVector2(0.0, 0.0)), withCamera_(withCamera)
    {
    }

    std::string log;
    // Plan-space translation of each pan report, kept apart because the log records only screen
    // translations.
    std::vector<KTVector2> planTranslations;
    // Answers for the next one-finger taps; a tap without an answer is unused.
    std::deque<bool> tapAnswers;
    // Counts calls to calculateCameraCentreBoundingRect, which the pinch and wheel tests check per
    // event.
    int centreRectCalculations = 0;

    // Pops one answer per tap. With the queue empty the tap returns false, meaning unused, so it
    // can pair into a double tap. The tap is logged whether used or not.
    bool singleTapOneFingerAtScreenPoint(CGPoint screenPoint, CGPoint openGLPoint) override
    {
        bool used = !tapAnswers.empty() && tapAnswers.front();
        if (!tapAnswers.empty())
            tapAnswers.pop_front();
        add("tap " + format(screenPoint.x, screenPoint.y) + " plan " + format(openGLPoint.x, openGLPoint.y));
        return used;
    }
    // Both log the gesture and report it as used, through the comma operator.
    bool doubleTapOneFinger() override { return add("double"), true; }
    bool singleTapTwoFingers() override { return add("two"), true; }
    // Calls FPScene first so the base's pan handling still runs. The log entry keeps only the
    // screen point where the pan began.
    void panStartedAtScreenPoint(CGPoint screenPoint, CGPoint openGLPoint) override
    {
        FPScene::panStartedAtScreenPoint(screenPoint, openGLPoint);
        add("start " + format(screenPoint.x, screenPoint.y));
    }
    void setPanTranslationScreen(const KTVector2& screen, const KTVector2& openGL) override
    {
        add("pan " + format(screen.x(), screen.y()));
        planTranslations.push_back(openGL);
    }
    void panEnded() override
    {
        FPScene::panEnded();
        add("end");
    }
    // Like the pan overrides, this passes to FPScene before logging; the interrupted-input test
    // relies on pinchActive and panActive going false afterwards.
    void pinchBegan() override
    {
        FPScene::pinchBegan();
        add("pinch");
    }
    void pinchEnded() override
    {
        FPScene::pinchEnded();
        add("unpinch");
    }
    // Returning null is how the no-camera test makes plan points come out as 0,0 and keeps the
    // wheel and middle drag from doing anything.
    KTOpenGLCamera* screenCamera() override { return withCamera_ ? &camera_ : nullptr; }
    // Counts instead of computing, so tests can check how often the manager asks for it.
    void calculateCameraCentreBoundingRect() override { ++centreRectCalculations; }

    KTOpenGLCamera camera_;

private:
    // Joins entries with " | ", so an empty log means the scene heard nothing.
    void add(const std::string& entry) { log += (log.empty() ? "" : " | ") + entry; }
    bool withCamera_;
};

// Builds a mouse event; moves and the wheel pass button 0, as they carry no button.
SHPointerEvent mouse(SHPointerEvent::Kind kind, int button, double x, double y, double t)
{
    SHPointerEvent e;
    e.kind = kind;
    e.source = SHPointerEvent::Source::Mouse;
    e.button = button;
    e.point = {x, y};
    e.timestampSeconds = t;
    return e;
}

SHPointerEvent press(int button, double x, double y, double t = 0) { return mouse(SHPointerEvent::Kind::Down, button, x, y, t); }
SHPointerEvent drag(double x, double y, double t = 0) { return mouse(SHPointerEvent::Kind::Move, 0, x, y, t); }
SHPointerEvent release(int button, double x, double y, double t = 0) { return mouse(SHPointerEvent::Kind::Up, button, x, y, t); }

SHPointerEvent wheel(double x, double y, double steps)
{
    SHPointerEvent e = mouse(SHPointerEvent::Kind::Wheel, 0, x, y, 0);
    e.wheelY = steps;
    return e;
}

// Every finger shares touchID 1 and differs only by fingerID, so all fingers in a row belong to
// one touch device.
SHPointerEvent finger(SHPointerEvent::Kind kind, int id, double x, double y, double t)
{
    SHPointerEvent e;
    e.kind = kind;
    e.source = SHPointerEvent::Source::Finger;
    e.touchID = 1;
    e.fingerID = id;
    e.point = {x, y};
    e.timestampSeconds = t;
    return e;
}

SHPointerEvent down(int id, double x, double y, double t = 0) { return finger(SHPointerEvent::Kind::Down, id, x, y, t); }
SHPointerEvent move(int id, double x, double y, double t = 0) { return finger(SHPointerEvent::Kind::Move, id, x, y, t); }
SHPointerEvent up(int id, double x, double y, double t = 0) { return finger(SHPointerEvent::Kind::Up, id, x, y, t); }

// Button numbers passed to press and release.
constexpr int L = 1, M = 2, R = 3;

class FPTouchManagerTest : public AppSceneTest {
protected:
    // FPScene::create makes the new scene current, so events played afterwards go to it and not to
    // any earlier scene.
    std::shared_ptr<GestureScene> makeScene(bool withCamera = true)
    {
        scene = FPScene::create<GestureScene>(withCamera);
        return scene;
    }
    // Feeds events in order to the fixture's manager, whose state carries over from one call to
    // the next within a test.
    void play(const std::vector<SHPointerEvent>& events)
    {
        for (const SHPointerEvent& e : events)
            touchManager.pointerEvent(e);
    }

    FPTouchManager touchManager;
    std::shared_ptr<GestureScene> scene;
};

struct GestureRow {
    const char* name;
    std::vector<bool> tapAnswers;
    std::vector<SHPointerEvent> events;
    const char* expected;
};

TEST_F(FPTouchManagerTest, EventSequencesBecomeTheScenesGestures)
{
    // A wandering click pans from the press point only once past the slop: 105 is within it, 115
    // is not. Taps pair into a double only when both are unused and less than a quarter second
    // apart, and a third quick tap starts a new pair. A left press during a drag ends the old
    // drag. Other buttons during a drag, and mouse clicks while a finger is down, are dropped.
    // Plan points follow the camera, so tap (10, 10) is ((10 - 512) / 50, (10 - 384) / 50) =
    // (-10.04, -7.48).
    const GestureRow rows[] = {
        {"ClickIsATapAtThePressPoint", {}, {press(L, 562, 434), drag(566, 440), release(L, 566, 440)}, "tap 562,434 plan 1,1"},
        {"ClickWanderingPastTheSlopPansFromThePressPoint",
         {},
         {press(L, 100, 100), drag(105, 100), drag(115, 100), drag(130, 90), release(L, 130, 90)},
         "start 100,100 | pan 15,0 | pan 30,-10 | end"},
        {"UnusedTapsWithinAQuarterSecondAreADoubleTap",
         {},
         {press(L, 10, 10, 1.0), release(L, 10, 10, 1.05), press(L, 10, 10, 1.2), release(L, 10, 10, 1.24)},
         "tap 10,10 plan -10.04,-7.48 | tap 10,10 plan -10.04,-7.48 | double"},
        {"UnusedTapsAQuarterSecondApartAreTwoTaps",
         {},
         {press(L, 10, 10, 1.0), release(L, 10, 10, 1.0), press(L, 10, 10, 1.25), release(L, 10, 10, 1.25)},
         "tap 10,10 plan -10.04,-7.48 | tap 10,10 plan -10.04,-7.48"},
        {"AUsedTapStartsNoDoubleTap",
         {true, false},
         {press(L, 10, 10, 1.0), release(L, 10, 10, 1.0), press(L, 10, 10, 1.1), release(L, 10, 10, 1.1)},
         "tap 10,10 plan -10.04,-7.48 | tap 10,10 plan -10.04,-7.48"},
        {"AUsedTapBreaksADoubleTap",
         {false, true, false},
         {press(L, 10, 10, 1.0), release(L, 10, 10, 1.0), press(L, 10, 10, 1.05), release(L, 10, 10, 1.05),
          press(L, 10, 10, 1.1), release(L, 10, 10, 1.1)},
         "tap 10,10 plan -10.04,-7.48 | tap 10,10 plan -10.04,-7.48 | tap 10,10 plan -10.04,-7.48"},
        {"ATripleTapIsOneDoubleTapAndANewFirstTap",
         {},
         {press(L, 10, 10, 1.0), release(L, 10, 10, 1.0), press(L, 10, 10, 1.1), release(L, 10, 10, 1.1),
          press(L, 10, 10, 1.2), release(L, 10, 10, 1.2)},
         "tap 10,10 plan -10.04,-7.48 | tap 10,10 plan -10.04,-7.48 | double | tap 10,10 plan -10.04,-7.48"},
        {"RightClickIsTheTwoFingerTap", {}, {press(R, 300, 300), release(R, 303, 300)}, "two"},
        {"RightDragIsNothing", {}, {press(R, 300, 300), drag(340, 300), release(R, 340, 300)}, ""},
        {"OtherButtonsDuringADragAreIgnored",
         {},
         {press(L, 100, 100), drag(130, 100), press(R, 130, 100), release(R, 130, 100), release(L, 130, 100)},
         "start 100,100 | pan 30,0 | end"},
        {"APressWhoseReleaseWasLostEndsTheOldDrag",
         {},
         {press(L, 100, 100), drag(130, 100), press(L, 300, 300), release(L, 300, 300)},
         "start 100,100 | pan 30,0 | end | tap 300,300 plan -4.24,-1.68"},
        {"FingerTap", {}, {down(1, 562, 384), move(1, 565, 386), up(1, 565, 386)}, "tap 562,384 plan 1,0"},
        {"FingerDoubleTap",
         {},
         {down(1, 562, 384, 3.0), up(1, 562, 384, 3.05), down(1, 562, 384, 3.15), up(1, 562, 384, 3.2)},
         "tap 562,384 plan 1,0 | tap 562,384 plan 1,0 | double"},
        {"TwoFingerTap", {}, {down(1, 300, 300), down(2, 400, 300), up(1, 300, 300), up(2, 402, 301)}, "two"},
        {"ThreeFingersTapNothing",
         {},
         {down(1, 300, 300), down(2, 400, 300), down(3, 500, 300), up(1, 300, 300), up(2, 400, 300), up(3, 500, 300)},
         ""},
        {"AFingerPanStartsWhereTheFingerLanded",
         {},
         {down(1, 200, 200), move(1, 205, 200), move(1, 220, 200), up(1, 220, 200)},
         "start 200,200 | pan 20,0 | end"},
        {"AMouseClickWhileAFingerIsDownIsIgnored",
         {},
         {down(1, 200, 200), press(L, 50, 50), release(L, 50, 50), up(1, 200, 200)},
         "tap 200,200 plan -6.24,-3.68"},
    };
    for (const GestureRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new scene and a new manager for each row keep double-tap timing and held buttons out
        // of the next row; the fixture's touchManager takes no part here.
        makeScene();
        scene->tapAnswers.assign(row.tapAnswers.begin(), row.tapAnswers.end());
        FPTouchManager fresh;
        for (const SHPointerEvent& e : row.events)
            fresh.pointerEvent(e);
        EXPECT_EQ(scene->log, row.expected);
    }
}

// With no camera a tap still reaches the scene, but its plan point is 0,0. Neither the wheel nor
// the middle drag changes anything or asks for the bounding rect.
TEST_F(FPTouchManagerTest, WithoutACameraPlanPointsAreZeroAndTheWheelDoesNothing)
{
    makeScene(false);
    play({press(L, 562, 434), release(L, 562, 434), wheel(562, 434, 2), press(M, 100, 100), drag(200, 200), release(M, 200, 200)});
    EXPECT_EQ(scene->log, "tap 562,434 plan 0,0");
    EXPECT_EQ(scene->centreRectCalculations, 0);
}

// A second finger landing during a drag, and lifting again, must neither move the dragged item
// nor throw away the distance already dragged.
TEST_F(FPTouchManagerTest, FingersComingAndGoingDuringAPanKeepTheDistanceDragged)
{
    makeScene();
    play({down(1, 512, 384), move(1, 562, 384)});
    play({down(2, 712, 384)});                 // the centre jumps to 637
    play({move(1, 572, 384), move(2, 722, 384)}); // both 10 further
    play({up(2, 722, 384)});                   // the centre jumps back to the first finger
    play({move(1, 592, 374), up(1, 592, 374)});
    // The six pans: 50 after finger 1's move, 50 again when finger 2 lands, 55 and then 60 as the
    // centre moves from 637 to (572 + 712) / 2 and then to (572 + 722) / 2, 60 when finger 2
    // lifts, and 80,-10 after finger 1's last move of 20 and -10.
    EXPECT_EQ(scene->log, "start 512,384 | pan 50,0 | pan 50,0 | pan 55,0 | pan 60,0 | pan 60,0 | pan 80,-10 | end");
    ASSERT_EQ(scene->planTranslations.size(), 6u);
    // The plan translation is the screen one over kZoom: 80 / 50 = 1.6 and -10 / 50 = -0.2.
    EXPECT_TRUE(areNear(scene->planTranslations.back(), KTVector2(80 / kZoom, -10 / kZoom)));
    EXPECT_TRUE(areNear(touchManager.initialPanPointOpenGL(), KTVector2(0.0, 0.0))) << "the start stays where the pan began";
    EXPECT_TRUE(areNear(touchManager.panPointOpenGL(), KTVector2(80 / kZoom, -10 / kZoom)));
    // No fingers remain after the last lift.
    EXPECT_EQ(touchManager.previousPanTouches(), 0u);
}

TEST_F(FPTouchManagerTest, ASceneThatBecomesCurrentMidGestureHearsNothingOfIt)
{
    auto first = makeScene();
    // Fingers at 412 and 612 centre on 512. Finger 1 moving to 380 shifts the centre to 496 (pan
    // -16) and widens the spread from 200 to 232, starting the pinch. Finger 2 moving to 680
    // shifts the centre to 530 (pan 18).
    play({down(1, 412, 384), down(2, 612, 384), move(1, 380, 384), move(2, 680, 384)});
    EXPECT_EQ(first->log, "start 512,384 | pan -16,0 | pinch | pan 18,0");
    auto second = makeScene();
    // The rest of the old gesture, sent after the second scene became current, reaches neither
    // scene and leaves the new camera's zoom alone.
    play({move(2, 700, 384), up(1, 380, 384), up(2, 700, 384)});
    EXPECT_EQ(second->log, "");
    EXPECT_EQ(first->log, "start 512,384 | pan -16,0 | pinch | pan 18,0") << "no longer current";
    EXPECT_NEAR(second->camera_.zoom(), kZoom, 1e-12);
    // The next gesture is the new scene's.
    play({down(1, 100, 100), move(1, 130, 100), up(1, 130, 100)});
    EXPECT_EQ(second->log, "start 100,100 | pan 30,0 | end");
}

TEST_F(FPTouchManagerTest, InterruptedInputEndsTheGesturesAndForgetsWhatWasHeld)
{
    makeScene();
    play({down(1, 412, 384), down(2, 612, 384), move(1, 380, 384), move(2, 680, 384)});
    // Interrupting ends the pinch and then the pan, and forgets the held fingers so their later
    // moves and lifts are ignored.
    touchManager.inputWasInterrupted();
    EXPECT_EQ(scene->log, "start 512,384 | pan -16,0 | pinch | pan 18,0 | unpinch | end");
    EXPECT_FALSE(scene->panActive() || scene->pinchActive());
    // The lifts that never came change nothing, and a finger alone taps again.
    scene->log.clear();
    // The earlier spread from 200 to 300 points scaled the zoom by 1.5 to 75, so the tap at 562
    // lies (562 - 512) / 75 ≈ 0.667 along x.
    play({move(2, 700, 384), up(1, 380, 384), down(3, 562, 384, 5.0), up(3, 562, 384, 5.1)});
    EXPECT_EQ(scene->log, "tap 562,384 plan 0.667,0") << "at the pinched zoom of 75 points a metre";

    scene->log.clear();
    play({press(L, 100, 100), drag(140, 100)});
    // Interrupting a mouse drag ends it too. The later drag and release belong to no gesture, and
    // the next click taps at plan (50 / 75, 50 / 75).
    touchManager.inputWasInterrupted();
    play({drag(160, 100), release(L, 160, 100), press(L, 562, 434, 6.0), release(L, 562, 434, 6.0)});
    EXPECT_EQ(scene->log, "start 100,100 | pan 40,0 | end | tap 562,434 plan 0.667,0.667");
}

TEST_F(FPTouchManagerTest, PinchScalesTheCameraZoomByTheFingersSpread)
{
    makeScene();
    // 200 points apart about the middle; moved symmetrically the centre stays, so no pan.
    play({down(1, 412, 384), down(2, 612, 384)});
    play({move(1, 408, 384), move(2, 616, 384)});
    EXPECT_EQ(scene->log, "") << "a spread of 8 points is within the slop";
    // A spread of 216 is past the slop, so the pinch starts and the zoom scales by 216 / 200,
    // measured from the spread at touch-down rather than from 208.
    play({move(1, 400, 384)});
    EXPECT_EQ(scene->log, "pinch");
    EXPECT_NEAR(scene->camera_.zoom(), kZoom * 216 / 200, 1e-9);
    EXPECT_TRUE(scene->pinchActive());
    // Spread 224, then eleven steps of 16 reach 400, twice the starting 200.
    play({move(2, 624, 384)});
    // Spread by 8 points a side at a time, up to 400 apart.
    for (int step = 1; step <= 11; ++step)
        play({move(1, 400 - 8 * step, 384), move(2, 624 + 8 * step, 384)});
    EXPECT_NEAR(scene->camera_.zoom(), kZoom * 2, 1e-9);
    EXPECT_NEAR(touchManager.previousPinchScale(), 2.0, 1e-12);
    play({up(2, 712, 384)});
    EXPECT_EQ(scene->log, "pinch | unpinch");
    EXPECT_FALSE(scene->pinchActive());
    play({up(1, 312, 384)});
    EXPECT_EQ(scene->log, "pinch | unpinch") << "a pinch taps nothing";
    // One recalculation for the move that started the pinch, 23 for the moves after it (one, then
    // eleven steps of two), and one for the lift that ended it.
    EXPECT_EQ(scene->centreRectCalculations, 1 + 23 + 1) << "after every pinch event";
}

TEST_F(FPTouchManagerTest, PinchAndPanRunTogether)
{
    makeScene();
    // Finger 1 moving to 432 gives only the pinch. Finger 2 moving to 712 shifts the centre to
    // 572, starting the pan at 512 with a translation of 60. After finger 1 lifts, the pan stays
    // 60 and the zoom stays at 280 / 200 of the start.
    play({down(1, 412, 384), down(2, 612, 384), move(1, 432, 384), move(2, 712, 384), up(1, 432, 384), up(2, 712, 384)});
    EXPECT_EQ(scene->log, "pinch | start 512,384 | pan 60,0 | unpinch | pan 60,0 | end");
    EXPECT_NEAR(scene->camera_.zoom(), kZoom * 280 / 200, 1e-9);
}

TEST_F(FPTouchManagerTest, WheelZoomsAboutThePointerKeepingThePlanPointUnderIt)
{
    struct Row {
        const char* name;
        double steps;
        double zoom;
    } rows[] = {
        {"OneStepIn", 1, kZoom * 1.1},
        {"OneStepOut", -1, kZoom / 1.1},
        {"HalfAStepFromAPreciseWheel", 0.5, kZoom * std::sqrt(1.1)},
        {"ThreeSteps", 3, kZoom * 1.1 * 1.1 * 1.1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        makeScene();
        CGPoint pointer{800, 600};
        // The plan point under the pointer before the wheel must still be under it afterwards, so
        // the camera moves as well as zooms.
        KTVector2 under = scene->camera_.openGLPointFromCartesianViewportPoint(KTVector2(pointer));
        touchManager.pointerEvent(wheel(pointer.x, pointer.y, row.steps));
        EXPECT_NEAR(scene->camera_.zoom(), row.zoom, 1e-9);
        EXPECT_TRUE(areNear(scene->camera_.openGLPointFromCartesianViewportPoint(KTVector2(pointer)), under));
        EXPECT_EQ(scene->centreRectCalculations, 1);
        EXPECT_EQ(scene->log, "");
    }
}

TEST_F(FPTouchManagerTest, MiddleDragMovesTheViewSoThePlanFollowsThePointer)
{
    makeScene();
    // The plan point grabbed at the press must stay under the pointer through a drag of only (3,
    // 1), a longer one, and a release at a point other than the last drag.
    KTVector2 grabbed = scene->camera_.openGLPointFromCartesianViewportPoint(KTVector2(500.0, 400.0));
    play({press(M, 500, 400), drag(503, 401), drag(550, 380)});
    EXPECT_TRUE(areNear(scene->camera_.openGLPointFromCartesianViewportPoint(KTVector2(550.0, 380.0)), grabbed));
    play({release(M, 560, 390)});
    EXPECT_TRUE(areNear(scene->camera_.openGLPointFromCartesianViewportPoint(KTVector2(560.0, 390.0)), grabbed));
    EXPECT_EQ(scene->log, "") << "the scene hears no gesture";
    EXPECT_NEAR(scene->camera_.zoom(), kZoom, 1e-12);
}

} // namespace
