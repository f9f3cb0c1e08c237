/*
 * Runs the application's main loop and turns window events and signals into the delegate's
 * lifecycle calls. `run` attaches the view to the shared director, launches, then loops until
 * `quit_` is set: events first, then a frame step, then presenting and pacing. `handleWindowEvent`
 * keeps `state_` consistent by sending some events through others, and `close` is the single path
 * that sets `quit_`. The signal flag is only set by the handler and read once per loop turn.
 */
#include "rendering/SHApplication.hpp"

#include "rendering/SHDirector.hpp"
#include "rendering/SHGLView.hpp"
#include "rendering/SHScene.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

// Set only by the handler; the loop reads it at the top of each turn.
volatile std::sig_atomic_t signalFlag = 0;

void onSignal(int) { signalFlag = 1; }

constexpr double kFrameInterval = 1.0 / 60.0;
// The longest sleep while the window is minimised, so a signal is noticed soon.
constexpr double kIdleWait = 0.1;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

void SHApplication::installSignalHandlers()
{
    struct sigaction action{};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // A signal during start-up (opening the window and the GL driver) must not fail a system call
    // in those libraries; the loop notices the flag at its next turn.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool SHApplication::signalReceived() { return signalFlag != 0; }

void SHApplication::launch()
{
    SHDirector& director = SHDirector::sharedDirector();
    delegate_.applicationDidFinishLaunching();
    director.runWithScene(delegate_.startScene());
    state_ = State::Active;
    delegate_.applicationDidBecomeActive();
}

void SHApplication::handleWindowEvent(SHWindowEvent event)
{
    SHDirector& director = SHDirector::sharedDirector();
    switch (event) {
    // From the background, passing through Restored first makes "will enter foreground" come
    // before "did become active".
    case SHWindowEvent::FocusGained:
        if (state_ == State::Background)
            handleWindowEvent(SHWindowEvent::Restored);
        if (state_ == State::Inactive) {
            state_ = State::Active;
            delegate_.applicationDidBecomeActive();
        }
        break;
    case SHWindowEvent::FocusLost:
        if (state_ == State::Active) {
            state_ = State::Inactive;
            delegate_.applicationWillResignActive();
        }
        break;
    case SHWindowEvent::Minimised:
        // Resigning active first means a minimised application always hears "will resign active"
        // before "did enter background".
        handleWindowEvent(SHWindowEvent::FocusLost);
        if (state_ != State::Background) {
            state_ = State::Background;
            director.stopAnimation();
            delegate_.applicationDidEnterBackground();
        }
        break;
    case SHWindowEvent::Restored:
        if (state_ == State::Background) {
            state_ = State::Inactive;
            director.startAnimation();
            delegate_.applicationWillEnterForeground();
        }
        break;
    case SHWindowEvent::CloseRequested: close(true); break;
    case SHWindowEvent::Resized:
        if (view_)
            director.setViewSize(view_->sizeInPoints(), view_->contentScaleFactor());
        break;
    case SHWindowEvent::Exposed: SHDirector::setNeedsRedraw(); break;
    }
}

void SHApplication::close(bool mayBeCalledOff)
{
    // A second close, from a signal after a window close for instance, does nothing.
    if (quit_)
        return;
    handleWindowEvent(SHWindowEvent::FocusLost);
    if (mayBeCalledOff && !delegate_.applicationShouldTerminate()) {
        // A refused close made while minimised leaves the state as Background, so nothing becomes
        // active.
        if (state_ == State::Inactive) {
            state_ = State::Active;
            delegate_.applicationDidBecomeActive();
        }
        return;
    }
    quit_ = true;
    delegate_.applicationWillTerminate();
}

int SHApplication::run(SHGLView& view)
{
    SHDirector& director = SHDirector::sharedDirector();
    view_ = &view;
    director.setView(&view);
    director.setViewSize(view.sizeInPoints(), view.contentScaleFactor());
    launch();

    auto start = std::chrono::steady_clock::now();
    double last = 0;
    while (!quit_) {
        if (signalReceived()) {
            close(false);
            break;
        }
        double wait = 0;
        // While idle, the wait is the time to the next timer, capped at kIdleWait: a timer due in
        // 0.03 s gives 0.03, and no timer gives 0.1. While animating, the wait is 0, so events are
        // only polled.
        if (!director.isAnimating() || view.isMinimised())
            wait = std::min(kIdleWait, director.scheduler().secondsUntilNextClosure().value_or(kIdleWait));
        view.processEvents(*this, wait);
        // A close during event handling ends the loop before another frame is stepped.
        if (quit_)
            break;
        double turnStart = secondsSince(start);
        // Kept at zero or above, so a step never gets a negative delta.
        double delta = std::max(0.0, turnStart - last);
        last = turnStart;
        delegate_.applicationWillStepFrame(turnStart);
        bool drew = director.stepMainLoop(delta);
        if (drew) {
            delegate_.applicationWillPresentFrame(turnStart);
            view.swapBuffers();
        }
        // With vsync the swap has already waited for the display, so the loop skips its own sleep.
        if (drew && view.hasVSync())
            continue;
        // A turn that took 0.006 s sleeps about 0.0107 s to fill 1/60 s.
        double rest = kFrameInterval - (secondsSince(start) - turnStart);
        if (rest > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    }
    // Scenes and their textures go while the context still exists.
    director.reset();
    director.setView(nullptr);
    view_ = nullptr;
    return 0;
}
