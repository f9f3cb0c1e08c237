/*
 * Carries the colour wheel's behaviour: the constructor lays out and builds every vertex array
 * once; the colour and the four handle positions are then kept in step both ways. Inward, a tap or
 * pan is made local to the wheel's position, panTypeForLocalPoint picks the handle by the ring
 * under the touch, the matching setter clamps the handle into its ring or arc,
 * calculationColourFromMarkers reads all four components back, recolour rewrites the vertex
 * colours, and the delegate hears of it. Outward, resetToColourHSLA (reached from setDelegate)
 * stores the colour and limits and places the handles with repositionMarkers. One shared wheel
 * lives in a function-local static.
 */
#include "controls/FPColourSelector.hpp"

#include "library/device/KTDevice.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "plan/FPColourSelectorDelegate.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/SHTexture.hpp"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Thin forwards to KTUtilities, so that every mapping between a component and an angle or radius
// below reads the same way; clip is passed through unchanged.
double normalise(double value, double minimum, double maximum, bool clip)
{
    return KTUtilities::normaliseDenormalisedValue(value, minimum, maximum, clip);
}

double denormalise(double value, double minimum, double maximum, bool clip)
{
    return KTUtilities::denormaliseNormalisedValue(value, minimum, maximum, clip);
}

// The angle of a local point about the centre: atan2, counter-clockwise from +x, -pi to pi.
double angleOfPoint(const QVVector2& point) { return std::atan2(point.y, point.x); }

double distanceOfPoint(const QVVector2& point) { return std::hypot(point.x, point.y); }

// Half the angle that the strip of half-width b about the vertical axis takes from a circle of
// radius r, in single precision.
double barrierAngle(double barrierLineRadius, double radius)
{
    // Example with R = 120, b = 4: at the band's outer radius 76 this gives asin(4/76), about
    // 0.053 rad; at its inner radius 44, asin(4/44), about 0.091 rad. The smaller the radius, the
    // wider the gap.
    return std::asin(static_cast<float>(barrierLineRadius) / static_cast<float>(radius));
}

void setVertexPairColour(GLKVector4* colours, std::int64_t pair, const QVColour& outer, const QVColour& inner)
{
    // Pair k fills entries 2k (outer vertex) and 2k + 1 (inner vertex), so each array must hold at
    // least 2 * (sectors + 1) colours for the loops below.
    colours[2 * pair] = {static_cast<float>(outer[0]), static_cast<float>(outer[1]), static_cast<float>(outer[2]),
                         static_cast<float>(outer[3])};
    colours[2 * pair + 1] = {static_cast<float>(inner[0]), static_cast<float>(inner[1]),
                             static_cast<float>(inner[2]), static_cast<float>(inner[3])};
}

std::shared_ptr<FPColourSelector>& reuseableStorage()
{
    // The shared wheel lives until releaseReuseableColourSelector or program exit; every caller of
    // reuseableColourSelector gets a reference to this one pointer.
    static std::shared_ptr<FPColourSelector> selector;
    return selector;
}

} // namespace

