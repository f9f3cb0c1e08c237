/*
 * Turns raw finger events into tap, pan and pinch callbacks on touchManager_. Fingers are kept in
 * fingers_, keyed by touch and finger id, and each remembers where it went down. The first finger
 * down resets the gesture state. A pan begins once the centre of all fingers moves more than
 * kTapSlop, and a pinch once the distance between the first two fingers changes by more than that.
 * A tap is reported when the last finger lifts, if no finger moved beyond kTapSlop and at most two
 * were down. cancel reports any gesture in progress as cancelled and forgets every finger.
 */
#include "app/input/FPFingerGestures.hpp"

#include "app/input/FPTouchManager.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Straight-line distance between two points.
double distance(CGPoint a, CGPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

// Wheel events carry no finger and are ignored here.
void FPFingerGestures::fingerEvent(const SHPointerEvent& event)
{
    switch (event.kind) {
    case SHPointerEvent::Kind::Down: fingerDown(event); break;
    case SHPointerEvent::Kind::Move: fingerMoved(event); break;
    case SHPointerEvent::Kind::Up: fingerUp(event); break;
    case SHPointerEvent::Kind::Wheel: break;
    }
}

// Answers a pointer into fingers_, which must not be kept past a push_back or erase on it.
FPFingerGestures::Finger* FPFingerGestures::fingerFor(const SHPointerEvent& event)
{
    FingerKey key{event.touchID, event.fingerID};
    auto found = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.key == key; });
    return found == fingers_.end() ? nullptr : &*found;
}

// The mean of all finger points. With no fingers the divisor is 1, so there is no division by
// zero.
CGPoint FPFingerGestures::centre() const
{
    CGPoint sum;
    for (const Finger& finger : fingers_) {
        sum.x += finger.point.x;
        sum.y += finger.point.y;
    }
    double n = fingers_.empty() ? 1.0 : static_cast<double>(fingers_.size());
    return {sum.x / n, sum.y / n};
}

// Answers 0 when either pinch finger is no longer down. Callers read that as no measure.
double FPFingerGestures::pinchDistance() const
{
    const Finger* ends[2] = {nullptr, nullptr};
    for (const Finger& finger : fingers_)
        for (int i = 0; i < 2; ++i)
            if (finger.key == pinchFingers_[i])
                ends[i] = &finger;
    return ends[0] && ends[1] ? distance(ends[0]->point, ends[1]->point) : 0;
}

// Pairs the two earliest fingers still down, in landing order. A start distance of 0, with both on
// the same point, leaves pinchMeasured_ false, so the scale's division by pinchStartDistance_ is
// never reached.
void FPFingerGestures::startPinchMeasureIfTwoFingers()
{
    if (pinching_ || pinchMeasured_ || fingers_.size() < 2)
        return;
    pinchFingers_[0] = fingers_[0].key;
    pinchFingers_[1] = fingers_[1].key;
    pinchStartDistance_ = pinchDistance();
    pinchMeasured_ = pinchStartDistance_ > 0;
}

void FPFingerGestures::fingerDown(const SHPointerEvent& event)
{
    // A second Down for a finger already held is ignored.
    if (fingerFor(event))
        return;
    if (fingers_.empty()) {
        mostFingers_ = 0;
        tapPossible_ = true;
        panning_ = false;
        pinching_ = false;
        pinchMeasured_ = false;
    }
    fingers_.push_back({{event.touchID, event.fingerID}, event.point, event.point});
    mostFingers_ = std::max(mostFingers_, fingers_.size());
    // Once three fingers have been down together, neither a one-finger nor a two-finger tap can
    // follow.
    if (mostFingers_ > 2)
        tapPossible_ = false;
    // Adding a finger moves the centre: fingers at (0,0), then (100,0), shift it to (50,0). During
    // a pan that is sent as a change. Otherwise the reference is reset, so the jump does not count
    // as movement and start a pan.
    if (panning_)
        touchManager_.panDetected(FPGesturePhase::Changed, centre(), fingers_.size());
    else
        panReference_ = centre();
    startPinchMeasureIfTwoFingers();
}

