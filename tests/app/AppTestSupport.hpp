#pragma once

#include "support/TestHome.hpp"

#include <string>
#include <vector>

// A temporary home and a fresh scene host (director, timers, current scene) for each test of the
// application's scenes; the director's view is the tablet's 1024 by 768 points.
class AppSceneTest : public TestHome {
protected:
    void SetUp() override;
    void TearDown() override;
    // One frame of the main loop with this many seconds since the last.
    static void frame(double seconds);
};

// What a run of the real program left behind.
struct ProgramRun {
    int exitStatus = -1;
    bool timedOut = false;
    std::string standardOutput;
    std::string standardError;
};

// Starts the tessaly executable with the arguments, in an environment changed by the settings
// ("NAME=value" sets, "NAME" alone removes), and waits up to the timeout. A callback may act on
// the running program (by its process id) once it has started.
ProgramRun runTessaly(const std::vector<std::string>& arguments, const std::vector<std::string>& settings, double timeoutSeconds,
                      void (*whileRunning)(int pid) = nullptr);
