/*
 * Checks KTMeasurement conversions within one kind of unit, and that a conversion across kinds
 * returns 0 and prints a warning to stdout. It also covers rounding and the string forms, the
 * class-level lookups with their warnings for unknown enum values, and the dictionary round trip
 * with its defaults. Printed warnings are captured and compared exactly, so their wording and
 * order matter.
 */
#include "library/measurement/KTMeasurement.hpp"

#include "TestHome.hpp"

#include <gtest/gtest.h>

TEST(KTMeasurement, ConversionsBetweenUnitsOfOneKind)
{
    KTMeasurement twoMetres(KTMeasurementUnitsMetres, 2);
    // 2 / 0.3048 = 6.56167979… feet.
    EXPECT_NEAR(twoMetres.measurementValueInMeasurementUnits(KTMeasurementUnitsFeet), 6.5616797900262469, 1e-12);
    // Builds inches from a metre measurement: 2 / 0.0254 = 78.74015748….
    EXPECT_NEAR(KTMeasurement(KTMeasurementUnitsInches, twoMetres).measurementValue(), 78.740157480314963, 1e-9);
    // 10 × 0.09290304 is compared exactly; the expected value is in square metres.
    EXPECT_EQ(KTMeasurement(KTMeasurementUnitsSquareFeet, 10).measurementValueInStandardUnits(), 0.9290304);

    double converted = -1;
    // Length cannot convert to area, so the result is 0. The warning has no trailing newline, and
    // the comparison is exact.
    std::string out = captureStdout(
        [&] { converted = twoMetres.measurementValueInMeasurementUnits(KTMeasurementUnitsSquareFeet); });
    EXPECT_EQ(converted, 0);
    EXPECT_EQ(out, "WARNING: Cannot convert units - conflicting measurement types.");

    KTMeasurement m(KTMeasurementUnitsCentimetres, 250);
    // With true the value converts (250 cm becomes 2.5 m). With false only the unit label changes,
    // so 2.5 m becomes 2.5 km.
    m.setMeasurementUnits(KTMeasurementUnitsMetres, true);
    EXPECT_DOUBLE_EQ(m.measurementValue(), 2.5);
    m.setMeasurementUnits(KTMeasurementUnitsKilometres, false);
    EXPECT_DOUBLE_EQ(m.measurementValue(), 2.5);
}

TEST(KTMeasurement, RoundingAndTexts)
{
    KTMeasurement m(KTMeasurementUnitsMetres, 2.345);
    // 2.345 rounded to the nearest 0.5 is 2.5.
    EXPECT_DOUBLE_EQ(m.measurementValueWithRoundingFactor(0.5), 2.5);
    EXPECT_EQ(m.measurementValueAsString(), "2.345");
    EXPECT_EQ(m.measurementValueAsStringWithRoundingFactor(0.5), "2.5");
    // Clipping cuts 2.345 to 2.3, while rounding to two places gives 2.35.
    EXPECT_EQ(m.measurementValueAsStringClippedToNumberOfDecimalPlaces(1), "2.3");
    EXPECT_EQ(m.measurementValueAsStringRoundedToNumberOfDecimalPlaces(2), "2.35");
    // With these arguments the value is rounded to 2 and shown with the short unit name. With
    // false, the full value and the long name are shown.
    EXPECT_EQ(m.measurementValueAsStringWithUnitsShortVersion(true, 1.0, 0), "2 m");
    EXPECT_EQ(m.measurementValueAsStringWithUnitsShortVersion(false), "2.345 Metres");
    EXPECT_EQ(KTMeasurement(KTMeasurementUnitsSquareYards, 1).measurementUnitsAsShortVersionString(), "yd2");
}

TEST(KTMeasurement, ClassOperations)
{
    EXPECT_EQ(KTMeasurement::defaultMeasurementUnitsForUnitsSystem(KTUnitsSystemImperial, KTMeasurementTypeLength),
              KTMeasurementUnitsFeet);
    EXPECT_EQ(KTMeasurement::defaultMeasurementUnitsForUnitsSystem(KTUnitsSystemMetric, KTMeasurementTypeArea),
              KTMeasurementUnitsSquareMetres);
    EXPECT_EQ(KTMeasurement::stringVersionOfUnitsSystem(KTUnitsSystemImperial, false), "Imperial System");
    EXPECT_TRUE(KTMeasurement::conversionIsValidFromMeasurementUnits(KTMeasurementUnitsMiles, KTMeasurementUnitsMillimetres));
    EXPECT_FALSE(KTMeasurement::conversionIsValidFromMeasurementUnits(KTMeasurementUnitsMiles, KTMeasurementUnitsSquareMiles));

    std::string out = captureStdout([] {
        // Every call below hits an unknown value, returns 0 or a false result, and prints its
        // warning; the four warnings arrive joined in call order.
        EXPECT_EQ(KTMeasurement::conversionFactorToStandardUnitsFromMeasurementUnits(static_cast<KTMeasurementUnits>(9)), 0);
        EXPECT_EQ(KTMeasurement::conversionFactorFromStandardUnitsToMeasurementUnits(static_cast<KTMeasurementUnits>(9)), 0);
        EXPECT_FALSE(KTMeasurement::stringVersionOfUnitsSystem(static_cast<KTUnitsSystem>(5), true));
        EXPECT_EQ(KTMeasurement::defaultMeasurementUnitsForUnitsSystem(KTUnitsSystemMetric, KTMeasurementTypeNone), 0);
    });
    EXPECT_EQ(out, "WARNING: Unknown units - cannot convert to standard units."
                   "WARNING: Unknown units - cannot convert to standard units."
                   "WARNING: Unknown units system."
                   "WARNING: Unknown measurement type.");
}

TEST(KTMeasurement, DictionaryForm)
{
    KTPlistDictionary empty;
    // An empty dictionary gives metres and a value of 1, not 0.
    KTMeasurement fromEmpty(&empty, nullptr);
    EXPECT_EQ(fromEmpty.measurementUnits(), KTMeasurementUnitsMetres);
    EXPECT_EQ(fromEmpty.measurementValue(), 1.0);
    KTMeasurement feet(KTMeasurementUnitsFeet, 12.5);
    KTPlistDictionary d = feet.dictionaryCopy();
    KTMeasurement back(&d, nullptr);
    EXPECT_EQ(back.measurementUnits(), KTMeasurementUnitsFeet);
    EXPECT_EQ(back.measurementValue(), 12.5);
}
