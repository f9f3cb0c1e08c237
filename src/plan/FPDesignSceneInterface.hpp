#pragma once

#include "library/geometry/QVVector2.hpp"

#include <optional>
#include <string>

class FPItemButtons;
class FPPolygon;

// What the plan model asks of the editor that owns the block: the controls to refresh and the
// screen camera. The editor implements it; the block holds it as a back reference (the editor owns
// the block, so it outlives it). Every operation has a neutral default, so a block without an
// editor (tests, loading, export) works unchanged.
class FPDesignSceneInterface {
public:
    virtual ~FPDesignSceneInterface() = default;

    // The buttons that show the selected item's settings, or none.
    virtual FPItemButtons* itemButtons() { return nullptr; }
    // The texts of the wall-thickness buttons and of the ceiling-height button follow the block.
    virtual void updateWallThicknessButtonTexts() {}
    virtual void updateCeilingHeightButtonText() {}
    // Plan units per label point: labels are laid out in points and drawn at this scale.
    static constexpr double kZoomForScreenScaler = 0.0125;
    virtual double zoomForScreenScaler() const { return kZoomForScreenScaler; }
    // A plan point in screen points through the current screen camera, or none without a camera.
    virtual std::optional<QVVector2> screenPointFromOpenGLPoint(const QVVector2& point) const { return std::nullopt; }
    // A plan point in viewport points (origin at the bottom left, y up), where construction guides
    // are kept; none without a camera, and then no guides are shown.
    virtual std::optional<QVVector2> viewportPointFromOpenGLPoint(const QVVector2& point) const { return std::nullopt; }

    // ---- Items being moved ------------------------------------------------------------------
    // An item being dragged is taken out of its floor into the transit list, and is given back when
    // the drag ends: by its class to wherever it now fits, or, for a drag that is called off, to the
    // very place in the very list it came from. Without an editor the item stays on its floor.
    virtual void putObjectIntoTransit(FPPolygon* item) {}
    virtual void removeObjectFromTransit(FPPolygon* item) {}
    virtual void putObjectBackFromTransit(FPPolygon* item) { removeObjectFromTransit(item); }
    virtual bool objectsAreInTransit() const { return false; }
    // Plan units: an offset to a guide below this snaps onto it.
    static constexpr double kConstructionTolerance = 0.25;
    virtual double constructionTolerance() const { return kConstructionTolerance; }
    // Removes the item from the plan, wherever it is (its floor or the transit list).
    virtual void deleteItem(FPPolygon* item) {}

    // ---- Undo -------------------------------------------------------------------------------
    // One undoable edit made through the colour wheel or the width slider: the scene makes a job
    // with the action text and no item and begins the edit with it (keeping the block as it is
    // now); the end files one undo step when the plan changed. Without an editor there is no undo.
    virtual void blockEditWillBeginWithAction(const std::string& action) {}
    virtual void blockEditDidEndWithBlockChanged(bool changed) {}
};
