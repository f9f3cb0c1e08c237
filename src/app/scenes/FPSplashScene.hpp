#pragma once

#include "app/scenes/FPScene.hpp"

class SHColourLayer;

// The first scene: an opaque white screen for a second, then the home menu, or the editor with
// the project asked for at start (AppManager's startup project).
class FPSplashScene : public FPScene {
public:
    explicit FPSplashScene(ConstructionKey key);

    // After the base: past 0.5 seconds the static period is over; on the first frame past 1.0
    // second the home menu replaces this scene at once, exactly once.
    void update(double deltaSeconds) override;
    void windowResizeDetected() override;
    // A tap or a key ends the splash on the next frame.
    bool singleTapOneFingerAtScreenPoint(CGPoint screenPoint, CGPoint openGLPoint) override;
    bool keyDown(SHKey key, SHKeyModifiers modifiers) override;

    bool staticPeriodOver() const { return staticPeriodOver_; }
    bool dynamicPeriodOver() const { return dynamicPeriodOver_; }

private:
    bool staticPeriodOver_ = false;
    bool dynamicPeriodOver_ = false;
    bool skipRequested_ = false;
    std::shared_ptr<SHColourLayer> whiteLayer_;
};
