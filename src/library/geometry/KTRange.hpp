#pragma once

#include "library/geometry/KTTolerance.hpp"

#include <iosfwd>
#include <span>

// A closed interval of doubles grown by including values. A new range is not initialised and reads
// 0 to 0; the first included value sets both ends. Once initialised, minimum <= maximum.
class KTRange {
public:

    KTRange() = default;
    explicit KTRange(double value);
    KTRange(double value1, double value2);
    explicit KTRange(std::span<const double> numbers);
    // The union of the initialised ranges among them (copying is the copy constructor).
    explicit KTRange(std::span<const KTRange> ranges);

    void updateRangeToIncludeValue(double value);
    // Includes the other's two ends, but only when the other is initialised.
    void updateRangeToIncludeRange(const KTRange& range);

    double rangeSpread() const;
    double rangeSpreadSquared() const;
    double rangeSpreadToThePower(double power) const;
    double rangeMidpoint() const;

    void move(double offset);
    // Widens both ends by the padding. A negative padding that would cross the ends over collapses
    // the range to its old midpoint instead.
    void addPadding(double padding);

    double normaliseDenormalisedValue(double value, bool clip) const;
    double denormaliseNormalisedValue(double normalisedValue, bool clip) const;
    double imposeLimitsOnValue(double value) const;
    // Uniform in the range (see KTRandom::randomUnitValue).
    double randomValue() const;

    bool rangeHasBeenInitialised() const { return rangeHasBeenInitialised_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    void setRangeHasBeenInitialised(bool initialised) { rangeHasBeenInitialised_ = initialised; }
    void setMinimum(double minimum) { minimum_ = minimum; }
    void setMaximum(double maximum) { maximum_ = maximum; }

    bool operator==(const KTRange&) const = default;

private:
    bool rangeHasBeenInitialised_ = false;
    double minimum_ = 0;
    double maximum_ = 0;
};

bool areNear(const KTRange& a, const KTRange& b, double tolerance = kPointTolerance);
std::ostream& operator<<(std::ostream& out, const KTRange& range);
