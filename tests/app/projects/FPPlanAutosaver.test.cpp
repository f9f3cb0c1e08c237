#include "app/projects/FPPlanAutosaver.hpp"

#include "library/storage/KTStorage.hpp"

#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A clock that stands still until the test moves it, and wakes the autosaver when it does. The
// autosaver waits on it only when it has a plan to write and the interval is not over: so once it
// waits for a deadline, it has dealt with everything before.
class HandClock : public FPPlanAutosaver::Clock {
public:
    FPPlanAutosaver::TimePoint now() override
    {
        return FPPlanAutosaver::TimePoint(std::chrono::steady_clock::duration(ticks_.load()));
    }

    void waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                   FPPlanAutosaver::TimePoint deadline) override
    {
        {
            std::lock_guard registration(registration_);
            waiterMutex_ = lock.mutex();
            waiterCondition_ = &condition;
            latestDeadline_ = std::max(latestDeadline_, deadline);
        }
        sleeping_.notify_all();
        // A move made before the registration was seen by no one: look at the time once more.
        if (now() >= deadline)
            return;
        condition.wait(lock);
    }

    void advance(std::chrono::steady_clock::duration by)
    {
        std::unique_lock registration(registration_);
        if (!waiterMutex_) {
            moveOn(by);
            return;
        }
        std::mutex* waiterMutex = waiterMutex_;
        std::condition_variable* waiterCondition = waiterCondition_;
        registration.unlock();
        std::lock_guard waiter(*waiterMutex);
        moveOn(by);
        waiterCondition->notify_all();
    }

    // Waits (a minute at most, a hang rather than a race) until the autosaver waits for the deadline.
    void waitForSleepUntil(std::chrono::steady_clock::duration deadline)
    {
        std::unique_lock registration(registration_);
        ASSERT_TRUE(sleeping_.wait_for(registration, 60s,
                                       [&] { return latestDeadline_ >= FPPlanAutosaver::TimePoint(deadline); }));
    }

private:
    // Only the test's thread moves the clock; the autosaver's thread reads it.
    void moveOn(std::chrono::steady_clock::duration by) { ticks_.store(ticks_.load() + by.count()); }

    std::atomic<std::chrono::steady_clock::duration::rep> ticks_ {0};
    std::mutex registration_;
    std::mutex* waiterMutex_ = nullptr;
    std::condition_variable* waiterCondition_ = nullptr;
    FPPlanAutosaver::TimePoint latestDeadline_;
    std::condition_variable sleeping_;
};

std::shared_ptr<const KTPlistDictionary> planAfterEdit(std::int64_t edit)
{
    KTPlistDictionary plan;
    plan.set("Edit", edit);
    return std::make_shared<const KTPlistDictionary>(std::move(plan));
}

std::int64_t editOf(const KTPlistDictionary& plan)
{
    return KTStorage::loadIntegerFromDictionary(&plan, "Edit", -1);
}

} // namespace

// The autosaver writes through storage into the test's home, with a writer that records every
// attempt (which edit, when on the hand clock) and can be told to fail or to hold on.
class FPPlanAutosaverTest : public TestHome {
protected:
    struct Attempt {
        std::int64_t edit;
        std::chrono::steady_clock::duration at;
        bool written;
    };

    void SetUp() override
    {
        TestHome::SetUp();
        path_ = home() + "/plan.plist";
    }

