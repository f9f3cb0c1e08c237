#pragma once

#include "library/base/CGTypes.hpp"
#include "library/geometry/KTVector2.hpp"
#include "rendering/SHInputEvent.hpp"

#include <cstdint>
#include <memory>
#include <optional>

class FPFingerGestures;
class FPMouseGestures;
class FPScene;

// The phases of a continuous gesture (pan, pinch) as its recogniser reports them.
enum class FPGesturePhase { Began, Changed, Ended, Cancelled };

// Turns the window's pointer input into the scenes' five gestures: one-finger tap, double tap,
// two-finger tap, pan (with its number of touches) and pinch, always delivered to the current
// scene. Fingers go to the finger recognisers (FPFingerGestures); the mouse maps onto the same
// gestures (FPMouseGestures): left click taps, left drag pans, right click is the two-finger tap;
// the middle button drags the view and the wheel zooms about the pointer, both directly on the
// current scene's screen camera. Pans and pinches may run together; taps only alone.
//
// Points: screen points are view points with the origin at the bottom left, y up (the window
// already reports them so); plan points come from the current scene's screen camera, or equal
// (0, 0) when the scene has none. Times are the input events' own timestamps in seconds.
class FPTouchManager : public SHInputListener {
public:
    // How far (view points) a press may wander and still be a tap; beyond it, it is a drag.
    static constexpr double kTapSlop = 10;
    // Two unused one-finger taps less than this many seconds apart are a double tap.
    static constexpr double kDoubleTapInterval = 0.25;
    // The zoom of one wheel step; a precise wheel (a touchpad) gives fractions of steps.
    static constexpr double kWheelZoomPerStep = 1.1;

    FPTouchManager();
    ~FPTouchManager() override;
    FPTouchManager(const FPTouchManager&) = delete;
    FPTouchManager& operator=(const FPTouchManager&) = delete;

    // ---- Recogniser handlers ------------------------------------------------------------------
    void tapDetectedOneFinger(CGPoint screenPoint, double timestampSeconds);
    void tapDetectedTwoFingers();
    // screenPoint: the centre of the touches; numberOfTouches: how many are down.
    void panDetected(FPGesturePhase phase, CGPoint screenPoint, std::uint64_t numberOfTouches);
    // scale: the distance between the two fingers over the distance when the pinch started.
    void pinchDetected(FPGesturePhase phase, double scale);
    // A used tap forgets the last unused one; an unused tap less than kDoubleTapInterval after
    // the last unused one is the second half of a double tap; any other unused tap is remembered.
    void singleTapOneFingedEndedWithUsed(bool used, double timestampSeconds);

    // ---- Desktop view movement ----------------------------------------------------------------
    // Zooms the current scene's camera by the factor, keeping the plan point under the screen
    // point where it is.
    void zoomViewAtScreenPoint(CGPoint screenPoint, double factor);
    // Moves the current scene's camera so that the plan point under `from` comes under `to`.
    void moveViewByScreenDrag(CGPoint from, CGPoint to);

    // Every pointer event of the window. While fingers are down the mouse is ignored, and the
    // other way round, so that one gesture never gets two sources.
    void pointerEvent(const SHPointerEvent& event) override;
    // A running pan or pinch ends (as cancelled) and every finger and button counts as lifted.
    void inputWasInterrupted() override;

    // ---- Accessors ----------------------------------------------------------------------------
    std::uint64_t previousPanTouches() const { return previousPanTouches_; }
    double previousPinchScale() const { return previousPinchScale_; }
    // On the events' clock, in seconds.
    std::optional<double> lastUnusedSingleTapOneFinger() const { return lastUnusedSingleTapOneFinger_; }
    const KTVector2& initialPanPointOpenGL() const { return initialPanPointOpenGL_; }
    const KTVector2& previousPanPointOpenGL() const { return previousPanPointOpenGL_; }
    const KTVector2& panPointOpenGL() const { return panPointOpenGL_; }
    const KTVector2& panTranslationOpenGL() const { return panTranslationOpenGL_; }
    const KTVector2& initialPanPointScreen() const { return initialPanPointScreen_; }
    const KTVector2& previousPanPointScreen() const { return previousPanPointScreen_; }
    const KTVector2& panPointScreen() const { return panPointScreen_; }
    const KTVector2& panTranslationScreen() const { return panTranslationScreen_; }

private:
    KTVector2 openGLPointFromScreenPoint(CGPoint screenPoint) const;
    // The current scene if the gesture began on it (or is beginning now), else none.
    static std::shared_ptr<FPScene> sceneOfGesture(FPGesturePhase phase, std::weak_ptr<FPScene>& began);

    std::uint64_t previousPanTouches_ = 0;
    double previousPinchScale_ = 0;
    std::optional<double> lastUnusedSingleTapOneFinger_;
    KTVector2 initialPanPointOpenGL_;
    KTVector2 previousPanPointOpenGL_;
    KTVector2 panPointOpenGL_;
    KTVector2 panTranslationOpenGL_;
    KTVector2 initialPanPointScreen_;
    KTVector2 previousPanPointScreen_;
    KTVector2 panPointScreen_;
    KTVector2 panTranslationScreen_;
    // The jumps of the touch centre when fingers came or went during the pan, summed. They are
    // taken out of the translation, so that a finger landing or lifting neither moves the dragged
    // item nor loses the distance dragged so far; the initial points stay where the pan began.
    KTVector2 panRebaseOffsetOpenGL_;
    KTVector2 panRebaseOffsetScreen_;
    // The scenes the running pan and pinch began on: when another scene has become current
    // meanwhile, it hears nothing of a gesture it never saw begin.
    std::weak_ptr<FPScene> panScene_;
    std::weak_ptr<FPScene> pinchScene_;

    std::unique_ptr<FPFingerGestures> fingerGestures_;
    std::unique_ptr<FPMouseGestures> mouseGestures_;
};
