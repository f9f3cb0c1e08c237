#pragma once

#include "library/colour/KTColourHSLA.hpp"
#include "plan/FPUserSelectorDelegate.hpp"

// What the colour wheel asks of the object whose colour it edits. The limits bound what the wheel
// can give: alpha and lightness between their minimum and maximum. The pan operations are
// optional; their default is to take no notice. The colours given are new copies the receiver may
// keep.
class FPColourSelectorDelegate : public virtual FPUserSelectorDelegate {
public:
    virtual KTColourHSLA getResetColourHSLA(const FPUserSelectorInterface& selector) = 0;
    virtual double minimumPaletteAlpha(const FPUserSelectorInterface& selector) = 0;
    virtual double maximumPaletteAlpha(const FPUserSelectorInterface& selector) = 0;
    virtual double minimumPaletteLightness(const FPUserSelectorInterface& selector) = 0;
    virtual double maximumPaletteLightness(const FPUserSelectorInterface& selector) = 0;

    virtual void colourPanWillStart(const FPUserSelectorInterface& selector) {}
    virtual void colourDuringPan(const FPUserSelectorInterface& selector, const KTColourHSLA& colourHSLA) {}
    virtual void colourAfterPan(const FPUserSelectorInterface& selector, const KTColourHSLA& colourHSLA) {}
};
