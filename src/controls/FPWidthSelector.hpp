#pragma once

#include "controls/FPUserSelector.hpp"
#include "library/geometry/KTPolygon.hpp"
#include "rendering/KTVerts.hpp"

#include <cstdint>
#include <memory>

class FPWidthSelectorDelegate;

// The width slider: one number between a minimum and a maximum. The slider is a wedge of width W
// and height H about the centre, thin at the left (the minimum) and tall at the right (the
// maximum); only the handle's x counts. A value beyond the limits shows the handle at the nearer
// end.
//
// A pan that is called off gives the value from before the pan back to the delegate, which
// restores it (regenerating what depends on it) and ends its edit as unchanged.
class FPWidthSelector final : public FPUserSelector {
public:
    FPWidthSelector(double sliderWidth, double sliderHeight, double markerRadius, std::int64_t sectors);

    // The one slider of the application, made on first request: W = 200, H = 50 on a tablet (the
    // desktop), W = 100, H = 25 on a phone; a marker of radius 12, 50 sectors.
    static const std::shared_ptr<FPWidthSelector>& reuseableWidthSelector();
    // Tests only: the next request makes a new slider (for the device idiom in force then).
    static void releaseReuseableWidthSelector();

    void repositionMarker();
    // The handle goes to the local point, projected into the wedge or onto its nearest edge.
    void setMarkerPosition(const QVVector2& point, bool panHasFinished);
    void calculuateWidthFromMarker();
    void markerPositionHasChangedAndPanHasFinished(bool panHasFinished);

    // Touch-hub operations; see FPUserSelector.
    void repositionUserSelector() override;
    bool attemptToUseTapAtPoint(const KTVector2& point) override;
    bool startPanAtPoint(const KTVector2& point) override;
    void progressPanWithUserTranslation(const KTVector2& translation) override;
    void endPan() override;
    void restoreFromCancelledPan() override;
    void setDelegate(FPUserSelectorDelegate* delegate) override;
    using FPUserSelector::setDelegate;
    void openglDrawUserSelectorVertsRaw() override;

    // ---- Fields -----------------------------------------------------------------------------
    double output() const { return output_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    const QVVector2& markerPosition() const { return markerPosition_; }
    const QVVector2& centre() const { return centre_; }
    double sliderWidth() const { return sliderWidth_; }
    double sliderHeight() const { return sliderHeight_; }
    const KTPolygon& sliderPolygon() const { return sliderPolygon_; }
    const KTVerts& sliderVerts() const { return *sliderVerts_; }

private:
    FPWidthSelectorDelegate* widthDelegate() const;
    // Whether the local point lies in the wedge's bounding rectangle, edges included.
    bool sliderContainsLocalPoint(const QVVector2& point) const;

    double output_ = 0.5;
    double minimum_ = 0;
    double maximum_ = 1;
    QVVector2 markerPosition_;
    QVVector2 centre_;
    double sliderWidth_ = 0;
    double sliderHeight_ = 0;
    KTPolygon sliderPolygon_;
    std::unique_ptr<KTVerts> sliderVerts_;
    std::unique_ptr<KTVertGroup> outlineVertGroup_;
    // The value when the current pan began, given back when the pan is called off.
    double prePanOutput_ = 0.5;
};
