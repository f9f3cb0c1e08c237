#pragma once

#include "library/colour/KTColour.hpp"
#include "library/geometry/KTRange.hpp"

#include <array>
#include <vector>

// The ranges covered by a set of colours, one range per stored element.
class KTBoundingColour {
public:
    KTBoundingColour() = default;
    explicit KTBoundingColour(const KTColour& colour);
    KTBoundingColour(const KTColour& colour1, const KTColour& colour2);
    explicit KTBoundingColour(const std::vector<const KTColour*>& colours);
    KTBoundingColour(const KTBoundingColour& boundingColour) = default;
    KTBoundingColour& operator=(const KTBoundingColour&) = default;

    void updateBoundsToIncludeColour(const KTColour& colour);
    void updateBoundsToIncludeColourRGBA(const KTColour& colour) { updateBoundsToIncludeColour(colour); }
    void updateBoundsToIncludeColourHSLA(const KTColour& colour) { updateBoundsToIncludeColour(colour); }
    bool boundingColourHasBeenInitialised() const { return ranges_[0].rangeHasBeenInitialised(); }
    const KTRange& colourElementRangeAtIndex(int index) const { return ranges_[static_cast<std::size_t>(index)]; }
    const std::array<KTRange, 4>& colourElementRanges() const { return ranges_; }
    QVColour colourMidpoint() const;
    QVColour randomColour() const;
    // The mean over elements 0..2 (or all four) of each range's spread to the power.
    double colourElementAverageSpreadToThePower(double power, bool includingAlpha) const;

private:
    std::array<KTRange, 4> ranges_;
};
