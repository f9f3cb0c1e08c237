/*
 * Maps the handle's x across a wedge linearly onto the delegate's range. Taps and pans are tested
 * against the wedge's bounding box, projected into the wedge, turned into output_ and reported to
 * the delegate: on every move, after a tap or a pan's end, and with the pre-pan value on a cancel.
 * setDelegate pulls the limits and the reset value from the delegate. One shared instance is made
 * lazily, sized for the device.
 */
#include "controls/FPWidthSelector.hpp"

#include "library/colour/KTColourHSLA.hpp"
#include "library/device/KTDevice.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "library/geometry/KTSpline.hpp"
#include "plan/FPUtilities.hpp"
#include "plan/FPWidthSelectorDelegate.hpp"

#include <cmath>

namespace {

std::shared_ptr<FPWidthSelector>& reuseableStorage()
{
    // A function-local static, built on first use; releaseReuseableWidthSelector resets this same
    // pointer.
    static std::shared_ptr<FPWidthSelector> selector;
    return selector;
}

// Where a value lies between the limits, 0 to 1. Limits with no room between them (an unknown
// setting) put the handle at the left end rather than at no place at all.
double normalisedValue(double value, double minimum, double maximum)
{
    // The negated test also catches NaN limits.
    if (!(maximum > minimum))
        return 0;
    return KTUtilities::normaliseDenormalisedValue(value, minimum, maximum, true);
}

} // namespace

FPWidthSelector::FPWidthSelector(double sliderWidth, double sliderHeight, double markerRadius, std::int64_t sectors)
    : sliderWidth_(sliderWidth), sliderHeight_(sliderHeight)
{
    setMarkerVertGroup(createMarkerVertGroupWithRadius(markerRadius, sectors));
    const double w = sliderWidth / 2, h = sliderHeight / 2;
    // For W = 200, H = 50 the left edge runs from y = -6.25 to 6.25 and the right edge from -25 to
    // 25.
    sliderPolygon_ = KTPolygon(std::vector<KTVector2> {KTVector2(-w, -h / 4), KTVector2(w, -h), KTVector2(w, h),
                                                       KTVector2(-w, h / 4)});
    sliderVerts_ = std::make_unique<KTVerts>();
    sliderVerts_->generatePolygonWithConvexPolygon(sliderPolygon_, KTColourHSLA::initWithWhite(0, 1));
    outlineVertGroup_ = std::make_unique<KTVertGroup>();
    outlineVertGroup_->addLineVertsWithBeziersFromSpline(KTSpline(sliderPolygon_), 0.025 * sliderWidth, 10, true, true,
                                                         20, KTColourHSLA::initWithWhite(0.5, 1));
    // With the default 0.5 over 0 to 1 the handle starts at x = 0, the centre.
    repositionMarker();
}

const std::shared_ptr<FPWidthSelector>& FPWidthSelector::reuseableWidthSelector()
{
    std::shared_ptr<FPWidthSelector>& selector = reuseableStorage();
    if (!selector) {
        if (KTDevice::isPhone())
            selector = std::make_shared<FPWidthSelector>(100, 25, 12, 50);
        else
            selector = std::make_shared<FPWidthSelector>(200, 50, 12, 50);
    }
    return selector;
}

void FPWidthSelector::releaseReuseableWidthSelector() { reuseableStorage().reset(); }

void FPWidthSelector::repositionMarker()
{
    const double t = normalisedValue(output_, minimum_, maximum_);
    // For W = 200, limits 0 to 1 and output 0.25: t = 0.25, x = -100 + 0.25 x 200 = -50; y is
    // always 0 here.
    markerPosition_ = {KTUtilities::denormaliseNormalisedValue(t, -sliderWidth_ / 2, sliderWidth_ / 2, true), 0};
}

void FPWidthSelector::setMarkerPosition(const QVVector2& point, bool panHasFinished)
{
    markerPosition_ = sliderPolygon_.projectPointIntoPolygonOrOnNearestPolygonEdge(point);
    markerPositionHasChangedAndPanHasFinished(panHasFinished);
}

void FPWidthSelector::calculuateWidthFromMarker()
{
    const double t = KTUtilities::normaliseDenormalisedValue(markerPosition_.x, -sliderWidth_ / 2, sliderWidth_ / 2, true);
    // The inverse of repositionMarker: x = -50 on W = 200 gives t = 0.25, then minimum + 0.25 x
    // (maximum - minimum).
    output_ = KTUtilities::denormaliseNormalisedValue(t, minimum_, maximum_, true);
}

