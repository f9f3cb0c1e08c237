/*
 * Test fixtures for the application. AppSceneTest layers a reset scene host, no current scene and
 * a hidden activity indicator on TestHome, and undoes them in reverse order. runTessaly forks and
 * executes the real program in a built environment, captures its output in temporary files, and
 * waits with a timeout. A static initialiser registers a TestHome extension that sends KTDesktop's
 * trash into the test home.
 */
#include "AppTestSupport.hpp"

#include "app/AppManager.hpp"
#include "app/scenes/KTActivityIndicator.hpp"
#include "app/services/KTDesktop.hpp"
#include "rendering/SceneHostTestSupport.hpp"
#include "rendering/SHDirector.hpp"
#include "SanitizerOptions.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/syscall.h>
#include <fstream>
#include <sstream>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

// The process environment, copied as the base of the child's.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The desktop's Trash is the person's own: in every test of the application, deleted files go to
// a Trash inside the test's home.
const bool trashInTestHome = [] {
    // The first callback receives the trash folder and installs the handler; the second removes
    // it.
    TestHome::addExtension({[](const std::string& trash) {
                                KTDesktop::setTrashHandler([trash](const std::string& path) {
                                    std::error_code ec;
                                    // symlink_status counts a dangling link as present, so it is
                                    // moved; a path that is not there at all reports deleted.
                                    if (!fs::exists(fs::symlink_status(path, ec)))
                                        return KTDesktop::Removal::deleted;
                                    fs::create_directories(trash, ec);
                                    // rename does not copy, so a file on another filesystem than
                                    // the trash reports failed.
                                    fs::rename(path, trash + "/" + fs::path(path).filename().string(), ec);
                                    return ec ? KTDesktop::Removal::failed : KTDesktop::Removal::trashed;
                                });
                            },
                            [] { KTDesktop::setTrashHandler(nullptr); }});
    // The value exists only to run the registration during static initialisation.
    return true;
}();

std::string contentsOf(const char* path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

void AppSceneTest::SetUp()
{
    // The home comes first and goes last, so the scene host is reset while the test's home still
    // exists.
    TestHome::SetUp();
    resetSceneHost();
    KTActivityIndicator::shared().hideActivityIndictor();
    AppManager::sharedInstance().setCurrentScene(nullptr);
}

void AppSceneTest::TearDown()
{
    KTActivityIndicator::shared().hideActivityIndictor();
    AppManager::sharedInstance().setCurrentScene(nullptr);
    resetSceneHost();
    TestHome::TearDown();
}

void AppSceneTest::frame(double seconds) { SHDirector::sharedDirector().stepMainLoop(seconds); }

ProgramRun runTessaly(const std::vector<std::string>& arguments, const std::vector<std::string>& settings, double timeoutSeconds,
                      void (*whileRunning)(int pid))
{
    // A sorted map: a name that appears twice keeps its last value.
    std::map<std::string, std::string> environment;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        auto eq = entry.find('=');
        if (eq != std::string::npos)
            environment[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // The started program runs with the test programs' sanitizer options; options already in the
    // environment come after them and so win.
    auto prependOptions = [&environment](const std::string& name, const std::string& options) {
        std::string& value = environment[name];
        // For example, an existing "detect_leaks=0" becomes our options followed by
        // ":detect_leaks=0", and the later entry wins.
        value = value.empty() ? options : options + ":" + value;
    };
    prependOptions("ASAN_OPTIONS", SanitizerOptions::address());
    prependOptions("LSAN_OPTIONS", SanitizerOptions::leak());
    // Settings apply after the sanitizer options, so they may also replace or remove them.
    for (const std::string& setting : settings) {
        auto eq = setting.find('=');
        if (eq == std::string::npos)
            environment.erase(setting);
        else
            environment[setting.substr(0, eq)] = setting.substr(eq + 1);
    }
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : environment)
        envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    // These pointers point into envStrings, which must not change again before execve.
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    // execve does not search PATH, so argv[0] must be the executable's full path.
    std::vector<std::string> argStrings{TESSALY_EXECUTABLE};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    // In the temporary folder the environment names (TMPDIR), like every file of the tests.
    const std::string temporary = std::filesystem::temp_directory_path().string();
    std::string outTemplate = temporary + "/tessaly-run-out-XXXXXX";
    std::string errTemplate = temporary + "/tessaly-run-err-XXXXXX";
    // mkstemp fills in the X's in place, so the templates then hold the real names used for
    // reading and unlinking.
    int outFd = mkstemp(outTemplate.data());
    int errFd = mkstemp(errTemplate.data());
    ProgramRun run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        // _exit keeps the child from running the parent's exit handlers; 127 marks an exec that
        // failed.
        _exit(127);
    }
    // The callback runs before the timed wait begins, so its own time is not counted against the
    // timeout.
    if (whileRunning && pid > 0)
        whileRunning(pid);
    // The process's descriptor becomes readable when it ends: waited on, not polled.
    int status = 0;
    // Without a process descriptor no timeout applies; waitpid below then blocks until the program
    // ends.
    const int processFd = pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1;
    pollfd ended {processFd, POLLIN, 0};
    int ready = 0;
    do
        ready = processFd >= 0 ? ::poll(&ended, 1, static_cast<int>(timeoutSeconds * 1000)) : -1;
    while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        run.timedOut = true;
        kill(pid, SIGKILL);
    }
    if (processFd >= 0)
        close(processFd);
    // Reaps the child in every case, including one killed above.
    waitpid(pid, &status, 0);
    // A signal death reads as 128 plus the signal, as in shells: SIGKILL gives 137.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Read only after the child has ended, so the output is complete.
    run.standardOutput = contentsOf(outTemplate.c_str());
    run.standardError = contentsOf(errTemplate.c_str());
    close(outFd);
    close(errFd);
    unlink(outTemplate.c_str());
    unlink(errTemplate.c_str());
    return run;
}
