#include "app/FPAppDelegate.hpp"

#include "app/scenes/FPDesignScene.hpp"

#include "app/AppManager.hpp"
#include "app/input/FPReplayPlayer.hpp"
#include "app/input/FPReplayScript.hpp"
#include "app/projects/FPStorage.hpp"
#include "app/scenes/FPHomeMenuScene.hpp"
#include "app/scenes/FPScene.hpp"
#include "app/scenes/FPSplashScene.hpp"
#include "app/services/KTFileChooser.hpp"
#include "app/services/KTRatingPrompt.hpp"
#include "controls/FPPopupManager.hpp"
#include "library/base/KTLog.hpp"
#include "library/storage/KTStorage.hpp"
#include "rendering/SHApplication.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHRenderTarget.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

FPAppDelegate::FPAppDelegate() = default;
FPAppDelegate::~FPAppDelegate() = default;

void FPAppDelegate::applicationDidFinishLaunching()
{
    if (startupProjectName_)
        AppManager::sharedInstance().setStartupProjectName(std::exchange(startupProjectName_, std::nullopt));
    // Textures are RGBA 8-8-8-8 and the surface RGB 8-8-8 already. The rating prompt is
    // configured and told of the launch here once it exists.
    // Saves cut short by a crash or a kill leave their temporary files behind; nothing else would
    // ever remove them.
    KTStorage::removeStaleTemporaryFilesFromApplicationFolders();
    // A plan file that no record names would otherwise be invisible, and written over by the next
    // new project of its number.
    FPStorage::adoptStrayPlanFiles();
    if (startupPlanPath_) {
        if (auto project = FPStorage::createSaveNewProjectFromPlanFileAtPath(*startupPlanPath_))
            AppManager::sharedInstance().setStartupProject(project);
        else
            KTLog::print("WARNING: Cannot open the plan file " + *startupPlanPath_ + " - it is not a readable plan.\n");
        startupPlanPath_.reset();
    }
    FPDesignScene::registerDesignSceneFactory();
    // The rating prompt has no store to send anyone to on Linux; it only keeps count.
    KTRatingPrompt::shared().configure({});
    KTRatingPrompt::shared().appLaunched(true);
}

std::shared_ptr<SHScene> FPAppDelegate::startScene() { return FPScene::create<FPSplashScene>(); }

// The scene host has already done its own part of each lifecycle event (stopping and starting
// the frame loop) before these run.
void FPAppDelegate::applicationWillResignActive()
{
    AppManager& manager = AppManager::sharedInstance();
    if (auto scene = manager.currentScene())
        scene->applicationWillResignActive();
    // After the scene: it cancels its edits before it saves, so the gestures' ends find nothing
    // left to finish. Without the focus the releases may never come.
    if (SHInputListener* touchManager = manager.touchManager())
        touchManager->inputWasInterrupted();
}

void FPAppDelegate::applicationDidBecomeActive()
{
    if (auto scene = AppManager::sharedInstance().currentScene())
        scene->applicationDidBecomeActive();
}

void FPAppDelegate::applicationWillEnterForeground()
{
    if (auto scene = AppManager::sharedInstance().currentScene())
        scene->applicationWillEnterForeground();
    KTRatingPrompt::shared().appEnteredForeground(true);
}

void FPAppDelegate::applicationDidEnterBackground()
{
    if (auto scene = AppManager::sharedInstance().currentScene())
        scene->applicationDidEnterBackground();
}

bool FPAppDelegate::applicationShouldTerminate()
{
    auto scene = AppManager::sharedInstance().currentScene();
    return !scene || scene->applicationShouldTerminate([this] {
        if (application_)
            application_->requestQuit();
    });
}

void FPAppDelegate::applicationTextInput(const std::string& text) { AppManager::sharedInstance().keyInput().insertText(text); }

namespace {

bool isQuitKey(SHKey key, SHKeyModifiers modifiers) { return key == SHKey::Q && modifiers.control && !modifiers.alt; }

// The desktop's shortcuts; none for any other key.
std::optional<FPDesktopCommand> desktopCommandForKey(SHKey key, SHKeyModifiers modifiers)
{
    if (modifiers.alt)
        return std::nullopt;
    if (modifiers.control) {
        switch (key) {
        case SHKey::Z: return modifiers.shift ? FPDesktopCommand::Redo : FPDesktopCommand::Undo;
        case SHKey::Y: return FPDesktopCommand::Redo;
        case SHKey::S: return FPDesktopCommand::Save;
        case SHKey::Zero: return FPDesktopCommand::ShowWholePlan;
        case SHKey::Plus: return FPDesktopCommand::ZoomIn;
        case SHKey::Minus: return FPDesktopCommand::ZoomOut;
        default: return std::nullopt;
        }
    }
    switch (key) {
    case SHKey::Delete:
    case SHKey::Backspace: return FPDesktopCommand::DeleteSelection;
    case SHKey::Escape: return FPDesktopCommand::Cancel;
    case SHKey::Home: return FPDesktopCommand::ShowWholePlan;
    default: return std::nullopt;
    }
}

} // namespace

