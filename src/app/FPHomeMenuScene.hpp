#pragma once

#include "app/FPScene.hpp"

class SHColourLayer;
class SHLabel;

// The home menu. For now it is the white screen the menu is built on, with the application's
// name in the middle; the menu itself (logo, new and existing projects, the project slider and
// the about page) takes this place.
class FPHomeMenuScene : public FPScene {
public:
    explicit FPHomeMenuScene(ConstructionKey key);

    // The home menu shows the status bar on every device.
    bool hidesStatusBar() const override { return false; }
    void windowResizeDetected() override;

private:
    void layOut();

    std::shared_ptr<SHColourLayer> whiteLayer_;
    std::shared_ptr<SHLabel> titleLabel_;
};
