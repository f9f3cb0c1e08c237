/*
 * Entry point of the program. It first hands the subcommands info, render and export their own
 * arguments. Otherwise it reads the editor's options into Options, rejects combinations that do
 * not go together, and checks the plan file and the replay script before any window opens. Only
 * then does it install signal handlers, open the window, wire FPAppDelegate and SHApplication to
 * each other, pass on the startup requests, and run the application until it ends.
 */
#include "app/cli/TessalyMain.hpp"

#include "app/cli/FPPlanExportCommand.hpp"
#include "app/cli/FPPlanInfoCommand.hpp"
#include "app/cli/FPPlanRenderCommand.hpp"
#include "app/FPAppDelegate.hpp"
#include "app/input/FPReplayScript.hpp"
#include "app/scenes/FPHomeMenuScene.hpp"
#include "library/device/KTDevice.hpp"
#include "library/storage/KTStorage.hpp"
#include "rendering/SHApplication.hpp"
#include "rendering/SHGLView.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace TessalyMain {

namespace {

// The window's size in points at start: the tablet screen, or a small phone screen.
constexpr CGSize kTabletWindowSize{1024, 768};
// A landscape phone size in points, chosen when KTDevice::isPhone(). kDefaultScreenshotDelay is
// the wait in seconds for --screenshot when --after is not given.
constexpr CGSize kPhoneWindowSize{667, 375};
constexpr double kDefaultScreenshotDelay = 2.0;

// Written to stdout for --help and to stderr after a bad argument.
void printUsage(std::FILE* to)
{
    std::fprintf(to,
                 "Usage: tessaly [options] [PLAN.plist]\n"
                 "       tessaly info PLAN.plist [--json]\n"
                 "       tessaly render PLAN.plist -o OUT.png [--floor N|land|sketch] [--long-side PIXELS]\n"
                 "                      [--grid] [--sketches] [--no-scale-bar] [--units metric|imperial]\n"
                 "       tessaly export PLAN.plist -o DIR [--pdf] [--all-floors | --floor N|land] [--grid] [--sketches]\n"
                 "                      [--no-dimensions] [--no-scale-bar] [--low-res] [--units metric|imperial]\n"
                 "Design floor plans with touch, mouse or touchpad.\n"
                 "\n"
                 "A plan file given is copied into the library as a new project (with the pictures beside it)\n"
                 "and opened in the editor.\n"
                 "\n"
                 "Options:\n"
                 "  --project NAME      open the project of that name in the editor, making it when there is none\n"
                 "  --replay SCRIPT     play the input script (taps, drags, keys, screenshots...) and exit at its end;\n"
                 "                      see the README for its commands\n"
                 "  --screenshot FILE   run normally, save the frame shown after a while as a PNG file, and exit\n"
                 "  --after SECONDS     with --screenshot: how long to wait first (default 2), or 'home' to wait\n"
                 "                      until the home menu shows\n"
                 "  --new-project       open the editor on a new project instead of the home menu\n"
                 "  --version           print the version and exit\n"
                 "  --help              print this help and exit\n"
                 "\n"
                 "Settings: TESSALY_HOME=DIR keeps all data under DIR; TESSALY_DEVICE=phone uses the phone sizes;\n"
                 "TESSALY_SCALE=N sets the HiDPI scale; SDL_VIDEODRIVER=offscreen runs without a screen.\n");
}

// after and afterHomeMenu are the two forms of --after, a number of seconds or 'home'. Either one
// is refused unless screenshotPath is set.
struct Options {
    std::optional<std::string> project;
    std::optional<std::string> planPath;
    std::optional<std::string> replayPath;
    std::optional<std::string> screenshotPath;
    std::optional<double> after;
    bool afterHomeMenu = false;
};

} // namespace

