#pragma once

#include "rendering/SHInputEvent.hpp"

#include <memory>
#include <string>

class SHScene;

// What the application supplies to the scene host's main loop: its start, its first scene, the
// four lifecycle events, its end, and the keyboard and pointer input.
class SHApplicationDelegate {
public:
    virtual ~SHApplicationDelegate() = default;

    virtual void applicationDidFinishLaunching() {}
    // The first scene, asked for once the view and the director are set up.
    virtual std::shared_ptr<SHScene> startScene() = 0;

    virtual void applicationWillResignActive() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidEnterBackground() {}
    // The window is to close (after "will resign active"): false calls the closing off, for an
    // application that asks the person first and closes later (SIGINT and SIGTERM do not ask).
    virtual bool applicationShouldTerminate() { return true; }
    // The main loop is about to end (the window was closed, or the program was told to stop).
    virtual void applicationWillTerminate() {}

    virtual void applicationTextInput(const std::string& text) {}
    virtual void applicationKeyDown(SHKey key, SHKeyModifiers modifiers) {}
    virtual void applicationPointerEvent(const SHPointerEvent& event) {}
    // A file dropped onto the window at the view point (origin bottom left).
    virtual void applicationFileDropped(const std::string& path, CGPoint point) {}

    // Each turn of the main loop, before the frame, with the seconds since the loop started.
    virtual void applicationWillStepFrame(double secondsSinceStart) {}
    // A frame was drawn and is about to be shown: the bound frame buffer holds it.
    virtual void applicationWillPresentFrame(double secondsSinceStart) {}
};
