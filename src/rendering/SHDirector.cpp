/*
 * Runs the one scene on screen, keeps an outgoing scene only while a fade lasts, and draws a
 * notification node over both. stepMainLoop drives each frame: it ticks the scheduler, then,
 * unless stopped, advances the fade and updates scheduled nodes while not paused, and finally
 * calls drawScene when needsRedraw_ is set, a context is current and the view has an area.
 * drawScene visits the outgoing or the running scene, then the fade veil, then the notification
 * node, in that order.
 */
#include "rendering/SHDirector.hpp"

#include "library/geometry/KTUtilities.hpp"

#include "rendering/SHDrawing.hpp"
#include "rendering/SHFontLibrary.hpp"
#include "rendering/SHGLContext.hpp"
#include "rendering/SHGLView.hpp"
#include "rendering/SHMatrixStack.hpp"
#include "rendering/SHTextureCache.hpp"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

namespace {

// Depth-first with each node before its children, so parents are updated before the nodes below
// them.
void collectUpdating(const std::shared_ptr<SHNode>& node, std::vector<std::shared_ptr<SHNode>>& out)
{
    if (!node)
        return;
    if (node->isUpdateScheduled())
        out.push_back(node);
    for (const auto& child : node->children())
        collectUpdating(child, out);
}

} // namespace

SHDirector& SHDirector::sharedDirector()
{
    static SHDirector director;
    return director;
}

void SHDirector::runWithScene(std::shared_ptr<SHScene> scene) { replaceScene(std::move(scene)); }

void SHDirector::replaceScene(std::shared_ptr<SHScene> scene)
{
    if (!scene)
        return;
    // Any fade in progress ends at once: its outgoing scene is dropped.
    outgoingScene_.reset();
    runningScene_ = std::move(scene);
    needsRedraw_ = true;
}

void SHDirector::replaceSceneWithFade(std::shared_ptr<SHScene> scene, double duration, SHColour colour)
{
    if (!scene)
        return;
    // With nothing to fade from, or a NaN, infinite, zero or negative duration, this becomes a
    // plain replacement.
    if (!runningScene_ || !std::isfinite(duration) || duration <= 0) {
        replaceScene(std::move(scene));
        return;
    }
    // A fade started during a fade starts from the scene now running.
    outgoingScene_ = std::move(runningScene_);
    runningScene_ = std::move(scene);
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    fadeColour_ = colour;
    needsRedraw_ = true;
}

void SHDirector::setNotificationNode(std::shared_ptr<SHNode> node)
{
    notificationNode_ = std::move(node);
    needsRedraw_ = true;
}

void SHDirector::setViewSize(CGSize points, double contentScaleFactor)
{
    // NaN, infinity and negatives become 0, and stepMainLoop reads a 0 side as no area to draw
    // into.
    auto clean = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    winSize_ = {clean(points.width), clean(points.height)};
    scale_ = std::isfinite(contentScaleFactor) && contentScaleFactor > 0 ? contentScaleFactor : 1.0;
    // Screen layouts of the general library place things by fractions of the displayed size.
    KTUtilities::setDisplayedSize(winSize_);
    needsRedraw_ = true;
}

void SHDirector::pause() { paused_ = true; }

void SHDirector::resume()
{
    // The time spent paused is not handed to the first frame after the pause: that frame gets a
    // delta of 0.
    if (paused_)
        nextDeltaTimeZero_ = true;
    paused_ = false;
}

void SHDirector::stopAnimation() { animating_ = false; }

void SHDirector::startAnimation()
{
    if (!animating_)
        nextDeltaTimeZero_ = true;
    animating_ = true;
    needsRedraw_ = true;
}

void SHDirector::purgeCachedData()
{
    SHTextureCache::shared().removeUnusedTextures();
    SHFontLibrary::shared().purge();
}

void SHDirector::hideSurface()
{
    if (surfaceHidden_)
        return;
    purgeCachedData();
    pause();
    stopAnimation();
    if (view_)
        view_->setHidden(true);
    surfaceHidden_ = true;
}

void SHDirector::showSurface()
{
    if (!surfaceHidden_)
        return;
    if (view_)
        view_->setHidden(false);
    // Stopped first so that startAnimation sees a stopped loop and zeroes the first delta, even if
    // animation was started again while hidden.
    stopAnimation();
    resume();
    startAnimation();
    surfaceHidden_ = false;
}