FPColourSelector::FPColourSelector(double paletteRadius, double barrierLineRadius, double markerRadius,
                                   std::int64_t sectors)
    : colourHSLA_(KTColourHSLA::initWithWhite(0, 1)),
      paletteRadius_(paletteRadius),
      barrierLineRadius_(barrierLineRadius),
      sectors_(sectors)
{
    // The palette is cut into thirds of R, each band narrowed by b at its borders. With R = 120, b
    // = 4: hue 84 to 116, saturation and lightness 44 to 76 (handles at 60), alpha 20 to 36,
    // bullseye radius 20.
    const double r = paletteRadius, b = barrierLineRadius;
    hueRadiusInner_ = 2 * r / 3 + b;
    hueRadiusOuter_ = r - b;
    saturationAndLightnessRadiusInner_ = r / 3 + b;
    saturationAndLightnessRadiusOuter_ = 2 * r / 3 - b;
    saturationAndLightnessRadiusMiddle_ = (saturationAndLightnessRadiusInner_ + saturationAndLightnessRadiusOuter_) / 2;
    alphaRadiusOuter_ = r / 3 - b;
    alphaRadiusInner_ = r / 6;
    // Each arc end lies on the line x = ±b, so the angle it leaves is larger on the inner edge
    // than on the outer one; start and end angles are therefore computed per edge.
    const double outerGap = barrierAngle(b, saturationAndLightnessRadiusOuter_);
    const double innerGap = barrierAngle(b, saturationAndLightnessRadiusInner_);
    saturationAngleOuterStart_ = kPi / 2 + outerGap;
    saturationAngleOuterEnd_ = 3 * kPi / 2 - outerGap;
    saturationAngleInnerStart_ = kPi / 2 + innerGap;
    saturationAngleInnerEnd_ = 3 * kPi / 2 - innerGap;
    lightnessAngleOuterStart_ = outerGap - kPi / 2;
    lightnessAngleOuterEnd_ = kPi / 2 - outerGap;
    lightnessAngleInnerStart_ = innerGap - kPi / 2;
    lightnessAngleInnerEnd_ = kPi / 2 - innerGap;

    setMarkerVertGroup(createMarkerVertGroupWithRadius(markerRadius, sectors));

    // The two short strokes close the strip between the saturation and lightness arcs.
    const QVVector2 centre = centre_;
    // The outline is one spline: the two short vertical strokes at x = 0 between the thirds, then
    // the three circles at R, 2R/3 and R/3.
    outlineSpline_ = KTSpline(QVVector2 {0, r / 3}, QVVector2 {0, 2 * r / 3});
    outlineSpline_.appendBeziersInSpline(KTSpline(QVVector2 {0, -r / 3}, QVVector2 {0, -2 * r / 3}), true);
    for (double radius : {r, 2 * r / 3, r / 3})
        outlineSpline_.appendBeziersInSpline(KTSpline::asCircleArcWithRadius(radius, centre), true);
    // Integer division: 50 sectors give 12 steps per curve.
    const std::int64_t stepsPerCurve = sectors / 4;
    outlineVertGroup_ = std::make_unique<KTVertGroup>();
    // The outline is half the width of its grey shadow (b = 4: 2.375 against 4.75), and the shadow
    // is drawn first, so a grey rim shows on both sides of each line.
    outlineVertGroup_->addLineVertsWithBeziersFromSpline(outlineSpline_, (b + 0.75) / 2, stepsPerCurve, true, false, 20,
                                                         KTColourHSLA::initWithWhite(0, 1));
    outlineShadowVertGroup_ = std::make_unique<KTVertGroup>();
    outlineShadowVertGroup_->addLineVertsWithBeziersFromSpline(outlineSpline_, b + 0.75, stepsPerCurve,
                                                               KTColourHSLA::initWithWhite(0.5, 1));

    // A checked square behind the alpha ring, so that translucent colours show as such.
    const KTColourHSLA white = KTColourHSLA::initWithWhite(1, 1);
    checkedVerts_ = std::make_unique<KTVerts>();
    // The square spans -R/3 to R/3 on both axes and so covers the whole alpha ring; the texture
    // repeats so the checks tile rather than stretch.
    checkedVerts_->generateRegionWithKTSpline1(KTSpline(QVVector2 {-r / 3, r / 3}, QVVector2 {r / 3, r / 3}),
                                               KTSpline(QVVector2 {-r / 3, -r / 3}, QVVector2 {r / 3, -r / 3}), white,
                                               white, 2, "checks.png", 1);
    if (const auto& checks = checkedVerts_->texture())
        checks->setTexParameters(SHTextureFilter::Linear, SHTextureFilter::Linear, SHTextureWrap::Repeat,
                                 SHTextureWrap::Repeat);

    hueVerts_ = std::make_unique<KTVerts>();
    hueVerts_->generateRingWithInnerRadius(hueRadiusInner_, hueRadiusOuter_, centre, sectors, white, white, -kPi, kPi,
                                           -kPi, kPi);
    saturationVerts_ = std::make_unique<KTVerts>();
    saturationVerts_->generateRingWithInnerRadius(saturationAndLightnessRadiusInner_, saturationAndLightnessRadiusOuter_,
                                                  centre, sectors, white, white, saturationAngleInnerStart_,
                                                  saturationAngleInnerEnd_, saturationAngleOuterStart_,
                                                  saturationAngleOuterEnd_);
    lightnessVerts_ = std::make_unique<KTVerts>();
    lightnessVerts_->generateRingWithInnerRadius(saturationAndLightnessRadiusInner_, saturationAndLightnessRadiusOuter_,
                                                 centre, sectors, white, white, lightnessAngleInnerStart_,
                                                 lightnessAngleInnerEnd_, lightnessAngleOuterStart_,
                                                 lightnessAngleOuterEnd_);
    alphaVerts_ = std::make_unique<KTVerts>();
    alphaVerts_->generateRingWithInnerRadius(alphaRadiusInner_, alphaRadiusOuter_, centre, sectors, white, white, -kPi,
                                             kPi, -kPi, kPi);
    bullseyeVerts_ = std::make_unique<KTVerts>();
    bullseyeVerts_->generateCircleWithRadius(r / 6, centre, sectors, colourHSLA_);

    // The hue ring's colours never depend on the current colour, so they are set here alone;
    // recolour and repositionMarkers then fit the other arrays and the handles to the starting
    // colour.
    colourHueVerts();
    recolour();
    repositionMarkers();
}

