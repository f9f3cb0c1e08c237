#include "app/FPAppDelegate.hpp"

#include "app/FPDesignScene.hpp"

#include "app/AppManager.hpp"
#include "app/FPHomeMenuScene.hpp"
#include "app/FPScene.hpp"
#include "app/FPSplashScene.hpp"
#include "app/KTRatingPrompt.hpp"
#include "controls/FPPopupManager.hpp"
#include "library/base/KTLog.hpp"
#include "library/storage/KTStorage.hpp"
#include "rendering/SHApplication.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHRenderTarget.hpp"

#include <cmath>

void FPAppDelegate::applicationDidFinishLaunching()
{
    // Textures are RGBA 8-8-8-8 and the surface RGB 8-8-8 already. The rating prompt is
    // configured and told of the launch here once it exists.
    // Saves cut short by a crash or a kill leave their temporary files behind; nothing else would
    // ever remove them.
    KTStorage::removeStaleTemporaryFilesFromApplicationFolders();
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
    if (auto scene = AppManager::sharedInstance().currentScene())
        scene->applicationWillResignActive();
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

void FPAppDelegate::applicationTextInput(const std::string& text) { AppManager::sharedInstance().keyInput().insertText(text); }

void FPAppDelegate::applicationKeyDown(SHKey key, SHKeyModifiers modifiers)
{
    // Return and Escape answer a confirmation or message on screen; it takes every key meanwhile.
    if (FPPopupManager::keyDown(key))
        return;
    if (auto scene = AppManager::sharedInstance().currentScene(); scene && scene->keyDown(key, modifiers))
        return;
    KTKeyInput& keyInput = AppManager::sharedInstance().keyInput();
    if (!keyInput.isShowing())
        return;
    if (key == SHKey::Return)
        keyInput.insertText("\n");
    else if (key == SHKey::Backspace)
        keyInput.deleteBackward();
}

void FPAppDelegate::applicationPointerEvent(const SHPointerEvent& event)
{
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
    application_ = application;
}

void FPAppDelegate::setScreenshotWhenHomeMenuShows(std::string path, SHApplication* application)
{
    setScreenshotRequest(std::move(path), 0, application);
    screenshotWhenHomeMenuShows_ = true;
}

void FPAppDelegate::applicationWillStepFrame(double secondsSinceStart)
{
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
        KTLog::print("WARNING: Cannot save the screenshot to path '" + *screenshotPath_ + "'.\n");
        exitStatus_ = 1;
    }
    screenshotPath_.reset();
    if (application_)
        application_->requestQuit();
}
