/*
 * Holds a number with its unit, and converts, rounds, formats and saves it. A table gives each
 * unit its names and how many metres or square metres one of it makes. Conversion multiplies by
 * the source unit's factor and divides by the target's, once a check finds both are lengths or
 * both areas. The rounding methods feed the formatting ones, whose number text goes through one
 * helper that appends the unit name. Unknown units log a warning and give 0, an empty name or no
 * value.
 */
#include "library/measurement/KTMeasurement.hpp"

#include "library/base/KTLog.hpp"
#include "library/storage/KTStorage.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

KT_REGISTER_DICTIONARY_WRITABLE_CLASS(KTMeasurement)

namespace {

// One unit's short and long names and its factor: how many standard units one of it makes, e.g.
// 0.3048 for a foot.
struct UnitRow {
    KTMeasurementUnits units;
    const char* shortName;
    const char* longName;
    double factor;
};

// One row for each of the sixteen units; each square factor is the square of the linear one, the
// square mile's rounded to two places (1609.344 squared is 2589988.110336).
constexpr UnitRow kUnits[] = {
    {KTMeasurementUnitsMillimetres, "mm", "Millimetres", 0.001},
    {KTMeasurementUnitsCentimetres, "cm", "Centimetres", 0.01},
    {KTMeasurementUnitsMetres, "m", "Metres", 1},
    {KTMeasurementUnitsKilometres, "km", "Kilometres", 1000},
    {KTMeasurementUnitsInches, "in", "Inches", 0.0254},
    {KTMeasurementUnitsFeet, "ft", "Feet", 0.3048},
    {KTMeasurementUnitsYards, "yd", "Yards", 0.9144},
    {KTMeasurementUnitsMiles, "mi", "Miles", 1609.344},
    {KTMeasurementUnitsSquareMillimetres, "mm2", "Square Millimetres", 1e-6},
    {KTMeasurementUnitsSquareCentimetres, "cm2", "Square Centimetres", 1e-4},
    {KTMeasurementUnitsSquareMetres, "m2", "Square Metres", 1},
    {KTMeasurementUnitsSquareKilometres, "km2", "Square Kilometres", 1000000},
    {KTMeasurementUnitsSquareInches, "in2", "Square Inches", 6.4516e-4},
    {KTMeasurementUnitsSquareFeet, "ft2", "Square Feet", 0.09290304},
    {KTMeasurementUnitsSquareYards, "yd2", "Square Yards", 0.83612736},
    {KTMeasurementUnitsSquareMiles, "mi2", "Square Miles", 2589988.11},
};

// A linear search that returns nullptr for any value without a row, such as an integer read from a
// dictionary that names no unit.
const UnitRow* rowFor(KTMeasurementUnits units)
{
    for (const UnitRow& row : kUnits)
        if (row.units == units)
            return &row;
    return nullptr;
}

const char* const kUnknownUnits = "WARNING: Unknown units - cannot convert to standard units.";

std::string shortestText(double value)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// A fixed number of decimals, rounded by printf; a negative count prints none. 3.14159 with 2
// places prints "3.14".
std::string fixedText(double value, int decimalPlaces)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimalPlaces < 0 ? 0 : decimalPlaces, value);
    return buffer;
}

} // namespace

KTMeasurement::KTMeasurement(KTMeasurementUnits measurementUnits, double measurementValue)
    : measurementUnits_(measurementUnits), measurementValue_(measurementValue)
{
}

// Goes through measurementValueInMeasurementUnits, so 3 ft taken into metres is 3 × 0.3048 =
// 0.9144, and a length taken into area units is 0 with a warning.
KTMeasurement::KTMeasurement(KTMeasurementUnits measurementUnits, const KTMeasurement& measurement)
    : measurementUnits_(measurementUnits), measurementValue_(measurement.measurementValueInMeasurementUnits(measurementUnits))
{
}

// The stored integer is cast to the enum as it is; a value with no table row leaves conversions
// answering 0 and names empty. The parent object is ignored.
KTMeasurement::KTMeasurement(const KTPlistDictionary* dictionary, void* /*parentObject*/)
    : measurementUnits_(static_cast<KTMeasurementUnits>(
          KTStorage::loadIntegerFromDictionary(dictionary, "MeasurementUnits", KTMeasurementUnitsMetres))),
      measurementValue_(KTStorage::loadCGFloatFromDictionary(dictionary, "MeasurementValue", 1.0))
{
}

