#pragma once

#include "controls/FPUserSelector.hpp"
#include "library/colour/KTColourHSLA.hpp"
#include "library/geometry/KTSpline.hpp"
#include "rendering/KTVerts.hpp"

#include <cstdint>
#include <memory>
#include <optional>

class FPColourSelectorDelegate;

// The colour wheel: one colour edited in hue, saturation, lightness and alpha, each with a handle.
// About the centre, with palette radius R and barrier line radius b:
//   hue ring          2R/3 + b to R - b, all round; hue 0 at the left (angle -pi), counter-clockwise to 1;
//   saturation arc    R/3 + b to 2R/3 - b, the left half; 0 at its top end, 1 at its bottom;
//   lightness arc     the same band, the right half; minLightness at its bottom end, maxLightness at its top;
//   alpha ring        R/6 to R/3 - b; the maximum at the centre, the minimum at the ring's outer edge;
//   bullseye          a disc of radius R/6 in the current colour.
// Each end of the two arcs lies on the line x = -b or x = +b, leaving a strip 2b wide about the
// vertical axis. The vertex arrays are built once; a change of colour rewrites only the vertex
// colours of the saturation, lightness and alpha arrays and the bullseye's colour.
class FPColourSelector final : public FPUserSelector {
public:
    // The pan types: which handle a pan moves.
    enum PanType : std::int64_t { kPanTypeHue = 0, kPanTypeSaturation = 1, kPanTypeLightness = 2, kPanTypeAlpha = 3 };

    FPColourSelector(double paletteRadius, double barrierLineRadius, double markerRadius, std::int64_t sectors);

    // The one wheel of the application, made on first request: R = 120, b = 4 on a tablet (the
    // desktop), R = 78, b = 2.6 on a phone; markers of radius 12, 50 sectors.
    static const std::shared_ptr<FPColourSelector>& reuseableColourSelector();
    // Tests only: the next request makes a new wheel (for the device idiom in force then).
    static void releaseReuseableColourSelector();

    void resetToColourHSLA(const KTColourHSLA& colour);
    void resetToColourHSLA(const KTColourHSLA& colour, double minAlpha, double maxAlpha, double minLightness,
                           double maxLightness);
    void colourHueVerts();
    void recolour();
    void repositionMarkers();
    double hueFromHueMarkerPosition() const;
    double saturationFromSaturationMarkerPosition() const;
    double lightnessFromLightnessMarkerPosition() const;
    double alphaFromAlphaMarkerPosition() const;
    void calculationColourFromMarkers();
    void markerPositionHasChangedAndPanHasFinished(bool panHasFinished);
    // Each handle follows a local point, kept within its own ring or arc.
    void setHuePosition(const QVVector2& point);
    void setSaturationPosition(const QVVector2& point);
    void setLightnessPosition(const QVVector2& point);
    void setAlphaPosition(const QVVector2& point);

    // Touch-hub operations; see FPUserSelector.
    void repositionUserSelector() override;
    void setDelegate(FPUserSelectorDelegate* delegate) override;
    using FPUserSelector::setDelegate;
    void endPan() override;
    bool attemptToUseTapAtPoint(const KTVector2& point) override;
    bool startPanAtPoint(const KTVector2& point) override;
    void progressPanWithUserTranslation(const KTVector2& translation) override;
    void restoreFromCancelledPan() override;
    void openglDrawUserSelectorVertsRaw() override;

