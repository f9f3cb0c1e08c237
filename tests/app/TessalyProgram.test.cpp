// The real program, started offscreen with its own home, as a user would run it.
#include "app/projects/FPProject.hpp"
#include "app/projects/FPStorage.hpp"
#include "AppTestSupport.hpp"
#include "rendering/SHImage.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Dark pixels in a horizontal band of the screen (from and to in points from the top), between
// the given x limits in points; every other pixel sampled.
int darkPixelsInBand(const SHImage& image, double scale, double fromTop, double toTop, double left, double right)
{
    // Points become pixels by multiplying by scale. Both loops step by 2 and stop at the image
    // edge, so about a quarter of the band's pixels are sampled, and a pixel counts as dark when
    // all three channels are below 100.
    int dark = 0;
    for (int y = int(fromTop * scale); y < int(toTop * scale) && y < image.pixelsHigh(); y += 2)
        for (int x = int(left * scale); x < int(right * scale) && x < image.pixelsWide(); x += 2) {
            SHPixel p = image.pixelAt(x, y);
            dark += p.r < 100 && p.g < 100 && p.b < 100 ? 1 : 0;
        }
    return dark;
}

// The home screen of a 1024 by 768 point window: "New Project" centred at 0.44 of the height and
// "Edit Existing Project" at 0.32 (from the bottom), nothing between them and "ABOUT / SUPPORT"
// at the bottom edge.
void expectTheHomeScreensChoices(const SHImage& image, double scale)
{
    // 768 × 0.56 = 430.08 points from the top, which is 0.44 from the bottom. The threshold 100 ×
    // scale² grows with pixel area, so it is 400 at scale 2, where the same band holds four times
    // the pixels.
    EXPECT_GT(darkPixelsInBand(image, scale, 768 * 0.56 - 20, 768 * 0.56 + 20, 412, 612), 100 * scale * scale)
        << "New Project";
    EXPECT_GT(darkPixelsInBand(image, scale, 768 * 0.68 - 20, 768 * 0.68 + 20, 362, 662), 100 * scale * scale)
        << "Edit Existing Project";
    // The band from 557.24 to 678 points from the top must hold no dark sampled pixel across the
    // whole width.
    EXPECT_EQ(darkPixelsInBand(image, scale, 768 * 0.68 + 35, 768 - 90, 0, 1024), 0) << "the space below the choices";
}

// Whether the started program (not the test's own fork before it starts the program, which
// inherits the test's handlers) has installed a handler for the signal.
bool programCatchesSignal(int pid, int signal)
{
    std::error_code error;
    // Comparing /proc/PID/exe with the canonical program path rejects the forked test process,
    // which still runs the test binary. Any failure to read either path answers false.
    auto running = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error || running != std::filesystem::canonical(TESSALY_EXECUTABLE, error))
        return false;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    // A status file with no SigCgt line answers false.
    return false;
}

class TessalyProgram : public TestHome {
protected:
    std::vector<std::string> offscreen() const { return {"SDL_VIDEODRIVER=offscreen", "TESSALY_HOME=" + home()}; }
};

TEST_F(TessalyProgram, ScreenshotShowsTheHomeScreenAfterTheSplash)
{
    std::string shot = home() + "/home.png";
    ProgramRun run = runTessaly({"--screenshot", shot, "--after", "home"}, offscreen(), 60);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput.find("WARNING"), std::string::npos) << run.standardOutput;
    auto image = SHImage::imageWithContentsOfFile(shot);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->pixelsWide(), 1024);
    ASSERT_EQ(image->pixelsHigh(), 768);
    // The menu on white, its two choices in the middle.
    EXPECT_EQ(image->pixelAt(5, 5), (SHPixel{255, 255, 255, 255}));
    EXPECT_EQ(image->pixelAt(1018, 762), (SHPixel{255, 255, 255, 255}));
    expectTheHomeScreensChoices(*image, 1);
}

TEST_F(TessalyProgram, SplashIsPlainWhite)
{
    std::string shot = home() + "/splash.png";
    // 0.3 s after start, every pixel must still be white.
    ProgramRun run = runTessaly({"--screenshot", shot, "--after", "0.3"}, offscreen(), 60);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    auto image = SHImage::imageWithContentsOfFile(shot);
    ASSERT_TRUE(image);
    for (const SHPixel& p : image->pixels())
        ASSERT_EQ(p, (SHPixel{255, 255, 255, 255}));
}

