/*
 * Turns pointer input into scene gestures and camera moves. The finger and mouse recognisers call
 * back into the handlers here, which forward taps, pans and pinches to the current scene; wheel
 * zoom and view drags move the current scene's screen camera directly. The pan fields, the last
 * pinch scale and the time of the last unused tap persist between calls. A pan's Began resets its
 * initial points and rebase offsets, so its Changed updates measure from that point.
 */
#include "app/input/FPTouchManager.hpp"

#include "app/AppManager.hpp"
#include "app/input/FPFingerGestures.hpp"
#include "app/input/FPMouseGestures.hpp"
#include "app/scenes/FPScene.hpp"
#include "rendering/KTOpenGLCamera.hpp"
#include "rendering/SHDirector.hpp"

#include <cmath>

namespace {

KTVector2 minus(const KTVector2& a, const KTVector2& b) { return KTVector2::vector2MinusVector2(a, b); }
KTVector2 plus(const KTVector2& a, const KTVector2& b) { return KTVector2::vector2AddVector2(a, b); }

} // namespace

FPTouchManager::FPTouchManager()
    : fingerGestures_(std::make_unique<FPFingerGestures>(*this)), mouseGestures_(std::make_unique<FPMouseGestures>(*this))
{
}

FPTouchManager::~FPTouchManager() = default;

// Gives (0, 0) when there is no current screen camera.
KTVector2 FPTouchManager::openGLPointFromScreenPoint(CGPoint screenPoint) const
{
    KTOpenGLCamera* camera = AppManager::sharedInstance().currentScreenCamera();
    return camera ? camera->openGLPointFromCartesianViewportPoint(KTVector2(screenPoint)) : KTVector2();
}

// On Began the current scene is stored weakly; on later phases the scene is returned only if it is
// still the current one, so a pan begun on a scene that has since been replaced sends its Changed
// and Ended nowhere.
std::shared_ptr<FPScene> FPTouchManager::sceneOfGesture(FPGesturePhase phase, std::weak_ptr<FPScene>& began)
{
    auto scene = AppManager::sharedInstance().currentScene();
    if (phase == FPGesturePhase::Began)
        began = scene;
    else if (scene != began.lock())
        return nullptr;
    return scene;
}

void FPTouchManager::tapDetectedOneFinger(CGPoint screenPoint, double timestampSeconds)
{
    auto scene = AppManager::sharedInstance().currentScene();
    if (!scene)
        return;
    // The scene reports whether it used the tap, and that answer drives the double-tap detection.
    bool used = scene->singleTapOneFingerAtScreenPoint(screenPoint, openGLPointFromScreenPoint(screenPoint).cgPoint());
    singleTapOneFingedEndedWithUsed(used, timestampSeconds);
}

void FPTouchManager::tapDetectedTwoFingers()
{
    if (auto scene = AppManager::sharedInstance().currentScene())
        scene->singleTapTwoFingers();
}

void FPTouchManager::singleTapOneFingedEndedWithUsed(bool used, double timestampSeconds)
{
    if (used) {
        lastUnusedSingleTapOneFinger_.reset();
        return;
    }
    // sinceLast is -1 when no unused tap is remembered and negative if timestamps go backwards,
    // and both cases fail the test. Example: unused taps at 10.00 and 10.20 are 0.20 apart, under
    // 0.25, so they form a double tap; the memory is cleared, so a tap at 10.40 starts a new pair.
    double sinceLast = lastUnusedSingleTapOneFinger_ ? timestampSeconds - *lastUnusedSingleTapOneFinger_ : -1;
    if (sinceLast >= 0 && sinceLast < kDoubleTapInterval) {
        lastUnusedSingleTapOneFinger_.reset();
        if (auto scene = AppManager::sharedInstance().currentScene())
            scene->doubleTapOneFinger();
        return;
    }
    lastUnusedSingleTapOneFinger_ = timestampSeconds;
}