// Writes under the same keys the dictionary constructor reads, so a saved measurement loads back
// with the same units and value.
KTPlistDictionary KTMeasurement::dictionaryCopy() const
{
    KTPlistDictionary dictionary;
    KTStorage::saveInteger(measurementUnits_, dictionary, "MeasurementUnits");
    KTStorage::saveCGFloat(measurementValue_, dictionary, "MeasurementValue");
    return dictionary;
}

// The conversion must read the old units, so it runs before they are replaced: 1 m set to
// centimetres with the flag becomes 100 cm, without it 1 cm. Between a length and an area the
// value becomes 0.
void KTMeasurement::setMeasurementUnits(KTMeasurementUnits measurementUnits, bool convertMeasurementValue)
{
    if (convertMeasurementValue)
        measurementValue_ = measurementValueInMeasurementUnits(measurementUnits);
    measurementUnits_ = measurementUnits;
}

double KTMeasurement::measurementValueInStandardUnits() const
{
    return measurementValue_ * conversionFactorToStandardUnitsFromMeasurementUnits(measurementUnits_);
}

// The type check comes first: only units in the length and area ranges pass, and each has a
// nonzero factor, so the division never divides by 0. 2 yd in feet is 2 × 0.9144 / 0.3048, which
// is 6 up to floating-point error.
double KTMeasurement::measurementValueInMeasurementUnits(KTMeasurementUnits measurementUnits) const
{
    if (!conversionIsValidFromMeasurementUnits(measurementUnits_, measurementUnits)) {
        KTLog::print("WARNING: Cannot convert units - conflicting measurement types.");
        return 0;
    }
    return measurementValue_ * conversionFactorToStandardUnitsFromMeasurementUnits(measurementUnits_) /
           conversionFactorToStandardUnitsFromMeasurementUnits(measurementUnits);
}

// Rounds to the nearest multiple of the factor, halves away from zero: 7.3 with 0.5 gives
// round(14.6) = 15, so 7.5.
double KTMeasurement::measurementValueWithRoundingFactor(double roundingFactor) const
{
    return std::round(measurementValue_ / roundingFactor) * roundingFactor;
}

// The factor is 10 to the minus places, computed in float and widened, so 2 places uses the float
// nearest 0.01; -2 rounds to hundreds, 1234.567 becoming 1200.
double KTMeasurement::measurementValueRoundedToNumberOfDecimalPlaces(int decimalPlaces) const
{
    float factor = std::pow(10.0f, static_cast<float>(-decimalPlaces));
    return measurementValueWithRoundingFactor(factor);
}

std::string KTMeasurement::measurementValueAsString() const { return shortestText(measurementValue_); }

std::string KTMeasurement::measurementValueAsStringWithRoundingFactor(double roundingFactor) const
{
    return shortestText(measurementValueWithRoundingFactor(roundingFactor));
}

// printf rounds the last kept digit rather than cutting it: 1.239 with 2 places prints "1.24".
std::string KTMeasurement::measurementValueAsStringClippedToNumberOfDecimalPlaces(int decimalPlaces) const
{
    return fixedText(measurementValue_, decimalPlaces);
}

// Rounds first, then prints a fixed number of decimals: 7.3 with factor 0.5 and 2 places prints
// "7.50".
std::string KTMeasurement::measurementValueAsStringWithRoundingFactor(double roundingFactor,
                                                                      int clipToNumberOfDecimalPlaces) const
{
    return fixedText(measurementValueWithRoundingFactor(roundingFactor), clipToNumberOfDecimalPlaces);
}

// One count both rounds and sets the printed decimals; a negative count rounds to tens or more and
// prints no decimals.
std::string KTMeasurement::measurementValueAsStringRoundedToNumberOfDecimalPlaces(int decimalPlaces) const
{
    return fixedText(measurementValueRoundedToNumberOfDecimalPlaces(decimalPlaces), decimalPlaces);
}

// An unknown unit has no name and logs a warning, so the text ends in the number and a bare space,
// "3 " rather than "3 ft".
std::string KTMeasurement::withUnits(const std::string& number, bool shortVersion) const
{
    return number + " " + stringVersionOfMeasurementUnits(measurementUnits_, shortVersion).value_or("");
}

std::string KTMeasurement::measurementValueAsStringWithUnitsShortVersion(bool shortVersion) const
{
    return withUnits(measurementValueAsString(), shortVersion);
}

std::string KTMeasurement::measurementValueAsStringWithUnitsShortVersion(bool shortVersion, double roundingFactor) const
{
    return withUnits(measurementValueAsStringWithRoundingFactor(roundingFactor), shortVersion);
}

