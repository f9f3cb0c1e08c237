/*
 * Tests colour conversion between HSLA and RGBA records, the colour classes built on those
 * records, and the bounding colour range. The local areNear helper compares all four elements of
 * two QVColour values within a tolerance. When they differ, it reports both colours and the first
 * element that differs. The tests start with table rows passed through the conversion functions
 * and a round trip over a grid of colours. They then check conversion between the classes, opacity
 * and equality thresholds, clamped offsets, blending, dictionary storage and bounding colours.
 */
#include "library/colour/KTBoundingColour.hpp"
#include "library/colour/KTColourHSLA.hpp"
#include "library/colour/KTColourRGBA.hpp"
#include "library/colour/KTColourUtilities.hpp"
#include "library/storage/KTStorage.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

::testing::AssertionResult areNear(const QVColour& a, const QVColour& b, double tolerance)
{
    // Alpha is compared too. Because the test is a negated <= comparison, a NaN element counts as
    // a mismatch, since every comparison with NaN is false.
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
            return ::testing::AssertionFailure()
                   << "(" << a[0] << ", " << a[1] << ", " << a[2] << ", " << a[3] << ") vs (" << b[0] << ", " << b[1]
                   << ", " << b[2] << ", " << b[3] << ") differ in element " << i << " by more than " << tolerance;
    // Reached only when every element is within tolerance.
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(KTColourUtilities, ConversionEdgeCases)
{
    // Each row pairs an HSLA input with the RGBA it should give. The second table uses the same
    // layout for the reverse direction.
    struct Row {
        const char* name;
        QVColour hsl;
        QVColour rgb;
    } hslToRgb[] = {
        {"grey", {0, 0, 0.5, 1}, {0.5, 0.5, 0.5, 1}},
        {"red", {0, 1, 0.5, 1}, {1, 0, 0, 1}},
        {"green", {1.0 / 3, 1, 0.5, 1}, {0, 1, 0, 1}},
        {"hue one turn", {1, 1, 0.5, 0.25}, {1, 0, 0, 0.25}},
    };
    // The "hue one turn" row expects hue 1 to give the same red as hue 0. Its alpha of 0.25 passes
    // through unchanged.
    for (const Row& row : hslToRgb) {
        QVColour out;
        KTColourUtilities::convertHSLAWithAddress(&row.hsl, &out);
        EXPECT_TRUE(areNear(out, row.rgb, 1e-12)) << row.name;
    }
    // In this direction, pure red comes back with hue 1 rather than 0, so the first table's hue-0
    // red row is not the inverse of this one. With no reset values given, white and black expect
    // hue and saturation of 0.
    Row rgbToHsl[] = {
        {"pure red has hue one", {1, 1, 0.5, 1}, {1, 0, 0, 1}},
        {"blue", {2.0 / 3, 1, 0.5, 1}, {0, 0, 1, 1}},
        {"white", {0, 0, 1, 1}, {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}, {0, 0, 0, 1}},
    };
    for (const Row& row : rgbToHsl) {
        QVColour out;
        KTColourUtilities::convertRGBAWithAddress(&row.rgb, &out);
        EXPECT_TRUE(areNear(out, row.hsl, 1e-12)) << row.name;
    }

    // Only the outputs given are written.
    double r = -1;
    // The green and blue outputs are null, and the test expects red alone to be written: 1 for hue
    // 0, full saturation and lightness 0.5.
    KTColourUtilities::HSL2RGB_h(0, 1, 0.5, &r, nullptr, nullptr);
    EXPECT_EQ(r, 1);

    // Reset values replace the undefined hue and saturation of greys, black and white.
    QVColour white(1, 1, 1, 1), grey(0.5, 0.5, 0.5, 1), out;
    // The three trailing arguments are a reset hue, a reset saturation and a threshold. White
    // takes hue 0.25 and saturation 0.5 from them, and its lightness stays 1.
    KTColourUtilities::convertRGBAWithAddress(&white, &out, 0.25, 0.5, 0.001);
    EXPECT_TRUE(areNear(out, {0.25, 0.5, 1, 1}, 1e-12));
    // The mid grey takes the reset hue, but its saturation stays 0 even though 0.5 was passed.
    // White and grey are therefore expected to differ here.
    KTColourUtilities::convertRGBAWithAddress(&grey, &out, 0.25, 0.5, 0.001);
    EXPECT_TRUE(areNear(out, {0.25, 0, 0.5, 1}, 1e-12));
}

// Eleven steps per channel give 1331 colours at alpha 0.5, including the greys whose hue is
// undefined. Each must come back within 1e-9 after converting RGB to HSL and back.
TEST(KTColourUtilities, RoundTripsAcrossAGridOfColours)
{
    for (int ri = 0; ri <= 10; ++ri)
        for (int gi = 0; gi <= 10; ++gi)
            for (int bi = 0; bi <= 10; ++bi) {
                QVColour rgba(ri / 10.0, gi / 10.0, bi / 10.0, 0.5), hsla, back;
                KTColourUtilities::convertRGBAWithAddress(&rgba, &hsla);
                KTColourUtilities::convertHSLAWithAddress(&hsla, &back);
                // ASSERT ends the test at the first colour that fails, instead of reporting up to
                // 1331 failures.
                ASSERT_TRUE(areNear(back, rgba, 1e-9)) << ri << " " << gi << " " << bi;
            }
}

TEST(KTColourUtilities, ToleranceComparison)
{
    // b differs from a by 0.001 in the third element and by 0.5 in alpha.
    QVColour a(0.5, 0.5, 0.5, 1), b(0.5, 0.5, 0.5 + 0.001, 0.5);
    // This fails, either because of the 0.5 alpha gap or because the 0.001 gap sits right at the
    // tolerance.
    EXPECT_FALSE(KTColourUtilities::colour(a, b, 0.001, false));
    // This passes although alpha differs by 0.5, so the true flag must let the alpha difference
    // through.
    EXPECT_TRUE(KTColourUtilities::colour(a, b, 0.0011, true));
    // Channels on a 0–255 scale are divided by 255, so 51 becomes 0.2. Alpha 0.5 is taken as
    // given.
    EXPECT_EQ(KTColourUtilities::colorWithRed255(255, 0, 51, 0.5), (KTPlatformColour{1, 0, 0.2f, 0.5f}));
}

TEST(KTColour, KindsConvertIntoEachOther)
{
    KTColourRGBA red(1, 0, 0, 0.5);
    // Building an HSLA from an RGBA converts the values: red at alpha 0.5 becomes hue 1,
    // saturation 1, lightness 0.5 and alpha 0.5.
    KTColourHSLA asHSLA(red);
    EXPECT_TRUE(areNear(asHSLA.qvColour(), {1, 1, 0.5, 0.5}, 1e-12));
    KTColourRGBA back(asHSLA);
    EXPECT_TRUE(areNear(back.qvColour(), red.qvColour(), 1e-12));
    // The base class copies the record as stored.
    KTColour plain(static_cast<const KTColour&>(asHSLA));
    EXPECT_EQ(plain.qvColour(), asHSLA.qvColour());
    // color() gives the platform colour in RGB even for an HSLA object.
    EXPECT_EQ(asHSLA.color(), (KTPlatformColour{1, 0, 0, 0.5f}));

    KTColourHSLA hsla;
    // setRGBA converts into HSL storage, so blue gives hue 2/3. setHSLA below converts the other
    // way, and hue 1/3 gives green.
    hsla.setRGBA({0, 0, 1, 1});
    EXPECT_NEAR(hsla.hue(), 2.0 / 3, 1e-12);
    KTColourRGBA rgba;
    rgba.setHSLA({1.0 / 3, 1, 0.5, 1});
    EXPECT_TRUE(areNear(rgba.qvColour(), {0, 1, 0, 1}, 1e-12));
}

TEST(KTColour, WhiteSaturationRule)
{
    // initWithWhite gives saturation 0.5 at white levels 0 and 1, and 0 at mid grey. setWhite(0,
    // 1) below gives 0, so the two paths differ for black. blackColour matches initWithWhite.
    EXPECT_EQ(KTColourHSLA::initWithWhite(0, 1).saturation(), 0.5);
    EXPECT_EQ(KTColourHSLA::initWithWhite(1, 1).saturation(), 0.5);
    EXPECT_EQ(KTColourHSLA::initWithWhite(0.5, 1).saturation(), 0);
    KTColourHSLA c;
    c.setWhite(0, 1);
    EXPECT_EQ(c.saturation(), 0);
    EXPECT_EQ(KTColourHSLA::blackColour()->saturation(), 0.5);
}

TEST(KTColour, OpacityEqualityAndOffsets)
{
    struct Row {
        double alpha;
        bool opaque;
    } rows[] = {{0.9995, true}, {1.2, true}, {1, true}, {0.99, false}};
    for (const Row& row : rows)
        EXPECT_EQ(KTColourRGBA(0, 0, 0, row.alpha).opaque(), row.opaque) << row.alpha;

    KTColourRGBA a(0.5, 0.5, 0.5, 1);
    // near differs from a by 0.0009 in two elements and far by 0.002 in one. isEqual accepts the
    // first and rejects the second. It returns false for null.
    KTColourRGBA near(0.5009, 0.5, 0.4991, 1), far(0.502, 0.5, 0.5, 1);
    EXPECT_TRUE(a.isEqual(&near));
    EXPECT_FALSE(a.isEqual(&far));
    EXPECT_FALSE(a.isEqual(nullptr));

    KTColourHSLA h(0.95, 0.5, 0.02, 0.9);
    // The offsets clamp rather than wrap: hue 0.95 + 0.1 = 1.05 becomes 1, lightness 0.02 − 0.1
    // becomes 0, and alpha 0.9 + 0.5 becomes 1.
    h.offsetHue(0.1);
    h.offsetLightness(-0.1);
    h.offsetAlpha(0.5);
    EXPECT_EQ(h.qvColour(), QVColour(1, 0.5, 0, 1)); // clamped, not wrapped
    // Shifting (1, 0.5, 0, 1) by −0.6 gives 0.4, then −0.1 clamped to 0, then 0 clamped to 0, then
    // 0.4.
    h.offsetAllElements(-0.6);
    EXPECT_TRUE(areNear(h.qvColour(), {0.4, 0, 0, 0.4}, 1e-12));
}

TEST(KTColour, BlendsKeepTheReceiversClass)
{
    KTColourHSLA from(0, 0, 0, 1), to(1, 1, 1, 0);
    // The result is a new colour of the receiver's class, blended element by element. Halfway from
    // (0,0,0,1) to (1,1,1,0), every element is 0.5.
    auto half = from.transformToColour(to, 0.5, false);
    EXPECT_EQ(half->className(), "KTColourHSLA");
    EXPECT_TRUE(areNear(half->qvColour(), {0.5, 0.5, 0.5, 0.5}, 1e-12));
    // With the flag true, a fraction of 2 is clamped so the result is the target. With it false,
    // the blend extrapolates: 0 + 2·(1−0) = 2 for each channel, and 1 + 2·(0−1) = −1 for alpha.
    EXPECT_TRUE(areNear(from.transformToColour(to, 2, true)->qvColour(), to.qvColour(), 1e-12));
    EXPECT_TRUE(areNear(from.transformToColour(to, 2, false)->qvColour(), {2, 2, 2, -1}, 1e-12));

    KTColourRGBA background(1, 1, 1, 0.3);
    // Black at alpha 0.25 over white gives 1·0.75 + 0·0.25 = 0.75 per channel. The background
    // keeps its own alpha of 0.3.
    background.applyForegroundColour(KTColourRGBA(0, 0, 0, 0.25));
    EXPECT_TRUE(areNear(background.qvColour(), {0.75, 0.75, 0.75, 0.3}, 1e-12));
}

TEST(KTColour, DictionaryForm)
{
    KTColourHSLA hsla(0.25, 0.5, 0.75, 0.125);
    // The elements are stored in order under the keys ColourElement0 to ColourElement3.
    KTPlistDictionary d = hsla.dictionaryCopy();
    EXPECT_EQ(KTStorage::loadCGFloatFromDictionary(&d, "ColourElement0", 0), 0.25);
    EXPECT_EQ(KTStorage::loadCGFloatFromDictionary(&d, "ColourElement3", 0), 0.125);
    EXPECT_EQ(KTColourHSLA(&d, nullptr).qvColour(), hsla.qvColour());

    d.remove("ColourElement1");
    // A missing element reads back as 1. This matches the default colour, which is white with
    // alpha 1.
    EXPECT_EQ(KTColourHSLA(&d, nullptr).saturation(), 1.0);
    EXPECT_EQ(KTColourRGBA().qvColour(), QVColour(1, 1, 1, 1));

    // Colours of either kind can stand in mixed-class arrays.
    KTPlistDictionary holder;
    KTColourRGBA rgba(0.1, 0.2, 0.3, 0.4);
    // Each object is stored with its class name, so loading rebuilds each entry as its own class
    // and in its original order.
    KTStorage::saveArrayOfClassStringStoredDictionaryWritableObjects({&hsla, &rgba}, holder, "colours");
    auto loaded = KTStorage::loadArrayOfClassStringStoredDictionaryWritableObjectsFromDictionary(&holder, "colours", nullptr);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->className(), "KTColourHSLA");
    EXPECT_EQ(loaded[1]->className(), "KTColourRGBA");
}

