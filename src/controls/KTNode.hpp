#pragma once

#include "library/base/CGTypes.hpp"
#include "rendering/KTPath.hpp"

#include <cstdint>
#include <functional>
#include <memory>

class SHNode;

// A host node with its own animations. The wrapper owns its host node and animates position,
// scale, alpha and rotation with paths that it steps itself (the host's actions are not used), so
// time is whatever its manager hands it: tests drive it frame by frame.
//
// Conventions: positions and sizes are in points of the parent's space, y up; rotation is in
// radians counter-clockwise (the host turns in degrees clockwise); alpha is 0 to 1.
//
// A node is stepped only while a node manager holds it; the manager drops it when it asks to be
// destroyed (a path finishing with KTPathFinishedActionDestroyNode).
class KTNode {
public:
    using FinishedPathBlock = std::function<void(KTNode&)>;

    KTNode();
    explicit KTNode(std::shared_ptr<SHNode> node);
    virtual ~KTNode();
    KTNode(const KTNode&) = delete;
    KTNode& operator=(const KTNode&) = delete;

    const std::shared_ptr<SHNode>& node() const { return node_; }

    // ---- Position -------------------------------------------------------------------------
    CGPoint position() const;
    virtual void setPosition(CGPoint position);
    void setPositionX(double x);
    void setPositionY(double y);
    void setPositionX(double x, double y) { setPosition({x, y}); }
    void offsetPosition(CGPoint offset);

    // ---- Scale ----------------------------------------------------------------------------
    virtual void setScale(double scale);
    virtual void setScaleX(double scaleX);
    virtual void setScaleY(double scaleY);
    void setScaleX(double scaleX, double scaleY);
    double scaleX() const;
    double scaleY() const;
    // Content size times scale, per axis.
    CGSize scaledContentSize() const;

    // ---- Anchor ---------------------------------------------------------------------------
    CGPoint anchorPoint() const;
    void setAnchorPoint(CGPoint anchor);
    void setAnchorPointX(double x);
    void setAnchorPointY(double y);
    void setAnchorPointX(double x, double y) { setAnchorPoint({x, y}); }
    // Moves the position with the anchor, so an unrotated node stays where it is on the screen.
    void setAnchorPointWithoutChangingNodePosition(CGPoint anchor);
    CGRect boundingBox() const;

    // ---- Rotation and alpha ---------------------------------------------------------------
    virtual void setRotationRadians(double radians);
    double rotationRadians() const;
    // Clamped to 0 to 1.
    virtual void setAlpha(double alpha);
    double alpha() const;

    // ---- Points of the content (in the parent's space, rotation ignored) ------------------
    CGPoint positionOfNormalisedNodePoint(CGPoint normalised) const;
    double positionOfNormalisedNodeX(double normalisedX) const;
    double positionOfNormalisedNodeY(double normalisedY) const;
    CGPoint positionOfNormalisedNodeX(double normalisedX, double normalisedY) const
    {
        return positionOfNormalisedNodePoint({normalisedX, normalisedY});
    }

    // ---- Paths ----------------------------------------------------------------------------
    // Setting a path applies its current output at once (texture paths are only stored).
    const KTPath* positionPath() const { return positionPath_.get(); }
    const KTPath* scalePath() const { return scalePath_.get(); }
    const KTPath* alphaPath() const { return alphaPath_.get(); }
    const KTPath* rotationPath() const { return rotationPath_.get(); }
    const KTPath* texturePath() const { return texturePath_.get(); }
    void setPositionPath(std::unique_ptr<KTPath> path);
    void setScalePath(std::unique_ptr<KTPath> path);
    void setAlphaPath(std::unique_ptr<KTPath> path);
    void setRotationPath(std::unique_ptr<KTPath> path);
    void setTexturePath(std::unique_ptr<KTPath> path);
    // Drops the five paths; the finished closures stay.
    void removeAllPaths();

