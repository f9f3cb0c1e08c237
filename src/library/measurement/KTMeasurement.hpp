/*
 * Declares the unit systems, measurement kinds and units, and a class that carries a value in one
 * unit. The class is saved to and loaded from a property-list dictionary and offers conversion,
 * rounding and text forms. Its static methods answer questions about units alone, with no value.
 */
#pragma once

#include "library/storage/KTDictionaryWritableObject.hpp"

#include <cstdint>
#include <optional>
#include <string>

// Any value other than Imperial is treated as metric when default units are picked.
enum KTUnitsSystem : std::int64_t {
    KTUnitsSystemMetric = 300,
    KTUnitsSystemImperial = 301,
};

// None is what the type lookup gives for any unit outside the length and area ranges, and it never
// converts.
enum KTMeasurementType : std::int64_t {
    KTMeasurementTypeNone = 400,
    KTMeasurementTypeLength = 401,
    KTMeasurementTypeArea = 402,
};

// Standard units are the metre for lengths and the square metre for areas.
enum KTMeasurementUnits : std::int64_t {
    // The numbers carry kind and system: lengths in the 2000s, areas in the 3000s, metric units at
    // x0xx and imperial at x1xx. The type lookup depends on these ranges, so new units must keep
    // to them.
    KTMeasurementUnitsMillimetres = 2000,
    KTMeasurementUnitsCentimetres = 2001,
    KTMeasurementUnitsMetres = 2002,
    KTMeasurementUnitsKilometres = 2003,
    KTMeasurementUnitsInches = 2100,
    KTMeasurementUnitsFeet = 2101,
    KTMeasurementUnitsYards = 2102,
    KTMeasurementUnitsMiles = 2103,
    KTMeasurementUnitsSquareMillimetres = 3000,
    KTMeasurementUnitsSquareCentimetres = 3001,
    KTMeasurementUnitsSquareMetres = 3002,
    KTMeasurementUnitsSquareKilometres = 3003,
    KTMeasurementUnitsSquareInches = 3100,
    KTMeasurementUnitsSquareFeet = 3101,
    KTMeasurementUnitsSquareYards = 3102,
    KTMeasurementUnitsSquareMiles = 3103,
};

// A value with its unit. Saved as "MeasurementUnits" (default metres) and "MeasurementValue"
// (default 1.0), so an empty dictionary reads as one metre.
class KTMeasurement : public KTDictionaryWritableObject {
public:
    // The value is stored as given, in the given units, with no check.
    KTMeasurement(KTMeasurementUnits measurementUnits, double measurementValue);
    // The other measurement's value converted into the given units.
    KTMeasurement(KTMeasurementUnits measurementUnits, const KTMeasurement& measurement);
    KTMeasurement(const KTPlistDictionary* dictionary, void* parentObject);
    // Built through the dictionary constructor with no dictionary, so its units and value come
    // from what the loaders give for that, not from the member initializers.
    KTMeasurement() : KTMeasurement(nullptr, nullptr) {}

    KTPlistDictionary dictionaryCopy() const override;
    std::string className() const override { return "KTMeasurement"; }

    KTMeasurementUnits measurementUnits() const { return measurementUnits_; }
    double measurementValue() const { return measurementValue_; }
    // Changes the number only; the units stay.
    void setMeasurementValue(double measurementValue) { measurementValue_ = measurementValue; }
    // With the flag the value is first converted into the new units; without, only the units change.
    void setMeasurementUnits(KTMeasurementUnits measurementUnits, bool convertMeasurementValue);

    // 0 with a warning for units without a table row.
    double measurementValueInStandardUnits() const;
    // Converts between two lengths or two areas; anything else warns and answers 0.
    double measurementValueInMeasurementUnits(KTMeasurementUnits measurementUnits) const;
    // A factor of 0.25 rounds 1.3 to 1.25.
    double measurementValueWithRoundingFactor(double roundingFactor) const;
    double measurementValueRoundedToNumberOfDecimalPlaces(int decimalPlaces) const;

    std::string measurementValueAsString() const;
    std::string measurementValueAsStringWithRoundingFactor(double roundingFactor) const;
    // Prints with printf's rounding to the given decimals, without first rounding the stored
    // value.
    std::string measurementValueAsStringClippedToNumberOfDecimalPlaces(int decimalPlaces) const;
    std::string measurementValueAsStringWithRoundingFactor(double roundingFactor, int clipToNumberOfDecimalPlaces) const;
    std::string measurementValueAsStringRoundedToNumberOfDecimalPlaces(int decimalPlaces) const;
    // The same texts followed by a space and the short or long unit name.
    std::string measurementValueAsStringWithUnitsShortVersion(bool shortVersion) const;
    std::string measurementValueAsStringWithUnitsShortVersion(bool shortVersion, double roundingFactor) const;
    std::string measurementValueAsStringWithUnitsShortVersion(bool shortVersion, double roundingFactor,
                                                              int clipToNumberOfDecimalPlaces) const;
    std::string measurementValueAsStringWithUnitsShortVersionClipToNumberOfDecimalPlaces(bool shortVersion,
                                                                                         int decimalPlaces) const;
    std::string measurementValueAsStringWithUnitsShortVersionRoundedToNumberOfDecimalPlaces(bool shortVersion,
                                                                                           int decimalPlaces) const;

    std::string measurementUnitsAsShortVersionString() const;
    std::string measurementUnitsAsLongVersionString() const;

    // Unknown units warn and answer 0.
    static double conversionFactorToStandardUnitsFromMeasurementUnits(KTMeasurementUnits measurementUnits);
    // The reciprocal of the factor above, or 0 for unknown units.
    static double conversionFactorFromStandardUnitsToMeasurementUnits(KTMeasurementUnits measurementUnits);
    static KTMeasurementType measurementTypeFromMeasurementUnits(KTMeasurementUnits measurementUnits);
    static bool conversionIsValidFromMeasurementUnits(KTMeasurementUnits fromUnits, KTMeasurementUnits toUnits);
    static KTMeasurementUnits defaultMeasurementUnitsForUnitsSystem(KTUnitsSystem unitsSystem,
                                                                    KTMeasurementType measurementType);
    static std::optional<std::string> stringVersionOfUnitsSystem(KTUnitsSystem unitsSystem, bool shortVersion);
    // The short name is the abbreviation, such as "ft2"; nullopt, with a warning, for unknown
    // units.
    static std::optional<std::string> stringVersionOfMeasurementUnits(KTMeasurementUnits measurementUnits,
                                                                      bool shortVersion);

private:
    std::string withUnits(const std::string& number, bool shortVersion) const;

    // These match the dictionary defaults, but every constructor sets both fields itself.
    KTMeasurementUnits measurementUnits_ = KTMeasurementUnitsMetres;
    double measurementValue_ = 1.0;
};