void FPFingerGestures::fingerMoved(const SHPointerEvent& event)
{
    Finger* finger = fingerFor(event);
    // A move to the point already held changes nothing and is dropped.
    if (!finger || (finger->point.x == event.point.x && finger->point.y == event.point.y))
        return;
    finger->point = event.point;
    if (distance(finger->point, finger->start) > FPTouchManager::kTapSlop)
        tapPossible_ = false;

    CGPoint now = centre();
    // The same event sends Began at the old reference, then Changed at the current centre.
    if (!panning_ && distance(now, panReference_) > FPTouchManager::kTapSlop) {
        panning_ = true;
        tapPossible_ = false;
        touchManager_.panDetected(FPGesturePhase::Began, panReference_, fingers_.size());
    }
    if (panning_)
        touchManager_.panDetected(FPGesturePhase::Changed, now, fingers_.size());

    if (pinchMeasured_) {
        double spread = pinchDistance();
        // Start 100 and spread 150 differ by more than the slop, so Began is sent with scale 1.5,
        // and later moves send Changed with the new ratio.
        if (!pinching_ && std::abs(spread - pinchStartDistance_) > FPTouchManager::kTapSlop) {
            pinching_ = true;
            tapPossible_ = false;
            pinchScale_ = spread / pinchStartDistance_;
            touchManager_.pinchDetected(FPGesturePhase::Began, pinchScale_);
        } else if (pinching_ && spread > 0) {
            pinchScale_ = spread / pinchStartDistance_;
            touchManager_.pinchDetected(FPGesturePhase::Changed, pinchScale_);
        }
    }
}

void FPFingerGestures::fingerUp(const SHPointerEvent& event)
{
    Finger* finger = fingerFor(event);
    if (!finger)
        return;
    finger->point = event.point;
    if (distance(finger->point, finger->start) > FPTouchManager::kTapSlop)
        tapPossible_ = false;
    CGPoint lastCentre = centre();
    Finger lifted = *finger;
    // The pointer's offset from fingers_.data() gives the index to erase. lifted keeps a copy,
    // since finger is no longer valid after the erase.
    fingers_.erase(fingers_.begin() + (finger - fingers_.data()));

    // Lifting either pinch finger ends the pinch. A new pair is then measured from the fingers
    // left, which can start a fresh pinch.
    if (pinchMeasured_ && (lifted.key == pinchFingers_[0] || lifted.key == pinchFingers_[1])) {
        if (pinching_)
            touchManager_.pinchDetected(FPGesturePhase::Ended, pinchScale_);
        pinching_ = false;
        pinchMeasured_ = false;
        startPinchMeasureIfTwoFingers();
    }
    // The pan goes on with fewer fingers. When the last finger lifts it ends at the centre taken
    // before the erase, with 0 fingers.
    if (panning_ && !fingers_.empty())
        touchManager_.panDetected(FPGesturePhase::Changed, centre(), fingers_.size());
    else if (panning_)
        touchManager_.panDetected(FPGesturePhase::Ended, lastCentre, 0);
    else
        panReference_ = centre();

    if (!fingers_.empty())
        return;
    panning_ = false;
    // A one-finger tap is reported at the finger's start point with the lift time. A two-finger
    // tap carries no position.
    if (tapPossible_ && mostFingers_ == 1)
        touchManager_.tapDetectedOneFinger(lifted.start, event.timestampSeconds);
    else if (tapPossible_ && mostFingers_ == 2)
        touchManager_.tapDetectedTwoFingers();
}

// Sends Cancelled for any pinch or pan in progress, then forgets all fingers. tapPossible_ stays
// false until the next first finger resets it.
void FPFingerGestures::cancel()
{
    if (pinching_)
        touchManager_.pinchDetected(FPGesturePhase::Cancelled, pinchScale_);
    if (panning_)
        touchManager_.panDetected(FPGesturePhase::Cancelled, centre(), 0);
    fingers_.clear();
    pinching_ = false;
    pinchMeasured_ = false;
    panning_ = false;
    tapPossible_ = false;
}
