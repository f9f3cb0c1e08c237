#pragma once

#include "library/colour/QVColour.hpp"
#include "library/storage/KTDictionaryWritableObject.hpp"

#include <memory>

// A colour that owns one QVColour record. The base class leaves elements 0..2 uninterpreted;
// KTColourRGBA reads them as red, green, blue and KTColourHSLA as hue, saturation, lightness,
// converting on the way in and out. Saved as "ColourElement0".."ColourElement3", the elements as
// stored; a missing element reads as 1.0, so a colour made with no dictionary is all 1.0.
class KTColour : public KTDictionaryWritableObject {
public:
    // Elements differ by at most this much in isEqual and opaque.
    static constexpr double kTolerance = 0.001;

    explicit KTColour(const QVColour& qvColour) : qvColour_(qvColour) {}
    // Copies the other colour's record as it is stored, with no conversion.
    KTColour(const KTColour& colour) = default;
    KTColour(const KTPlistDictionary* dictionary, void* parentObject);
    KTColour() : KTColour(nullptr, nullptr) {}
    KTColour& operator=(const KTColour&) = default;
    ~KTColour() override = default;

    KTPlistDictionary dictionaryCopy() const override;
    std::string className() const override { return "KTColour"; }

    const QVColour& qvColour() const { return qvColour_; }
    void setQvColour(const QVColour& qvColour) { qvColour_ = qvColour; }
    QVColour* qvColourAddress() { return &qvColour_; }
    const QVColour* qvColourAddress() const { return &qvColour_; }

    virtual QVColour rgba() const { return qvColour_; }
    virtual QVColour hsla() const { return qvColour_; }
    virtual void setRGBA(const QVColour& rgba) { qvColour_ = rgba; }
    virtual void setHSLA(const QVColour& hsla) { qvColour_ = hsla; }
    virtual KTPlatformColour color() const;

    double alpha() const { return qvColour_[3]; }
    void setAlpha(double alpha) { qvColour_[3] = alpha; }
    // Adds to alpha and clamps to 0..1.
    void offsetAlpha(double offset);
    bool opaque() const;
    // True when the other colour is given and every stored element is within kTolerance.
    bool isEqual(const KTColour* colour) const;
    // Adds to all four elements, clamping each to 0..1.
    void offsetAllElements(double offset);
    // A new colour of this colour's own class, blended linearly element by element towards the
    // other; with clip the blend value is first limited to 0..1.
    std::unique_ptr<KTColour> transformToColour(const KTColour& colour, double normalisedTransformValue,
                                                bool clip) const;
    // Lays a foreground colour over this one by the foreground's alpha; this alpha is unchanged.
    void applyForegroundColour(const KTColour& foregroundColour);

protected:
    virtual std::unique_ptr<KTColour> newColourWithQVColour(const QVColour& qvColour) const;

    QVColour qvColour_;
};