TEST_F(TessalyProgram, PhoneIdiomOpensTheSmallWindow)
{
    std::string shot = home() + "/phone.png";
    std::vector<std::string> settings = offscreen();
    settings.push_back("TESSALY_DEVICE=phone");
    // With --after 0, the screenshot is taken as soon as possible, and only its size is checked.
    ProgramRun run = runTessaly({"--screenshot", shot, "--after", "0"}, settings, 60);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    auto image = SHImage::imageWithContentsOfFile(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelsWide(), 667);
    EXPECT_EQ(image->pixelsHigh(), 375);
}

TEST_F(TessalyProgram, ScaleSettingDrawsAtTwiceThePixels)
{
    std::string shot = home() + "/hidpi.png";
    std::vector<std::string> settings = offscreen();
    settings.push_back("TESSALY_SCALE=2");
    ProgramRun run = runTessaly({"--screenshot", shot, "--after", "home"}, settings, 60);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    auto image = SHImage::imageWithContentsOfFile(shot);
    ASSERT_TRUE(image);
    // TESSALY_SCALE=2 doubles both pixel dimensions of the 1024 × 768 window.
    ASSERT_EQ(image->pixelsWide(), 2048);
    ASSERT_EQ(image->pixelsHigh(), 1536);
    // The same screen with twice the pixels: the whole picture is drawn (the corners are white)
    // and the choices stay in place.
    EXPECT_EQ(image->pixelAt(5, 5), (SHPixel{255, 255, 255, 255}));
    EXPECT_EQ(image->pixelAt(2040, 1530), (SHPixel{255, 255, 255, 255}));
    expectTheHomeScreensChoices(*image, 2);
}

TEST_F(TessalyProgram, WithoutADisplayItSaysSoInOneLineAndFails)
{
    ProgramRun run = runTessaly({}, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "TESSALY_HOME=" + home()}, 30);
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_FALSE(run.timedOut);
    // standardError must start with this message and hold exactly one newline in all.
    EXPECT_EQ(run.standardError.rfind("tessaly: no display found", 0), 0u) << run.standardError;
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1) << run.standardError;
}

TEST_F(TessalyProgram, TerminationSignalEndsTheProgramCleanly)
{
    ProgramRun run = runTessaly({}, offscreen(), 60, [](int pid) {
        // Sent once the program handles the signal; before that it would die of it.
        for (int i = 0; i < 3000 && !programCatchesSignal(pid, SIGTERM); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(pid, SIGTERM);
    });
    EXPECT_FALSE(run.timedOut);
    // A zero exit status after SIGTERM shows that the program handled the signal rather than being
    // killed by it.
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
}

TEST_F(TessalyProgram, CommandLineAnswersAsUsersExpect)
{
    // An empty string is found at position 0 of any text, so an empty inOutput or inError places
    // no demand on that stream.
    struct Row {
        std::vector<std::string> arguments;
        int status;
        const char* inOutput;
        const char* inError;
    } rows[] = {
        {{"--help"}, 0, "Usage: tessaly", ""},
        {{"--version"}, 0, "Tessaly V", ""},
        {{"--frobnicate"}, 2, "", "tessaly: unknown option '--frobnicate'"},
        {{"--screenshot"}, 2, "", "tessaly: --screenshot needs a value"},
        {{"--screenshot", "x.png", "--after", "soon"}, 2, "", "tessaly: --after needs a number of seconds or 'home', not 'soon'"},
        {{"--after", "3"}, 2, "", "tessaly: --after goes with --screenshot"},
        {{"--project"}, 2, "", "tessaly: --project needs a value"},
        {{"--replay"}, 2, "", "tessaly: --replay needs a value"},
        {{"--replay", "/nonexistent/script.txt"}, 2, "", "tessaly: /nonexistent/script.txt: cannot read the script"},
        {{"--replay", "s.txt", "--screenshot", "x.png"}, 2, "", "tessaly: --replay takes its screenshots in the script"},
    };
    for (const Row& row : rows) {
        ProgramRun run = runTessaly(row.arguments, offscreen(), 30);
        // Failures are labelled by the row's first argument.
        EXPECT_EQ(run.exitStatus, row.status) << row.arguments[0];
        EXPECT_NE(run.standardOutput.find(row.inOutput), std::string::npos) << run.standardOutput;
        EXPECT_NE(run.standardError.find(row.inError), std::string::npos) << run.standardError;
    }
}

TEST_F(TessalyProgram, ReplayPlaysEveryKindOfInputOnTheHomeMenuTakesScreenshotsAndQuitsAtItsEnd)
{
    std::string first = home() + "/first.png", second = home() + "/second.png";
    std::string script = home() + "/tour.txt";
    // The script's own first line is a comment, and the é and the escaped quotes test the text
    // command's quoting. The first screenshot path is quoted, the second is not, and the dropped
    // picture does not exist, so an alert appears and the return key answers it.
    writeText(script, "# every command once, on the home menu once its opening has played\n"
                      "wait 3\n"
                      "tap 100 100\n"
                      "doubletap 200 200\n"
                      "drag 100 100 400 300 5\n"
                      "rightclick 500 500\n"
                      "wheel 512 384 -2.5\n"
                      "pinch 512 384 1.5\n"
                      "screenshot \"" + first + "\"\n"
                      "key ctrl+z\n"
                      "key escape\n"
                      "text \"caf\u00e9 \\\"1\\\"\"\n"
                      "drop \"" + home() + "/plan photo.png\" 300 200\n"
                      // No such picture: its alert is answered.
                      "key return\n"
                      "wait 0.4\n"
                      "screenshot " + second + "\n");
    ProgramRun run = runTessaly({"--replay", script}, offscreen(), 90);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput.find("WARNING"), std::string::npos) << run.standardOutput;
    // Both shots must still show the home screen's choices, so no input in the script left the
    // home menu.
    for (const std::string& shot : {first, second}) {
        SCOPED_TRACE(shot);
        auto image = SHImage::imageWithContentsOfFile(shot);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->pixelsWide(), 1024);
        expectTheHomeScreensChoices(*image, 1);
    }
}

