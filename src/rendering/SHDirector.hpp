#pragma once

#include "library/base/CGTypes.hpp"
#include "rendering/SHColour.hpp"
#include "rendering/SHScene.hpp"
#include "rendering/SHScheduler.hpp"

#include <memory>

class SHGLView;

// The director runs one scene at a time and drives the frame: each turn of the main loop it ticks
// the timer queue, gives every node of the running scene that asked for it its update with the
// elapsed seconds, and draws the scene when something visible changed (a still screen costs no
// drawing). It knows the view's size in points and in pixels.
//
// Frame loop states: paused (no updates; drawing goes on), stopped (no updates and no drawing; the
// timer queue still runs), surface hidden (stopped and the window hidden).
class SHDirector {
public:
    static SHDirector& sharedDirector();

    // ---- Scenes ---------------------------------------------------------------------------
    void runWithScene(std::shared_ptr<SHScene> scene);
    // Replaces the running scene at once; the previous scene is released.
    void replaceScene(std::shared_ptr<SHScene> scene);
    // Fades the running scene out to the colour over the first half of the duration and the new
    // scene in over the second half. The new scene is the running scene from the start (it gets
    // the updates); the previous one is drawn in the first half and released at the end. A
    // duration that is not positive replaces at once.
    void replaceSceneWithFade(std::shared_ptr<SHScene> scene, double duration, SHColour colour = SHColour::black());
    const std::shared_ptr<SHScene>& runningScene() const { return runningScene_; }
    bool isInTransition() const { return outgoingScene_ != nullptr; }
    // A node drawn above everything, scenes and fades included (the activity indicator).
    void setNotificationNode(std::shared_ptr<SHNode> node);
    const std::shared_ptr<SHNode>& notificationNode() const { return notificationNode_; }

    // ---- View -----------------------------------------------------------------------------
    CGSize winSize() const { return winSize_; }
    CGSize winSizeInPixels() const { return {winSize_.width * scale_, winSize_.height * scale_}; }
    double contentScaleFactor() const { return scale_; }
    // The view reports its size here; sizes that are not finite or negative are read as 0.
    void setViewSize(CGSize points, double contentScaleFactor);
    SHGLView* view() const { return view_; }
    // The window's view, or none; the view outlives its use here (the application clears it).
    void setView(SHGLView* view) { view_ = view; }

    // ---- Frame loop -----------------------------------------------------------------------
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // The next frame counts its elapsed time as zero (after a long blocking piece of work).
    void setNextDeltaTimeZero(bool zero) { nextDeltaTimeZero_ = zero; }
    bool nextDeltaTimeZero() const { return nextDeltaTimeZero_; }
    // Drops the cached textures nothing uses and closes the open fonts.
    void purgeCachedData();
    // While another window covers the application: if shown, purge, pause, stop, hide.
    void hideSurface();
    // If hidden: unhide, stop, resume, start.
    void showSurface();
    bool isSurfaceHidden() const { return surfaceHidden_; }

    SHScheduler& scheduler() { return SHScheduler::shared(); }

    // One turn of the main loop with this many seconds since the last: timers, then (unless
    // stopped) updates, then drawing when needed and a GL context is current. Answers whether it
    // drew, that is whether the frame must be presented.
    bool stepMainLoop(double deltaSeconds);
    // Draws the current frame into the bound frame buffer (the window's, or a render target's).
    void drawScene();
    // The elapsed seconds given to the last frame's updates.
    double lastFrameDelta() const { return lastFrameDelta_; }
    static void setNeedsRedraw() { sharedDirector().needsRedraw_ = true; }
    bool needsRedraw() const { return needsRedraw_; }
    // Back to the state at start: no scenes, running, default view size (tests).
    void reset();

private:
    SHDirector() = default;
    void updateNodes(double deltaSeconds);
    void setProjection();

    std::shared_ptr<SHScene> runningScene_;
    std::shared_ptr<SHScene> outgoingScene_;
    double fadeDuration_ = 0;
    double fadeElapsed_ = 0;
    SHColour fadeColour_;
    std::shared_ptr<SHNode> notificationNode_;
    CGSize winSize_{1024, 768};
    double scale_ = 1;
    SHGLView* view_ = nullptr;
    bool paused_ = false;
    bool animating_ = true;
    bool surfaceHidden_ = false;
    bool nextDeltaTimeZero_ = false;
    bool needsRedraw_ = true;
    double lastFrameDelta_ = 0;
};
