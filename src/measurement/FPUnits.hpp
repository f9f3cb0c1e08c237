#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The user's units, chosen once for the whole application. Plans are stored in metres.
enum FPUnits : std::int64_t {
    FPUnitsMetric = 0,
    FPUnitsImperial = 1,
};

// The texts of lengths, areas, ceiling heights and wall thicknesses in the user's units, with
// fixed rounding: every integer shown is the double product converted to single precision and
// rounded to the nearest integer, halves away from zero.
//
// The application manager owns the units setting and registers itself as the source, so the plan
// model can format without knowing the application; without a source the units are metric. Each
// text is also available for explicit units. Units other than 0 and 1 print "WARNING: Unknown user
// units" and answer the empty string.
class FPUserUnits {
public:
    FPUserUnits() = delete;

    using Source = std::function<std::int64_t()>;
    static void setSource(Source source);
    static std::int64_t units();
    static bool unitsAreMetric() { return units() == FPUnitsMetric; }

    // Metric: millimetres without a unit, first snapped to 25 mm when asked.
    // Imperial: feet and inches, 11'10" (the flag is ignored).
    static std::string lengthInSmallUserUnits(double length, bool force25mm);
    static std::string lengthInSmallUserUnits(std::int64_t units, double length, bool force25mm);
    // "3.46m" / "3.78yd", or without the unit.
    static std::string lengthInLargeUserUnits(double length, bool showUnits);
    static std::string lengthInLargeUserUnits(std::int64_t units, double length, bool showUnits);
    // "3m" / "4yd", or without the unit.
    static std::string lengthInWholeUserUnits(double length, bool showUnits);
    static std::string lengthInWholeUserUnits(std::int64_t units, double length, bool showUnits);
    // "10.00m x 20.50m".
    static std::string blockDimensionsInUserUnitsWithBlockWidth(double blockWidth, double blockHeight);
    static std::string blockDimensionsInUserUnitsWithBlockWidth(std::int64_t units, double blockWidth,
                                                                double blockHeight);
    // Metric: tenths of a metre, "24 c". Imperial: feet and inches.
    static std::string ceilingHeightInUserUnits(double height);
    static std::string ceilingHeightInUserUnits(std::int64_t units, double height);
    // "13m2" / "135ft2".
    static std::string areaInUserUnits(double area);
    static std::string areaInUserUnits(std::int64_t units, double area);
    // "110 mm" / "4.3\"".
    static std::string wallThicknessInUserUnits(double thickness);
    static std::string wallThicknessInUserUnits(std::int64_t units, double thickness);

    // A value in the user's standard units (metres or yards) in metres.
    static double standardUnitsInMetres(double value);
    static double standardUnitsInMetres(std::int64_t units, double value);
};
