#pragma once

#include "library/base/CGTypes.hpp"
#include "rendering/KTVertGroup.hpp"
#include "rendering/KTVerts.hpp"

#include <functional>
#include <memory>

// The editing symbols drawn on the selected item: copy, rotate, split, wall visibility and
// stretch markers. Built once per editor, centred on the origin in symbol points (screen points at
// a zoom factor of 1), and drawn at a screen point scaled by the editor's zoom factor times the
// item's size scaler, so they keep their size on the plan.
class FPSymbols {
public:
    // The outer radius of the stretch edge symbol, in symbol points.
    static constexpr double kMaxStretchSymbolRadius = 16;

    // zoomForScreen gives the editor's current zoom factor (1 at zoom 80); none means 1.
    explicit FPSymbols(std::function<double()> zoomForScreen = nullptr);
    FPSymbols(const FPSymbols&) = delete;
    FPSymbols& operator=(const FPSymbols&) = delete;

    static double maxStretchSymbolRadius() { return kMaxStretchSymbolRadius; }

    void openGLDrawCopyAtScreenPoint(const QVVector2& point, double sizeScaler);
    void openGLDrawRotateAtScreenPoint(const QVVector2& point, double sizeScaler);
    // The rotate symbol turned by the rotation so far, and a line from the item's centre to the finger.
    void openGLDrawRotateDuringRotationAtScreenPoint(const QVVector2& point, double sizeScaler,
                                                    const QVVector2& fingerPoint, double rotationAngle);
    void openGLDrawSplitAtScreenPoint(const QVVector2& point, double sizeScaler, bool red);
    void openGLDrawVisibilityVertexMarkerAtScreenPoint(const QVVector2& point, double sizeScaler);
    void openGLDrawVisibilityEdgeMarkerAtScreenPoint(const QVVector2& point, double sizeScaler, double angle,
                                                    bool visible, bool firstVertex);
    void openGLDrawStretchCornerAtScreenPoint(const QVVector2& point, double sizeScaler, bool valid);
    void openGLDrawStretchEdgeAtScreenPoint(const QVVector2& point, double sizeScaler, double edgeTangentAngle,
                                            bool valid);

    // ---- The arrays, for tests and for the editor's other drawing -----------------------------
    const KTVerts& copyRectLower() const { return copyRectLower_; }
    const KTVerts& copyRectUpper() const { return copyRectUpper_; }
    const KTVertGroup& copyArrow() const { return copyArrow_; }
    const KTVerts& rotateCircleInner() const { return rotateCircleInner_; }
    const KTVerts& rotateCircleOuter() const { return rotateCircleOuter_; }
    const KTVerts& crosshair(int index) const { return crosshairs_[static_cast<std::size_t>(index)]; }
    const KTVertGroup& rotateArrow() const { return rotateArrow_; }
    const KTVerts& visibilityInvisibleRect() const { return visibilityInvisibleRect_; }
    const KTVerts& stretchSemiCircleOuterValid() const { return stretchSemiCircleOuterValid_; }

private:
    // Push, translate to the point, turn by the degrees, scale by the zoom factor times the size
    // scaler; the drawing runs inside, then the matrix is popped.
    void drawAt(const QVVector2& point, double sizeScaler, double degrees, const std::function<void()>& drawing);

    std::function<double()> zoomForScreen_;
    KTVerts copyRectLower_, copyRectUpper_;
    KTVertGroup copyArrow_;
    KTVerts rotateCircleInner_, rotateCircleOuter_;
    std::array<KTVerts, 4> crosshairs_;
    KTVertGroup rotateArrow_;
    KTVerts splitCircleRedInner_, splitCircleRedOuter_, splitCircleGreenInner_, splitCircleGreenOuter_;
    KTVerts visibilityCircle_, visibilityVisibleRect_, visibilityInvisibleRect_;
    KTVerts stretchCircleInnerValid_, stretchCircleOuterValid_, stretchSemiCircleInnerValid_,
        stretchSemiCircleOuterValid_, stretchTangentLineValid_;
    KTVerts stretchCircleInnerInvalid_, stretchCircleOuterInvalid_, stretchSemiCircleInnerInvalid_,
        stretchSemiCircleOuterInvalid_, stretchTangentLineInvalid_;
};
