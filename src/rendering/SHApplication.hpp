#pragma once

#include "rendering/SHApplicationDelegate.hpp"
#include "rendering/SHViewDelegate.hpp"

class SHGLView;

// The main loop. Each turn: handle the window's events, tick the timers, step and (when something
// changed) draw the frame, present it, and wait out the rest of the turn: vsync paces the loop
// when the window has it, otherwise the loop is capped at 60 turns a second. While the window is
// minimised the loop sleeps until an event arrives or a timer is due.
//
// Lifecycle: the window's focus, minimising, restoring and closing become the application's four
// lifecycle events, each heard once per change. Minimising also stops the frame loop and
// restoring starts it again (a desktop window keeps animating when it merely loses focus).
// Closing the window, SIGINT and SIGTERM all end the loop the same way: "will resign active"
// (when active), then "will terminate"; closing the window asks "should terminate" between the
// two, and when the answer is no the application becomes active again and runs on.
class SHApplication : private SHViewDelegate {
public:
    enum class State { Active, Inactive, Background };

    explicit SHApplication(SHApplicationDelegate& delegate) : delegate_(delegate) {}

    // Runs until the application ends; answers the exit status (0).
    int run(SHGLView& view);
    // Starts the application without a window: finish launching, start scene, become active.
    // The tests drive frames through the director and events through handleWindowEvent.
    void launch();
    // Ends the loop after this turn, through the closing path.
    void requestQuit() { handleWindowEvent(SHWindowEvent::CloseRequested); }
    bool quitRequested() const { return quit_; }
    State state() const { return state_; }

    void handleWindowEvent(SHWindowEvent event);

    // SIGINT and SIGTERM then close the application at the next turn of the loop.
    static void installSignalHandlers();
    static bool signalReceived();

private:
    // Resigns active (when active) and ends the loop; only a window close may be called off.
    void close(bool mayBeCalledOff);
    void viewWindowEvent(SHWindowEvent event) override { handleWindowEvent(event); }
    void viewTextInput(const std::string& text) override { delegate_.applicationTextInput(text); }
    void viewKeyDown(SHKey key, SHKeyModifiers modifiers) override { delegate_.applicationKeyDown(key, modifiers); }
    void viewPointerEvent(const SHPointerEvent& event) override { delegate_.applicationPointerEvent(event); }
    void viewFileDropped(const std::string& path, CGPoint point) override { delegate_.applicationFileDropped(path, point); }

    SHApplicationDelegate& delegate_;
    SHGLView* view_ = nullptr;
    State state_ = State::Inactive;
    bool quit_ = false;
};
