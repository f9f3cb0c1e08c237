/*
 * Implements the growable interval. The constructors pass values or other ranges through
 * updateRangeToIncludeValue, whose first call sets both ends and marks the range initialised.
 * Mapping, clamping and random picks read the current ends whether or not the range is
 * initialised, and hand them to KTUtilities.
 */
#include "library/geometry/KTRange.hpp"

#include "library/geometry/KTRandom.hpp"
#include "library/geometry/KTUtilities.hpp"

#include <cmath>
#include <ostream>

KTRange::KTRange(double value) { updateRangeToIncludeValue(value); }

KTRange::KTRange(double value1, double value2)
{
    updateRangeToIncludeValue(value1);
    updateRangeToIncludeValue(value2);
}

KTRange::KTRange(std::span<const double> numbers)
{
    for (double n : numbers)
        updateRangeToIncludeValue(n);
}

KTRange::KTRange(std::span<const KTRange> ranges)
{
    for (const KTRange& r : ranges)
        updateRangeToIncludeRange(r);
}

void KTRange::updateRangeToIncludeValue(double value)
{
    // The first value sets both ends, so the 0 to 0 of a new range never widens the result:
    // including 5 into a new range gives [5, 5], not [0, 5].
    if (!rangeHasBeenInitialised_) {
        minimum_ = value;
        maximum_ = value;
        rangeHasBeenInitialised_ = true;
        return;
    }
    if (value < minimum_)
        minimum_ = value;
    if (value > maximum_)
        maximum_ = value;
}

void KTRange::updateRangeToIncludeRange(const KTRange& range)
{
    // Skipping an uninitialised range keeps its 0 to 0 placeholder out of the union.
    if (!range.rangeHasBeenInitialised_)
        return;
    updateRangeToIncludeValue(range.minimum_);
    updateRangeToIncludeValue(range.maximum_);
}

double KTRange::rangeSpread() const { return maximum_ - minimum_; }
double KTRange::rangeSpreadSquared() const { return rangeSpread() * rangeSpread(); }
double KTRange::rangeSpreadToThePower(double power) const { return std::pow(rangeSpread(), power); }
double KTRange::rangeMidpoint() const { return (minimum_ + maximum_) * 0.5; }

void KTRange::move(double offset)
{
    minimum_ += offset;
    maximum_ += offset;
}

void KTRange::addPadding(double padding)
{
    double newMinimum = minimum_ - padding;
    double newMaximum = maximum_ + padding;
    // Example: [0, 4] with padding -3 would become [3, 1], so it collapses to [2, 2] instead; a
    // padding of -2 reaches [2, 2] directly.
    if (padding < 0.0 && newMaximum < newMinimum) {
        double midpoint = rangeMidpoint();
        minimum_ = midpoint;
        maximum_ = midpoint;
        return;
    }
    minimum_ = newMinimum;
    maximum_ = newMaximum;
}

double KTRange::normaliseDenormalisedValue(double value, bool clip) const
{
    return KTUtilities::normaliseDenormalisedValue(value, minimum_, maximum_, clip);
}

double KTRange::denormaliseNormalisedValue(double normalisedValue, bool clip) const
{
    return KTUtilities::denormaliseNormalisedValue(normalisedValue, minimum_, maximum_, clip);
}

double KTRange::imposeLimitsOnValue(double value) const
{
    return KTUtilities::imposeLimitsOnValue(value, minimum_, maximum_);
}

// Clipping keeps the result within the ends, both of which can be returned.
double KTRange::randomValue() const { return denormaliseNormalisedValue(KTRandom::randomUnitValue(), true); }

bool areNear(const KTRange& a, const KTRange& b, double tolerance)
{
    // The ends are compared even for two uninitialised ranges, since the setters can change ends
    // without initialising.
    return a.rangeHasBeenInitialised() == b.rangeHasBeenInitialised() &&
           std::fabs(a.minimum() - b.minimum()) <= tolerance && std::fabs(a.maximum() - b.maximum()) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, const KTRange& range)
{
    if (!range.rangeHasBeenInitialised())
        return out << "[empty]";
    return out << "[" << range.minimum() << ", " << range.maximum() << "]";
}
