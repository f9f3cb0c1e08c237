/*
 * Stores the colour as red, green, blue and alpha in qvColour_, so rgba() is direct and hsla()
 * converts through KTColourUtilities on every call. The 255-based constructor divides each channel
 * by 255.0. The white constructor puts the same value in all three channels.
 */
#include "library/colour/KTColourRGBA.hpp"

#include "library/colour/KTColourUtilities.hpp"

#include <algorithm>

KT_REGISTER_DICTIONARY_WRITABLE_CLASS(KTColourRGBA)

KTColourRGBA KTColourRGBA::initWithRed255(int red255, int green255, int blue255, int alpha255)
{
    // Nothing is clamped. Example: 128 gives about 0.502, and 300 gives an element above 1.
    return KTColourRGBA(red255 / 255.0, green255 / 255.0, blue255 / 255.0, alpha255 / 255.0);
}

KTColourRGBA KTColourRGBA::initWithWhite(double white, double alpha) { return KTColourRGBA(white, white, white, alpha); }

QVColour KTColourRGBA::hsla() const
{
    QVColour hsla;
    // The plain overload is used, so a grey comes back with hue and saturation 0 rather than reset
    // values.
    KTColourUtilities::convertRGBAWithAddress(&qvColour_, &hsla);
    return hsla;
}

void KTColourRGBA::setHSLA(const QVColour& hsla) { KTColourUtilities::convertHSLAWithAddress(&hsla, &qvColour_); }

// Example: red 0.8 offset by -1 gives 0.
void KTColourRGBA::offsetRed(double offset) { qvColour_[0] = std::clamp(qvColour_[0] + offset, 0.0, 1.0); }
void KTColourRGBA::offsetGreen(double offset) { qvColour_[1] = std::clamp(qvColour_[1] + offset, 0.0, 1.0); }
void KTColourRGBA::offsetBlue(double offset) { qvColour_[2] = std::clamp(qvColour_[2] + offset, 0.0, 1.0); }

std::unique_ptr<KTColourRGBA> KTColourRGBA::colourWithRed(double red, double green, double blue, double alpha)
{
    return std::make_unique<KTColourRGBA>(red, green, blue, alpha);
}

std::unique_ptr<KTColourRGBA> KTColourRGBA::colourWithWhite(double white, double alpha)
{
    return std::make_unique<KTColourRGBA>(initWithWhite(white, alpha));
}

std::unique_ptr<KTColour> KTColourRGBA::newColourWithQVColour(const QVColour& qvColour) const
{
    return std::make_unique<KTColourRGBA>(qvColour);
}
