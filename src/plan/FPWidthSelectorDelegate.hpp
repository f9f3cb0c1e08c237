#pragma once

#include "plan/FPUserSelectorDelegate.hpp"

// What the width slider asks of the object whose number it edits (a line width, a font size, a
// ceiling height, a wall thickness, an opacity). The pan operations are optional; their default is
// to take no notice.
class FPWidthSelectorDelegate : public virtual FPUserSelectorDelegate {
public:
    virtual double getResetWidth(const FPUserSelectorInterface& selector) = 0;
    virtual double minimumWidth(const FPUserSelectorInterface& selector) = 0;
    virtual double maximumWidth(const FPUserSelectorInterface& selector) = 0;

    virtual void widthPanWillStart(const FPUserSelectorInterface& selector) {}
    virtual void widthDuringPan(const FPUserSelectorInterface& selector, double width) {}
    virtual void widthAfterPan(const FPUserSelectorInterface& selector, double width) {}
    // A pan that was called off: the value from before the pan is given back, to be restored
    // with everything that depends on it, and the edit opened by widthPanWillStart ends as
    // unchanged.
    virtual void widthPanWasCancelled(const FPUserSelectorInterface& selector, double widthBeforePan) {}
};