    // ---- Fields -----------------------------------------------------------------------------
    double minAlpha() const { return minAlpha_; }
    double maxAlpha() const { return maxAlpha_; }
    double minLightness() const { return minLightness_; }
    double maxLightness() const { return maxLightness_; }
    const KTColourHSLA& colourHSLA() const { return colourHSLA_; }
    const QVVector2& huePosition() const { return huePosition_; }
    const QVVector2& saturationPosition() const { return saturationPosition_; }
    const QVVector2& lightnessPosition() const { return lightnessPosition_; }
    const QVVector2& alphaPosition() const { return alphaPosition_; }
    std::int64_t panType() const { return panType_; }
    const KTVector2& centre() const { return centre_; }
    double paletteRadius() const { return paletteRadius_; }
    double barrierLineRadius() const { return barrierLineRadius_; }
    double hueRadiusInner() const { return hueRadiusInner_; }
    double hueRadiusOuter() const { return hueRadiusOuter_; }
    double saturationAndLightnessRadiusInner() const { return saturationAndLightnessRadiusInner_; }
    double saturationAndLightnessRadiusMiddle() const { return saturationAndLightnessRadiusMiddle_; }
    double saturationAndLightnessRadiusOuter() const { return saturationAndLightnessRadiusOuter_; }
    double alphaRadiusOuter() const { return alphaRadiusOuter_; }
    double alphaRadiusInner() const { return alphaRadiusInner_; }
    double saturationAngleInnerStart() const { return saturationAngleInnerStart_; }
    double saturationAngleInnerEnd() const { return saturationAngleInnerEnd_; }
    double lightnessAngleInnerStart() const { return lightnessAngleInnerStart_; }
    double lightnessAngleInnerEnd() const { return lightnessAngleInnerEnd_; }
    const KTVerts& hueVerts() const { return *hueVerts_; }
    const KTVerts& saturationVerts() const { return *saturationVerts_; }
    const KTVerts& lightnessVerts() const { return *lightnessVerts_; }
    const KTVerts& alphaVerts() const { return *alphaVerts_; }
    const KTVerts& bullseyeVerts() const { return *bullseyeVerts_; }
    const KTVerts& checkedVerts() const { return *checkedVerts_; }

private:
    FPColourSelectorDelegate* colourDelegate() const;
    // The handle a touch at the local point moves, or none when the touch is off the wheel.
    std::optional<PanType> panTypeForLocalPoint(const QVVector2& point) const;
    void setPositionOfPanType(std::int64_t panType, const QVVector2& point);
    QVVector2& positionOfPanType(PanType panType);
    // Shared by the saturation and the lightness handle: the band's radii, the arc's angles.
    QVVector2 positionInArc(const QVVector2& point, double angleStart, double angleEnd, bool raiseNegativeAngles) const;

    double minAlpha_ = 0;
    double maxAlpha_ = 1;
    double minLightness_ = 0;
    double maxLightness_ = 1;
    KTColourHSLA colourHSLA_;
    QVVector2 huePosition_;
    QVVector2 saturationPosition_;
    QVVector2 lightnessPosition_;
    QVVector2 alphaPosition_;
    std::int64_t panType_ = kPanTypeHue;
    KTVector2 centre_;
    double paletteRadius_ = 0;
    double barrierLineRadius_ = 0;
    double hueRadiusInner_ = 0;
    double hueRadiusOuter_ = 0;
    double saturationAndLightnessRadiusInner_ = 0;
    double saturationAndLightnessRadiusMiddle_ = 0;
    double saturationAndLightnessRadiusOuter_ = 0;
    double alphaRadiusOuter_ = 0;
    double alphaRadiusInner_ = 0;
    double saturationAngleOuterStart_ = 0;
    double saturationAngleOuterEnd_ = 0;
    double saturationAngleInnerStart_ = 0;
    double saturationAngleInnerEnd_ = 0;
    double lightnessAngleOuterStart_ = 0;
    double lightnessAngleOuterEnd_ = 0;
    double lightnessAngleInnerStart_ = 0;
    double lightnessAngleInnerEnd_ = 0;
    std::unique_ptr<KTVerts> hueVerts_;
    std::unique_ptr<KTVerts> saturationVerts_;
    std::unique_ptr<KTVerts> lightnessVerts_;
    std::unique_ptr<KTVerts> alphaVerts_;
    std::unique_ptr<KTVerts> bullseyeVerts_;
    KTSpline outlineSpline_;
    std::unique_ptr<KTVertGroup> outlineVertGroup_;
    std::unique_ptr<KTVertGroup> outlineShadowVertGroup_;
    std::unique_ptr<KTVerts> checkedVerts_;
    std::int64_t sectors_ = 0;
};
