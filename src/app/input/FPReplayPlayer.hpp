#pragma once

#include "app/input/FPReplayScript.hpp"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

// Plays an input script through the window's event queue, so that every command goes through the
// same translation as real input: mouse buttons, motion and wheel for tap, doubletap, drag,
// rightclick and wheel; touch fingers for pinch; keys, typed text and a dropped file.
//
// Timing: the player starts once the first scene after the splash shows and no scene transition
// runs, and before every command it waits for a running transition to end. Between commands it
// leaves kPauseBetweenCommands, so two taps are never one double tap unless the script says
// doubletap; the events of one tap or double tap go out together, so a busy frame cannot pull
// them apart. A drag and a pinch move a step a frame. A script without quit quits at its end.
class FPReplayPlayer {
public:
    static constexpr double kPauseBetweenCommands = 0.3;
    // The time between the moves of a drag or a pinch.
    static constexpr double kStepInterval = 1.0 / 60.0;
    // The pinch's fingers start this far (view points) to each side of its middle.
    static constexpr double kPinchHalfSpread = 100;
    static constexpr int kPinchSteps = 10;

    // What the player needs of the application.
    struct Host {
        // Saves the next drawn frame as a PNG file.
        std::function<void(const std::string& path)> takeScreenshot;
        // Whether a screenshot asked for is still to be saved.
        std::function<bool()> screenshotPending;
        // Writes the buttons the current scene offers into a text file (FPReplayScript).
        std::function<void(const std::string& path)> writeButtons;
        // Ends the application through its closing path.
        std::function<void()> quit;
    };

    FPReplayPlayer(FPReplayScript script, Host host);

    // Each turn of the main loop, before the frame: sends what is due.
    void step(double secondsSinceStart);

private:
    struct TimedAction {
        double at;
        std::function<void()> action;
    };

    bool mayStart() const;
    void schedule(const FPReplayCommand& command, double now);

    FPReplayScript script_;
    Host host_;
    std::size_t next_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool waitingForScreenshot_ = false;
    double notBefore_ = 0;
    std::deque<TimedAction> pending_;
};
