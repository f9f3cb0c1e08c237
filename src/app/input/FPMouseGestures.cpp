/*
 * Turns mouse presses, motion and the wheel into the touch manager's gesture calls. mouseEvent
 * keeps one held button in pressedButton_ (0 when none) with its press point and last point; moved
 * decides when a press becomes a drag; cancel ends a left drag as cancelled.
 */
#include "app/input/FPMouseGestures.hpp"

#include "app/input/FPTouchManager.hpp"

#include <cmath>

namespace {

constexpr int kLeftButton = 1;
constexpr int kMiddleButton = 2;
constexpr int kRightButton = 3;

} // namespace

void FPMouseGestures::mouseEvent(const SHPointerEvent& event)
{
    switch (event.kind) {
    case SHPointerEvent::Kind::Down:
        if (event.button < kLeftButton || event.button > kRightButton)
            return;
        // A press of the button already held means its release never came (the window lost the
        // pointer): the old drag ends here instead of never.
        if (pressedButton_ == event.button && pressedButton_ == kLeftButton && dragging_)
            touchManager_.panDetected(FPGesturePhase::Cancelled, lastPoint_, 1);
        else if (pressedButton_ != 0 && pressedButton_ != event.button)
            return;
        // A press with no button held, or a repeat of the held button, starts afresh here.
        pressedButton_ = event.button;
        pressPoint_ = lastPoint_ = event.point;
        dragging_ = false;
        break;
    case SHPointerEvent::Kind::Move:
        if (pressedButton_ != 0)
            moved(event.point);
        break;
    case SHPointerEvent::Kind::Up:
        if (pressedButton_ == 0 || event.button != pressedButton_)
            return;
        // The release point counts as a last move first, so a release beyond the slop begins a
        // drag instead of making a click.
        moved(event.point);
        if (pressedButton_ == kLeftButton && dragging_)
            touchManager_.panDetected(FPGesturePhase::Ended, event.point, 1);
        else if (pressedButton_ == kLeftButton)
            touchManager_.tapDetectedOneFinger(pressPoint_, event.timestampSeconds);
        else if (pressedButton_ == kRightButton && !dragging_)
            touchManager_.tapDetectedTwoFingers();
        pressedButton_ = 0;
        break;
    case SHPointerEvent::Kind::Wheel:
        if (pressedButton_ == 0 && std::isfinite(event.wheelY) && event.wheelY != 0)
            touchManager_.zoomViewAtScreenPoint(event.point, std::pow(FPTouchManager::kWheelZoomPerStep, event.wheelY));
        break;
    }
}

void FPMouseGestures::moved(CGPoint point)
{
    if (pressedButton_ == kMiddleButton) {
        // Nothing else is done with the middle button, so the view follows from the first move.
        touchManager_.moveViewByScreenDrag(lastPoint_, point);
        dragging_ = true;
        lastPoint_ = point;
        return;
    }
    // The slop is measured from the press point. The left pan begins there, and the same move then
    // reports Changed below.
    if (!dragging_ && std::hypot(point.x - pressPoint_.x, point.y - pressPoint_.y) > FPTouchManager::kTapSlop) {
        dragging_ = true;
        if (pressedButton_ == kLeftButton)
            touchManager_.panDetected(FPGesturePhase::Began, pressPoint_, 1);
    }
    // A right drag only sets dragging_, which stops the two-finger tap on release.
    if (dragging_ && pressedButton_ == kLeftButton && (point.x != lastPoint_.x || point.y != lastPoint_.y))
        touchManager_.panDetected(FPGesturePhase::Changed, point, 1);
    lastPoint_ = point;
}

void FPMouseGestures::cancel()
{
    if (pressedButton_ == kLeftButton && dragging_)
        touchManager_.panDetected(FPGesturePhase::Cancelled, lastPoint_, 1);
    pressedButton_ = 0;
    dragging_ = false;
}
