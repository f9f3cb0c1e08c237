/*
 * Keeps a 2D camera's viewport size, zoom and centre, clamps them to optional zoom limits and an
 * optional bounding rectangle, and caches a forward and an inverse matrix that match them. Each
 * setter that changes state checks its input, stores it and then calls
 * applyLimitsAndUpdateMatrices, which clamps and recomputes both matrices, so the mapping
 * functions only read the cached matrices. Drawing is bracketed by openglSetupCamera, which pushes
 * the shared model-view matrix and multiplies in the camera, and openglPulldownCamera, which pops
 * it again.
 */
#include "rendering/KTOpenGLCamera.hpp"

#include "rendering/SHMatrixStack.hpp"

#include <algorithm>
#include <cmath>

namespace {

bool isFiniteValue(double v) { return std::isfinite(v); }
bool isFiniteValue(const KTVector2& v) { return std::isfinite(v.x()) && std::isfinite(v.y()); }
// A zoom must be finite and strictly above zero: at zero the 1 / z scaling of the inverse matrix
// would be infinite, and a negative zoom would mirror the view.
bool usableZoom(double zoom) { return std::isfinite(zoom) && zoom > 0; }

} // namespace

// An argument that fails its check leaves that member at its default (zoom 1, default size and
// position); no limits are enforced yet, so the final call only builds the matrices.
KTOpenGLCamera::KTOpenGLCamera(CGSize viewportSize, double zoom, const KTVector2& cameraPosition)
{
    if (isFiniteValue(viewportSize.width) && isFiniteValue(viewportSize.height))
        viewportSize_ = viewportSize;
    if (usableZoom(zoom))
        zoom_ = zoom;
    if (isFiniteValue(cameraPosition))
        cameraPosition_ = cameraPosition;
    applyLimitsAndUpdateMatrices();
}

// The limits are set after the delegated constructor has run, and each setter clamps at once: a
// starting zoom of 0.5 with minZoom 1 ends at 1. An unusable minZoom or maxZoom leaves that limit
// off.
KTOpenGLCamera::KTOpenGLCamera(CGSize viewportSize, double zoom, const KTVector2& cameraPosition, double minZoom,
                               double maxZoom)
    : KTOpenGLCamera(viewportSize, zoom, cameraPosition)
{
    setMinZoom(minZoom);
    setMaxZoom(maxZoom);
}

void KTOpenGLCamera::setViewportSize(CGSize viewportSize)
{
    if (!isFiniteValue(viewportSize.width) || !isFiniteValue(viewportSize.height))
        return;
    viewportSize_ = viewportSize;
    applyLimitsAndUpdateMatrices();
}

void KTOpenGLCamera::setZoom(double zoom)
{
    if (!usableZoom(zoom))
        return;
    zoom_ = zoom;
    applyLimitsAndUpdateMatrices();
}

// The product goes through setZoom, so a zero or negative factor is refused and the result is
// clamped: zoom 2 with factor 0.5 gives 1.
void KTOpenGLCamera::multiplyZoom(double factor) { setZoom(zoom_ * factor); }

void KTOpenGLCamera::setMinZoom(double minZoom)
{
    if (!usableZoom(minZoom))
        return;
    minZoom_ = minZoom;
    enforceMinZoom_ = true;
    applyLimitsAndUpdateMatrices();
}

void KTOpenGLCamera::setMaxZoom(double maxZoom)
{
    if (!usableZoom(maxZoom))
        return;
    maxZoom_ = maxZoom;
    enforceMaxZoom_ = true;
    applyLimitsAndUpdateMatrices();
}

// Nothing is recomputed here because the zoom itself does not change; only later setters stop
// clamping to the minimum.
void KTOpenGLCamera::removeMinZoom()
{
    enforceMinZoom_ = false;
    minZoom_ = 0;
}

void KTOpenGLCamera::removeMaxZoom()
{
    enforceMaxZoom_ = false;
    maxZoom_ = 0;
}

void KTOpenGLCamera::setCameraPosition(const KTVector2& cameraPosition)
{
    if (!isFiniteValue(cameraPosition))
        return;
    cameraPosition_ = cameraPosition;
    applyLimitsAndUpdateMatrices();
}

void KTOpenGLCamera::offsetCameraPosition(const KTVector2& offset)
{
    // Routed through setCameraPosition so the sum gets the same finiteness check and
    // bounding-rectangle clamp.
    setCameraPosition(KTVector2(cameraPosition_.x() + offset.x(), cameraPosition_.y() + offset.y()));
}

// With copyRect the camera holds its own copy, so later edits by the caller do not move the bound;
// without it the rectangle is shared, and edits take effect at the next setter call. A null rect
// turns the bound off.
void KTOpenGLCamera::setCameraPositionBoundingRect(std::shared_ptr<KTBoundingRect> rect, bool copyRect)
{
    if (rect && copyRect)
        rect = std::make_shared<KTBoundingRect>(*rect);
    cameraPositionBoundingRect_ = std::move(rect);
    enforceCameraPositionBoundingRect_ = cameraPositionBoundingRect_ != nullptr;
    applyLimitsAndUpdateMatrices();
}

void KTOpenGLCamera::applyLimitsAndUpdateMatrices()
{
    // The maximum is checked after the minimum, so if minZoom exceeds maxZoom the zoom ends at
    // maxZoom.
    if (enforceMinZoom_ && zoom_ < minZoom_)
        zoom_ = minZoom_;
    if (enforceMaxZoom_ && zoom_ > maxZoom_)
        zoom_ = maxZoom_;
    // An empty rectangle leaves the position unclamped even while the bound is enforced.
    if (enforceCameraPositionBoundingRect_ && cameraPositionBoundingRect_ && !cameraPositionBoundingRect_->isEmpty())
        cameraPosition_.restrictToBoundingRect(*cameraPositionBoundingRect_);
    updateMatrices();
}

