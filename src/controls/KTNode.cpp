/*
 * Wraps a host node, forwarding position, scale, anchor, rotation and alpha to it, and animates it
 * through five path slots. update adds the frame's time, holds everything while a delay lasts,
 * then steps the slots in fixed order; each non-texture path's output goes through the virtual
 * setters, then its finished action runs. destroyFlag_ is cleared every frame and set only by a
 * path finishing with the destroy action. The premade_ helpers build a Bezier from the current
 * state and install it as a path.
 */
#include "controls/KTNode.hpp"

#include "library/geometry/KTBezier.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHNode.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

KTNode::KTNode() : node_(SHNode::node()) {}

// A null host is replaced by a fresh one, so node_ is never null.
KTNode::KTNode(std::shared_ptr<SHNode> node) : node_(node ? std::move(node) : SHNode::node()) {}

KTNode::~KTNode() = default;

// ---- Position ----------------------------------------------------------------------------------

CGPoint KTNode::position() const { return node_->position(); }

void KTNode::setPosition(CGPoint position) { node_->setPosition(position); }

void KTNode::setPositionX(double x) { setPosition({x, position().y}); }

void KTNode::setPositionY(double y) { setPosition({position().x, y}); }

void KTNode::offsetPosition(CGPoint offset)
{
    CGPoint p = position();
    setPosition({p.x + offset.x, p.y + offset.y});
}

// ---- Scale -------------------------------------------------------------------------------------

void KTNode::setScale(double scale)
{
    setScaleX(scale);
    setScaleY(scale);
}

void KTNode::setScaleX(double scaleX) { node_->setScaleX(scaleX); }

void KTNode::setScaleY(double scaleY) { node_->setScaleY(scaleY); }

// This two-argument overload sets both axes despite its name.
void KTNode::setScaleX(double scaleX, double scaleY)
{
    setScaleX(scaleX);
    setScaleY(scaleY);
}

double KTNode::scaleX() const { return node_->scaleX(); }

double KTNode::scaleY() const { return node_->scaleY(); }

CGSize KTNode::scaledContentSize() const
{
    CGSize size = node_->contentSize();
    return {size.width * node_->scaleX(), size.height * node_->scaleY()};
}

// ---- Anchor ------------------------------------------------------------------------------------

CGPoint KTNode::anchorPoint() const { return node_->anchorPoint(); }

void KTNode::setAnchorPoint(CGPoint anchor) { node_->setAnchorPoint(anchor); }

void KTNode::setAnchorPointX(double x) { setAnchorPoint({x, anchorPoint().y}); }

void KTNode::setAnchorPointY(double y) { setAnchorPoint({anchorPoint().x, y}); }

void KTNode::setAnchorPointWithoutChangingNodePosition(CGPoint anchor)
{
    CGSize size = scaledContentSize();
    CGPoint old = anchorPoint();
    setAnchorPoint(anchor);
    // Example: content 100 by 50 at scale 1, anchor from (0.5, 0.5) to (0, 0): the offset is (-50,
    // -25), so the left edge stays at the old position.x - 50.
    offsetPosition({size.width * (anchor.x - old.x), size.height * (anchor.y - old.y)});
}

CGRect KTNode::boundingBox() const { return node_->boundingBox(); }

// ---- Rotation and alpha ------------------------------------------------------------------------

void KTNode::setRotationRadians(double radians) { node_->setRotation(-radians * 180.0 / std::numbers::pi); }

double KTNode::rotationRadians() const { return -node_->rotation() * std::numbers::pi / 180.0; }

void KTNode::setAlpha(double alpha)
{
    // A NaN alpha is ignored, leaving the opacity as it was.
    if (std::isnan(alpha))
        return;
    node_->setOpacity(std::clamp(alpha, 0.0, 1.0));
}

double KTNode::alpha() const { return node_->opacity(); }

// ---- Points of the content ---------------------------------------------------------------------

CGPoint KTNode::positionOfNormalisedNodePoint(CGPoint normalised) const
{
    return {positionOfNormalisedNodeX(normalised.x), positionOfNormalisedNodeY(normalised.y)};
}

double KTNode::positionOfNormalisedNodeX(double normalisedX) const
{
    // Example: position.x 200, anchor 0.5, scaled width 100: normalised 1 gives 250, the right
    // edge.
    return position().x + (normalisedX - anchorPoint().x) * scaledContentSize().width;
}

