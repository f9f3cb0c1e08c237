/*
 * Declares the RGBA colour kind: a KTColour whose record holds red, green, blue and alpha. Its
 * getters and setters read and write qvColour_ elements 0..2 directly and do no clamping; only the
 * offset methods clamp. HSLA access converts in the .cpp on each call. The named colours return
 * owned pointers built through colourWithRed or colourWithWhite, so every call makes a new object.
 */
#pragma once

#include "library/colour/KTColour.hpp"

#include <memory>

// A colour whose elements are red, green, blue, alpha.
class KTColourRGBA : public KTColour {
public:
    // The record is taken as RGBA as given, with no conversion and no range check.
    explicit KTColourRGBA(const QVColour& rgba) : KTColour(rgba) {}
    // Takes the other colour's RGBA, so an HSLA colour converts.
    explicit KTColourRGBA(const KTColour& colour) : KTColour(colour.rgba()) {}
    KTColourRGBA(const KTColourRGBA& colour) = default;
    // Loading from the dictionary is left entirely to the KTColour constructor.
    KTColourRGBA(const KTPlistDictionary* dictionary, void* parentObject) : KTColour(dictionary, parentObject) {}
    KTColourRGBA() : KTColour() {}
    KTColourRGBA(double red, double green, double blue, double alpha) : KTColour(QVColour(red, green, blue, alpha)) {}
    // Each channel is divided by 255.0 and is not clamped.
    static KTColourRGBA initWithRed255(int red255, int green255, int blue255, int alpha255);
    // Equal red, green and blue make a grey. Unlike KTColourHSLA::initWithWhite, black and white
    // get no special case.
    static KTColourRGBA initWithWhite(double white, double alpha);
    KTColourRGBA& operator=(const KTColourRGBA&) = default;

    std::string className() const override { return "KTColourRGBA"; }

    QVColour rgba() const override { return qvColour_; }
    QVColour hsla() const override;
    // Stores the record as given. Unlike setHSLA, it does no conversion.
    void setRGBA(const QVColour& rgba) override { qvColour_ = rgba; }
    void setHSLA(const QVColour& hsla) override;

    double red() const { return qvColour_[0]; }
    double green() const { return qvColour_[1]; }
    double blue() const { return qvColour_[2]; }
    // The single-channel setters do not clamp; for a change kept inside 0..1, use the offset
    // methods.
    void setRed(double red) { qvColour_[0] = red; }
    void setGreen(double green) { qvColour_[1] = green; }
    void setBlue(double blue) { qvColour_[2] = blue; }
    // This overload of setRed replaces all four elements at once, alpha included.
    void setRed(double red, double green, double blue, double alpha) { qvColour_ = QVColour(red, green, blue, alpha); }
    void setWhite(double white, double alpha) { qvColour_ = QVColour(white, white, white, alpha); }
    // Add, then clamp to 0..1.
    void offsetRed(double offset);
    void offsetGreen(double offset);
    void offsetBlue(double offset);

    static std::unique_ptr<KTColourRGBA> colourWithRed(double red, double green, double blue, double alpha);
    static std::unique_ptr<KTColourRGBA> colourWithWhite(double white, double alpha);
    static std::unique_ptr<KTColourRGBA> blackColour() { return colourWithWhite(0, 1); }
    // The greys are thirds of white, rounded to three places: 0.333 here and 0.667 for light grey.
    static std::unique_ptr<KTColourRGBA> darkGrayColour() { return colourWithWhite(0.333, 1); }
    static std::unique_ptr<KTColourRGBA> lightGrayColour() { return colourWithWhite(0.667, 1); }
    static std::unique_ptr<KTColourRGBA> whiteColour() { return colourWithWhite(1, 1); }
    static std::unique_ptr<KTColourRGBA> grayColour() { return colourWithWhite(0.5, 1); }
    static std::unique_ptr<KTColourRGBA> redColour() { return colourWithRed(1, 0, 0, 1); }
    static std::unique_ptr<KTColourRGBA> greenColour() { return colourWithRed(0, 1, 0, 1); }
    static std::unique_ptr<KTColourRGBA> blueColour() { return colourWithRed(0, 0, 1, 1); }
    static std::unique_ptr<KTColourRGBA> cyanColour() { return colourWithRed(0, 1, 1, 1); }
    static std::unique_ptr<KTColourRGBA> yellowColour() { return colourWithRed(1, 1, 0, 1); }
    static std::unique_ptr<KTColourRGBA> magentaColour() { return colourWithRed(1, 0, 1, 1); }
    // Full red with half green.
    static std::unique_ptr<KTColourRGBA> orangeColour() { return colourWithRed(1, 0.5, 0, 1); }
    static std::unique_ptr<KTColourRGBA> purpleColour() { return colourWithRed(0.5, 0, 0.5, 1); }
    static std::unique_ptr<KTColourRGBA> brownColour() { return colourWithRed(0.6, 0.4, 0.2, 1); }
    // Black with alpha 0, which makes the colour fully transparent.
    static std::unique_ptr<KTColourRGBA> clearColour() { return colourWithWhite(0, 0); }

protected:
    // Builds a KTColourRGBA from the record and returns it as the base type.
    std::unique_ptr<KTColour> newColourWithQVColour(const QVColour& qvColour) const override;
};