void FPAppDelegate::applicationKeyDown(SHKey key, SHKeyModifiers modifiers)
{
    // Quitting saves through the closing path, whatever is on screen.
    if (isQuitKey(key, modifiers)) {
        if (application_)
            application_->requestQuit();
        return;
    }
    // Return and Escape answer a confirmation or message on screen; it takes every key meanwhile.
    if (FPPopupManager::keyDown(key))
        return;
    if (auto scene = AppManager::sharedInstance().currentScene(); scene && scene->keyDown(key, modifiers))
        return;
    KTKeyInput& keyInput = AppManager::sharedInstance().keyInput();
    if (keyInput.isShowing() && !modifiers.control) {
        // While text is typed the keys edit it (the characters arrive as text input); Escape only
        // puts the keyboard away, and Delete deletes nothing of the plan.
        if (key == SHKey::Return)
            keyInput.insertText("\n");
        else if (key == SHKey::Backspace)
            keyInput.deleteBackward();
        else if (key == SHKey::Escape)
            keyInput.hideKeyboardIfShowing();
        return;
    }
    auto command = desktopCommandForKey(key, modifiers);
    if (!command)
        return;
    if (auto scene = AppManager::sharedInstance().currentScene())
        scene->desktopCommand(*command);
    // Escape ends the gesture in progress too: the edit it drove has just been cancelled, and the
    // pointer's next move must not go on as a pan of the view.
    if (*command == FPDesktopCommand::Cancel)
        if (SHInputListener* touches = AppManager::sharedInstance().touchManager())
            touches->inputWasInterrupted();
}

void FPAppDelegate::applicationFileDropped(const std::string& path, CGPoint point)
{
    if (auto scene = AppManager::sharedInstance().currentScene())
        scene->fileWasDropped(path, point);
}

void FPAppDelegate::applicationPointerEvent(const SHPointerEvent& event)
{
    AppManager::sharedInstance().setLastPointerWasMouse(event.source == SHPointerEvent::Source::Mouse);
    // A scene that scrolls (the home menu's slider) takes the wheel before it becomes a zoom.
    if (event.kind == SHPointerEvent::Kind::Wheel && !event.modifiers.control)
        if (auto scene = AppManager::sharedInstance().currentScene();
            scene && scene->scrollWheel(event.wheelX, event.wheelY, event.point))
            return;
    if (SHInputListener* touchManager = AppManager::sharedInstance().touchManager())
        touchManager->pointerEvent(event);
}

void FPAppDelegate::setScreenshotRequest(std::string path, double afterSeconds, SHApplication* application)
{
    screenshotPath_ = std::move(path);
    screenshotAfter_ = afterSeconds;
    screenshotWhenHomeMenuShows_ = false;
    quitAfterScreenshot_ = true;
    application_ = application;
}

void FPAppDelegate::setReplayScript(FPReplayScript script)
{
    FPReplayPlayer::Host host;
    // A script names the files it writes; their folders are made as needed, so that a script runs
    // as it stands from any working folder.
    auto makeParentFolder = [](const std::string& path) {
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty())
            std::filesystem::create_directories(parent, ec);
    };
    host.takeScreenshot = [this, makeParentFolder](const std::string& path) {
        makeParentFolder(path);
        screenshotPath_ = path;
        screenshotAfter_ = 0;
        screenshotWhenHomeMenuShows_ = false;
        quitAfterScreenshot_ = false;
    };
    host.screenshotPending = [this] { return screenshotPath_.has_value(); };
    host.writeButtons = [makeParentFolder](const std::string& path) {
        makeParentFolder(path);
        std::shared_ptr<FPScene> scene = AppManager::sharedInstance().currentScene();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << (scene ? scene->shownButtonsDescription() : std::string());
        if (!out)
            std::fprintf(stderr, "tessaly: cannot write %s\n", path.c_str());
    };
    host.quit = [this] {
        if (application_)
            application_->requestQuit();
    };
    replayPlayer_ = std::make_unique<FPReplayPlayer>(std::move(script), std::move(host));
}

void FPAppDelegate::setScreenshotWhenHomeMenuShows(std::string path, SHApplication* application)
{
    setScreenshotRequest(std::move(path), 0, application);
    screenshotWhenHomeMenuShows_ = true;
}

void FPAppDelegate::applicationWillStepFrame(double secondsSinceStart)
{
    if (replayPlayer_)
        replayPlayer_->step(secondsSinceStart);
    // A file dialog answers between frames; its answer is handled here, on the main thread.
    KTFileChooser::shared().pollForAnswer();
    if (!screenshotPath_ || screenshotArmed_)
        return;
    SHDirector& director = SHDirector::sharedDirector();
    auto* homeMenu = dynamic_cast<FPHomeMenuScene*>(director.runningScene().get());
    bool due = screenshotWhenHomeMenuShows_ ? homeMenu && homeMenu->introHasSettled() && !director.isInTransition()
                                            : secondsSinceStart >= screenshotAfter_;
    if (due) {
        // A still screen draws nothing; this frame is drawn so that there is one to save.
        screenshotArmed_ = true;
        SHDirector::setNeedsRedraw();
    }
}

void FPAppDelegate::applicationWillPresentFrame(double)
{
    if (!screenshotArmed_ || !screenshotPath_)
        return;
    CGSize pixels = SHDirector::sharedDirector().winSizeInPixels();
    auto image = SHRenderTarget::readPixelsOfBoundFramebuffer(static_cast<int>(std::lround(pixels.width)),
                                                              static_cast<int>(std::lround(pixels.height)),
                                                              SHDirector::sharedDirector().contentScaleFactor());
    bool saved = image && image->writePNGToFile(*screenshotPath_);
    if (!saved) {
        KTLog::print("WARNING: Cannot save the screenshot to path '" +
                     FPReplayScript::textForMessage(*screenshotPath_, std::string::npos) + "'.\n");
        exitStatus_ = 1;
    }
    screenshotPath_.reset();
    screenshotArmed_ = false;
    if (quitAfterScreenshot_ && application_)
        application_->requestQuit();
}
