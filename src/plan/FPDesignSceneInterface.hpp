#pragma once

#include "library/geometry/QVVector2.hpp"

#include <optional>

class FPButtonManager;

// What the plan model asks of the editor that owns the block: the controls to refresh and the
// screen camera. The editor implements it; the block holds it as a back reference (the editor owns
// the block, so it outlives it). Every operation has a neutral default, so a block without an
// editor (tests, loading, export) works unchanged.
class FPDesignSceneInterface {
public:
    virtual ~FPDesignSceneInterface() = default;

    // The button manager whose buttons show the selected item's settings, or none.
    virtual FPButtonManager* buttonManager() { return nullptr; }
    // The texts of the wall-thickness buttons and of the ceiling-height button follow the block.
    virtual void updateWallThicknessButtonTexts() {}
    virtual void updateCeilingHeightButtonText() {}
    // Plan units per label point: labels are laid out in points and drawn at this scale.
    static constexpr double kZoomForScreenScaler = 0.0125;
    virtual double zoomForScreenScaler() const { return kZoomForScreenScaler; }
    // A plan point in screen points through the current screen camera, or none without a camera.
    virtual std::optional<QVVector2> screenPointFromOpenGLPoint(const QVVector2& point) const { return std::nullopt; }
};