void FPTouchManager::panDetected(FPGesturePhase phase, CGPoint screenPoint, std::uint64_t numberOfTouches)
{
    // Updated on every phase, so the previous-point copies at the end always hold the latest
    // point.
    panPointScreen_ = KTVector2(screenPoint);
    panPointOpenGL_ = openGLPointFromScreenPoint(screenPoint);
    auto scene = sceneOfGesture(phase, panScene_);
    switch (phase) {
    case FPGesturePhase::Began:
        initialPanPointScreen_ = panPointScreen_;
        initialPanPointOpenGL_ = panPointOpenGL_;
        panTranslationScreen_ = KTVector2();
        panTranslationOpenGL_ = KTVector2();
        panRebaseOffsetScreen_ = KTVector2();
        panRebaseOffsetOpenGL_ = KTVector2();
        if (scene)
            scene->panStartedAtScreenPoint(initialPanPointScreen_.cgPoint(), initialPanPointOpenGL_.cgPoint());
        break;
    case FPGesturePhase::Changed:
        // Example: the pan begins at (0,0) with one touch and moves to (30,0), giving a
        // translation of 30. A second finger moves the centre to (50,0), so the offset grows by 20
        // and the translation stays 50-0-20=30. At (60,0) it becomes 40.
        if (numberOfTouches != previousPanTouches_) {
            // The touch centre jumped because a finger came or went: this update repeats the last
            // translation, and the following ones go on from it.
            panRebaseOffsetScreen_ = plus(panRebaseOffsetScreen_, minus(panPointScreen_, previousPanPointScreen_));
            panRebaseOffsetOpenGL_ = plus(panRebaseOffsetOpenGL_, minus(panPointOpenGL_, previousPanPointOpenGL_));
        }
        panTranslationScreen_ = minus(minus(panPointScreen_, initialPanPointScreen_), panRebaseOffsetScreen_);
        panTranslationOpenGL_ = minus(minus(panPointOpenGL_, initialPanPointOpenGL_), panRebaseOffsetOpenGL_);
        if (scene)
            scene->setPanTranslationScreen(panTranslationScreen_, panTranslationOpenGL_);
        break;
    case FPGesturePhase::Ended:
    case FPGesturePhase::Cancelled:
        if (scene)
            scene->panEnded();
        break;
    }
    // These are stored after every phase, Began included, so the first Changed compares against
    // the Began point and touch count.
    previousPanPointScreen_ = panPointScreen_;
    previousPanPointOpenGL_ = panPointOpenGL_;
    previousPanTouches_ = numberOfTouches;
}

void FPTouchManager::pinchDetected(FPGesturePhase phase, double scale)
{
    auto scene = sceneOfGesture(phase, pinchScene_);
    KTOpenGLCamera* camera = scene ? scene->screenCamera() : nullptr;
    // A NaN, infinite, zero or negative scale is skipped for zooming and is not stored as the
    // previous scale.
    bool usableScale = std::isfinite(scale) && scale > 0;
    switch (phase) {
    case FPGesturePhase::Began:
        if (camera && usableScale)
            camera->multiplyZoom(scale);
        if (scene)
            scene->pinchBegan();
        break;
    case FPGesturePhase::Changed:
        // Changed applies only the ratio to the previous scale, so the zoom adds up to the latest
        // scale. Example: from 1.2 to 1.5 the camera zooms by 1.25. Until a usable scale has been
        // stored, previousPinchScale_ is 0 and nothing happens.
        if (camera && usableScale && previousPinchScale_ > 0)
            camera->multiplyZoom(scale / previousPinchScale_);
        break;
    case FPGesturePhase::Ended:
    case FPGesturePhase::Cancelled:
        if (scene)
            scene->pinchEnded();
        break;
    }
    if (usableScale)
        previousPinchScale_ = scale;
    // This runs after every phase that has a camera, Ended included, so the bounds are recomputed
    // and a redraw is requested.
    if (camera) {
        scene->calculateCameraCentreBoundingRect();
        SHDirector::setNeedsRedraw();
    }
}

void FPTouchManager::zoomViewAtScreenPoint(CGPoint screenPoint, double factor)
{
    auto scene = AppManager::sharedInstance().currentScene();
    KTOpenGLCamera* camera = scene ? scene->screenCamera() : nullptr;
    if (!camera || !std::isfinite(factor) || factor <= 0)
        return;
    // The plan point under the pointer is measured before and after the zoom, and the camera is
    // shifted by the difference, which returns that plan point to the pointer.
    KTVector2 before = camera->openGLPointFromCartesianViewportPoint(KTVector2(screenPoint));
    camera->multiplyZoom(factor);
    scene->calculateCameraCentreBoundingRect();
    KTVector2 after = camera->openGLPointFromCartesianViewportPoint(KTVector2(screenPoint));
    camera->offsetCameraPosition(minus(before, after));
    SHDirector::setNeedsRedraw();
}

void FPTouchManager::moveViewByScreenDrag(CGPoint from, CGPoint to)
{
    KTOpenGLCamera* camera = AppManager::sharedInstance().currentScreenCamera();
    if (!camera)
        return;
    // Both ends are converted with the same camera before the move, so the camera shifts by their
    // difference in plan points.
    camera->offsetCameraPosition(minus(camera->openGLPointFromCartesianViewportPoint(KTVector2(from)),
                                       camera->openGLPointFromCartesianViewportPoint(KTVector2(to))));
    SHDirector::setNeedsRedraw();
}

void FPTouchManager::pointerEvent(const SHPointerEvent& event)
{
    // Whichever source is already tracking keeps the input, and events from the other source are
    // dropped until it stops.
    if (event.source == SHPointerEvent::Source::Finger) {
        if (!mouseGestures_->isTracking())
            fingerGestures_->fingerEvent(event);
    } else if (!fingerGestures_->isTracking()) {
        mouseGestures_->mouseEvent(event);
    }
}

void FPTouchManager::inputWasInterrupted()
{
    // Both recognisers are cancelled, whichever of them was tracking.
    fingerGestures_->cancel();
    mouseGestures_->cancel();
}
