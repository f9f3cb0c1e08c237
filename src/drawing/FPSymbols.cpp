/*
 * Builds the vertex arrays for the editor's tool markers (copy, rotate, split, visibility and
 * stretch) once, in the constructor, in symbol units about the origin. Each draw method places its
 * arrays at a screen point through drawAt. drawAt pushes a model-view matrix that translates to
 * the point, turns by an optional angle and scales by the zoom callback times the size scaler. The
 * stretch markers exist in two complete sets built by stretchSet, one in the valid colour and one
 * in the invalid colour, and the draw methods pick a set by flag. The only vertex array made per
 * call is the line to the finger during a rotation.
 */
#include "drawing/FPSymbols.hpp"

#include "plan/FPUtilities.hpp"
#include "rendering/SHMatrixStack.hpp"

#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// Each whole circle or ring uses this many segments, and half shapes pass the same count.
constexpr std::int64_t kSectors = 30;

KTColourRGBA palette(FPColour colour) { return *FPUtilities::staticColourRGBAWithFPColourEnumValue(colour); }

// Discs are drawn at half alpha, while their rings use the full palette colour.
KTColourRGBA halfOf(FPColour colour)
{
    KTColourRGBA half = palette(colour);
    half.setAlpha(0.5);
    return half;
}

KTColourRGBA withAlpha(FPColour colour, double alpha)
{
    KTColourRGBA copy = palette(colour);
    copy.setAlpha(alpha);
    return copy;
}

// Turns radians into the degrees the matrix stack expects, so pi over 2 gives 90.
float degrees(double radians) { return static_cast<float>(radians * 180.0 / kPi); }

// A disc and a ring around it, or the half of each above the x axis.
void disc(KTVerts& verts, double radius, FPColour colour, bool half)
{
    // A half shape sweeps from 0 to pi, the half above the x axis.
    verts.generateCircleWithRadius(radius, {0, 0}, kSectors, 0, half ? kPi : 2 * kPi, halfOf(colour));
}

void ring(KTVerts& verts, double inner, double outer, const KTColourRGBA& colour, bool half = false)
{
    verts.generateRingWithInnerRadius(inner, outer, {0, 0}, kSectors, colour, colour, 0, half ? kPi : 2 * kPi);
}

void stretchSet(FPColour colour, KTVerts& circleInner, KTVerts& circleOuter, KTVerts& semiInner, KTVerts& semiOuter,
                KTVerts& tangentLine)
{
    // Corner marker: a disc of radius 9 inside a ring from 9 to 12. Edge marker: a half disc of
    // radius 12, a half ring from 12 to 16, and a 44 by 4 bar centred on the origin.
    disc(circleInner, 9, colour, false);
    ring(circleOuter, 9, 12, palette(colour));
    disc(semiInner, 12, colour, true);
    ring(semiOuter, 12, 16, palette(colour), true);
    tangentLine.generateWithRect(CGRect{{-22, -2}, {44, 4}}, palette(colour));
}

} // namespace

FPSymbols::FPSymbols(std::function<double()> zoomForScreen) : zoomForScreen_(std::move(zoomForScreen))
{
    KTColourRGBA symbol = palette(FPColourSymbol);
    // Both rectangles are 72 by 36, and the upper one is offset by 10 in x and in y from the lower
    // one.
    copyRectLower_.generateRectangleRingWithRect(CGRect{{-36, -18}, {72, 36}}, 4, symbol);
    copyRectUpper_.generateRectangleRingWithRect(CGRect{{-26, -8}, {72, 36}}, 4, symbol);
    KTSpline copyCurve(KTBezier::withOrigin({0, 0}, {10, 30}, {30, 50}, {60, 60}));
    copyArrow_.addArrowLineVertsWithSpline(copyCurve, 1.33, 20, 1.0, 0.9, 4, 10, false, symbol);

    ring(rotateCircleInner_, 6, 8.66, symbol);
    ring(rotateCircleOuter_, 36, 40, symbol);
    // Four ticks, each 16 long, run from radius 30 to radius 46 along the positive and negative x
    // and y axes.
    const QVVector2 crosshairEnds[4][2] = {{{-46, 0}, {-30, 0}}, {{30, 0}, {46, 0}}, {{0, -46}, {0, -30}}, {{0, 30}, {0, 46}}};
    for (std::size_t i = 0; i < 4; ++i)
        crosshairs_[i].generateLineWithStartPoint(crosshairEnds[i][0], crosshairEnds[i][1], 2, symbol);
    KTSpline arc(KTBezier::asApproxCircleArcWithRadius(78, 0.9707963267948966, 2.1707963267948966, {0, 0}));
    rotateArrow_.addArrowLineVertsWithSpline(arc, 1.33, 30, 0.0, 0.1, 4, 10, true, symbol);

    disc(splitCircleRedInner_, 9, FPColourSplitRed, false);
    ring(splitCircleRedOuter_, 9, 12, palette(FPColourSplitRed));
    disc(splitCircleGreenInner_, 9, FPColourSplitGreen, false);
    ring(splitCircleGreenOuter_, 9, 12, palette(FPColourSplitGreen));

    visibilityCircle_.generateCircleWithRadius(7, {0, 0}, kSectors, palette(FPColourVisibilitySymbol));
    const CGRect visibilityRect{{0, -5}, {26, 10}};
    // Each bar shades from the palette colour on the left to alpha 1.0 on the right. The invisible
    // form ends at alpha 0.1 instead, so it fades along its 26-unit length.
    visibilityVisibleRect_.generateWithRectLeftColourRightColour(visibilityRect, palette(FPColourVisibilitySymbol),
                                                                 withAlpha(FPColourVisibilitySymbol, 1.0));
    visibilityInvisibleRect_.generateWithRectLeftColourRightColour(visibilityRect, palette(FPColourVisibilitySymbol),
                                                                   withAlpha(FPColourVisibilitySymbol, 0.1));

    // Valid and invalid sets share the same shapes and differ only in colour.
    stretchSet(FPColourValidStretchSymbol, stretchCircleInnerValid_, stretchCircleOuterValid_,
               stretchSemiCircleInnerValid_, stretchSemiCircleOuterValid_, stretchTangentLineValid_);
    stretchSet(FPColourInvalidStretchSymbol, stretchCircleInnerInvalid_, stretchCircleOuterInvalid_,
               stretchSemiCircleInnerInvalid_, stretchSemiCircleOuterInvalid_, stretchTangentLineInvalid_);
}

