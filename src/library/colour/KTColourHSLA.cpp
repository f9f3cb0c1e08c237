/*
 * Stores the colour as hue, saturation, lightness and alpha in qvColour_, and reaches RGBA only
 * through KTColourUtilities, converting on every read or write. The offset methods add to one
 * element and then clamp it to 0..1. The factories wrap the constructors in unique_ptr, so each
 * call gives a new object.
 */
#include "library/colour/KTColourHSLA.hpp"

#include "library/colour/KTColourUtilities.hpp"

#include <algorithm>
#include <cmath>

KT_REGISTER_DICTIONARY_WRITABLE_CLASS(KTColourHSLA)

KTColourHSLA KTColourHSLA::initWithWhite(double white, double alpha)
{
    // The test uses <=, so a difference exactly equal to kTolerance still counts as black or
    // white. Example: white 1.0 gives saturation 0.5, while white 0.5 gives saturation 0.
    bool blackOrWhite = std::fabs(white) <= kTolerance || std::fabs(white - 1) <= kTolerance;
    return KTColourHSLA(0, blackOrWhite ? 0.5 : 0, white, alpha);
}

QVColour KTColourHSLA::rgba() const
{
    QVColour rgba;
    // qvColour_ is read as HSLA, and the converter copies alpha unchanged into element 3.
    KTColourUtilities::convertHSLAWithAddress(&qvColour_, &rgba);
    return rgba;
}

void KTColourHSLA::setRGBA(const QVColour& rgba) { KTColourUtilities::convertRGBAWithAddress(&rgba, &qvColour_); }

// Example: hue 0.9 offset by 0.2 gives 1.0, not 0.1.
void KTColourHSLA::offsetHue(double offset) { qvColour_[0] = std::clamp(qvColour_[0] + offset, 0.0, 1.0); }
void KTColourHSLA::offsetSaturation(double offset) { qvColour_[1] = std::clamp(qvColour_[1] + offset, 0.0, 1.0); }
void KTColourHSLA::offsetLightness(double offset) { qvColour_[2] = std::clamp(qvColour_[2] + offset, 0.0, 1.0); }

std::unique_ptr<KTColourHSLA> KTColourHSLA::colourWithHue(double hue, double saturation, double lightness,
                                                          double alpha)
{
    return std::make_unique<KTColourHSLA>(hue, saturation, lightness, alpha);
}

std::unique_ptr<KTColourHSLA> KTColourHSLA::colourWithWhite(double white, double alpha)
{
    return std::make_unique<KTColourHSLA>(initWithWhite(white, alpha));
}

// Returns the base pointer type, and the record is taken as HSLA just as it stands.
std::unique_ptr<KTColour> KTColourHSLA::newColourWithQVColour(const QVColour& qvColour) const
{
    return std::make_unique<KTColourHSLA>(qvColour);
}