TEST(KTBoundingColour, CoversTheColoursAdded)
{
    KTBoundingColour empty;
    EXPECT_FALSE(empty.boundingColourHasBeenInitialised());
    // A default bounding colour reports that it is not initialised, while the two-colour
    // constructor gives one that is.
    KTBoundingColour bounds(KTColourRGBA(0.2, 0.4, 0.6, 1), KTColourRGBA(0.4, 0.4, 1, 0));
    EXPECT_TRUE(bounds.boundingColourHasBeenInitialised());
    // The midpoint is the per-element average, for example (0.2 + 0.4) / 2 = 0.3 for red.
    EXPECT_TRUE(areNear(bounds.colourMidpoint(), {0.3, 0.4, 0.8, 0.5}, 1e-12));
    // The per-element spreads are 0.2, 0 and 0.4, plus 1 for alpha, and power 1 leaves them
    // unchanged. With the flag false, alpha is left out and the mean of three is 0.2. With it
    // true, the mean of all four is 0.4.
    EXPECT_NEAR(bounds.colourElementAverageSpreadToThePower(1, false), (0.2 + 0 + 0.4) / 3, 1e-12);
    EXPECT_NEAR(bounds.colourElementAverageSpreadToThePower(1, true), (0.2 + 0 + 0.4 + 1) / 4, 1e-12);
    // Every random colour must keep its red within the bounds 0.2 to 0.4.
    for (int i = 0; i < 20; ++i) {
        QVColour random = bounds.randomColour();
        EXPECT_GE(random[0], 0.2);
        EXPECT_LE(random[0], 0.4);
    }
}