const std::shared_ptr<FPColourSelector>& FPColourSelector::reuseableColourSelector()
{
    std::shared_ptr<FPColourSelector>& selector = reuseableStorage();
    if (!selector) {
        // The idiom is read only when the wheel is first made; later requests return the same
        // wheel whatever the device reports.
        if (KTDevice::isPhone())
            selector = std::make_shared<FPColourSelector>(78, 2.6, 12, 50);
        else
            selector = std::make_shared<FPColourSelector>(120, 4, 12, 50);
    }
    return selector;
}

void FPColourSelector::releaseReuseableColourSelector() { reuseableStorage().reset(); }

void FPColourSelector::resetToColourHSLA(const KTColourHSLA& colour)
{
    // Only the components are taken from the argument; the wheel's own colour object is kept.
    colourHSLA_.setHSLA(colour.hsla());
    recolour();
    repositionMarkers();
}

void FPColourSelector::resetToColourHSLA(const KTColourHSLA& colour, double minAlpha, double maxAlpha,
                                         double minLightness, double maxLightness)
{
    // The limits must be stored before the reset, since recolour and repositionMarkers both read
    // them.
    minAlpha_ = minAlpha;
    maxAlpha_ = maxAlpha;
    minLightness_ = minLightness;
    maxLightness_ = maxLightness;
    resetToColourHSLA(colour);
}

// Pair k of the ring (outer vertex, then inner) lies at angle -pi + 2 pi k / n.
void FPColourSelector::colourHueVerts()
{
    GLKVector4* colours = hueVerts_->colorGLVertData()->colourData();
    // Runs to k = sectors inclusive, so the last pair repeats hue 1 at angle pi and closes the
    // ring. With 50 sectors, pair 25 has hue 0.5 at angle 0, the right-hand side, matching where
    // repositionMarkers puts hue 0.5.
    for (std::int64_t k = 0; k <= sectors_; ++k) {
        QVColour rgba = KTColourHSLA(static_cast<double>(k) / static_cast<double>(sectors_), 1, 0.5, 1).rgba();
        setVertexPairColour(colours, k, rgba, rgba);
    }
}

