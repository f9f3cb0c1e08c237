/*
 * Implements the RGB and HSL formulas on doubles. Wrapper functions read a QVColour, convert
 * elements 0..2 and copy alpha. hueComponent gives one RGB channel from the lower and upper bounds
 * p and q, using a hue shifted by a third of a turn for each channel. The file also compares
 * records element by element and builds platform colours from integers in 0..255.
 */
#include "library/colour/KTColourUtilities.hpp"

#include <algorithm>
#include <cmath>

namespace {

double hueComponent(double p, double q, double t)
{
    // t is wrapped by a single turn only, so inputs from -1 to 2 come out right. Any hue in 0..1
    // shifted by plus or minus 1/3 stays inside that range.
    if (t < 0)
        t += 1;
    else if (t > 1)
        t -= 1;
    // The channel ramp has four pieces: it rises over the first sixth, stays at q up to one half,
    // falls until two thirds, then stays at p. Example: p 0, q 1 and t 0.1 give 0.6.
    if (6 * t < 1)
        return p + (q - p) * 6 * t;
    if (2 * t < 1)
        return q;
    if (3 * t < 2)
        return p + (q - p) * (2.0 / 3.0 - t) * 6;
    return p;
}

} // namespace

void KTColourUtilities::HSL2RGB_h(double h, double s, double l, double* outR, double* outG, double* outB)
{
    double r, g, b;
    // A saturation of exactly 0 is grey: every channel equals the lightness and the hue is not
    // used.
    if (s == 0) {
        r = g = b = l;
    } else {
        // q is the upper channel bound and p is the lower one, mirrored around l. Example: h 0, s
        // 1 and l 0.5 give q 1 and p 0, so the channels come out red 1, green 0, blue 0.
        double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        double p = 2 * l - q;
        r = hueComponent(p, q, h + 1.0 / 3.0);
        g = hueComponent(p, q, h);
        b = hueComponent(p, q, h - 1.0 / 3.0);
    }
    if (outR)
        *outR = r;
    if (outG)
        *outG = g;
    if (outB)
        *outB = b;
}

void KTColourUtilities::RGB2HSL_r(double r, double g, double b, double* outH, double* outS, double* outL)
{
    double max = std::max({r, g, b});
    double min = std::min({r, g, b});
    double l = (max + min) / 2;
    double h = 0, s = 0;
    double delta = max - min;
    if (l > 0 && delta > 0) {
        // Example: r 1, g 0.5, b 0 gives max 1, min 0, l 0.5 and s 1. Max is red and min is not
        // green, so h = 1 - gg with gg 0.5, which is 0.5, and 0.5/6 gives a hue of 1/12.
        s = l <= 0.5 ? delta / (max + min) : delta / (2 - max - min);
        double rr = (max - r) / delta, gg = (max - g) / delta, bb = (max - b) / delta;
        // Ties are decided red first, then green.
        if (max == r)
            h = min == g ? 5 + bb : 1 - gg;
        else if (max == g)
            h = min == b ? 1 + rr : 3 - bb;
        else
            h = min == r ? 3 + gg : 5 - rr;
        // The sector values run from 0 to 6, so dividing by 6 gives a hue in 0..1.
        h /= 6;
    } else if (l > 0) {
        s = delta;
    }
    if (outH)
        *outH = h;
    if (outS)
        *outS = s;
    if (outL)
        *outL = l;
}

void KTColourUtilities::convertHSLAWithAddress(const QVColour* hsla, QVColour* rgba)
{
    if (!hsla || !rgba)
        return;
    // The input is copied first, so the same record can be converted in place without reading
    // elements that are already overwritten.
    QVColour in = *hsla;
    HSL2RGB_h(in[0], in[1], in[2], &(*rgba)[0], &(*rgba)[1], &(*rgba)[2]);
    (*rgba)[3] = in[3];
}

void KTColourUtilities::convertRGBAWithAddress(const QVColour* rgba, QVColour* hsla)
{
    if (!rgba || !hsla)
        return;
    QVColour in = *rgba;
    RGB2HSL_r(in[0], in[1], in[2], &(*hsla)[0], &(*hsla)[1], &(*hsla)[2]);
    (*hsla)[3] = in[3];
}

void KTColourUtilities::convertRGBAWithAddress(const QVColour* rgba, QVColour* hsla, double hueResetValue,
                                               double saturationResetValue, double resetTolerance)
{
    if (!rgba || !hsla)
        return;
    // The plain conversion copies alpha; the resets below change only the hue and saturation.
    convertRGBAWithAddress(rgba, hsla);
    QVColour& out = *hsla;
    if (std::fabs(out[1]) <= resetTolerance)
        out[0] = hueResetValue;
    // Example with tolerance 0.001: white (1, 1, 1) converts to lightness 1, so both the hue and
    // the saturation take their reset values.
    if (std::fabs(out[2]) <= resetTolerance || std::fabs(out[2] - 1) <= resetTolerance) {
        out[0] = hueResetValue;
        out[1] = saturationResetValue;
    }
}

bool KTColourUtilities::colour(const QVColour& colour, const QVColour& otherColour, double tolerance, bool ignoreAlpha)
{
    // ignoreAlpha limits the comparison to elements 0..2.
    int count = ignoreAlpha ? 3 : 4;
    for (int i = 0; i < count; ++i)
        if (!(std::fabs(colour[i] - otherColour[i]) <= tolerance))
            return false;
    return true;
}

KTPlatformColour KTColourUtilities::colorWithRed255(int red255, int green255, int blue255, int alpha255)
{
    // The integers are divided by 255 and not clamped; 255 gives 1.0f.
    return {red255 / 255.f, green255 / 255.f, blue255 / 255.f, alpha255 / 255.f};
}

KTPlatformColour KTColourUtilities::colorWithRed255(int red255, int green255, int blue255, double alpha)
{
    // This overload takes alpha already in 0..1 and only narrows it to float.
    return {red255 / 255.f, green255 / 255.f, blue255 / 255.f, static_cast<float>(alpha)};
}
