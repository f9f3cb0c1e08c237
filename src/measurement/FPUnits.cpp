/*
 * Turns plan measures, which are stored in metres and square metres, into text in metric or
 * imperial units. The units come from a process-wide source callback and fall back to metric when
 * none is set. Every public method without explicit units forwards to the overload that takes
 * them. Integers go through roundedInSinglePrecision, which maps non-finite or overflowing
 * products to a sentinel. The formatting helpers print that sentinel as the infinity sign in place
 * of a number.
 */
#include "measurement/FPUnits.hpp"

#include "library/base/KTLog.hpp"

#include <climits>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kInchesPerMetre = 39.3700787;
constexpr double kYardsPerMetre = 1.0936133;
constexpr double kSquareFeetPerSquareMetre = 10.7639104;

// A function-local static, so the stored source is constructed on first use.
FPUserUnits::Source& source()
{
    static FPUserUnits::Source current;
    return current;
}

// What a measure too large to count in whole units shows: a plan can hold a room 1e30 m across,
// whose area in single precision is infinite and whose length in millimetres is beyond a long.
constexpr const char* kBeyondMeasure = "\u221E";
// Returned in place of a rounded value; callers compare against it to print kBeyondMeasure instead
// of a number.
constexpr long kBeyondMeasureValue = LONG_MIN;

// The product converted to single precision, then rounded half away from zero; kBeyondMeasureValue
// when that is not a finite number that a long holds.
long roundedInSinglePrecision(double value)
{
    const float single = static_cast<float>(value);
    // Checked before std::lround, whose result is unspecified for infinities or values a long
    // cannot hold. For example, a 1e30 m square gives an area that is infinite as a float.
    if (!std::isfinite(single) || std::fabs(single) >= 9.2e18f)
        return kBeyondMeasureValue;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::lround(single);
}

bool knownUnits(std::int64_t units)
{
    if (units == FPUnitsMetric || units == FPUnitsImperial)
        return true;
    // Callers answer the empty string whenever this returns false.
    KTLog::print("WARNING: Unknown user units");
    return false;
}

std::string format(const char* pattern, long a)
{
    if (a == kBeyondMeasureValue) {
        std::string text = pattern;
        // Only the first "%ld" is swapped, so "%ldm2" becomes "∞m2". Every caller's pattern
        // contains "%ld", so find never misses here.
        return text.replace(text.find("%ld"), 3, kBeyondMeasure);
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a);
    return buffer;
}

std::string format(const char* pattern, long a, long b)
{
    // This overload makes no sentinel check; its callers test the rounded value before calling it.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

std::string feetAndInches(double length)
{
    // For example, 3.6068 m is 142 inches, which prints as 142 / 12 = 11 feet and 142 - 132 = 10
    // inches, "11'10\"". Division truncates toward zero, so negative lengths give negative feet
    // and inches.
    long inches = roundedInSinglePrecision(length * kInchesPerMetre);
    if (inches == kBeyondMeasureValue)
        return kBeyondMeasure;
    return format("%ld'%ld\"", inches / 12, inches - 12 * (inches / 12));
}

std::string twoDecimals(double value, const char* unit)
{
    // This catches infinities and NaN; NaN is not below zero, so it gets no minus sign.
    if (!std::isfinite(value))
        return std::string(value < 0 ? "-" : "") + kBeyondMeasure + unit;
    char buffer[512];
    // "%.2f" rounds the double itself, not a single-precision copy.
    std::snprintf(buffer, sizeof buffer, "%.2f%s", value, unit);
    return buffer;
}

} // namespace

void FPUserUnits::setSource(Source newSource) { source() = std::move(newSource); }

// With no source registered, the units are metric.
std::int64_t FPUserUnits::units() { return source() ? source()() : FPUnitsMetric; }

std::string FPUserUnits::lengthInSmallUserUnits(double length, bool force25mm)
{
    return lengthInSmallUserUnits(units(), length, force25mm);
}

std::string FPUserUnits::lengthInSmallUserUnits(std::int64_t units, double length, bool force25mm)
{
    if (!knownUnits(units))
        return "";
    if (units == FPUnitsImperial)
        return feetAndInches(length);
    // The length is snapped to whole 25 mm steps first. For example, 3.46 m is 138.4 steps, which
    // rounds to 138 steps, giving 3.45 m and the text "3450".
    if (force25mm) {
        const long steps = roundedInSinglePrecision(length / 0.025);
        if (steps == kBeyondMeasureValue)
            return kBeyondMeasure;
        length = static_cast<double>(steps) * 0.025;
    }
    // Metres times 1000 gives millimetres.
    return format("%ld", roundedInSinglePrecision(length * 1000));
}