void SHDirector::updateNodes(double deltaSeconds)
{
    // Collected first: an update may add, remove or replace nodes (or the scene itself), and the
    // list keeps every node alive until its update has returned.
    std::vector<std::shared_ptr<SHNode>> nodes;
    collectUpdating(runningScene_, nodes);
    collectUpdating(notificationNode_, nodes);
    for (const auto& node : nodes)
        node->update(deltaSeconds);
}

bool SHDirector::stepMainLoop(double deltaSeconds)
{
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0)
        deltaSeconds = 0;
    // Timers run even while stopped or paused; the return below is what makes the stopped state.
    scheduler().tick(deltaSeconds);
    if (!animating_)
        return false;
    double frameDelta = nextDeltaTimeZero_ ? 0 : deltaSeconds;
    nextDeltaTimeZero_ = false;
    lastFrameDelta_ = frameDelta;
    if (!paused_) {
        if (outgoingScene_) {
            // Only frames that are not paused advance the fade, so a paused fade stays frozen on
            // screen.
            fadeElapsed_ += frameDelta;
            needsRedraw_ = true;
            // For example, with a duration of 0.5 and two frames of 0.3, elapsed reaches 0.6, so
            // the outgoing scene is released on the second frame.
            if (fadeElapsed_ >= fadeDuration_)
                outgoingScene_.reset();
        }
        updateNodes(frameDelta);
    }
    // needsRedraw_ survives a skipped draw, so the frame is drawn as soon as a context is current
    // and the view has an area.
    if (!needsRedraw_ || !SHGLContext::isCurrent() || winSize_.width <= 0 || winSize_.height <= 0)
        return false;
    drawScene();
    return true;
}

void SHDirector::setProjection()
{
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.reset();
    stack.matrixMode(SHMatrixStack::Projection);
    // Maps the view's size in points onto the viewport, which is set in pixels, so scenes place
    // things in points.
    stack.load(SHMatrix4::orthographic(0, static_cast<float>(winSize_.width), 0, static_cast<float>(winSize_.height)));
    stack.matrixMode(SHMatrixStack::ModelView);
}

void SHDirector::drawScene()
{
    // Cleared before anything is visited, so a redraw asked for during the visit flags the next
    // frame.
    needsRedraw_ = false;
    if (!SHGLContext::isCurrent())
        return;
    CGSize pixels = winSizeInPixels();
    glViewport(0, 0, static_cast<GLsizei>(std::lround(pixels.width)), static_cast<GLsizei>(std::lround(pixels.height)));
    glDisable(GL_DEPTH_TEST);
    SHDrawing::clear(SHColour::black());
    setProjection();
    // Fade progress in 0..1, or 1 when no fade was set. With a duration of 1 and 0.25 elapsed, t
    // is 0.25 and the old scene is drawn under a veil of alpha 0.5; at 0.75 elapsed the new scene
    // is drawn under alpha 0.5.
    double t = fadeDuration_ > 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0) : 1.0;
    if (outgoingScene_ && t < 0.5) {
        outgoingScene_->visit();
    } else if (runningScene_) {
        runningScene_->visit();
    }
    if (outgoingScene_) {
        // The veil thickens over the first half and thins over the second.
        SHColour veil = fadeColour_;
        // At t = 0.5 the veil is fully opaque and hides the switch from the old scene to the new.
        veil.a = static_cast<float>(t < 0.5 ? t * 2 : (1 - t) * 2);
        float w = static_cast<float>(winSize_.width), h = static_cast<float>(winSize_.height);
        SHDrawing::drawShape({0, 0, w, 0, 0, h, w, h}, SHPrimitive::TriangleStrip, veil);
    }
    // Visited last so it lies over the scene and the veil.
    if (notificationNode_)
        notificationNode_->visit();
}

void SHDirector::reset()
{
    runningScene_.reset();
    outgoingScene_.reset();
    notificationNode_.reset();
    winSize_ = {1024, 768};
    // The screen fractions of the layouts follow the view, as setViewSize keeps them.
    KTUtilities::setDisplayedSize(winSize_);
    scale_ = 1;
    paused_ = false;
    animating_ = true;
    surfaceHidden_ = false;
    nextDeltaTimeZero_ = false;
    needsRedraw_ = true;
    lastFrameDelta_ = 0;
    fadeDuration_ = fadeElapsed_ = 0;
}
