#pragma once

#include "library/colour/KTColour.hpp"

#include <memory>

// A colour whose elements are hue, saturation, lightness, alpha.
class KTColourHSLA : public KTColour {
public:
    explicit KTColourHSLA(const QVColour& hsla) : KTColour(hsla) {}
    // Takes the other colour's HSLA, so an RGBA colour converts.
    explicit KTColourHSLA(const KTColour& colour) : KTColour(colour.hsla()) {}
    KTColourHSLA(const KTColourHSLA& colour) = default;
    KTColourHSLA(const KTPlistDictionary* dictionary, void* parentObject) : KTColour(dictionary, parentObject) {}
    KTColourHSLA() : KTColour() {}
    KTColourHSLA(double hue, double saturation, double lightness, double alpha)
        : KTColour(QVColour(hue, saturation, lightness, alpha))
    {
    }
    // Hue 0, lightness = white, saturation 0; but 0.5 for black and white (within 0.001), which
    // puts the colour wheel's saturation marker mid-way for them.
    static KTColourHSLA initWithWhite(double white, double alpha);
    KTColourHSLA& operator=(const KTColourHSLA&) = default;

    std::string className() const override { return "KTColourHSLA"; }

    QVColour rgba() const override;
    QVColour hsla() const override { return qvColour_; }
    void setRGBA(const QVColour& rgba) override;
    void setHSLA(const QVColour& hsla) override { qvColour_ = hsla; }

    double hue() const { return qvColour_[0]; }
    double saturation() const { return qvColour_[1]; }
    double lightness() const { return qvColour_[2]; }
    void setHue(double hue) { qvColour_[0] = hue; }
    void setSaturation(double saturation) { qvColour_[1] = saturation; }
    void setLightness(double lightness) { qvColour_[2] = lightness; }
    void setHue(double hue, double saturation, double lightness, double alpha)
    {
        qvColour_ = QVColour(hue, saturation, lightness, alpha);
    }
    // Hue 0, saturation 0, lightness = white, without the exception of initWithWhite.
    void setWhite(double white, double alpha) { qvColour_ = QVColour(0, 0, white, alpha); }
    // Add, then clamp to 0..1 (the hue is clamped, not wrapped).
    void offsetHue(double offset);
    void offsetSaturation(double offset);
    void offsetLightness(double offset);

    static std::unique_ptr<KTColourHSLA> colourWithHue(double hue, double saturation, double lightness, double alpha);
    static std::unique_ptr<KTColourHSLA> colourWithWhite(double white, double alpha);
    static std::unique_ptr<KTColourHSLA> blackColour() { return colourWithWhite(0, 1); }
    static std::unique_ptr<KTColourHSLA> darkGrayColour() { return colourWithWhite(0.333, 1); }
    static std::unique_ptr<KTColourHSLA> lightGrayColour() { return colourWithWhite(0.667, 1); }
    static std::unique_ptr<KTColourHSLA> whiteColour() { return colourWithWhite(1, 1); }
    static std::unique_ptr<KTColourHSLA> grayColour() { return colourWithWhite(0.5, 1); }
    static std::unique_ptr<KTColourHSLA> clearColour() { return colourWithWhite(0, 0); }

protected:
    std::unique_ptr<KTColour> newColourWithQVColour(const QVColour& qvColour) const override;
};
