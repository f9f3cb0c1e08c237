#pragma once

#include "library/storage/KTPlistValue.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Writes the plan after every edit that changed it, at most once per interval, on a thread of its
// own so that the frame never waits for the disk. It writes the block dictionary the undo history
// already took for the edit: that snapshot is never changed, and the nodes it shares with later
// snapshots are copied before anyone changes them (KTPlistValue), so the main thread carries on
// editing while it is written. Latest wins: a snapshot that has not been written yet when a newer
// one arrives is never written. A write that fails is tried again, with the latest snapshot, one
// interval later, until one succeeds.
//
// planChanged, flush and takeWriteFailure belong to the main thread; the writer runs on the
// autosaver's thread. What the writer refers to must outlive the autosaver: it is called until the
// destructor returns.
class FPPlanAutosaver {
public:
    using Writer = std::function<bool(const KTPlistDictionary&)>;
    using TimePoint = std::chrono::steady_clock::time_point;

    // Time as the autosaver sees it: the steady clock, or in tests a clock moved by hand.
    class Clock {
    public:
        virtual ~Clock() = default;
        virtual TimePoint now() = 0;
        // With the lock held: waits on the condition until it is notified or until the deadline
        // has passed on this clock. May return early; the caller looks again.
        virtual void waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                               TimePoint deadline) = 0;
    };

    // A negative or not-a-number interval is taken as none. Without a clock, the steady clock.
    explicit FPPlanAutosaver(Writer writer,
                             std::chrono::duration<double> minimumInterval = std::chrono::seconds(1),
                             std::shared_ptr<Clock> clock = nullptr);
    FPPlanAutosaver(const FPPlanAutosaver&) = delete;
    FPPlanAutosaver& operator=(const FPPlanAutosaver&) = delete;
    // Flushes, then stops the thread.
    ~FPPlanAutosaver();

    // The plan as it is after an edit that changed it. None is ignored.
    void planChanged(std::shared_ptr<const KTPlistDictionary> snapshot);
    // Writes the latest snapshot now, without waiting for the interval, unless it (or a later one)
    // has been written; answers whether it has been. Nothing given yet counts as written.
    bool flush();
    // True once for each run of failed writes (so the scene shows one alert per run), false
    // otherwise; a successful write ends the run.
    bool takeWriteFailure();

private:
    void run();
    bool readyToWrite();

    Writer writer_;
    std::chrono::steady_clock::duration minimumInterval_;
    std::shared_ptr<Clock> clock_;

    std::mutex mutex_;
    std::condition_variable condition_;
    // The latest snapshot while it still has to be written (again, after a failure).
    std::shared_ptr<const KTPlistDictionary> pending_;
    // Snapshots are numbered as they arrive; the number of the latest, and of the latest written.
    std::uint64_t latestNumber_ = 0;
    std::uint64_t pendingNumber_ = 0;
    std::uint64_t writtenNumber_ = 0;
    std::uint64_t attemptsStarted_ = 0;
    std::uint64_t attemptsFinished_ = 0;
    TimePoint lastAttempt_;
    bool flushRequested_ = false;
    bool inFailureRun_ = false;
    bool failureToReport_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
