#pragma once

#include "rendering/SHApplicationDelegate.hpp"

#include <memory>
#include <optional>
#include <string>

class FPReplayPlayer;
class FPReplayScript;
class SHApplication;

// The application delegate: starts the application on the scene host, gives the first scene (the
// splash scene), forwards the lifecycle events to the current scene and the keyboard and pointer
// input to the key input and the gesture recognisers, and turns the desktop's shortcut keys into
// the current scene's commands. It can also save one frame as a PNG file after a given time, or
// once the home menu shows, and then end the program (for tests and for looking at the app
// offscreen), and play an input script.
class FPAppDelegate : public SHApplicationDelegate {
public:
    FPAppDelegate();
    ~FPAppDelegate() override;

    void applicationDidFinishLaunching() override;
    std::shared_ptr<SHScene> startScene() override;

    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    void applicationWillEnterForeground() override;
    void applicationDidEnterBackground() override;
    bool applicationShouldTerminate() override;

    void applicationTextInput(const std::string& text) override;
    void applicationKeyDown(SHKey key, SHKeyModifiers modifiers) override;
    void applicationPointerEvent(const SHPointerEvent& event) override;
    void applicationFileDropped(const std::string& path, CGPoint point) override;

    // The application that runs this delegate, for quitting through its closing path (Ctrl+Q).
    void setApplication(SHApplication* application) { application_ = application; }

    // Saves the frame shown once this many seconds have passed, then quits the application.
    void setScreenshotRequest(std::string path, double afterSeconds, SHApplication* application);
    // Saves the first frame that shows the home menu whole (its intro over, no fade running), then
    // quits.
    void setScreenshotWhenHomeMenuShows(std::string path, SHApplication* application);
    // Plays the script through the window's event queue once the first scene after the splash
    // shows; the application quits at its end. Needs the application (setApplication).
    void setReplayScript(FPReplayScript script);
    // The project to open in the editor after the splash instead of the home menu, made when the
    // library has none of that name.
    void setStartupProjectName(std::string name) { startupProjectName_ = std::move(name); }
    // A plan file outside the library to copy in as a new project (with the pictures beside it) and
    // open in the editor after the splash.
    void setStartupPlanPath(std::string path) { startupPlanPath_ = std::move(path); }
    void applicationWillStepFrame(double secondsSinceStart) override;
    void applicationWillPresentFrame(double secondsSinceStart) override;
    // 0, or 1 when a requested screenshot could not be saved.
    int exitStatus() const { return exitStatus_; }

private:
    std::optional<std::string> screenshotPath_;
    double screenshotAfter_ = 0;
    bool screenshotWhenHomeMenuShows_ = false;
    bool screenshotArmed_ = false;
    bool quitAfterScreenshot_ = false;
    std::unique_ptr<FPReplayPlayer> replayPlayer_;
    std::optional<std::string> startupProjectName_;
    std::optional<std::string> startupPlanPath_;
    SHApplication* application_ = nullptr;
    int exitStatus_ = 0;
};