void FPColourSelector::recolour()
{
    const double h = colourHSLA_.hue(), s = colourHSLA_.saturation(), l = colourHSLA_.lightness();
    GLKVector4* saturationColours = saturationVerts_->colorGLVertData()->colourData();
    GLKVector4* lightnessColours = lightnessVerts_->colorGLVertData()->colourData();
    GLKVector4* alphaColours = alphaVerts_->colorGLVertData()->colourData();
    QVColour rgba = colourHSLA_.rgba();
    // The alpha ring varies only across its width: every outer vertex gets minAlpha, every inner
    // one maxAlpha, in the current colour.
    QVColour outerAlpha = rgba, innerAlpha = rgba;
    outerAlpha[3] = minAlpha_;
    innerAlpha[3] = maxAlpha_;
    for (std::int64_t k = 0; k <= sectors_; ++k) {
        const double f = static_cast<double>(k) / static_cast<double>(sectors_);
        QVColour saturation = KTColourHSLA(h, f, l, 1).rgba();
        setVertexPairColour(saturationColours, k, saturation, saturation);
        // The lightness gradient covers only the delegate's range, not 0 to 1.
        QVColour lightness = KTColourHSLA(h, s, minLightness_ + f * (maxLightness_ - minLightness_), 1).rgba();
        setVertexPairColour(lightnessColours, k, lightness, lightness);
        setVertexPairColour(alphaColours, k, outerAlpha, innerAlpha);
    }
    // The bullseye shows the current colour at the maximum alpha, whatever the alpha handle says.
    KTColourHSLA bullseye = colourHSLA_;
    bullseye.setAlpha(maxAlpha_);
    bullseyeVerts_->setUniformColour(bullseye);
}

void FPColourSelector::repositionMarkers()
{
    const double h = colourHSLA_.hue(), s = colourHSLA_.saturation(), l = colourHSLA_.lightness();
    // Hue 0 maps to angle -pi (the left) and 0.5 to angle 0. Saturation and lightness use the
    // inner edge's angles, the narrowest, so a handle at any radius of the band stays inside the
    // drawn arc.
    huePosition_ = KTUtilities::circlePointAtAngle(denormalise(h, -kPi, kPi, true), (hueRadiusInner_ + hueRadiusOuter_) / 2);
    saturationPosition_ = KTUtilities::circlePointAtAngle(
        denormalise(s, saturationAngleInnerStart_, saturationAngleInnerEnd_, false), saturationAndLightnessRadiusMiddle_);
    // Lightness is first placed within the delegate's range, clipped: with the range 0.2 to 0.8, a
    // lightness of 0.5 gives t = 0.5 and a handle at angle 0, straight right.
    const double t = normalise(l, minLightness_, maxLightness_, true);
    lightnessPosition_ = KTUtilities::circlePointAtAngle(
        denormalise(t, lightnessAngleInnerStart_, lightnessAngleInnerEnd_, false), saturationAndLightnessRadiusMiddle_);
    // Full alpha sits at the centre, the minimum at the ring's outer edge. Without a range of
    // alpha (an opaque-only delegate) the only alpha the wheel gives is the maximum: the centre.
    const double alpha = colourHSLA_.alpha();
    if (alpha > maxAlpha_ - 0.01 || !(maxAlpha_ > minAlpha_)) {
        alphaPosition_ = {0, 0};
    } else {
        const double a = normalise(alpha, minAlpha_, maxAlpha_, true);
        // Example with R = 120, b = 4, alpha range 0 to 1 and alpha 0.5: a = 0.5, and the handle
        // goes straight up at distance 20 + 0.5 * (36 - 20) = 28.
        alphaPosition_ = {0, denormalise(1 - a, paletteRadius_ / 6, paletteRadius_ / 3 - barrierLineRadius_, true)};
    }
}

double FPColourSelector::hueFromHueMarkerPosition() const
{
    return normalise(angleOfPoint(huePosition_), -kPi, kPi, true);
}

double FPColourSelector::saturationFromSaturationMarkerPosition() const
{
    double angle = angleOfPoint(saturationPosition_);
    // atan2 gives the lower-left quarter negative angles; adding 2 pi brings them into the
    // saturation arc's range, which runs past pi.
    if (angle < 0)
        angle += 2 * kPi;
    return normalise(angle, saturationAngleInnerStart_, saturationAngleInnerEnd_, true);
}