void FPWidthSelector::markerPositionHasChangedAndPanHasFinished(bool panHasFinished)
{
    // Computed before the delegate check, so output stays current even with no delegate.
    calculuateWidthFromMarker();
    FPWidthSelectorDelegate* receiver = widthDelegate();
    if (!receiver)
        return;
    receiver->widthDuringPan(*this, output_);
    // The edit may have deleted the delegate.
    if (panHasFinished && (receiver = widthDelegate()))
        receiver->widthAfterPan(*this, output_);
}

// The same place as the colour wheel's: against the right edge of the padded safe area, centred
// vertically, on a whole point.
void FPWidthSelector::repositionUserSelector()
{
    CGPoint edge = KTUtilities::positionOfPointInRect(FPUtilities::viewPortSafeAreaPadded(), 1, 0.5);
    // Rounding half the width keeps the centre on a whole point: for W = 200 it sits 100 points
    // left of the edge.
    setPosition(KTVector2(edge.x - std::round(sliderWidth_ / 2), edge.y));
}

bool FPWidthSelector::sliderContainsLocalPoint(const QVVector2& point) const
{
    // Corners outside the wedge still count; setMarkerPosition then projects them into it.
    return std::abs(point.x) <= sliderWidth_ / 2 && std::abs(point.y) <= sliderHeight_ / 2;
}

bool FPWidthSelector::attemptToUseTapAtPoint(const KTVector2& point)
{
    const QVVector2 local = QVVector2(point) - QVVector2(position());
    if (!sliderContainsLocalPoint(local))
        return false;
    if (FPWidthSelectorDelegate* receiver = widthDelegate())
        receiver->widthPanWillStart(*this);
    // A tap counts as a whole pan at once: start, one move and finish, with no pan state or
    // backup.
    setMarkerPosition(local, true);
    return true;
}

bool FPWidthSelector::startPanAtPoint(const KTVector2& point)
{
    const QVVector2 local = QVVector2(point) - QVVector2(position());
    if (!sliderContainsLocalPoint(local))
        return false;
    // Saved before the marker moves, so a cancel gives back the value from before the touch.
    prePanOutput_ = output_;
    if (FPWidthSelectorDelegate* receiver = widthDelegate())
        receiver->widthPanWillStart(*this);
    setMarkerPosition(local, false);
    // The backup is the projected start, so translations add to where the handle landed rather
    // than to the raw touch point.
    setPrePanBackupPosition(markerPosition_);
    return true;
}

void FPWidthSelector::progressPanWithUserTranslation(const KTVector2& translation)
{
    setMarkerPosition(prePanBackupPosition() + QVVector2(translation), false);
}

void FPWidthSelector::endPan()
{
    // Clears the pan flag before the delegate hears the final value.
    FPUserSelector::endPan();
    if (FPWidthSelectorDelegate* receiver = widthDelegate())
        receiver->widthAfterPan(*this, output_);
}

// Without this, a cancelled pan would leave the value where the finger was, a wall thickness
// without its walls regenerated, and the edit pending for whatever saved the plan next.
void FPWidthSelector::restoreFromCancelledPan()
{
    output_ = prePanOutput_;
    repositionMarker();
    if (FPWidthSelectorDelegate* receiver = widthDelegate())
        receiver->widthPanWasCancelled(*this, output_);
}

void FPWidthSelector::setDelegate(FPUserSelectorDelegate* delegate)
{
    FPUserSelector::setDelegate(delegate);
    // The cast gives none for a delegate of another kind; the limits and value then stay as they
    // were.
    FPWidthSelectorDelegate* receiver = widthDelegate();
    if (!receiver)
        return;
    minimum_ = receiver->minimumWidth(*this);
    maximum_ = receiver->maximumWidth(*this);
    output_ = receiver->getResetWidth(*this);
    repositionMarker();
}

void FPWidthSelector::openglDrawUserSelectorVertsRaw()
{
    // Fill, then outline, then the marker on top, all in the local space set up by
    // openglSetUpForDraw.
    sliderVerts_->drawVerts();
    outlineVertGroup_->drawVerts();
    drawMarkerAtPoint(markerPosition_);
}

FPWidthSelectorDelegate* FPWidthSelector::widthDelegate() const
{
    return dynamic_cast<FPWidthSelectorDelegate*>(delegate());
}
