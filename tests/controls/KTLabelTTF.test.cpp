/*
 * Checks how the text label wrapper sizes its host label. It covers rounding up to whole points,
 * wrapping within a width, an empty update, restringing and padding around styled text.
 */
#include "controls/KTLabelTTF.hpp"
#include "rendering/SHLabel.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {
const char* kFont = "ArialNarrow";
}

TEST(KTLabelTTF, DimensionsAreTheTextSizeRoundedUpToWholePoints)
{
    KTLabelTTF label("KITCHEN AND DINING", kFont, 20);
    CGSize dims = label.hostLabel().dimensions();
    EXPECT_GT(dims.width, 0);
    // Both dimensions must be whole numbers, which is what ceil leaves unchanged. The label is
    // also expected to be centred on both axes by default.
    EXPECT_EQ(dims.width, std::ceil(dims.width));
    EXPECT_EQ(dims.height, std::ceil(dims.height));
    EXPECT_EQ(label.hostLabel().horizontalAlignment(), SHTextAlignment::Center);
    EXPECT_EQ(label.hostLabel().verticalAlignment(), SHVerticalTextAlignment::Center);
}

TEST(KTLabelTTF, WrappingWithinANarrowWidthMakesMoreLines)
{
    KTLabelTTF wide("KITCHEN AND DINING", kFont, 20);
    // The narrow label wraps within 80 points, so it must not be wider than 80 and, with the same
    // text, must be taller than the unwrapped one.
    KTLabelTTF narrow("KITCHEN AND DINING", kFont, 20, 80, KTLabelTTF::kUnlimitedWrap);
    EXPECT_LE(narrow.hostLabel().dimensions().width, 80);
    EXPECT_GT(narrow.hostLabel().dimensions().height, wide.hostLabel().dimensions().height);
}

TEST(KTLabelTTF, UpdatingWithNoStringShowsAnEmptyLabelOfZeroByZero)
{
    KTLabelTTF label("ROOMS", kFont, 20, SHColour::black());
    // A nullopt string gives an empty, 0 by 0 label even though limits of 100 by 100 are passed,
    // and the colour from the constructor stays.
    label.updateString(std::nullopt, 100, 100);
    EXPECT_EQ(label.hostLabel().string(), "");
    EXPECT_EQ(label.hostLabel().dimensions().width, 0);
    EXPECT_EQ(label.hostLabel().dimensions().height, 0);
    EXPECT_EQ(label.hostLabel().colour(), SHColour::black());
}

TEST(KTLabelTTF, UpdatingTheStringKeepsFontAndResizes)
{
    KTLabelTTF label("A", kFont, 20);
    double before = label.hostLabel().dimensions().width;
    // Both limits are unlimited here, so the longer text stays on one line and the width can only
    // grow.
    label.updateString(std::string("A MUCH LONGER TEXT"), KTLabelTTF::kUnlimitedWrap, KTLabelTTF::kUnlimitedWrap);
    EXPECT_GT(label.hostLabel().dimensions().width, before);
    EXPECT_EQ(label.hostLabel().fontName(), kFont);
}

TEST(KTLabelTTF, StyledTextIsPaddedOnceOnEachAxis)
{
    SHAttributedString text;
    text.runs.push_back({"BOLD", "ArialNarrowBold", 20, SHColour::black(), false});
    text.runs.push_back({" plain", kFont, 16, SHColour::black(), false});
    KTLabelTTF plain(text, {400, 400});
    KTLabelTTF padded(text, {400, 400}, {10, 6});
    // Padding of {10, 6} is added once to the whole styled text: exactly 10 more in width and 6
    // more in height than the unpadded label.
    EXPECT_EQ(padded.hostLabel().dimensions().width, plain.hostLabel().dimensions().width + 10);
    EXPECT_EQ(padded.hostLabel().dimensions().height, plain.hostLabel().dimensions().height + 6);
    ASSERT_TRUE(padded.hostLabel().attributedString());
}

TEST(KTLabelTTF, CeilSizeRoundsEachDimensionUp)
{
    // 10.01 rounds up to 11, while 3.0 is already whole and stays 3.
    CGSize size = KTLabelTTF::ceilSize({10.01, 3.0});
    EXPECT_EQ(size.width, 11);
    EXPECT_EQ(size.height, 3);
}
