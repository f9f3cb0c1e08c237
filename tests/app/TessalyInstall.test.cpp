/*
 * Installs the build into a temporary prefix before each test, then checks the installed files,
 * runs the desktop's validators on the desktop entry and the AppStream metadata, and starts the
 * installed binary offscreen. Every command goes through std::system, with its standard output and
 * error written to one log file that is read back after each command. shellQuoted wraps each path
 * and value, so spaces and quotes in the test's home cannot split a command. The installed binary
 * runs with its resource setting and display variables removed, so any resources it draws must
 * come from the prefix.
 */
#include "SanitizerOptions.hpp"
#include "TestHome.hpp"
#include "rendering/SHImage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The installed program: `cmake --install` into a temporary prefix, the desktop entry and the
// AppStream metadata as the desktop's own validators see them, and the installed program started
// offscreen, finding its resources from its own place.

namespace fs = std::filesystem;

namespace {

// status stays -1 when the shell did not exit normally.
struct CommandResult {
    int status = -1;
    std::string output;
};

// Wraps the text in single quotes and turns each embedded single quote into '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command, its standard output and error together in the result.
CommandResult runCommand(const std::string& command, const std::string& outputFile)
{
    CommandResult result;
    // The file is truncated by each command, so result.output holds only this command's output.
    int raw = std::system((command + " >" + shellQuoted(outputFile) + " 2>&1").c_str());
    // std::system returns a wait status. WEXITSTATUS gives the exit code, and a command ended by a
    // signal is reported as -1.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.output = TestHome::readText(outputFile);
    return result;
}

class TessalyInstall : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        prefix = home() + "/prefix";
        log = home() + "/command.log";
        // The ASSERT in SetUp stops the test when installation fails, so the tests never look at a
        // partial prefix.
        auto install = runCommand(shellQuoted(TESSALY_CMAKE_COMMAND) + " --install " + shellQuoted(TESSALY_BUILD_DIR) +
                                      " --prefix " + shellQuoted(prefix),
                                  log);
        ASSERT_EQ(install.status, 0) << install.output;
    }
    // The installed program, offscreen, in its own home and without a resources setting.
    CommandResult runInstalled(const std::string& arguments, const std::string& dataHome)
    {
        // Unsetting TESSALY_RESOURCES forces the program to find its resources from its own
        // install location. Unsetting DISPLAY and WAYLAND_DISPLAY keeps it off any real desktop,
        // and the sanitizer options are passed through to it.
        std::string environment = "env -u TESSALY_RESOURCES -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "
                                  "TESSALY_HOME=" + shellQuoted(dataHome) + " ASAN_OPTIONS=" +
                                  shellQuoted(SanitizerOptions::address()) + " LSAN_OPTIONS=" + shellQuoted(SanitizerOptions::leak());
        // timeout bounds the run at 120 s, and a run that is cut off exits with a nonzero status.
        return runCommand(environment + " timeout 120 " + shellQuoted(prefix + "/bin/tessaly") + " " + arguments, log);
    }
    // Scans the text line by line and remembers the last header line. It returns the text after
    // "key=" on the first line in the matching group, so Exec=tessaly under [Desktop Entry] gives
    // "tessaly", and it returns an empty string when there is no match.
    static std::string desktopEntryValue(const std::string& text, const std::string& group, const std::string& key)
    {
        std::istringstream lines(text);
        std::string line, current;
        while (std::getline(lines, line)) {
            // The header must equal "[group]" exactly, so a header with trailing spaces matches no
            // group.
            if (!line.empty() && line.front() == '[')
                current = line;
            else if (current == "[" + group + "]" && line.rfind(key + "=", 0) == 0)
                return line.substr(key.size() + 1);
        }
        return "";
    }

    std::string prefix;
    std::string log;
};

TEST_F(TessalyInstall, InstallsTheProgramResourcesAndDesktopFilesThatTheValidatorsAccept)
{
    const std::string id = "app.tessaly.Tessaly";
    // Each path is checked as a regular file under the prefix, and a failure names the path.
    for (const std::string& file : {std::string("bin/tessaly"), std::string("share/tessaly/resources/ButtonsData.plist"),
                                    std::string("share/tessaly/resources/artwork/tsly_logo.svg"),
                                    "share/applications/" + id + ".desktop",
                                    "share/icons/hicolor/scalable/apps/" + id + ".svg",
                                    "share/metainfo/" + id + ".metainfo.xml"})
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;

    std::string desktop = prefix + "/share/applications/" + id + ".desktop";
    auto entry = runCommand("desktop-file-validate " + shellQuoted(desktop), log);
    EXPECT_EQ(entry.status, 0) << entry.output;
    // desktop-file-validate must print nothing at all, not just exit with 0.
    EXPECT_EQ(entry.output, "") << "no hints or warnings either";
    // --no-net keeps the AppStream check from using the network.
    auto metadata = runCommand("appstreamcli validate --no-net " + shellQuoted(prefix + "/share/metainfo/" + id + ".metainfo.xml"), log);
    EXPECT_EQ(metadata.status, 0) << metadata.output;

    std::string text = readText(desktop);
    EXPECT_EQ(desktopEntryValue(text, "Desktop Entry", "Exec"), "tessaly");
    EXPECT_EQ(desktopEntryValue(text, "Desktop Entry", "Icon"), id);
    EXPECT_EQ(desktopEntryValue(text, "Desktop Action new-project", "Exec"), "tessaly --new-project");
    // The version placeholder must have been substituted during installation.
    EXPECT_EQ(readText(prefix + "/share/metainfo/" + id + ".metainfo.xml").find("@PROJECT_VERSION@"), std::string::npos);
}

TEST_F(TessalyInstall, TheInstalledProgramDrawsWithTheInstalledResources)
{
    // A logo that is red all over: seen in the picture only if the installed resources are used.
    writeText(prefix + "/share/tessaly/resources/artwork/tsly_logo.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"100\" viewBox=\"0 0 400 100\">"
              "<rect width=\"400\" height=\"100\" fill=\"#ff0000\"/></svg>");
    std::string shot = home() + "/home.png";
    // --after home takes the screenshot once the home screen shows, with the program's data kept
    // under the test's home.
    auto run = runInstalled("--screenshot " + shellQuoted(shot) + " --after home", home() + "/data");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(fs::is_regular_file(shot));
    auto image = SHImage::imageWithContentsOfFile(shot);
    ASSERT_TRUE(image);
    // Counts strongly red pixels. More than 5000 can only come from the replaced logo.
    auto red = std::count_if(image->pixels().begin(), image->pixels().end(),
                             [](const SHPixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; });
    EXPECT_GT(red, 5000) << "the installed logo does not show";
}

TEST_F(TessalyInstall, TheNewProjectActionOpensTheEditorOnANewProject)
{
    std::string data = home() + "/data";
    auto run = runInstalled("--new-project --screenshot " + shellQuoted(home() + "/editor.png") + " --after 4", data);
    ASSERT_EQ(run.status, 0) << run.output;
    // The new project must be recorded in Projects.plist under the data home's Documents folder.
    std::string projects = readText(data + "/Documents/Projects.plist");
    EXPECT_NE(projects.find("<string>My Project</string>"), std::string::npos) << projects;
}

} // namespace