    bool destroyFlag() const { return destroyFlag_; }
    double timeInExistance() const { return timeInExistance_; }
    double timeToEndDelay() const { return timeToEndDelay_; }
    bool delayUpdate() const { return delayUpdate_; }
    std::int64_t currentTextureNumber() const { return currentTextureNumber_; }
    void setCurrentTextureNumber(std::int64_t number) { currentTextureNumber_ = number; }

    void setFinishedPositionPathBlock(FinishedPathBlock block) { finishedPositionPathBlock_ = std::move(block); }
    void setFinishedScalePathBlock(FinishedPathBlock block) { finishedScalePathBlock_ = std::move(block); }
    void setFinishedAlphaPathBlock(FinishedPathBlock block) { finishedAlphaPathBlock_ = std::move(block); }
    void setFinishedRotationPathBlock(FinishedPathBlock block) { finishedRotationPathBlock_ = std::move(block); }
    void setFinishedTexturePathBlock(FinishedPathBlock block) { finishedTexturePathBlock_ = std::move(block); }
    bool hasFinishedPositionPathBlock() const { return bool(finishedPositionPathBlock_); }

    // Holds every path still until timeInExistance has grown by the duration.
    void delayByDuration(double duration);

    // One frame of dt seconds: delay, then the position, scale, alpha and rotation paths (each
    // applied, then its finished action), then the texture path (not applied).
    virtual void update(double deltaSeconds);

    // Hooks for paths that finish with KTPathFinishedActionCallMethod.
    virtual void finishedPositionPathMethod() {}
    virtual void finishedScalePathMethod() {}
    virtual void finishedAlphaPathMethod() {}
    virtual void finishedRotationPathMethod() {}
    virtual void finishedTexturePathMethod() {}

    // ---- Ready-made animations and placements ---------------------------------------------
    void premade_fadeToAlpha(double alpha, double duration, KTPathPlayback playback = KTPathPlaybackLinear,
                             KTPathFinishedAction finishedAction = KTPathFinishedActionNone);
    // Out to scale x k and back, on one cubic.
    void premade_pulseSpriteFromCurrentScaleWithScaler(double scaler, double duration,
                                                       KTPathFinishedAction finishedAction);
    void premade_positionPathAsStraightLineFromStartPoint(CGPoint start, CGPoint end, double duration,
                                                          KTPathFinishedAction finishedAction);
    // Position at fractions of the view's size in points.
    void premade_positionWithScreenAnchorX(double anchorX, double anchorY);
    void premade_scaleToWidth(double width, double height);
    void premade_scaleAspectToHeight(double height);
    void premade_scaleToNormalisedScreenWidth(double normalisedWidth, double normalisedHeight);
    void premade_scaleToFullScreen();

private:
    enum class PathSlot { Position, Scale, Alpha, Rotation, Texture };
    void applyPathOutput(PathSlot slot, const KTPath& path);
    void stepPath(PathSlot slot, double deltaSeconds);
    std::unique_ptr<KTPath>& pathInSlot(PathSlot slot);
    FinishedPathBlock& blockInSlot(PathSlot slot);
    void callFinishedHook(PathSlot slot);

    std::shared_ptr<SHNode> node_;
    std::unique_ptr<KTPath> positionPath_;
    std::unique_ptr<KTPath> scalePath_;
    std::unique_ptr<KTPath> alphaPath_;
    std::unique_ptr<KTPath> rotationPath_;
    std::unique_ptr<KTPath> texturePath_;
    bool destroyFlag_ = false;
    double timeInExistance_ = 0;
    double timeToEndDelay_ = 0;
    bool delayUpdate_ = false;
    std::int64_t currentTextureNumber_ = 0;
    FinishedPathBlock finishedPositionPathBlock_;
    FinishedPathBlock finishedScalePathBlock_;
    FinishedPathBlock finishedAlphaPathBlock_;
    FinishedPathBlock finishedRotationPathBlock_;
    FinishedPathBlock finishedTexturePathBlock_;
};