void KTOpenGLCamera::updateMatrices()
{
    // The matrices are built in float, so plan coordinates lose precision beyond float range.
    auto w = static_cast<float>(viewportSize_.width), h = static_cast<float>(viewportSize_.height);
    auto z = static_cast<float>(zoom_);
    auto cx = static_cast<float>(cameraPosition_.x()), cy = static_cast<float>(cameraPosition_.y());
    // The rightmost factor applies first: move the centre to the origin, scale, then move to
    // mid-viewport. With a 200 x 100 viewport, zoom 2 and centre (10, 5), plan point (10, 5) maps
    // to (100, 50) and (15, 5) maps to (110, 50).
    transformMatrix_ = SHMatrix4::translation(w / 2, h / 2) * SHMatrix4::scaling(z, z) * SHMatrix4::translation(-cx, -cy);
    // The zoom is always positive, so the inverse is the same steps undone in reverse order.
    inverseTransformMatrix_ =
        SHMatrix4::translation(cx, cy) * SHMatrix4::scaling(1 / z, 1 / z) * SHMatrix4::translation(-w / 2, -h / 2);
}

KTVector2 KTOpenGLCamera::cartesianViewportPointFromFlippedViewportPoint(const KTVector2& point) const
{
    // Flips y against the height: in a viewport 100 high, touch point (30, 20) becomes (30, 80).
    return KTVector2(point.x(), viewportSize_.height - point.y());
}

KTVector2 KTOpenGLCamera::openGLPointFromCartesianViewportPoint(const KTVector2& point) const
{
    double x, y;
    // Viewport to plan uses the cached inverse, so it is only as current as the last setter call.
    inverseTransformMatrix_.transformPoint(point.x(), point.y(), x, y);
    return KTVector2(x, y);
}

KTVector2 KTOpenGLCamera::cartesianViewportPointFromOpenGLPoint(const KTVector2& point) const
{
    double x, y;
    transformMatrix_.transformPoint(point.x(), point.y(), x, y);
    return KTVector2(x, y);
}

KTVector2 KTOpenGLCamera::openGLPointFromFlippedViewportPoint(const KTVector2& point) const
{
    return openGLPointFromCartesianViewportPoint(cartesianViewportPointFromFlippedViewportPoint(point));
}

KTBoundingRect KTOpenGLCamera::openGLRectFromViewportRect(const CGRect& rect) const
{
    // The rectangle is in cartesian viewport points, origin bottom left; its origin and opposite
    // corner are each mapped to plan units.
    KTVector2 a = openGLPointFromCartesianViewportPoint(KTVector2(rect.origin.x, rect.origin.y));
    KTVector2 b = openGLPointFromCartesianViewportPoint(
        KTVector2(rect.origin.x + rect.size.width, rect.origin.y + rect.size.height));
    return KTBoundingRect(a.vector2(), b.vector2());
}

KTBoundingRect KTOpenGLCamera::openGLRectFromFullViewportRect() const
{
    // With a 200 x 100 viewport, zoom 2 and centre (10, 5), the visible plan area runs from (-40,
    // -20) to (60, 30).
    return openGLRectFromViewportRect(CGRect{{0, 0}, viewportSize_});
}

double KTOpenGLCamera::openGLLengthFromViewportLength(double length) const
{
    // Mapping two points and measuring between them cancels the translation, leaving length /
    // zoom: at zoom 2, 10 points is 5 plan units.
    KTVector2 a = openGLPointFromCartesianViewportPoint(KTVector2(0, 0));
    KTVector2 b = openGLPointFromCartesianViewportPoint(KTVector2(length, 0));
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

double KTOpenGLCamera::viewportLengthFromOpenGLLength(double length) const
{
    // The same method forward, giving length x zoom.
    KTVector2 a = cartesianViewportPointFromOpenGLPoint(KTVector2(0, 0));
    KTVector2 b = cartesianViewportPointFromOpenGLPoint(KTVector2(length, 0));
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

KTVector2 KTOpenGLCamera::normalisedViewportPointFromViewportPoint(const KTVector2& point) const
{
    // Divides by the viewport size, so (50, 25) in a 200 x 100 viewport becomes (0.25, 0.25).
    return KTVector2(point.x() / viewportSize_.width, point.y() / viewportSize_.height);
}

double KTOpenGLCamera::minViewportSize() const { return std::min(viewportSize_.width, viewportSize_.height); }

double KTOpenGLCamera::maxViewportSize() const { return std::max(viewportSize_.width, viewportSize_.height); }

void KTOpenGLCamera::openglSetupCamera() const
{
    SHMatrixStack& stack = SHMatrixStack::shared();
    // The mode is set before the push so that the push and multiply act on the model-view matrix
    // whatever mode was current; the mode stays model-view afterwards.
    stack.matrixMode(SHMatrixStack::ModelView);
    stack.push();
    stack.multiply(transformMatrix_);
}

void KTOpenGLCamera::openglPulldownCamera() const
{
    SHMatrixStack& stack = SHMatrixStack::shared();
    // Must pair with one earlier openglSetupCamera, or the stack is left unbalanced.
    stack.matrixMode(SHMatrixStack::ModelView);
    stack.pop();
}
