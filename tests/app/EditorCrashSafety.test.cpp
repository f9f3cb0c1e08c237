// The plan survives the program being killed at any moment: the editor writes the plan after every
// edit (at most once a second, on a thread of its own, atomically), so a kill loses at most the
// last second of work and never leaves a broken file.
#include "AppTestSupport.hpp"
#include "library/storage/KTStorage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kEditEnded = "Block edit did end (changed 1).";

// One run: the program is killed a moment after it reports the N-th changed edit. The watcher
// stamps each changed edit as the program prints it (seconds since the watch began).
struct Watch {
    std::size_t killAtEdit = 1;
    double thenWait = 0;
    std::vector<double> editsEnded;
    double killedAt = 0;
};
Watch watch;

bool runsTessaly(int pid)
{
    std::error_code error;
    auto running = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    return !error && running == std::filesystem::canonical(TESSALY_EXECUTABLE, error);
}

// Follows the program's standard error (where its debug lines go), waking on each write to it,
// stamps each changed edit as it is printed, and kills the program without warning the chosen
// moment after the chosen edit. A run that never reaches that edit is killed at its limit.
void followAndKill(int pid)
{
    constexpr double kLimit = 45;
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    std::string seen;
    int fd = -1;
    const int changes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Reads what is new and stamps each changed edit found in it with the time given.
    auto readNew = [&](double stamp) {
        char buffer[4096];
        ssize_t n;
        while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
            seen.append(buffer, static_cast<std::size_t>(n));
        // Counted afresh each turn; a line cut by a read is counted on the next one.
        std::size_t count = 0;
        for (std::size_t at = seen.find(kEditEnded); at != std::string::npos; at = seen.find(kEditEnded, at + 1))
            ++count;
        while (watch.editsEnded.size() < count)
            watch.editsEnded.push_back(stamp);
    };
    // Sleeps until the program writes to its standard error, or for at most the time given.
    auto waitForOutput = [&](double most) {
        char events[4096];
        while (changes >= 0 && ::read(changes, events, sizeof events) > 0) {
        }
        pollfd written {changes, POLLIN, 0};
        ::poll(&written, changes >= 0 ? 1 : 0, static_cast<int>(std::clamp(most, 0.0, 1.0) * 1000) + 1);
    };
    double killAt = kLimit;
    while (seconds() < killAt) {
        // Only once the program runs: right after the fork its standard error is still the test's.
        if (fd < 0) {
            const std::string output = "/proc/" + std::to_string(pid) + "/fd/2";
            fd = ::open(output.c_str(), O_RDONLY | O_NONBLOCK);
            struct stat file {};
            if (fd >= 0 && (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || !runsTessaly(pid))) {
                ::close(fd);
                fd = -1;
            }
            if (fd >= 0 && changes >= 0) {
                std::error_code error;
                const auto target = std::filesystem::read_symlink(output, error);
                if (!error)
                    ::inotify_add_watch(changes, target.c_str(), IN_MODIFY);
            }
        }
        readNew(seconds());
        if (killAt == kLimit && watch.editsEnded.size() >= watch.killAtEdit)
            killAt = watch.editsEnded[watch.killAtEdit - 1] + watch.thenWait;
        // Until the program runs there is nothing to wake on: a short nap then.
        waitForOutput(fd < 0 ? 0.01 : killAt - seconds());
    }
    ::kill(pid, SIGKILL);
    watch.killedAt = seconds();
    // What was printed between the last look and the kill ended before the kill.
    readNew(watch.killedAt);
    if (fd >= 0)
        ::close(fd);
    if (changes >= 0)
        ::close(changes);
}

class EditorCrashSafety : public TestHome {};

// Rooms dropped one after another; each run killed a moment (up to a second and a half) after the
// N-th edit the program reports, N and the moment chosen with a fixed seed.
TEST_F(EditorCrashSafety, AKilledEditorLeavesAReadablePlanWithEveryEditOlderThanTheWriterInterval)
{
    // Small rooms (the WC of the rooms menu) in rows, clear of each other and of the buttons.
    std::ostringstream script;
    for (int y : {300, 430, 560})
        for (int x = 250; x <= 850; x += 120)
            script << "tap 512 150\ntap 512 733\nwait 0.4\ndrag 511 384 " << x << " " << y << " 6\n";
    const std::string scriptPath = home() + "/rooms.txt";
    writeText(scriptPath, script.str());

    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::size_t> edit(1, 6);
    std::uniform_real_distribution<double> after(0.0, 1.5);
    // The writer holds an edit back for at most its interval (a second); the rest is a margin for
    // its thread on a loaded machine.
    constexpr double kAllowedLoss = 2.0;
    for (int run = 0; run < 25; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string runHome = home() + "/run" + std::to_string(run);
        watch = Watch {};
        watch.killAtEdit = edit(random);
        watch.thenWait = after(random);
        ProgramRun result = runTessaly({"--project", "Crash", "--replay", scriptPath},
                                       {"SDL_VIDEODRIVER=offscreen", "TESSALY_HOME=" + runHome, "TESSALY_LOG=debug"}, 60,
                                       followAndKill);
        ASSERT_EQ(result.exitStatus, 128 + SIGKILL) << result.standardError;
        ASSERT_GE(watch.editsEnded.size(), watch.killAtEdit) << "the program reported its edits";

        const std::string planPath = runHome + "/Documents/tessaly_id_0_block.plist";
        auto plan = KTStorage::readPlistAtFilePath(planPath);
        ASSERT_TRUE(plan) << "the plan file must always be whole";
        // A new project's file is an empty plan until its first edit is written.
        const auto* floors = plan->array("BuildingFloors");
        const std::size_t rooms =
            floors && !floors->empty() ? floors->at(0).asDictionary()->array("Rooms")->size() : 0;
        std::size_t mustHave = 0;
        for (double ended : watch.editsEnded)
            mustHave += ended < watch.killedAt - kAllowedLoss ? 1 : 0;
        EXPECT_GE(rooms, mustHave) << "edits ended: " << watch.editsEnded.size() << ", killed at " << watch.killedAt;
        EXPECT_LE(rooms, watch.editsEnded.size());
    }
}

} // namespace
