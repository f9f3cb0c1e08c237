/*
 * Grows four KTRange values, one per stored colour element, from the colours it is given. Every
 * constructor feeds updateBoundsToIncludeColour, and the queries read the ranges back element by
 * element. Elements are taken as stored, with no RGBA or HSLA conversion.
 */
#include "library/colour/KTBoundingColour.hpp"

KTBoundingColour::KTBoundingColour(const KTColour& colour) { updateBoundsToIncludeColour(colour); }

KTBoundingColour::KTBoundingColour(const KTColour& colour1, const KTColour& colour2)
{
    updateBoundsToIncludeColour(colour1);
    updateBoundsToIncludeColour(colour2);
}

KTBoundingColour::KTBoundingColour(const std::vector<const KTColour*>& colours)
{
    // Null entries are skipped, so a list of only nulls leaves every range uninitialised.
    for (const KTColour* colour : colours)
        if (colour)
            updateBoundsToIncludeColour(*colour);
}

void KTBoundingColour::updateBoundsToIncludeColour(const KTColour& colour)
{
    for (int i = 0; i < 4; ++i)
        ranges_[static_cast<std::size_t>(i)].updateRangeToIncludeValue(colour.qvColour()[i]);
}

QVColour KTBoundingColour::colourMidpoint() const
{
    QVColour midpoint;
    for (int i = 0; i < 4; ++i)
        midpoint[i] = ranges_[static_cast<std::size_t>(i)].rangeMidpoint();
    return midpoint;
}

QVColour KTBoundingColour::randomColour() const
{
    QVColour random;
    for (int i = 0; i < 4; ++i)
        random[i] = ranges_[static_cast<std::size_t>(i)].randomValue();
    return random;
}

double KTBoundingColour::colourElementAverageSpreadToThePower(double power, bool includingAlpha) const
{
    // Without alpha the mean is over three ranges: results of 0.2, 0.4 and 0.6 give 0.4.
    std::size_t count = includingAlpha ? 4 : 3;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += ranges_[i].rangeSpreadToThePower(power);
    return sum / static_cast<double>(count);
}
