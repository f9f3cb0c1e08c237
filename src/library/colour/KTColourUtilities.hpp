#pragma once

#include "library/colour/QVColour.hpp"

// Conversions between RGB and HSL, all elements 0..1. At greys, black and white the hue and
// saturation of an RGB colour are undefined and come back as 0; the reset-value conversion puts
// chosen values there instead.
class KTColourUtilities {
public:
    KTColourUtilities() = delete;

    // Only the outputs that are given are written.
    static void HSL2RGB_h(double h, double s, double l, double* outR, double* outG, double* outB);
    static void RGB2HSL_r(double r, double g, double b, double* outH, double* outS, double* outL);

    // Convert one record into another, copying alpha.
    static void convertHSLAWithAddress(const QVColour* hsla, QVColour* rgba);
    static void convertRGBAWithAddress(const QVColour* rgba, QVColour* hsla);
    // Converts, then: a saturation within the tolerance of 0 resets the hue; a lightness within
    // the tolerance of 0 or 1 resets the hue and the saturation (a difference equal to the
    // tolerance counts as within it).
    static void convertRGBAWithAddress(const QVColour* rgba, QVColour* hsla, double hueResetValue,
                                       double saturationResetValue, double resetTolerance);

    // Equal unless one of elements 0..2 (and, unless ignored, alpha) differs by more than the
    // tolerance.
    static bool colour(const QVColour& colour, const QVColour& otherColour, double tolerance, bool ignoreAlpha);

    static KTPlatformColour colorWithRed255(int red255, int green255, int blue255, int alpha255);
    static KTPlatformColour colorWithRed255(int red255, int green255, int blue255, double alpha);
};
