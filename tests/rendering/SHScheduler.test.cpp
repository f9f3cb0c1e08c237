/*
 * Tests SHScheduler's timing rules. A closure runs during tick once the ticked time reaches its
 * delay, by due time and then by scheduling order. Scheduling alone never runs anything, a closure
 * scheduled during a tick waits for the next tick, and negative or non-finite delays count as
 * zero.
 */
#include "rendering/SHScheduler.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

TEST(SHScheduler, DueClosuresRunByDueTimeThenByScheduling)
{
    SHScheduler scheduler;
    std::string order;
    scheduler.scheduleAfterDelay(0.3, [&] { order += "c"; });
    scheduler.scheduleAfterDelay(0.1, [&] { order += "a"; });
    scheduler.scheduleAfterDelay(0.1, [&] { order += "b"; });
    scheduler.scheduleAfterDelay(0.0, [&] { order += "0"; });
    scheduler.tick(0.05);
    EXPECT_EQ(order, "0");
    // The ticks so far add up to 0.1, which brings a and b due together; they run in the order
    // they were scheduled.
    scheduler.tick(0.05);
    EXPECT_EQ(order, "0ab");
    scheduler.tick(0.5);
    EXPECT_EQ(order, "0abc");
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(SHScheduler, ZeroDelayNeverRunsInsideItsCaller)
{
    SHScheduler scheduler;
    std::string order;
    scheduler.scheduleAfterDelay(0, [&] {
        order += "outer ";
        scheduler.scheduleAfterDelay(0, [&] { order += "inner"; });
    });
    EXPECT_EQ(order, "") << "scheduling runs nothing by itself";
    scheduler.tick(0);
    EXPECT_EQ(order, "outer ") << "a closure scheduled during a tick waits for the next one";
    scheduler.tick(0);
    EXPECT_EQ(order, "outer inner");
}

TEST(SHScheduler, BadDelaysCountAsZero)
{
    SHScheduler scheduler;
    int runs = 0;
    for (double delay : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        scheduler.scheduleAfterDelay(delay, [&] { ++runs; });
    // Zero means something is due now; an empty optional, as at the end, means nothing is pending.
    EXPECT_EQ(scheduler.secondsUntilNextClosure(), 0.0);
    scheduler.tick(0);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(scheduler.secondsUntilNextClosure().has_value());
}

} // namespace