double FPColourSelector::lightnessFromLightnessMarkerPosition() const
{
    // The lightness angles already lie within atan2's range, so no shift is needed; the clip is
    // left to the final mapping into the delegate's range.
    const double t = normalise(angleOfPoint(lightnessPosition_), lightnessAngleInnerStart_, lightnessAngleInnerEnd_, false);
    return denormalise(t, minLightness_, maxLightness_, true);
}

double FPColourSelector::alphaFromAlphaMarkerPosition() const
{
    // Any distance up to R/6, the bullseye, reads as the maximum alpha; this is what lets a handle
    // at the centre mean full alpha.
    const double t = normalise(distanceOfPoint(alphaPosition_), paletteRadius_ / 6,
                               paletteRadius_ / 3 - barrierLineRadius_, true);
    return denormalise(1 - t, minAlpha_, maxAlpha_, true);
}

void FPColourSelector::calculationColourFromMarkers()
{
    // All four components are read back each time, not only the one whose handle moved.
    colourHSLA_.setHue(hueFromHueMarkerPosition());
    colourHSLA_.setSaturation(saturationFromSaturationMarkerPosition());
    colourHSLA_.setLightness(lightnessFromLightnessMarkerPosition());
    colourHSLA_.setAlpha(alphaFromAlphaMarkerPosition());
}

// The handles stay where they were put; they are not moved back onto the colour.
void FPColourSelector::markerPositionHasChangedAndPanHasFinished(bool panHasFinished)
{
    // The colour must be recomputed before recolour, which draws the gradients from it.
    calculationColourFromMarkers();
    recolour();
    FPColourSelectorDelegate* receiver = colourDelegate();
    if (!receiver)
        return;
    // colourDuringPan is sent on every change, including the last, so a tap or a cancel reports
    // both during and after.
    receiver->colourDuringPan(*this, KTColourHSLA(colourHSLA_));
    // The edit may have deleted the delegate.
    if (panHasFinished && (receiver = colourDelegate()))
        receiver->colourAfterPan(*this, KTColourHSLA(colourHSLA_));
}

void FPColourSelector::setHuePosition(const QVVector2& point)
{
    const double c = angleOfPoint(point), d = distanceOfPoint(point);
    // Only the radius is clamped into the ring; the angle, and so the hue, is kept.
    if (d > hueRadiusOuter_)
        huePosition_ = KTUtilities::circlePointAtAngle(c, hueRadiusOuter_);
    else if (d < hueRadiusInner_)
        huePosition_ = KTUtilities::circlePointAtAngle(c, hueRadiusInner_);
    else
        huePosition_ = point;
}

QVVector2 FPColourSelector::positionInArc(const QVVector2& point, double angleStart, double angleEnd,
                                          bool raiseNegativeAngles) const
{
    const double d = distanceOfPoint(point);
    double c = angleOfPoint(point);
    double radius = d;
    bool radiusLimited = true;
    // The radius is clamped into the band first; the angle is then clamped to the arc's ends. For
    // the saturation arc a point on the right above the axis goes to the top end and one below
    // goes to the bottom end, since its raised angle passes the end.
    if (d > saturationAndLightnessRadiusOuter_)
        radius = saturationAndLightnessRadiusOuter_;
    else if (d < saturationAndLightnessRadiusInner_)
        radius = saturationAndLightnessRadiusInner_;
    else
        radiusLimited = false;
    // For the saturation arc (-50, -10) has angle about -2.94, raised to 3.34, inside 1.66 to 4.62
    // when R = 120, b = 4.
    if (raiseNegativeAngles && c < 0)
        c += 2 * kPi;
    if (c > angleEnd)
        return KTUtilities::circlePointAtAngle(angleEnd, radius);
    if (c < angleStart)
        return KTUtilities::circlePointAtAngle(angleStart, radius);
    if (radiusLimited)
        return KTUtilities::circlePointAtAngle(c, radius);
    return point;
}

