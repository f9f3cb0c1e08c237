/*
 * Advances a clock by elapsed time, turns it into a normalised time held within 0 to 1, applies an
 * easing curve, and evaluates the spline at the eased time. The constructors store the spline and
 * settings and call update(0), so both normalised times are valid at once. update is the only
 * writer of the normalised times; output, integration, restart and reverse all go through it. The
 * finished action is only stored here.
 */
#include "rendering/KTPath.hpp"

#include "library/base/KTLog.hpp"

#include <algorithm>
#include <cmath>

namespace {

// A long frame is integrated in steps no longer than this, and at most kMostIntegralSteps of them,
// so a frame over 10 seconds gets 600 steps longer than 1/60 s.
constexpr double kLongestIntegralStep = 1.0 / 60;
constexpr double kMostIntegralSteps = 600;

} // namespace

KTPath::KTPath(const KTBezier& bezier, double duration, KTPathPlayback playback, KTPathFinishedAction finishedAction)
    : KTPath(KTSpline(bezier), duration, playback, finishedAction)
{
}

KTPath::KTPath(const KTSpline& spline, double duration, KTPathPlayback playback, KTPathFinishedAction finishedAction)
    : pathSpline_(spline), duration_(duration), playback_(playback), finishedAction_(finishedAction)
{
    // At time 0 a positive duration gives both normalised times 0; a zero or negative duration
    // gives 1, so such a path shows its end point at once.
    update(0);
}

KTPath KTPath::initFromPoint(const QVVector2& fromPoint, const QVVector2& toPoint, double duration,
                             KTPathPlayback playback, KTPathFinishedAction finishedAction)
{
    return KTPath(KTBezier::withStartPoint(fromPoint, toPoint), duration, playback, finishedAction);
}

KTPath KTPath::initFromX(double fromX, double toX, double duration, KTPathPlayback playback,
                         KTPathFinishedAction finishedAction)
{
    return initFromPoint({fromX, 0}, {toX, 0}, duration, playback, finishedAction);
}

KTPath KTPath::initFromY(double fromY, double toY, double duration, KTPathPlayback playback,
                         KTPathFinishedAction finishedAction)
{
    return initFromPoint({0, fromY}, {0, toY}, duration, playback, finishedAction);
}

KTPath KTPath::initFromX(double fromX, double fromY, double toX, double toY, double duration, KTPathPlayback playback,
                         KTPathFinishedAction finishedAction)
{
    return initFromPoint({fromX, fromY}, {toX, toY}, duration, playback, finishedAction);
}

// The copy starts at time 0 by construction whatever restartPath says; the tag is set afterwards
// because no constructor takes one.
KTPath KTPath::initByCopying(const KTPath& path, bool /*restartPath: a copy always starts at time 0*/)
{
    KTPath copy(path.pathSpline_, path.duration_, path.playback_, path.finishedAction_);
    copy.tag_ = path.tag_;
    return copy;
}

void KTPath::update(double deltaSeconds)
{
    timeInExistance_ += deltaSeconds;
    // Duration 2 at time 0.5 gives t = 0.25; with no positive duration the time steps from 0 to 1
    // once the clock is non-negative.
    double t = duration_ > 0 ? timeInExistance_ / duration_ : (timeInExistance_ >= 0 ? 1.0 : 0.0);
    // A NaN t, or one at or before the start, reads as 0; clamping both ends keeps every easing
    // input strictly inside 0 to 1.
    if (std::isnan(t) || t <= 0) {
        normalisedTimeLinear_ = normalisedTimeWithPlayback_ = 0;
        return;
    }
    if (t >= 1) {
        normalisedTimeLinear_ = normalisedTimeWithPlayback_ = 1;
        return;
    }
    normalisedTimeLinear_ = t;
    switch (playback_) {
    case KTPathPlaybackLinear:
        normalisedTimeWithPlayback_ = t;
        break;
    case KTPathPlaybackEaseIn:
        normalisedTimeWithPlayback_ = t * t;
        break;
    case KTPathPlaybackEaseOut:
        // At t = 0.25 ease-in gives 0.0625, ease-out 0.4375 and ease-in-out 0.125; every curve
        // meets 0 and 1 at the ends, and ease-in-out's two halves meet at 0.5.
        normalisedTimeWithPlayback_ = t * (2 - t);
        break;
    case KTPathPlaybackEaseInOut:
        normalisedTimeWithPlayback_ = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        break;
    default:
        KTLog::print("WARNING: Unknown path playback type.");
        normalisedTimeWithPlayback_ = t;
        break;
    }
}

QVVector2 KTPath::pathOutput() const
{
    // A spline with no beziers is not evaluated; the origin is returned instead.
    if (pathSpline_.numberOfBeziers() == 0)
        return {0, 0};
    return pathSpline_.interpolatedValueContinuousAtT(normalisedTimeWithPlayback_);
}

CGPoint KTPath::pathOutputCG() const
{
    QVVector2 p = pathOutput();
    return {p.x, p.y};
}

QVVector2 KTPath::updateAndGetPathIntegral(double deltaSeconds)
{
    // The trapezoid rule over one long frame would miss the path's middle (a camera path that
    // starts and ends at rest would integrate to nothing and never arrive): long frames are taken
    // in steps of at most one sixtieth of a second.
    QVVector2 integral{0, 0};
    // A non-finite, negative or short frame is taken in one step; a frame of 0.11 s gives
    // ceil(6.6) = 7 steps.
    const int steps = std::isfinite(deltaSeconds) && deltaSeconds > kLongestIntegralStep
                          ? static_cast<int>(std::min(std::ceil(deltaSeconds / kLongestIntegralStep), kMostIntegralSteps))
                          : 1;
    // Equal slices, so the steps add up to exactly the frame given.
    const double step = deltaSeconds / steps;
    for (int i = 0; i < steps; ++i) {
        QVVector2 before = pathOutput();
        update(step);
        QVVector2 after = pathOutput();
        // Each slice adds the mean of the outputs before and after, times the slice length.
        integral.x += (before.x + after.x) * step / 2;
        integral.y += (before.y + after.y) * step / 2;
    }
    return integral;
}

void KTPath::restartPath()
{
    // Resetting the clock also makes pathHasFinished false again.
    timeInExistance_ = 0;
    update(0);
}

void KTPath::reversePath()
{
    pathSpline_ = KTSpline::byReversing(pathSpline_);
    // Mirrors the clock: 0.5 s into a 2 s path becomes 1.5 s. A clock past the duration mirrors to
    // a negative time, which reads as the start. The playback is left unchanged.
    timeInExistance_ = duration_ - timeInExistance_;
    update(0);
}

// Ease-in and ease-out mirror each other, since 1 - (1 - t)² = t(2 - t); linear and ease-in-out
// are their own mirrors.
KTPathPlayback KTPath::reversedPlayback(KTPathPlayback playback)
{
    if (playback == KTPathPlaybackEaseIn)
        return KTPathPlaybackEaseOut;
    if (playback == KTPathPlaybackEaseOut)
        return KTPathPlaybackEaseIn;
    return playback;
}
