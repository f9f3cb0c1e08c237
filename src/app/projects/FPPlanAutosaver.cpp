#include "app/projects/FPPlanAutosaver.hpp"

#include <cmath>
#include <utility>

namespace {

class SteadyClock : public FPPlanAutosaver::Clock {
public:
    FPPlanAutosaver::TimePoint now() override { return std::chrono::steady_clock::now(); }
    void waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                   FPPlanAutosaver::TimePoint deadline) override
    {
        condition.wait_until(lock, deadline);
    }
};

std::chrono::steady_clock::duration usableInterval(std::chrono::duration<double> interval)
{
    if (!(interval.count() > 0))
        return std::chrono::steady_clock::duration::zero();
    // An absurdly long interval would overflow the clock's deadline arithmetic; a day is plenty.
    const auto day = std::chrono::duration<double>(std::chrono::hours(24));
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::min(interval, day));
}

} // namespace

FPPlanAutosaver::FPPlanAutosaver(Writer writer, std::chrono::duration<double> minimumInterval,
                                 std::shared_ptr<Clock> clock)
    : writer_(std::move(writer)),
      minimumInterval_(usableInterval(minimumInterval)),
      clock_(clock ? std::move(clock) : std::make_shared<SteadyClock>())
{
    thread_ = std::thread([this] { run(); });
}

FPPlanAutosaver::~FPPlanAutosaver()
{
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    condition_.notify_all();
    thread_.join();
}

void FPPlanAutosaver::planChanged(std::shared_ptr<const KTPlistDictionary> snapshot)
{
    if (!snapshot)
        return;
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(snapshot);
        pendingNumber_ = ++latestNumber_;
    }
    condition_.notify_all();
}

bool FPPlanAutosaver::flush()
{
    std::unique_lock lock(mutex_);
    const std::uint64_t target = latestNumber_;
    if (writtenNumber_ >= target)
        return true;
    // Unless the write under way (if any) succeeds with the latest snapshot, the answer is the
    // outcome of the first attempt that starts after this call: that one writes the latest.
    const std::uint64_t answeringAttempt = attemptsStarted_ + 1;
    flushRequested_ = true;
    condition_.notify_all();
    condition_.wait(lock, [&] { return writtenNumber_ >= target || attemptsFinished_ >= answeringAttempt; });
    return writtenNumber_ >= target;
}

bool FPPlanAutosaver::takeWriteFailure()
{
    std::lock_guard lock(mutex_);
    return std::exchange(failureToReport_, false);
}

bool FPPlanAutosaver::readyToWrite()
{
    if (!pending_)
        return false;
    return flushRequested_ || attemptsStarted_ == 0 || clock_->now() >= lastAttempt_ + minimumInterval_;
}

void FPPlanAutosaver::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // The destructor has flushed: what is left is a failed write, not retried any more.
        if (stopping_)
            break;
        if (!readyToWrite()) {
            if (pending_)
                clock_->waitUntil(condition_, lock, lastAttempt_ + minimumInterval_);
            else
                condition_.wait(lock);
            continue;
        }
        std::shared_ptr<const KTPlistDictionary> snapshot = std::move(pending_);
        const std::uint64_t number = pendingNumber_;
        flushRequested_ = false;
        ++attemptsStarted_;
        lastAttempt_ = clock_->now();

        lock.unlock();
        const bool written = writer_ && writer_(*snapshot);
        lock.lock();

        ++attemptsFinished_;
        if (written) {
            writtenNumber_ = std::max(writtenNumber_, number);
            inFailureRun_ = false;
        } else {
            // Tried again at the interval, unless a newer snapshot has arrived meanwhile.
            if (!pending_) {
                pending_ = std::move(snapshot);
                pendingNumber_ = number;
            }
            if (!inFailureRun_)
                failureToReport_ = true;
            inFailureRun_ = true;
        }
        condition_.notify_all();
    }
}