double KTNode::positionOfNormalisedNodeY(double normalisedY) const
{
    return position().y + (normalisedY - anchorPoint().y) * scaledContentSize().height;
}

// ---- Paths -------------------------------------------------------------------------------------

std::unique_ptr<KTPath>& KTNode::pathInSlot(PathSlot slot)
{
    switch (slot) {
    case PathSlot::Position: return positionPath_;
    case PathSlot::Scale: return scalePath_;
    case PathSlot::Alpha: return alphaPath_;
    case PathSlot::Rotation: return rotationPath_;
    case PathSlot::Texture: break;
    }
    // Texture breaks out of the switch and lands here.
    return texturePath_;
}

KTNode::FinishedPathBlock& KTNode::blockInSlot(PathSlot slot)
{
    switch (slot) {
    case PathSlot::Position: return finishedPositionPathBlock_;
    case PathSlot::Scale: return finishedScalePathBlock_;
    case PathSlot::Alpha: return finishedAlphaPathBlock_;
    case PathSlot::Rotation: return finishedRotationPathBlock_;
    case PathSlot::Texture: break;
    }
    return finishedTexturePathBlock_;
}

void KTNode::callFinishedHook(PathSlot slot)
{
    switch (slot) {
    case PathSlot::Position: finishedPositionPathMethod(); return;
    case PathSlot::Scale: finishedScalePathMethod(); return;
    case PathSlot::Alpha: finishedAlphaPathMethod(); return;
    case PathSlot::Rotation: finishedRotationPathMethod(); return;
    case PathSlot::Texture: finishedTexturePathMethod(); return;
    }
}

// Through the node's own setters, so that subclasses (a sprite with a label) take part.
void KTNode::applyPathOutput(PathSlot slot, const KTPath& path)
{
    // Alpha and rotation read only x of the output.
    QVVector2 out = path.pathOutput();
    switch (slot) {
    case PathSlot::Position: setPosition({out.x, out.y}); return;
    case PathSlot::Scale: setScaleX(out.x, out.y); return;
    case PathSlot::Alpha: setAlpha(out.x); return;
    case PathSlot::Rotation: setRotationRadians(out.x); return;
    case PathSlot::Texture: return;
    }
}

void KTNode::setPositionPath(std::unique_ptr<KTPath> path)
{
    positionPath_ = std::move(path);
    // The node jumps to the path's current output at once rather than on the next update.
    if (positionPath_)
        applyPathOutput(PathSlot::Position, *positionPath_);
}

void KTNode::setScalePath(std::unique_ptr<KTPath> path)
{
    scalePath_ = std::move(path);
    if (scalePath_)
        applyPathOutput(PathSlot::Scale, *scalePath_);
}

void KTNode::setAlphaPath(std::unique_ptr<KTPath> path)
{
    alphaPath_ = std::move(path);
    if (alphaPath_)
        applyPathOutput(PathSlot::Alpha, *alphaPath_);
}

void KTNode::setRotationPath(std::unique_ptr<KTPath> path)
{
    rotationPath_ = std::move(path);
    if (rotationPath_)
        applyPathOutput(PathSlot::Rotation, *rotationPath_);
}

void KTNode::setTexturePath(std::unique_ptr<KTPath> path) { texturePath_ = std::move(path); }

void KTNode::removeAllPaths()
{
    positionPath_.reset();
    scalePath_.reset();
    alphaPath_.reset();
    rotationPath_.reset();
    texturePath_.reset();
}

void KTNode::delayByDuration(double duration)
{
    delayUpdate_ = true;
    // The delay counts from the current time: set at time 1 with duration 0.5, paths resume on the
    // first update that reaches 1.5.
    timeToEndDelay_ = timeInExistance_ + duration;
}

void KTNode::update(double deltaSeconds)
{
    timeInExistance_ += deltaSeconds;
    // Cleared even while delayed, so the flag reports only a path that finished this frame.
    destroyFlag_ = false;
    if (delayUpdate_) {
        // The frame that ends the delay steps the paths with its whole dt.
        if (timeInExistance_ < timeToEndDelay_)
            return;
        delayUpdate_ = false;
    }
    stepPath(PathSlot::Position, deltaSeconds);
    stepPath(PathSlot::Scale, deltaSeconds);
    stepPath(PathSlot::Alpha, deltaSeconds);
    stepPath(PathSlot::Rotation, deltaSeconds);
    stepPath(PathSlot::Texture, deltaSeconds);
}

