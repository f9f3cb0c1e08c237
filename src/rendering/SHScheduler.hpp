#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The timer queue of the main loop: closures to run after a delay, on the main thread. The frame
// loop ticks it once a turn with the elapsed seconds (also while the frame loop is paused or
// stopped). Due closures run in the order of their due times, closures due at the same time in
// the order they were scheduled. A closure scheduled during a tick runs on a later tick at the
// earliest, so a delay of zero never runs inside its caller.
class SHScheduler {
public:
    using Closure = std::function<void()>;

    static SHScheduler& shared();

    // Negative, NaN or infinite delays count as zero.
    void scheduleAfterDelay(double seconds, Closure closure);
    void tick(double deltaSeconds);
    double time() const { return time_; }
    // Seconds until the earliest pending closure is due (0 when one is already due), or none.
    std::optional<double> secondsUntilNextClosure() const;
    std::size_t pendingCount() const { return pending_.size(); }
    void removeAll() { pending_.clear(); }

private:
    struct Entry {
        double due;
        std::uint64_t sequence;
        Closure closure;
    };
    double time_ = 0;
    std::uint64_t nextSequence_ = 0;
    std::vector<Entry> pending_;
};
