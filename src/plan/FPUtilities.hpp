#pragma once

#include "library/colour/KTColourHSLA.hpp"
#include "library/colour/KTColourRGBA.hpp"
#include "library/storage/KTPlistValue.hpp"
#include "plan/FPColour.hpp"

#include <memory>

// Class operations used across the plan model.
class FPUtilities {
public:
    FPUtilities() = delete;

    // ---- Palette ----------------------------------------------------------------------------
    // The shared colour of a palette value, made on first request and kept for the whole run.
    // Shared colours are read-only. An unknown value (FPColourCustom included) prints a warning
    // and answers a new opaque white that is not kept.
    static std::shared_ptr<const KTColourRGBA> staticColourRGBAWithFPColourEnumValue(FPColour value);
    // The shared colour, or a new copy of it.
    static std::shared_ptr<const KTColourRGBA> colourRGBAWithFPColourEnumValue(FPColour value, bool asACopy);
    // A new copy that the caller may change.
    static std::shared_ptr<KTColourRGBA> colourRGBACopyWithFPColourEnumValue(FPColour value);
    static std::shared_ptr<KTColourHSLA> colourHSLACopyWithFPColourEnumValue(FPColour value);
    // A colour saved by old versions: "r", "g", "b", "a" numbers (0..1); each missing or
    // non-number entry takes the default's element. Answers the record in RGBA meaning.
    static QVColour rgbaColourFromDictionaryWithOldVersionTessalyColourVector(const KTPlistDictionary* dictionary,
                                                                              const QVColour& defaultRGBA);
};
