#pragma once

#include "library/base/CGTypes.hpp"
#include "rendering/SHInputEvent.hpp"

class FPTouchManager;

// The mouse as the touch gestures: a left click (press and release without wandering beyond the
// tap slop) is a one-finger tap at the press point; a left drag is a one-finger pan that begins
// at the press point once the pointer has left the slop; a right click is a two-finger tap. The
// middle button drags the view from the first movement, and the wheel zooms about the pointer by
// kWheelZoomPerStep per step (fractions from a precise wheel). Only one button acts at a time:
// presses of other buttons, and the wheel, do nothing while one is held.
class FPMouseGestures {
public:
    // The touch manager owns the recognisers and outlives them.
    explicit FPMouseGestures(FPTouchManager& touchManager) : touchManager_(touchManager) {}

    void mouseEvent(const SHPointerEvent& event);
    // Ends a running pan as cancelled and forgets the held button.
    void cancel();
    // Whether a button is held.
    bool isTracking() const { return pressedButton_ != 0; }

private:
    void moved(CGPoint point);

    FPTouchManager& touchManager_;
    int pressedButton_ = 0;
    CGPoint pressPoint_;
    CGPoint lastPoint_;
    bool dragging_ = false;
};