void FPColourSelector::setSaturationPosition(const QVVector2& point)
{
    saturationPosition_ = positionInArc(point, saturationAngleInnerStart_, saturationAngleInnerEnd_, true);
}

void FPColourSelector::setLightnessPosition(const QVVector2& point)
{
    lightnessPosition_ = positionInArc(point, lightnessAngleInnerStart_, lightnessAngleInnerEnd_, false);
}

// No inner limit: the handle may reach the centre (full alpha).
void FPColourSelector::setAlphaPosition(const QVVector2& point)
{
    const double d = distanceOfPoint(point);
    // Beyond the ring the handle is pulled in along its own direction to the outer radius.
    if (d > alphaRadiusOuter_)
        alphaPosition_ = KTUtilities::circlePointAtAngle(angleOfPoint(point), alphaRadiusOuter_);
    else
        alphaPosition_ = point;
}

// The wheel touches the right edge of the padded safe area, centred vertically.
void FPColourSelector::repositionUserSelector()
{
    // Moving the centre left by R makes the wheel's rightmost point touch the padded edge.
    CGPoint edge = KTUtilities::positionOfPointInRect(FPUtilities::viewPortSafeAreaPadded(), 1, 0.5);
    setPosition(KTVector2(edge.x - paletteRadius_, edge.y));
}

void FPColourSelector::setDelegate(FPUserSelectorDelegate* delegate)
{
    // With no delegate, or one that is not a colour delegate, the wheel keeps its earlier colour
    // and limits.
    FPUserSelector::setDelegate(delegate);
    FPColourSelectorDelegate* receiver = colourDelegate();
    if (!receiver)
        return;
    KTColourHSLA colour = receiver->getResetColourHSLA(*this);
    const double minAlpha = receiver->minimumPaletteAlpha(*this);
    const double maxAlpha = receiver->maximumPaletteAlpha(*this);
    const double minLightness = receiver->minimumPaletteLightness(*this);
    const double maxLightness = receiver->maximumPaletteLightness(*this);
    resetToColourHSLA(colour, minAlpha, maxAlpha, minLightness, maxLightness);
}

void FPColourSelector::endPan()
{
    FPUserSelector::endPan();
    // After the base ends the pan, the delegate receives the final colour.
    if (FPColourSelectorDelegate* receiver = colourDelegate())
        receiver->colourAfterPan(*this, KTColourHSLA(colourHSLA_));
}

std::optional<FPColourSelector::PanType> FPColourSelector::panTypeForLocalPoint(const QVVector2& point) const
{
    const double r = paletteRadius_;
    const double distanceSquared = point.x * point.x + point.y * point.y;
    // Written as a negation so that a non-finite distance is also rejected.
    if (!(distanceSquared <= r * r))
        return std::nullopt;
    const double d = std::sqrt(distanceSquared);
    // The bands split at R/3 and 2R/3 regardless of b, so a touch on a barrier strip still picks a
    // handle. In the middle band a point exactly on the vertical axis counts as saturation; with R
    // = 120, (30, 50) lies at about 58 and angle 1.03, so it moves lightness.
    if (d < r / 3)
        return kPanTypeAlpha;
    if (d < 2 * r / 3) {
        const double angle = angleOfPoint(point);
        return angle > -kPi / 2 && angle < kPi / 2 ? kPanTypeLightness : kPanTypeSaturation;
    }
    return kPanTypeHue;
}

QVVector2& FPColourSelector::positionOfPanType(PanType panType)
{
    switch (panType) {
    case kPanTypeHue: return huePosition_;
    case kPanTypeSaturation: return saturationPosition_;
    case kPanTypeLightness: return lightnessPosition_;
    // Alpha and every other value share the fall-through.
    case kPanTypeAlpha: break;
    }
    return alphaPosition_;
}

