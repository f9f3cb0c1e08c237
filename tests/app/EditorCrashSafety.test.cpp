// The plan survives the program being killed at any moment: the editor writes the plan after every
// edit (at most once a second, on a thread of its own, atomically), so a kill loses at most the
// last second of work and never leaves a broken file.
#include "AppTestSupport.hpp"
#include "library/storage/KTStorage.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kEditEnded = "Block edit did end (changed 1).";

// What the watcher saw of one run: when each changed edit ended, and when the program was killed
// (seconds since the watch began).
struct Watch {
    double killAfter = 0;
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

// Follows the program's standard error (where its debug lines go) through /proc, stamps each changed edit as it is printed,
// and kills the program without warning at the chosen moment.
void followAndKill(int pid)
{
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    const std::string output = "/proc/" + std::to_string(pid) + "/fd/2";
    std::string seen;
    int fd = -1;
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
    while (seconds() < watch.killAfter) {
        // Only once the program runs: right after the fork its standard error is still the test's.
        if (fd < 0) {
            fd = ::open(output.c_str(), O_RDONLY | O_NONBLOCK);
            struct stat file {};
            if (fd >= 0 && (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) || !runsTessaly(pid))) {
                ::close(fd);
                fd = -1;
            }
        }
        readNew(seconds());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    watch.killedAt = seconds();
    // What was printed between the last look and the kill ended before the kill.
    readNew(watch.killedAt);
    if (fd >= 0)
        ::close(fd);
}

class EditorCrashSafety : public TestHome {};

// Rooms dropped one after another, the program killed at 50 moments chosen with a fixed seed.
TEST_F(EditorCrashSafety, AKilledEditorLeavesAReadablePlanWithEveryEditOlderThanASecond)
{
    // Small rooms (the WC of the rooms menu) in rows, clear of each other and of the buttons.
    std::ostringstream script;
    for (int y : {300, 430, 560})
        for (int x = 250; x <= 850; x += 120)
            script << "tap 512 150\ntap 512 733\nwait 0.4\ndrag 511 384 " << x << " " << y << " 6\n";
    const std::string scriptPath = home() + "/rooms.txt";
    writeText(scriptPath, script.str());

    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> moment(1.0, 9.0);
    // What the writer may still be holding back: its second, and a margin for a loaded machine.
    constexpr double kAllowedLoss = 2.0;
    int runsWithEdits = 0;
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string runHome = home() + "/run" + std::to_string(run);
        watch = Watch {moment(random)};
        ProgramRun result = runTessaly({"--project", "Crash", "--replay", scriptPath},
                                       {"SDL_VIDEODRIVER=offscreen", "TESSALY_HOME=" + runHome, "TESSALY_LOG=debug"}, 60,
                                       followAndKill);
        ASSERT_EQ(result.exitStatus, 128 + SIGKILL) << result.standardError;

        const std::string planPath = runHome + "/Documents/tessaly_id_0_block.plist";
        if (!KTStorage::fileExistsAtPath(planPath))
            continue; // killed before the project was made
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
        runsWithEdits += mustHave > 0 ? 1 : 0;
    }
    // The moments reach into the editing (a loaded machine edits more slowly, so the bar is low).
    EXPECT_GE(runsWithEdits, 5);
}

} // namespace