    FPPlanAutosaver::Writer writer()
    {
        return [this](const KTPlistDictionary& plan) {
            std::unique_lock lock(mutex_);
            ++started_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return !holding_; });
            const bool written = !failing_ && KTStorage::writePlistToFilePath(path_, plan);
            attempts_.push_back({editOf(plan), clock_->now().time_since_epoch(), written});
            changed_.notify_all();
            return written;
        };
    }
    std::unique_ptr<FPPlanAutosaver> makeAutosaver(std::chrono::duration<double> interval = 1s)
    {
        return std::make_unique<FPPlanAutosaver>(writer(), interval, clock_);
    }

    void setFailing(bool failing)
    {
        std::lock_guard lock(mutex_);
        failing_ = failing;
    }
    void setHolding(bool holding)
    {
        std::lock_guard lock(mutex_);
        holding_ = holding;
        changed_.notify_all();
    }
    // Waits (a minute at most, a hang rather than a race) for the writer to have begun or ended
    // the given number of attempts.
    void waitForStarted(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        ASSERT_TRUE(changed_.wait_for(lock, 60s, [&] { return started_ >= count; }));
    }
    std::vector<Attempt> waitForAttempts(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        EXPECT_TRUE(changed_.wait_for(lock, 60s, [&] { return attempts_.size() >= count; }));
        return attempts_;
    }
    std::vector<Attempt> attempts()
    {
        std::lock_guard lock(mutex_);
        return attempts_;
    }
    std::vector<std::int64_t> editsAttempted()
    {
        std::vector<std::int64_t> edits;
        for (const Attempt& attempt : attempts())
            edits.push_back(attempt.edit);
        return edits;
    }
    // The edit the plan file holds; none without a file.
    std::optional<std::int64_t> editOnDisk() const
    {
        if (!std::filesystem::exists(path_))
            return std::nullopt;
        auto plan = KTStorage::readPlistAtFilePath(path_);
        return plan ? std::optional(editOf(*plan)) : std::nullopt;
    }

    std::shared_ptr<HandClock> clock_ = std::make_shared<HandClock>();

private:
    std::string path_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t started_ = 0;
    std::vector<Attempt> attempts_;
    bool failing_ = false;
    bool holding_ = false;
};

TEST_F(FPPlanAutosaverTest, ANewerSnapshotReplacesOneNotYetWritten)
{
    auto autosaver = makeAutosaver();
    setHolding(true);
    autosaver->planChanged(planAfterEdit(1));
    waitForStarted(1);
    // Edit 1 is being written; 2 and 3 arrive meanwhile, and only the latest is left to write.
    autosaver->planChanged(planAfterEdit(2));
    autosaver->planChanged(planAfterEdit(3));
    autosaver->planChanged(nullptr);
    setHolding(false);
    EXPECT_TRUE(autosaver->flush());
    EXPECT_EQ(editsAttempted(), (std::vector<std::int64_t> {1, 3}));
    EXPECT_EQ(editOnDisk(), 3);
}

TEST_F(FPPlanAutosaverTest, WritesAreAtLeastTheIntervalApart)
{
    auto autosaver = makeAutosaver(1s);
    autosaver->planChanged(planAfterEdit(1));
    waitForAttempts(1);
    autosaver->planChanged(planAfterEdit(2));
    autosaver->planChanged(planAfterEdit(3));
    // The writer notes the clock: a write before the second is out shows as an earlier time.
    clock_->advance(400ms);
    clock_->advance(500ms);
    clock_->advance(100ms);
    waitForAttempts(2);
    // Long after the last write, an edit is written at once.
    clock_->advance(5s);
    autosaver->planChanged(planAfterEdit(4));
    const std::vector<Attempt> seen = waitForAttempts(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].edit, 1);
    EXPECT_EQ(seen[0].at, 0s);
    EXPECT_EQ(seen[1].edit, 3);
    EXPECT_EQ(seen[1].at, 1s);
    EXPECT_EQ(seen[2].edit, 4);
    EXPECT_EQ(seen[2].at, 6s);
    EXPECT_TRUE(autosaver->flush());
    EXPECT_EQ(attempts().size(), 3u);
}

