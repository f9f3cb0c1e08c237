#pragma once

#include <functional>

// Small helpers for scheduling work on the main thread.
class FPCodeUtils {
public:
    FPCodeUtils() = delete;

    // Runs the closure on the main thread after the delay in seconds, from the main loop's timer
    // queue. A delay of 0 runs it on a later turn of the loop, never inside the caller. Closures
    // due at the same time run in the order they were scheduled. A closure that must keep an
    // object alive until it has run captures a shared pointer to it.
    static void runOnMainThreadAfterDelay(double delaySeconds, std::function<void()> block);
};
