/*
 * Tests KTPath's playback curves, its finish just after the duration, restarting, reversing
 * mid-path, copying, and the integration of velocity paths over frames of any length.
 */
#include "rendering/KTPath.hpp"

#include "support/TestHome.hpp"

#include <gtest/gtest.h>

TEST(KTPath, PlaybackCurves)
{
    struct Row {
        KTPathPlayback playback;
        double atQuarter;
        double atThreeQuarters;
    } rows[] = {{KTPathPlaybackLinear, 0.25, 0.75},
                {KTPathPlaybackEaseIn, 0.0625, 0.5625},
                {KTPathPlaybackEaseOut, 0.4375, 0.9375},
                {KTPathPlaybackEaseInOut, 0.125, 0.875}};
    for (const Row& row : rows) {
        // From 0 to 10 over 4 seconds. Updates of 1 and then 2 seconds reach a quarter and then
        // three quarters of the duration.
        KTPath path = KTPath::initFromX(0, 10, 4, row.playback, KTPathFinishedActionNone);
        path.update(1);
        EXPECT_DOUBLE_EQ(path.normalisedTimeWithPlayback(), row.atQuarter) << row.playback;
        EXPECT_NEAR(path.pathOutput().x, 10 * row.atQuarter, 1e-9) << row.playback;
        path.update(2);
        EXPECT_DOUBLE_EQ(path.normalisedTimeWithPlayback(), row.atThreeQuarters) << row.playback;
    }
    EXPECT_EQ(KTPath::reversedPlayback(KTPathPlaybackEaseIn), KTPathPlaybackEaseOut);
    EXPECT_EQ(KTPath::reversedPlayback(KTPathPlaybackEaseInOut), KTPathPlaybackEaseInOut);

    // 9 is not a playback type, so after the warning the time stays linear: 0.5.
    KTPath odd = KTPath::initFromX(0, 1, 1, static_cast<KTPathPlayback>(9), KTPathFinishedActionNone);
    std::string out = captureStdout([&] { odd.update(0.5); });
    EXPECT_EQ(out, "WARNING: Unknown path playback type.");
    EXPECT_DOUBLE_EQ(odd.normalisedTimeWithPlayback(), 0.5);
}

TEST(KTPath, FinishesStrictlyAfterItsDuration)
{
    KTPath path = KTPath::initFromPoint({0, 0}, {3, 4}, 0.3);
    // At exactly the duration the path has not finished, although its linear time is already 1.
    path.update(0.3);
    EXPECT_FALSE(path.pathHasFinished());
    EXPECT_EQ(path.normalisedTimeLinear(), 1);
    // Any time past the duration finishes the path, which then outputs its end point.
    path.update(0.001);
    EXPECT_TRUE(path.pathHasFinished());
    EXPECT_DOUBLE_EQ(path.pathOutputCG().y, 4);

    path.restartPath();
    EXPECT_FALSE(path.pathHasFinished());
    EXPECT_DOUBLE_EQ(path.pathOutput().x, 0);
}

TEST(KTPath, ReversingPlaysBackFromTheFarEnd)
{
    KTPath path = KTPath::initFromX(0, 10, 2, KTPathPlaybackLinear, KTPathFinishedActionReverse);
    path.setTag(7);
    path.update(0.5);
    // Halfway through, at 0.5 of 2 seconds, the output is 2.5. Reversing keeps that point and
    // heads back toward 0.
    path.reversePath();
    EXPECT_NEAR(path.pathOutput().x, 2.5, 1e-9) << "the same place, now heading back";
    path.update(0.5);
    EXPECT_NEAR(path.pathOutput().x, 0, 1e-9);

    KTPath copy = KTPath::initByCopying(path, true);
    EXPECT_EQ(copy.tag(), 7);
    // The copy keeps the tag and finished action but starts its time again from zero.
    EXPECT_EQ(copy.timeInExistance(), 0);
    EXPECT_EQ(copy.finishedAction(), KTPathFinishedActionReverse);
}

TEST(KTPath, VelocityPathsIntegrateToTheirDistance)
{
    // The camera's fly: velocity rises to V at half time and falls to zero; its integral is the trip.
    QVVector2 trip{3, -2};
    // The speed rises linearly to its peak and falls back to zero, so the distance covered is peak
    // × 0.3 / 2. The peak is therefore 2 × trip / 0.3.
    QVVector2 peak{trip.x * 2 / 0.3, trip.y * 2 / 0.3};
    KTPath fly(KTSpline(KTBezier::withStartPoint({0, 0}, peak), KTBezier::withStartPoint(peak, {0, 0})), 0.3);
    // Whatever the frames: short ones, or one frame longer than the whole path (a stalled loop).
    for (double frameSeconds : {1.0 / 60, 0.1, 2.5}) {
        SCOPED_TRACE(frameSeconds);
        KTPath path = fly;
        QVVector2 travelled{0, 0};
        // The 30-frame cap ends the loop even if the path never reports finishing. A 2.5-second
        // frame covers the whole path in one update.
        for (int frame = 0; frame < 30 && !path.pathHasFinished(); ++frame) {
            QVVector2 step = path.updateAndGetPathIntegral(frameSeconds);
            travelled.x += step.x;
            travelled.y += step.y;
        }
        EXPECT_NEAR(travelled.x, trip.x, 0.02);
        EXPECT_NEAR(travelled.y, trip.y, 0.02);
    }
}
