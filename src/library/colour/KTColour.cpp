/*
 * Implements the base colour: storage under four numbered dictionary keys, comparison within
 * kTolerance, clamped offsets, blending and compositing. Most methods work on the stored record
 * directly. color() goes through the virtual rgba(), and transformToColour through the virtual
 * newColourWithQVColour, so both follow a subclass's interpretation and class.
 */
#include "library/colour/KTColour.hpp"

#include "library/storage/KTStorage.hpp"

#include <algorithm>
#include <cmath>

namespace {

const char* const kElementKeys[4] = {"ColourElement0", "ColourElement1", "ColourElement2", "ColourElement3"};

double clampUnit(double value) { return std::clamp(value, 0.0, 1.0); }

} // namespace

KT_REGISTER_DICTIONARY_WRITABLE_CLASS(KTColour)

KTColour::KTColour(const KTPlistDictionary* dictionary, void* /*parentObject*/)
{
    for (int i = 0; i < 4; ++i)
        qvColour_[i] = KTStorage::loadCGFloatFromDictionary(dictionary, kElementKeys[i], 1.0);
}

KTPlistDictionary KTColour::dictionaryCopy() const
{
    KTPlistDictionary dictionary;
    dictionary.reserve(4);
    for (int i = 0; i < 4; ++i)
        KTStorage::saveCGFloat(qvColour_[i], dictionary, kElementKeys[i]);
    return dictionary;
}

KTPlatformColour KTColour::color() const
{
    // Goes through rgba(), so an HSLA subclass yields red, green and blue, then narrows each to
    // float.
    QVColour c = rgba();
    return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), static_cast<float>(c[3])};
}

void KTColour::offsetAlpha(double offset) { qvColour_[3] = clampUnit(qvColour_[3] + offset); }

// An alpha of 0.9995 counts as opaque, as does any alpha above 1.
bool KTColour::opaque() const { return qvColour_[3] >= 1 || std::fabs(qvColour_[3] - 1) <= kTolerance; }

bool KTColour::isEqual(const KTColour* colour) const
{
    if (!colour)
        return false;
    // The test is written as not-within, so an element that is NaN makes the colours unequal.
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(qvColour_[i] - colour->qvColour_[i]) <= kTolerance))
            return false;
    return true;
}

void KTColour::offsetAllElements(double offset)
{
    for (double& element : qvColour_.e)
        element = clampUnit(element + offset);
}

std::unique_ptr<KTColour> KTColour::transformToColour(const KTColour& colour, double normalisedTransformValue,
                                                      bool clip) const
{
    // Each element moves t of the way: with t of 0.25, 0.2 towards 0.6 gives 0.3. Without clip, a
    // t of 1.5 extrapolates and elements may leave 0..1.
    double t = clip ? clampUnit(normalisedTransformValue) : normalisedTransformValue;
    QVColour blended;
    for (int i = 0; i < 4; ++i)
        blended[i] = qvColour_[i] + t * (colour.qvColour_[i] - qvColour_[i]);
    return newColourWithQVColour(blended);
}

void KTColour::applyForegroundColour(const KTColour& foregroundColour)
{
    const QVColour& fg = foregroundColour.qvColour_;
    // Source-over on stored elements 0..2: a foreground of 1 at alpha 0.25 over 0.2 gives 0.25 +
    // 0.75 × 0.2 = 0.4.
    for (int i = 0; i < 3; ++i)
        qvColour_[i] = fg[i] * fg[3] + (1 - fg[3]) * qvColour_[i];
}

std::unique_ptr<KTColour> KTColour::newColourWithQVColour(const QVColour& qvColour) const
{
    return std::make_unique<KTColour>(qvColour);
}
