/*
 * Keeps a clock that only tick advances and a list of pending closures stamped with a due time and
 * a sequence number; tick takes out the due ones, sorts them and runs them.
 */
#include "rendering/SHScheduler.hpp"

#include <algorithm>
#include <cmath>

SHScheduler& SHScheduler::shared()
{
    static SHScheduler scheduler;
    return scheduler;
}

void SHScheduler::scheduleAfterDelay(double seconds, Closure closure)
{
    // Empty closures are dropped.
    if (!closure)
        return;
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    pending_.push_back({time_ + seconds, nextSequence_++, std::move(closure)});
}

void SHScheduler::tick(double deltaSeconds)
{
    // Zero, negative or non-finite steps leave the clock alone but still run what is due.
    if (std::isfinite(deltaSeconds) && deltaSeconds > 0)
        time_ += deltaSeconds;
    // Closures scheduled by the closures run below get numbers at or above this cutoff, so they
    // wait for a later tick.
    std::uint64_t scheduledBeforeThisTick = nextSequence_;
    std::vector<Entry> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= time_ && it->sequence < scheduledBeforeThisTick) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    // They run after leaving the list, so a closure may schedule more or call removeAll without
    // breaking this loop; removeAll does not cancel closures already taken out.
    for (Entry& entry : due)
        entry.closure();
}

std::optional<double> SHScheduler::secondsUntilNextClosure() const
{
    if (pending_.empty())
        return std::nullopt;
    double earliest = pending_.front().due;
    for (const Entry& e : pending_)
        earliest = std::min(earliest, e.due);
    // A closure already past due reports 0.
    return std::max(0.0, earliest - time_);
}