TEST_F(FPPlanAutosaverTest, AFailureIsReportedOnceAndRetriedAtTheIntervalUntilWritten)
{
    auto autosaver = makeAutosaver(1s);
    setFailing(true);
    autosaver->planChanged(planAfterEdit(1));
    clock_->waitForSleepUntil(1s);
    EXPECT_TRUE(autosaver->takeWriteFailure());
    EXPECT_FALSE(autosaver->takeWriteFailure());

    // Without any new edit, the same plan is tried again one interval later.
    clock_->advance(1s);
    clock_->waitForSleepUntil(2s);
    EXPECT_FALSE(autosaver->takeWriteFailure()) << "one alert per run of failures";

    // A newer plan is what the next retry writes.
    autosaver->planChanged(planAfterEdit(2));
    clock_->advance(1s);
    clock_->waitForSleepUntil(3s);
    setFailing(false);
    clock_->advance(1s);
    const std::vector<Attempt> seen = waitForAttempts(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(editsAttempted(), (std::vector<std::int64_t> {1, 1, 2, 2}));
    EXPECT_EQ(seen[1].at, 1s);
    EXPECT_EQ(seen[3].at, 3s);
    EXPECT_TRUE(seen[3].written);
    EXPECT_EQ(editOnDisk(), 2);
    EXPECT_FALSE(autosaver->takeWriteFailure());

    // After a success, a new failure starts a new run: one more alert.
    setFailing(true);
    autosaver->planChanged(planAfterEdit(3));
    clock_->advance(1s);
    clock_->waitForSleepUntil(5s);
    EXPECT_TRUE(autosaver->takeWriteFailure());
    EXPECT_EQ(editOnDisk(), 2) << "a failed write keeps the file as it was";
}

TEST_F(FPPlanAutosaverTest, FlushWritesAtOnceAndAnswersWhetherTheLatestPlanIsWritten)
{
    auto autosaver = makeAutosaver(1s);
    EXPECT_TRUE(autosaver->flush()) << "nothing to write";

    autosaver->planChanged(planAfterEdit(1));
    EXPECT_TRUE(autosaver->flush());
    EXPECT_EQ(editOnDisk(), 1);

    // Within the interval (the clock never moves here), a flush does not wait for it.
    setFailing(true);
    autosaver->planChanged(planAfterEdit(2));
    EXPECT_FALSE(autosaver->flush());
    EXPECT_EQ(editOnDisk(), 1);
    EXPECT_TRUE(autosaver->takeWriteFailure());

    setFailing(false);
    EXPECT_TRUE(autosaver->flush()) << "a flush tries a failed plan again";
    EXPECT_EQ(editOnDisk(), 2);
    const std::size_t attemptsSoFar = attempts().size();
    EXPECT_TRUE(autosaver->flush());
    EXPECT_EQ(attempts().size(), attemptsSoFar) << "a written plan is not written again";
}

TEST_F(FPPlanAutosaverTest, FlushDuringTheWriteOfAnOlderPlanAnswersForTheLatest)
{
    auto autosaver = makeAutosaver(1s);
    setHolding(true);
    autosaver->planChanged(planAfterEdit(1));
    waitForStarted(1);
    autosaver->planChanged(planAfterEdit(2));
    setFailing(true);
    // Edit 1's write fails, and so does edit 2's: the flush answers for edit 2, whether it
    // begins before or after edit 1's write ends.
    std::thread release([&] { setHolding(false); });
    EXPECT_FALSE(autosaver->flush());
    release.join();
    EXPECT_EQ(editsAttempted(), (std::vector<std::int64_t> {1, 2}));
}

TEST_F(FPPlanAutosaverTest, DestructionWritesTheLatestPlan)
{
    auto autosaver = makeAutosaver(1s);
    autosaver->planChanged(planAfterEdit(1));
    waitForAttempts(1);
    // Within the interval: only the destruction's flush writes it.
    autosaver->planChanged(planAfterEdit(2));
    autosaver.reset();
    EXPECT_EQ(editsAttempted(), (std::vector<std::int64_t> {1, 2}));
    EXPECT_EQ(editOnDisk(), 2);
}

// The main thread goes on changing the plan, whose nodes the snapshots being written share.
TEST_F(FPPlanAutosaverTest, SnapshotsAreWrittenWhileThePlanTheyShareNodesWithChanges)
{
    KTPlistDictionary plan;
    KTPlistArray rooms;
    for (int i = 0; i < 200; ++i) {
        KTPlistDictionary room;
        room.set("Name", "ROOM " + std::to_string(i));
        room.set("Area", static_cast<float>(i));
        rooms.push_back(KTPlistValue(std::move(room)));
    }
    plan.set("Rooms", KTPlistValue(std::move(rooms)));
    std::shared_ptr<const KTPlistDictionary> last;
    {
        FPPlanAutosaver autosaver(
            [this](const KTPlistDictionary& snapshot) { return KTStorage::writePlistToFilePath(home() + "/plan.plist", snapshot); },
            0s);
        for (int edit = 1; edit <= 200; ++edit) {
            KTPlistArray& inPlace = *plan.array("Rooms");
            inPlace[static_cast<std::size_t>(edit % 200)].asDictionary()->set("Area", static_cast<float>(edit));
            plan.set("Edit", edit);
            last = std::make_shared<const KTPlistDictionary>(plan);
            autosaver.planChanged(last);
        }
    }
    auto onDisk = KTStorage::readPlistAtFilePath(home() + "/plan.plist");
    ASSERT_TRUE(onDisk);
    EXPECT_TRUE(onDisk->identicalTo(*last));
}