void FPSymbols::drawAt(const QVVector2& point, double sizeScaler, double degreesTurn, const std::function<void()>& drawing)
{
    // Without a callback the zoom is 1. With a zoom of 2 and a scaler of 1.5, the scale is 3, so a
    // disc of radius 9 spans a radius of 27 units.
    double zoom = zoomForScreen_ ? zoomForScreen_() : 1.0;
    auto scale = static_cast<float>(zoom * sizeScaler);
    SHMatrixStack& stack = SHMatrixStack::shared();
    // Selects the model-view matrix so that the push and pop below act on it whatever mode the
    // caller left.
    stack.matrixMode(SHMatrixStack::ModelView);
    stack.push();
    stack.translate(static_cast<float>(point.x), static_cast<float>(point.y));
    if (degreesTurn != 0)
        stack.rotateZ(static_cast<float>(degreesTurn));
    // Scaling comes after the translation and turn, so the symbol grows about its own point
    // without moving that point.
    stack.scale(scale, scale);
    drawing();
    stack.pop();
}

void FPSymbols::openGLDrawCopyAtScreenPoint(const QVVector2& point, double sizeScaler)
{
    drawAt(point, sizeScaler, 0, [&] {
        copyRectLower_.drawVerts();
        copyRectUpper_.drawVerts();
        copyArrow_.drawVerts();
    });
}

void FPSymbols::openGLDrawRotateAtScreenPoint(const QVVector2& point, double sizeScaler)
{
    drawAt(point, sizeScaler, 0, [&] {
        rotateCircleInner_.drawVerts();
        rotateCircleOuter_.drawVerts();
        for (KTVerts& crosshair : crosshairs_)
            crosshair.drawVerts();
        rotateArrow_.drawVerts();
    });
}

void FPSymbols::openGLDrawRotateDuringRotationAtScreenPoint(const QVVector2& point, double sizeScaler,
                                                           const QVVector2& fingerPoint, double rotationAngle)
{
    // The marker turns with the rotation, and the arrow is left out while a rotation is in
    // progress.
    drawAt(point, sizeScaler, degrees(rotationAngle), [&] {
        rotateCircleInner_.drawVerts();
        rotateCircleOuter_.drawVerts();
        for (KTVerts& crosshair : crosshairs_)
            crosshair.drawVerts();
    });
    // The line to the finger is made for this frame only.
    KTVerts fingerLine;
    // The line is drawn outside drawAt's matrix, so its width of 1 is not scaled by zoom.
    fingerLine.generateLineWithStartPoint(point, fingerPoint, 1, palette(FPColourSymbol));
    fingerLine.drawVerts();
}

void FPSymbols::openGLDrawSplitAtScreenPoint(const QVVector2& point, double sizeScaler, bool red)
{
    drawAt(point, sizeScaler, 0, [&] {
        (red ? splitCircleRedInner_ : splitCircleGreenInner_).drawVerts();
        (red ? splitCircleRedOuter_ : splitCircleGreenOuter_).drawVerts();
    });
}

void FPSymbols::openGLDrawVisibilityVertexMarkerAtScreenPoint(const QVVector2& point, double sizeScaler)
{
    drawAt(point, sizeScaler, 0, [&] { visibilityCircle_.drawVerts(); });
}

void FPSymbols::openGLDrawVisibilityEdgeMarkerAtScreenPoint(const QVVector2& point, double sizeScaler, double angle,
                                                           bool visible, bool firstVertex)
{
    // When this is not the first vertex, the marker is turned by 180 degrees, so the bar, which
    // runs from x 0 to 26, points back along the edge.
    double turn = degrees(angle) + (firstVertex ? 0.0 : 180.0);
    drawAt(point, sizeScaler, turn, [&] { (visible ? visibilityVisibleRect_ : visibilityInvisibleRect_).drawVerts(); });
}

void FPSymbols::openGLDrawStretchCornerAtScreenPoint(const QVVector2& point, double sizeScaler, bool valid)
{
    drawAt(point, sizeScaler, 0, [&] {
        (valid ? stretchCircleInnerValid_ : stretchCircleInnerInvalid_).drawVerts();
        (valid ? stretchCircleOuterValid_ : stretchCircleOuterInvalid_).drawVerts();
    });
}

void FPSymbols::openGLDrawStretchEdgeAtScreenPoint(const QVVector2& point, double sizeScaler, double edgeTangentAngle,
                                                   bool valid)
{
    // The extra 180 degrees turns the upper half shapes to face the other way. A tangent angle of
    // 0 gives a turn of 180, which puts the half disc below the edge.
    drawAt(point, sizeScaler, degrees(edgeTangentAngle) + 180.0, [&] {
        (valid ? stretchSemiCircleInnerValid_ : stretchSemiCircleInnerInvalid_).drawVerts();
        (valid ? stretchSemiCircleOuterValid_ : stretchSemiCircleOuterInvalid_).drawVerts();
        (valid ? stretchTangentLineValid_ : stretchTangentLineInvalid_).drawVerts();
    });
}
