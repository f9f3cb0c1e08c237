#pragma once

#include "library/base/CGTypes.hpp"
#include "library/geometry/KTBoundingRect.hpp"
#include "library/geometry/KTVector2.hpp"
#include "rendering/SHMatrix4.hpp"

#include <memory>
#include <optional>

// Maps plan units (metres, y up) to viewport points (origin bottom left, y up) with one zoom
// (points per metre) and one centre: a plan point p lands at (p - centre) x zoom + (width / 2,
// height / 2). Flipped viewport points (touch coordinates) have their origin at the top left.
class KTOpenGLCamera {
public:
    KTOpenGLCamera(CGSize viewportSize, double zoom, const KTVector2& cameraPosition);
    KTOpenGLCamera(CGSize viewportSize, double zoom, const KTVector2& cameraPosition, double minZoom, double maxZoom);

    // ---- Fields -----------------------------------------------------------------------------
    CGSize viewportSize() const { return viewportSize_; }
    double zoom() const { return zoom_; }
    bool enforceMinZoom() const { return enforceMinZoom_; }
    bool enforceMaxZoom() const { return enforceMaxZoom_; }
    double minZoom() const { return minZoom_; }
    double maxZoom() const { return maxZoom_; }
    const KTVector2& cameraPosition() const { return cameraPosition_; }
    bool enforceCameraPositionBoundingRect() const { return enforceCameraPositionBoundingRect_; }
    const std::shared_ptr<KTBoundingRect>& cameraPositionBoundingRect() const { return cameraPositionBoundingRect_; }
    const SHMatrix4& transformMatrix() const { return transformMatrix_; }
    const SHMatrix4& inverseTransformMatrix() const { return inverseTransformMatrix_; }

    // ---- Setters (each but the removals applies the limits and recomputes the matrices) -----
    // A size, zoom or position that is not finite, or a zoom that is not positive, is refused and
    // leaves the camera as it was.
    void setViewportSize(CGSize viewportSize);
    void setZoom(double zoom);
    void multiplyZoom(double factor);
    void setMinZoom(double minZoom);
    void setMaxZoom(double maxZoom);
    void removeMinZoom();
    void removeMaxZoom();
    void setCameraPosition(const KTVector2& cameraPosition);
    void offsetCameraPosition(const KTVector2& offset);
    // A rectangle bounds the centre (copied when asked, else shared with the caller); none removes
    // the bound.
    void setCameraPositionBoundingRect(std::shared_ptr<KTBoundingRect> rect, bool copyRect);

    // ---- Mapping ----------------------------------------------------------------------------
    KTVector2 cartesianViewportPointFromFlippedViewportPoint(const KTVector2& point) const;
    KTVector2 openGLPointFromCartesianViewportPoint(const KTVector2& point) const;
    KTVector2 cartesianViewportPointFromOpenGLPoint(const KTVector2& point) const;
    KTVector2 openGLPointFromFlippedViewportPoint(const KTVector2& point) const;
    KTBoundingRect openGLRectFromViewportRect(const CGRect& rect) const;
    KTBoundingRect openGLRectFromFullViewportRect() const;
    double openGLLengthFromViewportLength(double length) const;
    double viewportLengthFromOpenGLLength(double length) const;
    KTVector2 normalisedViewportPointFromViewportPoint(const KTVector2& point) const;
    double minViewportSize() const;
    double maxViewportSize() const;

    // ---- Drawing ----------------------------------------------------------------------------
    // Push the model-view matrix and multiply it by the camera, so that drawing is in plan units;
    // every such pass ends with the pull-down, which pops it.
    void openglSetupCamera() const;
    void openglPulldownCamera() const;

private:
    void applyLimitsAndUpdateMatrices();
    void updateMatrices();

    CGSize viewportSize_;
    double zoom_ = 1;
    bool enforceMinZoom_ = false;
    bool enforceMaxZoom_ = false;
    double minZoom_ = 0;
    double maxZoom_ = 0;
    KTVector2 cameraPosition_;
    bool enforceCameraPositionBoundingRect_ = false;
    std::shared_ptr<KTBoundingRect> cameraPositionBoundingRect_;
    SHMatrix4 transformMatrix_;
    SHMatrix4 inverseTransformMatrix_;
};
