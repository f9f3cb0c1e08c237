/*
 * Tests the text forms of lengths, areas, wall thicknesses and ceiling heights in metric and
 * imperial units, the warnings for an unrecognised units code, and the registered source that
 * supplies the current units. Each table row wraps one formatting call whose only free argument is
 * the units code. The row runs once per system, so both expected texts come from the same value
 * and options.
 */
#include "measurement/FPUnits.hpp"

#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

// One formatting case: the lambda binds the value and options, so only the units code changes
// between the metric and imperial runs.
struct Row {
    const char* name;
    std::function<std::string(std::int64_t)> text;
    const char* metric;
    const char* imperial;
};

} // namespace

TEST(FPUserUnits, TextsInBothUnitSystems)
{
    // The snapped rows match rounding to the nearest 25 mm with halves going up: 3.61 m is 3610 mm
    // and snaps to 3600, and 3612.5 mm is 144.5 steps of 25, which becomes 145, or 3625. Unsnapped
    // values round to whole millimetres, so 3612.5 becomes 3613. In imperial, 3.6 m is about 141.7
    // inches, or 11 feet 9.7 inches, shown as 11'10".
    Row rows[] = {
        {"small 3.6", [](std::int64_t u) { return FPUserUnits::lengthInSmallUserUnits(u, 3.6, false); }, "3600", "11'10\""},
        {"small 1.0", [](std::int64_t u) { return FPUserUnits::lengthInSmallUserUnits(u, 1.0, true); }, "1000", "3'3\""},
        {"small 3.61 snapped", [](std::int64_t u) { return FPUserUnits::lengthInSmallUserUnits(u, 3.61, true); }, "3600", "11'10\""},
        {"small 3.61", [](std::int64_t u) { return FPUserUnits::lengthInSmallUserUnits(u, 3.61, false); }, "3610", "11'10\""},
        {"small 3.6125 snapped", [](std::int64_t u) { return FPUserUnits::lengthInSmallUserUnits(u, 3.6125, true); }, "3625", "11'10\""},
        {"small 3.6125", [](std::int64_t u) { return FPUserUnits::lengthInSmallUserUnits(u, 3.6125, false); }, "3613", "11'10\""},
        {"small 0.0125 snapped", [](std::int64_t u) { return FPUserUnits::lengthInSmallUserUnits(u, 0.0125, true); }, "25", "0'0\""},
        {"small 0.0125", [](std::int64_t u) { return FPUserUnits::lengthInSmallUserUnits(u, 0.0125, false); }, "13", "0'0\""},
        {"area 12.5", [](std::int64_t u) { return FPUserUnits::areaInUserUnits(u, 12.5); }, "13m2", "135ft2"},
        {"wall 0.11", [](std::int64_t u) { return FPUserUnits::wallThicknessInUserUnits(u, 0.11); }, "110 mm", "4.3\""},
        {"wall 0.09", [](std::int64_t u) { return FPUserUnits::wallThicknessInUserUnits(u, 0.09); }, "90 mm", "3.5\""},
        {"ceiling 2.4", [](std::int64_t u) { return FPUserUnits::ceilingHeightInUserUnits(u, 2.4); }, "24 c", "7'10\""},
        {"ceiling 2.45", [](std::int64_t u) { return FPUserUnits::ceilingHeightInUserUnits(u, 2.45); }, "25 c", "8'0\""},
        {"large with units", [](std::int64_t u) { return FPUserUnits::lengthInLargeUserUnits(u, 3.456, true); }, "3.46m", "3.78yd"},
        {"large without units", [](std::int64_t u) { return FPUserUnits::lengthInLargeUserUnits(u, 3.456, false); }, "3.46", "3.78"},
        {"whole", [](std::int64_t u) { return FPUserUnits::lengthInWholeUserUnits(u, 2.5, true); }, "3m", "3yd"},
        {"whole without units", [](std::int64_t u) { return FPUserUnits::lengthInWholeUserUnits(u, 10, false); }, "10", "11"},
        {"block", [](std::int64_t u) { return FPUserUnits::blockDimensionsInUserUnitsWithBlockWidth(u, 10, 20.5); },
         "10.00m x 20.50m", "10.94yd x 22.42yd"},
        // A crafted plan's room 1e30 m across: its area is infinite in single precision and its
        // length in millimetres too large for a whole number; neither overflows into a number.
        {"area beyond measure", [](std::int64_t u) { return FPUserUnits::areaInUserUnits(u, 1e60); }, "\u221Em2", "\u221Eft2"},
        {"small beyond measure", [](std::int64_t u) { return FPUserUnits::lengthInSmallUserUnits(u, 1e30, true); }, "\u221E", "\u221E"},
        {"wall beyond measure", [](std::int64_t u) { return FPUserUnits::wallThicknessInUserUnits(u, 1e30); }, "\u221E mm", "\u221E\""},
        {"large beyond measure", [](std::int64_t u) { return FPUserUnits::lengthInLargeUserUnits(u, std::numeric_limits<double>::infinity(), true); }, "\u221Em", "\u221Eyd"},
    };
    // The row name is streamed into each expectation so a failure names its case.
    for (const Row& row : rows) {
        EXPECT_EQ(row.text(FPUnitsMetric), row.metric) << row.name;
        EXPECT_EQ(row.text(FPUnitsImperial), row.imperial) << row.name;
    }
}

TEST(FPUserUnits, UnknownUnitsAnswerNothing)
{
    std::string text = "unchanged";
    // Code 7 is neither known system: the text comes back empty and the warning is printed without
    // a trailing newline.
    std::string out = captureStdout([&] { text = FPUserUnits::areaInUserUnits(7, 12.5); });
    EXPECT_EQ(text, "");
    EXPECT_EQ(out, "WARNING: Unknown user units");
    double metres = 0;
    // For unknown units the conversion hands back its input, 2, unchanged instead of failing. The
    // next line shows the known case: 2 yards is 2 × 0.9144 = 1.8288 m.
    out = captureStdout([&] { metres = FPUserUnits::standardUnitsInMetres(7, 2); });
    EXPECT_EQ(metres, 2);
    EXPECT_EQ(out, "WARNING: Unknown units...");
    EXPECT_DOUBLE_EQ(FPUserUnits::standardUnitsInMetres(FPUnitsImperial, 2), 1.8288);
}

TEST(FPUserUnits, FormatsInTheUnitsOfTheRegisteredSource)
{
    std::int64_t current = FPUnitsImperial;
    // The source is called on each formatting call, not when it is registered, so changing the
    // captured value switches the very next text between systems.
    FPUserUnits::setSource([&] { return current; });
    EXPECT_EQ(FPUserUnits::areaInUserUnits(12.5), "135ft2");
    current = FPUnitsMetric;
    EXPECT_EQ(FPUserUnits::areaInUserUnits(12.5), "13m2");
    // The source is process-wide state, so it is cleared before the test ends; with no source
    // registered the units are metric.
    FPUserUnits::setSource(nullptr);
    EXPECT_TRUE(FPUserUnits::unitsAreMetric());
}