int run(int argc, char** argv)
{
    // A subcommand is recognised only as the first argument and gets the arguments after its name:
    // "tessaly info a.plist --json" calls FPPlanInfoCommand::run(2, {"a.plist", "--json"}).
    if (argc >= 2 && std::strcmp(argv[1], "info") == 0)
        return FPPlanInfoCommand::run(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "render") == 0)
        return FPPlanRenderCommand::run(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "export") == 0)
        return FPPlanExportCommand::run(argc - 2, argv + 2);
    Options options;
    // Arguments are handled left to right. --version or --help exits at once with 0, but only if
    // no bad argument came before it.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("%s V%s (B%s)\n", KTDevice::applicationDisplayName().c_str(), KTDevice::shortVersionString().c_str(),
                        KTDevice::buildVersionString().c_str());
            return 0;
        }
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            printUsage(stdout);
            return 0;
        }
        // --project, --replay and --screenshot take the next argument only when one exists and is
        // not empty. Otherwise they fall through to the "needs a value" error below.
        if (std::strcmp(arg, "--project") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            options.project = argv[++i];
            continue;
        }
        if (std::strcmp(arg, "--replay") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            options.replayPath = argv[++i];
            continue;
        }
        if (std::strcmp(arg, "--new-project") == 0) {
            // Acts at once on the home menu scene, before the remaining arguments are checked.
            FPHomeMenuScene::openNewProjectWhenNextShown();
            continue;
        }
        if (std::strcmp(arg, "--screenshot") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            options.screenshotPath = argv[++i];
            continue;
        }
        // 'home' is tried before the number, so "--after home" never reaches strtod.
        if (std::strcmp(arg, "--after") == 0 && i + 1 < argc && std::strcmp(argv[i + 1], "home") == 0) {
            options.afterHomeMenu = true;
            ++i;
            continue;
        }
        if (std::strcmp(arg, "--after") == 0 && i + 1 < argc) {
            char* end = nullptr;
            double seconds = std::strtod(argv[i + 1], &end);
            // The whole text must be a finite number of at least 0: "0" and "1.5" pass, while
            // "2s", "-1", "inf", "nan" and "" fail with exit 2.
            if (end == argv[i + 1] || *end != '\0' || !std::isfinite(seconds) || seconds < 0) {
                std::fprintf(stderr, "tessaly: --after needs a number of seconds or 'home', not '%s'\n", argv[i + 1]);
                return 2;
            }
            options.after = seconds;
            ++i;
            continue;
        }
        // The first argument that does not start with '-' is the plan. A later one is an error.
        if (arg[0] != '-' && arg[0] != '\0' && !options.planPath) {
            options.planPath = arg;
            continue;
        }
        // Anything still here is an error: a value option with its value missing, a second plan
        // file, or an unknown option. Each gets one message, then the usage on stderr, and exit 2.
        if (std::strcmp(arg, "--screenshot") == 0 || std::strcmp(arg, "--after") == 0 || std::strcmp(arg, "--project") == 0 ||
            std::strcmp(arg, "--replay") == 0)
            std::fprintf(stderr, "tessaly: %s needs a value\n", arg);
        else if (arg[0] != '-')
            std::fprintf(stderr, "tessaly: one plan file at a time ('%s' is a second)\n", arg);
        else
            std::fprintf(stderr, "tessaly: unknown option '%s'\n", arg);
        printUsage(stderr);
        return 2;
    }
    // The combinations are checked after every argument is read, so the order of options makes no
    // difference.
    if ((options.after || options.afterHomeMenu) && !options.screenshotPath) {
        std::fprintf(stderr, "tessaly: --after goes with --screenshot\n");
        return 2;
    }
    if (options.replayPath && options.screenshotPath) {
        std::fprintf(stderr, "tessaly: --replay takes its screenshots in the script, not with --screenshot\n");
        return 2;
    }
    if (options.planPath && options.project) {
        std::fprintf(stderr, "tessaly: a plan file opens as a new project; it does not go with --project\n");
        return 2;
    }
    // Checked before the window opens; it is copied into the library once the program has started.
    if (options.planPath && !KTStorage::readPlistAtFilePath(*options.planPath)) {
        std::fprintf(stderr, "tessaly: %s: not a readable plan file\n", options.planPath->c_str());
        return 2;
    }
    // The whole script is read before the window opens: a mistake in it costs no start.
    std::optional<FPReplayScript> script;
    if (options.replayPath) {
        std::string error;
        script = FPReplayScript::readFromFile(*options.replayPath, error);
        if (!script) {
            std::fprintf(stderr, "tessaly: %s\n", error.c_str());
            return 2;
        }
    }

    // Installed before the window opens, so signals are handled for the whole run.
    SHApplication::installSignalHandlers();
    std::string error;
    auto view = SHGLView::open(KTDevice::applicationDisplayName(), KTDevice::isPhone() ? kPhoneWindowSize : kTabletWindowSize, error);
    if (!view) {
        std::fprintf(stderr, "tessaly: %s\n", error.c_str());
        return 1;
    }
    // The application is built with the delegate and the delegate is then given the application.
    // All startup requests are handed over before application.run starts the loop.
    FPAppDelegate delegate;
    SHApplication application(delegate);
    delegate.setApplication(&application);
    if (options.project)
        delegate.setStartupProjectName(*options.project);
    if (options.planPath)
        delegate.setStartupPlanPath(*options.planPath);
    if (script)
        delegate.setReplayScript(std::move(*script));
    // With 'home' the screenshot waits for the home menu and any number is not used. Otherwise the
    // wait is the --after seconds, or 2 by default.
    if (options.screenshotPath && options.afterHomeMenu)
        delegate.setScreenshotWhenHomeMenuShows(*options.screenshotPath, &application);
    else if (options.screenshotPath)
        delegate.setScreenshotRequest(*options.screenshotPath, options.after.value_or(kDefaultScreenshotDelay), &application);
    int status = application.run(*view);
    // A non-zero status from the application wins. Otherwise the delegate's own exit status is
    // returned.
    return status != 0 ? status : delegate.exitStatus();
}

} // namespace TessalyMain