void FPColourSelector::setPositionOfPanType(std::int64_t panType, const QVVector2& point)
{
    // Takes an integer so that a stored panType_ outside the enum moves nothing.
    switch (panType) {
    case kPanTypeHue: setHuePosition(point); break;
    case kPanTypeSaturation: setSaturationPosition(point); break;
    case kPanTypeLightness: setLightnessPosition(point); break;
    case kPanTypeAlpha: setAlphaPosition(point); break;
    default: break;
    }
}

bool FPColourSelector::attemptToUseTapAtPoint(const KTVector2& point)
{
    // Touches arrive in the wheel's parent space; subtracting the position gives the point
    // relative to the centre, where all the geometry above is set.
    const QVVector2 local = QVVector2(point) - QVVector2(position());
    std::optional<PanType> type = panTypeForLocalPoint(local);
    if (!type)
        return false;
    if (FPColourSelectorDelegate* receiver = colourDelegate())
        receiver->colourPanWillStart(*this);
    setPositionOfPanType(*type, local);
    // A tap is a complete edit: the clamped handle sets the colour and the delegate hears both
    // during and after.
    markerPositionHasChangedAndPanHasFinished(true);
    return true;
}

// The colour is that of the limited position (every conversion clips), but the handle is drawn
// under the finger until the first step.
bool FPColourSelector::startPanAtPoint(const KTVector2& point)
{
    const QVVector2 local = QVVector2(point) - QVVector2(position());
    std::optional<PanType> type = panTypeForLocalPoint(local);
    if (!type)
        return false;
    if (FPColourSelectorDelegate* receiver = colourDelegate())
        receiver->colourPanWillStart(*this);
    // Clamping first makes the backup the clamped start, so later translations are measured from
    // inside the ring; the raw point is then put back as the handle.
    setPositionOfPanType(*type, local);
    panType_ = *type;
    setPrePanBackupPosition(positionOfPanType(*type));
    positionOfPanType(*type) = local;
    markerPositionHasChangedAndPanHasFinished(false);
    return true;
}

void FPColourSelector::progressPanWithUserTranslation(const KTVector2& translation)
{
    // Ignores a pan whose type is not one of the four handles.
    if (panType_ < kPanTypeHue || panType_ > kPanTypeAlpha)
        return;
    // The offset is from the clamped start, not from the previous step, and each step is clamped
    // afresh.
    setPositionOfPanType(panType_, prePanBackupPosition() + QVVector2(translation));
    markerPositionHasChangedAndPanHasFinished(false);
}

// Back to the colour of the pan's first touch, and the delegate is told that the pan has ended.
void FPColourSelector::restoreFromCancelledPan()
{
    if (panType_ < kPanTypeHue || panType_ > kPanTypeAlpha)
        return;
    // The backup is the clamped position of the first touch, so the colour returns to what that
    // touch gave, not to the colour before the pan.
    setPositionOfPanType(panType_, prePanBackupPosition());
    markerPositionHasChangedAndPanHasFinished(true);
}

void FPColourSelector::openglDrawUserSelectorVertsRaw()
{
    // Back to front: the checks lie under the translucent alpha ring, the shadow under the
    // outline, and the handles above everything.
    checkedVerts_->drawVerts();
    hueVerts_->drawVerts();
    saturationVerts_->drawVerts();
    lightnessVerts_->drawVerts();
    alphaVerts_->drawVerts();
    bullseyeVerts_->drawVerts();
    outlineShadowVertGroup_->drawVerts();
    outlineVertGroup_->drawVerts();
    for (const QVVector2* handle : {&huePosition_, &saturationPosition_, &lightnessPosition_, &alphaPosition_})
        drawMarkerAtPoint(*handle);
}

FPColourSelectorDelegate* FPColourSelector::colourDelegate() const
{
    // Null whenever the delegate is missing or is not a colour delegate, which every caller above
    // tests before use.
    return dynamic_cast<FPColourSelectorDelegate*>(delegate());
}