void KTNode::stepPath(PathSlot slot, double deltaSeconds)
{
    std::unique_ptr<KTPath>& path = pathInSlot(slot);
    if (!path)
        return;
    path->update(deltaSeconds);
    // The finishing frame's output is applied before its finished action.
    applyPathOutput(slot, *path);
    if (!path->pathHasFinished())
        return;
    switch (path->finishedAction()) {
    case KTPathFinishedActionNone:
        // The path stays, finished; later frames keep stepping and applying it.
        return;
    case KTPathFinishedActionRestart:
        path->restartPath();
        return;
    case KTPathFinishedActionRemove:
        // Drops the path; its last output has already been applied.
        path.reset();
        return;
    case KTPathFinishedActionReverse:
        path->reversePath();
        return;
    case KTPathFinishedActionCallMethod:
        // The path is kept after the hook.
        callFinishedHook(slot);
        return;
    case KTPathFinishedActionDestroyNode:
        // The path is kept; the node manager drops the node once it sees the flag.
        destroyFlag_ = true;
        return;
    case KTPathFinishedActionRunBlock: {
        // Reset before the block runs, so a block may install a fresh path in this slot.
        path.reset();
        // Taken out before it runs, so that it may store a new closure for the same path.
        FinishedPathBlock block = std::move(blockInSlot(slot));
        // A moved-from std::function is valid but unspecified, so it is emptied explicitly.
        blockInSlot(slot) = nullptr;
        if (block)
            block(*this);
        return;
    }
    }
}

// ---- Ready-made animations and placements ------------------------------------------------------

void KTNode::premade_fadeToAlpha(double alpha, double duration, KTPathPlayback playback,
                                 KTPathFinishedAction finishedAction)
{
    // Fades from the current alpha; only x carries the value.
    KTBezier bezier = KTBezier::withStartPoint(QVVector2{this->alpha(), 0}, QVVector2{alpha, 0});
    setAlphaPath(std::make_unique<KTPath>(bezier, duration, playback, finishedAction));
}

void KTNode::premade_pulseSpriteFromCurrentScaleWithScaler(double scaler, double duration,
                                                           KTPathFinishedAction finishedAction)
{
    QVVector2 from{scaleX(), scaleY()};
    QVVector2 out{from.x * scaler, from.y * scaler};
    // Both ends at the current scale with both inner points at k times it, so the scale swells and
    // comes back.
    KTBezier bezier = KTBezier::withOrigin(from, out, out, from);
    setScalePath(std::make_unique<KTPath>(bezier, duration, KTPathPlaybackLinear, finishedAction));
}

void KTNode::premade_positionPathAsStraightLineFromStartPoint(CGPoint start, CGPoint end, double duration,
                                                              KTPathFinishedAction finishedAction)
{
    KTBezier bezier = KTBezier::withStartPoint(QVVector2{start.x, start.y}, QVVector2{end.x, end.y});
    setPositionPath(std::make_unique<KTPath>(bezier, duration, KTPathPlaybackLinear, finishedAction));
}

void KTNode::premade_positionWithScreenAnchorX(double anchorX, double anchorY)
{
    CGSize view = SHDirector::sharedDirector().winSize();
    // Example: a 1024 by 768 view with anchors 0.5, 0.5 places the node at (512, 384).
    setPosition({view.width * anchorX, view.height * anchorY});
}

void KTNode::premade_scaleToWidth(double width, double height)
{
    CGSize content = node_->contentSize();
    // An axis with zero content keeps its scale; content 50 wide to width 100 gives scaleX 2.
    if (content.width > 0)
        setScaleX(width / content.width);
    if (content.height > 0)
        setScaleY(height / content.height);
}

void KTNode::premade_scaleAspectToHeight(double height)
{
    CGSize content = node_->contentSize();
    // One factor from the height for both axes: content 40 high to height 80 gives scale 2.
    if (content.height > 0)
        setScale(height / content.height);
}

void KTNode::premade_scaleToNormalisedScreenWidth(double normalisedWidth, double normalisedHeight)
{
    CGSize view = SHDirector::sharedDirector().winSize();
    premade_scaleToWidth(view.width * normalisedWidth, view.height * normalisedHeight);
}

// Stretches both axes to the view; the aspect ratio is not kept.
void KTNode::premade_scaleToFullScreen() { premade_scaleToNormalisedScreenWidth(1, 1); }