TEST_F(TessalyProgram, AShortcutFromTheScriptReachesTheApplication)
{
    // Ctrl+Q quits at once, so the rest of the script never runs.
    std::string late = home() + "/late.png";
    std::string script = home() + "/quit.txt";
    // The wait of 60 s is longer than the 40 s limit, so the run ends in time only if ctrl+q quits
    // the program.
    writeText(script, "key ctrl+q\nwait 60\nscreenshot " + late + "\n");
    ProgramRun run = runTessaly({"--replay", script}, offscreen(), 40);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_FALSE(std::filesystem::exists(late));
}

TEST_F(TessalyProgram, ABadScriptStopsBeforeTheWindowNamingTheLine)
{
    std::string script = home() + "/bad.txt";
    writeText(script, "tap 10 10\n\n# then\ndrag 1 2 3\nquit\n");
    ProgramRun run = runTessaly({"--replay", script}, offscreen(), 30);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.standardError, "tessaly: " + script + ":4: drag takes X1 Y1 X2 Y2 [STEPS]\n");
}

TEST_F(TessalyProgram, AScreenshotThatCannotBeSavedFailsTheRun)
{
    // A script's missing folders are made; a file standing where a folder should be cannot be.
    std::string script = home() + "/unsaved.txt";
    // A file named "taken" stands where the screenshot's folder would have to be created.
    writeText(home() + "/taken", "a file\n");
    writeText(script, "screenshot " + home() + "/taken/shot.png\nquit\n");
    ProgramRun run = runTessaly({"--replay", script}, offscreen(), 60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_NE(run.exitStatus, 0);
    // The failure shows both as a nonzero exit status and as a WARNING on standard output.
    EXPECT_NE(run.standardOutput.find("WARNING: Cannot save the screenshot"), std::string::npos) << run.standardOutput;
}

TEST_F(TessalyProgram, ProjectNamedAtStartIsMadeOnceInTheLibrary)
{
    std::string script = home() + "/quit.txt";
    writeText(script, "quit\n");
    // The same --project name is given on two separate starts, and the library must end up holding
    // one project of that name.
    for (int start = 0; start < 2; ++start) {
        ProgramRun run = runTessaly({"--project", "Beach House", "--replay", script}, offscreen(), 60);
        ASSERT_FALSE(run.timedOut);
        ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    }
    auto projects = FPStorage::readAndInitAllProjects();
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_EQ(projects[0]->projectName(), "Beach House");
}

} // namespace
