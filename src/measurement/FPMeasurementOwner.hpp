#pragma once

#include "library/colour/KTColourRGBA.hpp"

#include <string>

// What the grid and the scale bar take from the plan they belong to: the grid's opacity, and the
// font and palette colours they are drawn in. The plan's block implements it; measurement declares
// it so that it needs nothing of the plan.
class FPMeasurementOwner {
public:
    enum class Colour { scaleBarLine, scaleBarBackground, scaleDivision };

    virtual ~FPMeasurementOwner() = default;
    virtual double gridOpacity() const = 0;
    virtual std::string measurementFontName() const = 0;
    // The colour lives as long as the program.
    virtual const KTColourRGBA& measurementColour(Colour colour) const = 0;
};
