#pragma once

#include "library/base/CGTypes.hpp"
#include "rendering/SHInputEvent.hpp"

#include <cstdint>
#include <utility>
#include <vector>

class FPTouchManager;

// The recognisers for a touch screen's fingers, fed with finger events only. From one sequence
// of touches (the first finger down to the last finger up) they report to the touch manager:
//   - a one-finger tap: one finger down and up without wandering beyond the tap slop;
//   - a two-finger tap: the same with two fingers down together at some moment, and never more;
//   - a pan: once the centre of the fingers down has moved beyond the slop from where it was
//     (measured again whenever a finger comes or goes before then), beginning at that place;
//     then every change, with the number of fingers down, and the end when the last one lifts;
//   - a pinch of the first two fingers: once their distance has changed by more than the slop,
//     with the scale distance / distance when the second finger landed; it ends when one of the
//     two lifts.
// A sequence that pans or pinches taps no more; pans and pinches may run together.
class FPFingerGestures {
public:
    // The touch manager owns the recognisers and outlives them.
    explicit FPFingerGestures(FPTouchManager& touchManager) : touchManager_(touchManager) {}

    void fingerEvent(const SHPointerEvent& event);
    // Ends a running pan and pinch as cancelled and forgets every finger.
    void cancel();
    // Whether fingers are down.
    bool isTracking() const { return !fingers_.empty(); }

private:
    using FingerKey = std::pair<std::int64_t, std::int64_t>;
    struct Finger {
        FingerKey key;
        CGPoint start;
        CGPoint point;
    };

    void fingerDown(const SHPointerEvent& event);
    void fingerMoved(const SHPointerEvent& event);
    void fingerUp(const SHPointerEvent& event);
    Finger* fingerFor(const SHPointerEvent& event);
    CGPoint centre() const;
    double pinchDistance() const;
    void startPinchMeasureIfTwoFingers();

    FPTouchManager& touchManager_;
    // In the order they landed.
    std::vector<Finger> fingers_;
    std::size_t mostFingers_ = 0;
    bool tapPossible_ = false;
    bool panning_ = false;
    CGPoint panReference_;
    bool pinching_ = false;
    bool pinchMeasured_ = false;
    FingerKey pinchFingers_[2];
    double pinchStartDistance_ = 0;
    double pinchScale_ = 1;
};
