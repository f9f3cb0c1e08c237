#include "rendering/SHFontLibrary.hpp"

#include "support/TestHome.hpp"
#include "rendering/SHLabel.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>

namespace {

struct FontRow {
    const char* name;
    const char* family;
    const char* fileContains;
};

void PrintTo(const FontRow& row, std::ostream* os) { *os << row.name; }

class ApplicationFonts : public ::testing::TestWithParam<FontRow> {};

TEST_P(ApplicationFonts, ResolveToTheMetricCompatibleFamilies)
{
    std::optional<SHFontLibrary::Resolved> resolved;
    std::string out = captureStdout([&] { resolved = SHFontLibrary::shared().resolveFontName(GetParam().name); });
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->family, GetParam().family);
    EXPECT_TRUE(resolved->exactMatch);
    EXPECT_NE(std::filesystem::path(resolved->file).filename().string().find(GetParam().fileContains), std::string::npos)
        << resolved->file;
    EXPECT_EQ(out, "");
}

INSTANTIATE_TEST_SUITE_P(Names, ApplicationFonts,
                         ::testing::Values(FontRow{"ArialNarrow", "Liberation Sans Narrow", "Regular"},
                                           FontRow{"ArialNarrowBold", "Liberation Sans Narrow", "Bold"},
                                           FontRow{"Calibri", "Carlito", "Carlito-Regular"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SHFontLibrary, MissingFamilyWarnsOnceAndFallsBack)
{
    SHFontLibrary& fonts = SHFontLibrary::shared();
    std::string first = captureStdout([&] {
        auto resolved = fonts.resolveFontName("NoSuchFamilyAnywhere");
        ASSERT_TRUE(resolved);
        EXPECT_FALSE(resolved->exactMatch);
    });
    EXPECT_EQ(first.rfind("WARNING: Font 'NoSuchFamilyAnywhere' not found - using '", 0), 0u) << first;
    std::string again = captureStdout([&] { fonts.sizeOfText("Kitchen", "NoSuchFamilyAnywhere", 20, {1000, 1000}); });
    EXPECT_EQ(again, "");
    // The text still measures and draws in the fallback font.
    EXPECT_GT(fonts.sizeOfText("Kitchen", "NoSuchFamilyAnywhere", 20, {1000, 1000}).width, 0);
}

TEST(SHFontLibrary, TextWrapsBetweenWordsWithinTheWrapSize)
{
    SHFontLibrary& fonts = SHFontLibrary::shared();
    const std::string font = "ArialNarrow";
    CGSize unbounded{100000, 100000};
    CGSize oneLine = fonts.sizeOfText("Master bedroom with ensuite", font, 20, unbounded);
    CGSize word = fonts.sizeOfText("Master", font, 20, unbounded);
    ASSERT_GT(oneLine.width, word.width);

    EXPECT_EQ(fonts.sizeOfText("", font, 20, unbounded), (CGSize{0, 0}));

    CGSize wrapped = fonts.sizeOfText("Master bedroom with ensuite", font, 20, {oneLine.width / 2, 100000});
    EXPECT_LE(wrapped.width, oneLine.width / 2);
    EXPECT_GE(wrapped.height, 2 * oneLine.height);

    CGSize twoLines = fonts.sizeOfText("Master\nbedroom", font, 20, unbounded);
    EXPECT_DOUBLE_EQ(twoLines.height, 2 * oneLine.height);

    // Lines that do not fit the wrap height whole are left out.
    CGSize cut = fonts.sizeOfText("Master\nbedroom\nensuite", font, 20, {100000, oneLine.height * 2.5});
    EXPECT_DOUBLE_EQ(cut.height, 2 * oneLine.height);

    // A word wider than the line is broken between its characters.
    CGSize broken = fonts.sizeOfText("Supercalifragilistic", font, 20, {word.width, 100000});
    EXPECT_LE(broken.width, word.width);
    EXPECT_GT(broken.height, oneLine.height);
}

TEST(SHLabel, ContentSizeFollowsTheTextOrTheDimensions)
{
    auto label = SHLabel::labelWithString("Garage", "ArialNarrow", 48);
    CGSize measured = SHLabel::sizeOfText("Garage", "ArialNarrow", 48, {100000, 100000});
    EXPECT_DOUBLE_EQ(label->contentSize().width, std::ceil(measured.width));
    EXPECT_DOUBLE_EQ(label->contentSize().height, std::ceil(measured.height));
    EXPECT_EQ(label->anchorPoint(), (CGPoint{0.5, 0.5}));

    label->setString("");
    EXPECT_EQ(label->contentSize(), (CGSize{0, 0}));

    label->setString("Garage");
    label->setDimensions({300, 80});
    EXPECT_EQ(label->contentSize(), (CGSize{300, 80}));

    // A width alone wraps the text within it and takes the wrapped height.
    label->setString("Living and dining room");
    label->setDimensions({60, 0});
    EXPECT_EQ(label->contentSize().width, 60);
    EXPECT_GT(label->contentSize().height, measured.height * 1.5);

    // Sizes that make no sense are refused.
    label->setFontSize(-3);
    EXPECT_EQ(label->fontSize(), 48);
}

} // namespace