std::string FPUserUnits::lengthInLargeUserUnits(double length, bool showUnits)
{
    return lengthInLargeUserUnits(units(), length, showUnits);
}

std::string FPUserUnits::lengthInLargeUserUnits(std::int64_t units, double length, bool showUnits)
{
    if (!knownUnits(units))
        return "";
    if (units == FPUnitsImperial)
        return twoDecimals(length * kYardsPerMetre, showUnits ? "yd" : "");
    return twoDecimals(length, showUnits ? "m" : "");
}

std::string FPUserUnits::lengthInWholeUserUnits(double length, bool showUnits)
{
    return lengthInWholeUserUnits(units(), length, showUnits);
}

std::string FPUserUnits::lengthInWholeUserUnits(std::int64_t units, double length, bool showUnits)
{
    if (!knownUnits(units))
        return "";
    if (units == FPUnitsImperial)
        return format(showUnits ? "%ldyd" : "%ld", roundedInSinglePrecision(length * kYardsPerMetre));
    return format(showUnits ? "%ldm" : "%ld", roundedInSinglePrecision(length));
}

std::string FPUserUnits::blockDimensionsInUserUnitsWithBlockWidth(double blockWidth, double blockHeight)
{
    return blockDimensionsInUserUnitsWithBlockWidth(units(), blockWidth, blockHeight);
}

std::string FPUserUnits::blockDimensionsInUserUnitsWithBlockWidth(std::int64_t units, double blockWidth,
                                                                  double blockHeight)
{
    if (!knownUnits(units))
        return "";
    return lengthInLargeUserUnits(units, blockWidth, true) + " x " + lengthInLargeUserUnits(units, blockHeight, true);
}

std::string FPUserUnits::ceilingHeightInUserUnits(double height) { return ceilingHeightInUserUnits(units(), height); }

std::string FPUserUnits::ceilingHeightInUserUnits(std::int64_t units, double height)
{
    if (!knownUnits(units))
        return "";
    if (units == FPUnitsImperial)
        return feetAndInches(height);
    // Height times 10 gives tenths of a metre, so 2.4 m prints as "24 c".
    return format("%ld c", roundedInSinglePrecision(height * 10));
}

std::string FPUserUnits::areaInUserUnits(double area) { return areaInUserUnits(units(), area); }

std::string FPUserUnits::areaInUserUnits(std::int64_t units, double area)
{
    if (!knownUnits(units))
        return "";
    if (units == FPUnitsImperial)
        return format("%ldft2", roundedInSinglePrecision(area * kSquareFeetPerSquareMetre));
    return format("%ldm2", roundedInSinglePrecision(area));
}

std::string FPUserUnits::wallThicknessInUserUnits(double thickness)
{
    return wallThicknessInUserUnits(units(), thickness);
}

std::string FPUserUnits::wallThicknessInUserUnits(std::int64_t units, double thickness)
{
    if (!knownUnits(units))
        return "";
    if (units == FPUnitsImperial) {
        // For example, 0.11 m is 4.33 inches, which is 43 tenths after rounding and prints as
        // "4.3\"".
        long tenths = roundedInSinglePrecision(thickness * kInchesPerMetre * 10);
        if (tenths == kBeyondMeasureValue)
            return std::string(kBeyondMeasure) + "\"";
        return format("%ld.%ld\"", tenths / 10, tenths - 10 * (tenths / 10));
    }
    return format("%ld mm", roundedInSinglePrecision(thickness * 1000));
}

double FPUserUnits::standardUnitsInMetres(double value) { return standardUnitsInMetres(units(), value); }

// Unlike the text methods, unknown units return the value unchanged after the warning, rather than
// an empty result.
double FPUserUnits::standardUnitsInMetres(std::int64_t units, double value)
{
    if (units == FPUnitsMetric)
        return value;
    // Yards to metres.
    if (units == FPUnitsImperial)
        return value * 0.9144;
    KTLog::print("WARNING: Unknown units...");
    return value;
}
