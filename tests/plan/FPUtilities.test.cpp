/*
 * Tests the FPUtilities helpers: palette colours shared by enum value compared with fresh copies,
 * the white fallback and warning for unknown values, reading old r, g, b colour dictionaries, the
 * form of generated reference IDs, size scaling chosen by the TESSALY_DEVICE environment variable,
 * and fixed name strings.
 */
#include "plan/FPUtilities.hpp"

#include "ScopedEnvironment.hpp"
#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <set>

TEST(FPUtilitiesPalette, SharedColoursAndCopies)
{
    auto first = FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColourSelectionDonut);
    EXPECT_EQ(first, FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColourSelectionDonut));
    // With false, the colour lookup returns the shared object; with true, as in copy2 below, it
    // returns a new one.
    EXPECT_EQ(first, FPUtilities::colourRGBAWithFPColourEnumValue(FPColourSelectionDonut, false));
    EXPECT_EQ(first->qvColour(), QVColour(0.6, 0.6, 1, 0.6));

    auto copy1 = FPUtilities::colourRGBACopyWithFPColourEnumValue(FPColourSelectionDonut);
    auto copy2 = FPUtilities::colourRGBAWithFPColourEnumValue(FPColourSelectionDonut, true);
    EXPECT_NE(copy1.get(), first.get());
    EXPECT_NE(copy2.get(), first.get());
    copy1->setAlpha(0.1);
    EXPECT_EQ(first->alpha(), 0.6); // changing a copy leaves the shared colour alone

    auto hsla = FPUtilities::colourHSLACopyWithFPColourEnumValue(FPColourSplitGreen);
    EXPECT_NEAR(hsla->hue(), 1.0 / 3, 1e-12);
    // An exact double compare, so the table must store this channel as 0.784314.
    EXPECT_EQ(FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColourTiledLabelHaze)->red(), 0.784314);
}

TEST(FPUtilitiesPalette, UnknownValuesAreWhiteWithAWarning)
{
    // Values outside the enum, both above and below its range, must each warn once and come back
    // white.
    for (std::int64_t value : {1, 30, -1}) {
        std::shared_ptr<const KTColourRGBA> colour;
        std::string out = captureStdout(
            [&] { colour = FPUtilities::staticColourRGBAWithFPColourEnumValue(static_cast<FPColour>(value)); });
        EXPECT_EQ(out, "WARNING: Unknown FPColour (" + std::to_string(value) + ").\n");
        EXPECT_EQ(colour->qvColour(), QVColour(1, 1, 1, 1));
        // The fallback is not cached: each lookup of an unknown value makes a new white colour.
        EXPECT_NE(colour, FPUtilities::staticColourRGBAWithFPColourEnumValue(static_cast<FPColour>(value)));
    }
}

TEST(FPUtilitiesPalette, OldColourVectors)
{
    KTPlistDictionary d;
    d.set("r", 0.25);
    d.set("g", std::int64_t{1});
    d.set("b", "not a number");
    // "r" is used as a double and the integer "g" is read as 1.0. The string "b" is skipped, so
    // blue and alpha come from the defaults (0.3, 0.4).
    QVColour rgba = FPUtilities::rgbaColourFromDictionaryWithOldVersionTessalyColourVector(&d, {0.1, 0.2, 0.3, 0.4});
    EXPECT_EQ(rgba, QVColour(0.25, 1, 0.3, 0.4));
    EXPECT_EQ(FPUtilities::rgbaColourFromDictionaryWithOldVersionTessalyColourVector(nullptr, {0.1, 0.2, 0.3, 0.4}),
              QVColour(0.1, 0.2, 0.3, 0.4));
}

TEST(FPUtilitiesItems, ReferenceIDsAreUniqueIdentifierTexts)
{
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        std::string id = FPUtilities::generateReferenceID();
        // Always 36 characters in the 8-4-4-4-12 layout with dashes, where index 14 holds the
        // version digit.
        ASSERT_EQ(id.size(), 36u);
        EXPECT_EQ(id[8], '-');
        EXPECT_EQ(id[14], '4'); // a random (version 4) identifier
        EXPECT_TRUE(seen.insert(id).second) << id;
    }
}

TEST(FPUtilitiesSizes, PhonesShowTabletSizesAtSixTenths)
{
    ScopedEnvironment environment;
    // Unset means tablet: tablet sizes pass unchanged and phone sizes are divided by 0.6, so 6
    // becomes 10. "phone" scales tablet sizes by 0.6 instead, so 10 becomes 6.
    environment.unset("TESSALY_DEVICE");
    EXPECT_EQ(FPUtilities::universalSizeFromiPadSize(10), 10);
    EXPECT_NEAR(FPUtilities::universalSizeFromiPhoneSize(6), 10, 1e-12);
    environment.set("TESSALY_DEVICE", "phone");
    EXPECT_NEAR(FPUtilities::universalSizeFromiPadSize(10), 6, 1e-12);
    EXPECT_EQ(FPUtilities::universalSizeFromiPhoneSize(6), 6);
}

TEST(FPUtilitiesNames, FixedTexts)
{
    EXPECT_EQ(FPUtilities::appName(), "Tessaly");
    EXPECT_EQ(FPUtilities::appNameWithSoftwareVersion().rfind("Tessaly V", 0), 0u);
    // 64 is 26 upper-case letters, 26 lower-case letters, 10 digits, a space and an underscore.
    EXPECT_EQ(FPUtilities::alphanumericSpaceUnderscoreCharacters().size(), 64u);
    EXPECT_EQ(FPUtilities::cantFindTextureImageFilename(), "imageNotFound.png");
}
