#pragma once

#include "library/base/CGTypes.hpp"
#include "library/geometry/KTSpline.hpp"

#include <cstdint>

enum KTPathPlayback : std::int64_t {
    KTPathPlaybackLinear = 0,
    KTPathPlaybackEaseIn = 1,
    KTPathPlaybackEaseOut = 2,
    KTPathPlaybackEaseInOut = 3,
};

// What the owner of a path does once it has finished; the owners carry the meanings out.
enum KTPathFinishedAction : std::int64_t {
    KTPathFinishedActionNone = 0,
    KTPathFinishedActionRestart = 1,
    KTPathFinishedActionRemove = 2,
    KTPathFinishedActionReverse = 3,
    KTPathFinishedActionCallMethod = 4,
    KTPathFinishedActionDestroyNode = 5,
    KTPathFinishedActionRunBlock = 6,
};

// A walk along a spline from parameter 0 to 1 over a duration, driven by elapsed time, with an
// easing curve. Animates the camera, nodes and buttons.
class KTPath {
public:
    KTPath(const KTBezier& bezier, double duration, KTPathPlayback playback = KTPathPlaybackLinear,
           KTPathFinishedAction finishedAction = KTPathFinishedActionNone);
    // The path keeps its own copy of the spline.
    KTPath(const KTSpline& spline, double duration, KTPathPlayback playback = KTPathPlaybackLinear,
           KTPathFinishedAction finishedAction = KTPathFinishedActionNone);
    static KTPath initFromPoint(const QVVector2& fromPoint, const QVVector2& toPoint, double duration,
                                KTPathPlayback playback = KTPathPlaybackLinear,
                                KTPathFinishedAction finishedAction = KTPathFinishedActionNone);
    static KTPath initFromX(double fromX, double toX, double duration, KTPathPlayback playback,
                            KTPathFinishedAction finishedAction);
    static KTPath initFromY(double fromY, double toY, double duration, KTPathPlayback playback,
                            KTPathFinishedAction finishedAction);
    static KTPath initFromX(double fromX, double fromY, double toX, double toY, double duration,
                            KTPathPlayback playback, KTPathFinishedAction finishedAction);
    // A copy of the spline, tag, duration, playback and finished action, at time 0.
    static KTPath initByCopying(const KTPath& path, bool restartPath);

    // ---- Fields -----------------------------------------------------------------------------
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    const KTSpline& pathSpline() const { return pathSpline_; }
    double timeInExistance() const { return timeInExistance_; }
    double duration() const { return duration_; }
    KTPathPlayback playback() const { return playback_; }
    void setPlayback(KTPathPlayback playback) { playback_ = playback; }
    KTPathFinishedAction finishedAction() const { return finishedAction_; }
    void setFinishedAction(KTPathFinishedAction finishedAction) { finishedAction_ = finishedAction; }
    double normalisedTimeLinear() const { return normalisedTimeLinear_; }
    double normalisedTimeWithPlayback() const { return normalisedTimeWithPlayback_; }

    // ---- Operations -------------------------------------------------------------------------
    void update(double deltaSeconds);
    QVVector2 pathOutput() const;
    CGPoint pathOutputCG() const;
    // The output before and after the update, integrated by the trapezoid rule over the step
    // (for paths whose output is a velocity).
    QVVector2 updateAndGetPathIntegral(double deltaSeconds);
    // Strictly past the duration.
    bool pathHasFinished() const { return timeInExistance_ > duration_; }
    void restartPath();
    // Plays back from the far end: the spline reversed and the time mirrored.
    void reversePath();
    static KTPathPlayback reversedPlayback(KTPathPlayback playback);

private:
    std::int64_t tag_ = 0;
    KTSpline pathSpline_;
    double timeInExistance_ = 0;
    double duration_ = 0;
    KTPathPlayback playback_ = KTPathPlaybackLinear;
    KTPathFinishedAction finishedAction_ = KTPathFinishedActionNone;
    double normalisedTimeLinear_ = 0;
    double normalisedTimeWithPlayback_ = 0;
};