std::string KTMeasurement::measurementValueAsStringWithUnitsShortVersion(bool shortVersion, double roundingFactor,
                                                                         int clipToNumberOfDecimalPlaces) const
{
    return withUnits(measurementValueAsStringWithRoundingFactor(roundingFactor, clipToNumberOfDecimalPlaces),
                     shortVersion);
}

std::string KTMeasurement::measurementValueAsStringWithUnitsShortVersionClipToNumberOfDecimalPlaces(
    bool shortVersion, int decimalPlaces) const
{
    return withUnits(measurementValueAsStringClippedToNumberOfDecimalPlaces(decimalPlaces), shortVersion);
}

std::string KTMeasurement::measurementValueAsStringWithUnitsShortVersionRoundedToNumberOfDecimalPlaces(
    bool shortVersion, int decimalPlaces) const
{
    return withUnits(measurementValueAsStringRoundedToNumberOfDecimalPlaces(decimalPlaces), shortVersion);
}

std::string KTMeasurement::measurementUnitsAsShortVersionString() const
{
    return stringVersionOfMeasurementUnits(measurementUnits_, true).value_or("");
}

std::string KTMeasurement::measurementUnitsAsLongVersionString() const
{
    return stringVersionOfMeasurementUnits(measurementUnits_, false).value_or("");
}

double KTMeasurement::conversionFactorToStandardUnitsFromMeasurementUnits(KTMeasurementUnits measurementUnits)
{
    if (const UnitRow* row = rowFor(measurementUnits))
        return row->factor;
    KTLog::print(kUnknownUnits);
    return 0;
}

double KTMeasurement::conversionFactorFromStandardUnitsToMeasurementUnits(KTMeasurementUnits measurementUnits)
{
    // Unknown units have no factor: answer 0 rather than an infinite one.
    double factor = conversionFactorToStandardUnitsFromMeasurementUnits(measurementUnits);
    return factor == 0 ? 0 : 1 / factor;
}

// Decided by numeric ranges, not by the table: lengths in the 2000s, areas in the 3000s, metric in
// xx0x and imperial in xx1x. A new unit needs both a table row and a place in these ranges.
KTMeasurementType KTMeasurement::measurementTypeFromMeasurementUnits(KTMeasurementUnits measurementUnits)
{
    if ((measurementUnits >= 2000 && measurementUnits <= 2003) || (measurementUnits >= 2100 && measurementUnits <= 2103))
        return KTMeasurementTypeLength;
    if ((measurementUnits >= 3000 && measurementUnits <= 3003) || (measurementUnits >= 3100 && measurementUnits <= 3103))
        return KTMeasurementTypeArea;
    return KTMeasurementTypeNone;
}

// Type None never converts, not even to itself, so two equal unknown units are refused.
bool KTMeasurement::conversionIsValidFromMeasurementUnits(KTMeasurementUnits fromUnits, KTMeasurementUnits toUnits)
{
    KTMeasurementType type = measurementTypeFromMeasurementUnits(fromUnits);
    return type != KTMeasurementTypeNone && type == measurementTypeFromMeasurementUnits(toUnits);
}

// Only Imperial picks feet; any other system value, known or not, gets the metric unit. An unknown
// type returns 0, which names no unit.
KTMeasurementUnits KTMeasurement::defaultMeasurementUnitsForUnitsSystem(KTUnitsSystem unitsSystem,
                                                                        KTMeasurementType measurementType)
{
    bool imperial = unitsSystem == KTUnitsSystemImperial;
    if (measurementType == KTMeasurementTypeLength)
        return imperial ? KTMeasurementUnitsFeet : KTMeasurementUnitsMetres;
    if (measurementType == KTMeasurementTypeArea)
        return imperial ? KTMeasurementUnitsSquareFeet : KTMeasurementUnitsSquareMetres;
    KTLog::print("WARNING: Unknown measurement type.");
    return static_cast<KTMeasurementUnits>(0);
}

std::optional<std::string> KTMeasurement::stringVersionOfUnitsSystem(KTUnitsSystem unitsSystem, bool shortVersion)
{
    if (unitsSystem == KTUnitsSystemMetric)
        return shortVersion ? "Metric" : "Metric System";
    if (unitsSystem == KTUnitsSystemImperial)
        return shortVersion ? "Imperial" : "Imperial System";
    KTLog::print("WARNING: Unknown units system.");
    return std::nullopt;
}

std::optional<std::string> KTMeasurement::stringVersionOfMeasurementUnits(KTMeasurementUnits measurementUnits,
                                                                          bool shortVersion)
{
    if (const UnitRow* row = rowFor(measurementUnits))
        return std::string(shortVersion ? row->shortName : row->longName);
    KTLog::print(kUnknownUnits);
    return std::nullopt;
}
