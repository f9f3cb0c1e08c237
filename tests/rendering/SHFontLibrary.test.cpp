/*
 * Checks the shared font library and the labels built on it. Application font names must resolve
 * to installed families; an unknown name falls back with a single warning. Text is measured with
 * wrapping, explicit line breaks, a height cut and breaks inside long words, and rendered text
 * must keep all its ink at twice the scale. The library is one shared object whose resolved names
 * persist between calls, which is why the fallback test forgets them first. Labels trim very long
 * text to a character limit for display while keeping the whole string, and size themselves from
 * the measured text, from given dimensions or from styled runs, whose measure and colours are
 * checked here too.
 */
#include "rendering/SHFontLibrary.hpp"

#include "support/TestHome.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHAttributedString.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

#include <filesystem>

namespace {

// One parameter row: the name the application asks for, the family it must resolve to, and a piece
// of text the font file's name must contain.
struct FontRow {
    const char* name;
    const char* family;
    const char* fileContains;
};

// Lets googletest print a row by its name in failure messages instead of as raw bytes.
void PrintTo(const FontRow& row, std::ostream* os) { *os << row.name; }

class ApplicationFonts : public ::testing::TestWithParam<FontRow> {};

TEST_P(ApplicationFonts, ResolveToTheMetricCompatibleFamilies)
{
    std::optional<SHFontLibrary::Resolved> resolved;
    // Output is captured so the test can require that an exact match prints no warning.
    std::string out = captureStdout([&] { resolved = SHFontLibrary::shared().resolveFontName(GetParam().name); });
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->family, GetParam().family);
    EXPECT_TRUE(resolved->exactMatch);
    EXPECT_NE(std::filesystem::path(resolved->file).filename().string().find(GetParam().fileContains), std::string::npos)
        << resolved->file;
    EXPECT_EQ(out, "");
}

// The last argument names each instance after the requested font name, so an instance's name ends
// with, for example, Calibri.
INSTANTIATE_TEST_SUITE_P(Names, ApplicationFonts,
                         ::testing::Values(FontRow{"ArialNarrow", "Liberation Sans Narrow", "Regular"},
                                           FontRow{"ArialNarrowBold", "Liberation Sans Narrow", "Bold"},
                                           FontRow{"Calibri", "Carlito", "Carlito-Regular"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SHFontLibrary, MissingFamilyWarnsOnceAndFallsBack)
{
    SHFontLibrary& fonts = SHFontLibrary::shared();
    // Resolved names persist in the shared library, so they are forgotten first. Otherwise an
    // earlier resolution of the same name would leave this first call silent.
    fonts.forgetResolvedNames();
    std::string first = captureStdout([&] {
        auto resolved = fonts.resolveFontName("NoSuchFamilyAnywhere");
        ASSERT_TRUE(resolved);
        EXPECT_FALSE(resolved->exactMatch);
    });
    // rfind with a start of 0 can only match at position 0, so this checks that the output begins
    // with the warning, whatever fallback family it names.
    EXPECT_EQ(first.rfind("WARNING: Font 'NoSuchFamilyAnywhere' not found - using '", 0), 0u) << first;
    // The second use of the name goes through sizeOfText and must print nothing: the warning comes
    // once per name.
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

    // Empty text measures as zero in both directions, not as one empty line.
    EXPECT_EQ(fonts.sizeOfText("", font, 20, unbounded), (CGSize{0, 0}));

    // Half the single-line width cannot hold the whole text, so it must take at least two lines,
    // none of them wider than the limit.
    CGSize wrapped = fonts.sizeOfText("Master bedroom with ensuite", font, 20, {oneLine.width / 2, 100000});
    EXPECT_LE(wrapped.width, oneLine.width / 2);
    EXPECT_GE(wrapped.height, 2 * oneLine.height);

    CGSize twoLines = fonts.sizeOfText("Master\nbedroom", font, 20, unbounded);
    EXPECT_DOUBLE_EQ(twoLines.height, 2 * oneLine.height);

    // Lines that do not fit the wrap height whole are left out.
    CGSize cut = fonts.sizeOfText("Master\nbedroom\nensuite", font, 20, {100000, oneLine.height * 2.5});
    // A wrap height of 2.5 lines holds two whole lines, so the height is exactly two line heights.
    EXPECT_DOUBLE_EQ(cut.height, 2 * oneLine.height);

    // A word wider than the line is broken between its characters.
    CGSize broken = fonts.sizeOfText("Supercalifragilistic", font, 20, {word.width, 100000});
    // Limited to the width of "Master", the long word must come out no wider than that and span
    // more than one line.
    EXPECT_LE(broken.width, word.width);
    EXPECT_GT(broken.height, oneLine.height);
}

// A font's pixel sizes do not scale exactly: at twice the scale a line often comes out a few
// pixels wider than twice its width. The text must still show whole, on the same lines.
TEST(SHFontLibrary, TextMeasuredInPointsShowsWholeAtTwiceTheScale)
{
    SHFontLibrary& fonts = SHFontLibrary::shared();
    for (const char* text : {"Edit Existing Project", "No existing projects...", "Living"}) {
        CGSize box = fonts.sizeOfText(text, "ArialNarrow", 18, {100000, 100000});
        // Rounded up to whole points, so the box is never smaller than the measured text.
        box = {std::ceil(box.width), std::ceil(box.height)};
        auto image = fonts.renderText(text, "ArialNarrow", 18, box, SHTextAlignment::Center, SHVerticalTextAlignment::Center, 2.0);
        ASSERT_TRUE(image) << text;
        // At scale 2 the picture is at least twice the box, plus at most 8 pixels for the extra
        // width that pixel sizes may add.
        EXPECT_GE(image->pixelsWide(), 2 * box.width);
        EXPECT_LE(image->pixelsWide(), 2 * box.width + 8);
        // All the ink of the text set freely at that scale is there: no word or letter is lost.
        auto free = fonts.renderText(text, "ArialNarrow", 18, {}, SHTextAlignment::Center, SHVerticalTextAlignment::Center, 2.0);
        ASSERT_TRUE(free);
        auto ink = [](const SHImage& i) {
            long sum = 0;
            for (const SHPixel& p : i.pixels())
                sum += p.a;
            return sum;
        };
        EXPECT_EQ(ink(*image), ink(*free)) << text;
    }
}

// The layout keeps a running width and measures whole lines only near the wrap width; its lines
// must be exactly those of the straightforward greedy form, which measures the whole line before
// every word.
TEST(SHFontLibrary, WrappingMatchesTheStraightforwardGreedyForm)
{
    SHFontLibrary& fonts = SHFontLibrary::shared();
    const std::string font = "ArialNarrow";
    const CGSize unbounded{4000, 4000};
    auto width = [&](const std::string& text) { return fonts.sizeOfText(text, font, 20, unbounded).width; };
    const double lineHeight = fonts.sizeOfText("Ag", font, 20, unbounded).height;
    const char* vocabulary[] = {"a", "Wall", "kitchen", "AVAILABLE", "to", "Tt", "lounge", "yY", "ensuite", "V.", "WW"};
    double widestWord = 0;
    for (const char* word : vocabulary)
        widestWord = std::max(widestWord, std::ceil(width(word)));
    // A fixed seed gives the same 150 texts on every run.
    std::mt19937 random(11);
    for (int run = 0; run < 150; ++run) {
        std::vector<std::string> words(2 + random() % 40);
        for (std::string& word : words)
            word = vocabulary[random() % std::size(vocabulary)];
        // Every word fits a line (a longer word is broken between characters, which this form leaves out).
        const double wrap = widestWord + random() % 400;
        std::string text;
        std::vector<std::string> lines {words[0]};
        for (std::size_t i = 0; i < words.size(); ++i) {
            text += (i ? " " : "") + words[i];
            if (i == 0)
                continue;
            if (width(lines.back() + " " + words[i]) > wrap)
                lines.push_back(words[i]);
            else
                lines.back() += " " + words[i];
        }
        double widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, width(line));
        const CGSize laidOut = fonts.sizeOfText(text, font, 20, {wrap, 4000});
        // The height must equal one "Ag" line height per expected line. Equality is exact, so any
        // difference in where lines break fails.
        ASSERT_EQ(laidOut.height, lineHeight * static_cast<double>(lines.size())) << text << " within " << wrap;
        // The width is the widest expected line, capped at wrap rounded down.
        ASSERT_EQ(laidOut.width, std::min(widest, std::floor(wrap))) << text << " within " << wrap;
    }
}

TEST(SHLabel, ShowsAtMostItsCharacterLimitThenAnEllipsis)
{
    // Two-byte characters, so a cut in the middle of one would show.
    std::string text;
    // kMaximumCharactersShown + 500 characters of two bytes each, so a cut in the middle of a
    // character would leave a broken byte.
    for (std::size_t i = 0; i < SHLabel::kMaximumCharactersShown + 500; ++i)
        text += "\xC3\xA9";
    const std::string shown = SHLabel::shownText(text);
    // Expected: the first kMaximumCharactersShown characters, which is twice as many bytes,
    // followed by the ellipsis bytes.
    EXPECT_EQ(shown, text.substr(0, 2 * SHLabel::kMaximumCharactersShown) + "\xE2\x80\xA6");
    const std::string atTheLimit = text.substr(0, 2 * SHLabel::kMaximumCharactersShown);
    // Text of exactly the limit is shown as it is, with no ellipsis.
    EXPECT_EQ(SHLabel::shownText(atTheLimit), atTheLimit);

    auto label = SHLabel::labelWithString(text, "ArialNarrow", 24);
    EXPECT_EQ(label->string(), text) << "the text itself stays whole";
    // Measuring the full text gives the size of the shown text, so the size follows what is drawn.
    EXPECT_EQ(SHLabel::sizeOfText(text, "ArialNarrow", 24, {1e9, 1e9}), SHLabel::sizeOfText(shown, "ArialNarrow", 24, {1e9, 1e9}));
}

TEST(SHLabel, ContentSizeFollowsTheTextOrTheDimensions)
{
    auto label = SHLabel::labelWithString("Garage", "ArialNarrow", 48);
    CGSize measured = SHLabel::sizeOfText("Garage", "ArialNarrow", 48, {100000, 100000});
    // The content size is the measured size rounded up to whole points.
    EXPECT_DOUBLE_EQ(label->contentSize().width, std::ceil(measured.width));
    EXPECT_DOUBLE_EQ(label->contentSize().height, std::ceil(measured.height));
    EXPECT_EQ(label->anchorPoint(), (CGPoint{0.5, 0.5}));

    label->setString("");
    EXPECT_EQ(label->contentSize(), (CGSize{0, 0}));

    label->setString("Garage");
    label->setDimensions({300, 80});
    // Set dimensions replace the measured size entirely.
    EXPECT_EQ(label->contentSize(), (CGSize{300, 80}));

    // A width alone wraps the text within it and takes the wrapped height.
    label->setString("Living and dining room");
    // A height of 0 fixes only the width. The text wraps at 60 and the height grows to fit, here
    // to over 1.5 times the height of "Garage".
    label->setDimensions({60, 0});
    EXPECT_EQ(label->contentSize().width, 60);
    EXPECT_GT(label->contentSize().height, measured.height * 1.5);

    // Sizes that make no sense are refused.
    label->setFontSize(-3);
    // The negative size is ignored, leaving the earlier 48.
    EXPECT_EQ(label->fontSize(), 48);
}

TEST(SHFontLibrary, StyledRunsFlowTogetherOnOneBaseline)
{
    SHFontLibrary& fonts = SHFontLibrary::shared();
    CGSize unbounded{100000, 100000};
    CGSize small = fonts.sizeOfText("Give feedback at ", "ArialNarrow", 18, unbounded);
    CGSize large = fonts.sizeOfText("example.org", "ArialNarrowBold", 36, unbounded);
    SHAttributedString styled{{{"Give feedback at ", "ArialNarrow", 18, SHColour::black(), false},
                               {"example.org", "ArialNarrowBold", 36, {0, 0, 1, 1}, true}}};
    CGSize both = fonts.sizeOfAttributedText(styled, unbounded);
    // The space at the end of the first run stays: it lies between two words.
    double space = fonts.sizeOfText("a b", "ArialNarrow", 18, unbounded).width - fonts.sizeOfText("ab", "ArialNarrow", 18, unbounded).width;
    EXPECT_NEAR(both.width, small.width + space + large.width, 1.0);
    EXPECT_DOUBLE_EQ(both.height, large.height) << "one line, as high as its highest font";

    // Wrapping may break between the runs' words.
    CGSize wrapped = fonts.sizeOfAttributedText(styled, {large.width + 1, 100000});
    EXPECT_LE(wrapped.width, large.width + 1);
    EXPECT_GE(wrapped.height, small.height + large.height);
    // A styled string with no runs measures as zero.
    EXPECT_EQ(fonts.sizeOfAttributedText(SHAttributedString{}, unbounded), (CGSize{0, 0}));
}

TEST(SHFontLibrary, StyledRunsKeepTheirColours)
{
    SHAttributedString styled{{{"MMMM", "ArialNarrowBold", 30, {1, 0, 0, 1}, false}, {"MMMM", "ArialNarrowBold", 30, {0, 0, 1, 1}, false}},
                              SHTextAlignment::Left};
    // Left aligned with no size given, so the two equal runs split the picture near its middle.
    auto image = SHFontLibrary::shared().renderAttributedText(styled, {}, SHVerticalTextAlignment::Center);
    ASSERT_TRUE(image);
    int redLeft = 0, blueLeft = 0, redRight = 0, blueRight = 0;
    for (int y = 0; y < image->pixelsHigh(); ++y)
        for (int x = 0; x < image->pixelsWide(); ++x) {
            SHPixel p = image->pixelAt(x, y);
            // Only nearly opaque pixels count, which leaves out anti-aliased edges whose colour is
            // mixed with the background.
            if (p.a < 200)
                continue;
            bool left = x < image->pixelsWide() / 2;
            bool red = p.r > 200 && p.b < 50, blue = p.b > 200 && p.r < 50;
            (left ? redLeft : redRight) += red;
            (left ? blueLeft : blueRight) += blue;
        }
    EXPECT_GT(redLeft, 50);
    EXPECT_GT(blueRight, 50);
    // No blue on the left and no red on the right: each run keeps its own colour.
    EXPECT_EQ(blueLeft, 0);
    EXPECT_EQ(redRight, 0);
}

TEST(SHLabel, StyledTextSetsTheSizeAndPlainTextReplacesIt)
{
    SHAttributedString styled{{{"Rate ", "ArialNarrow", 20, SHColour::black(), false}, {"Tessaly", "ArialNarrow", 20, SHColour::black(), true}}};
    auto label = SHLabel::labelWithAttributedString(styled);
    // The plain string joins the runs' texts in order.
    EXPECT_EQ(label->string(), "Rate Tessaly");
    EXPECT_TRUE(label->attributedString().has_value());
    CGSize measured = SHLabel::sizeOfAttributedText(styled, {100000, 100000});
    EXPECT_DOUBLE_EQ(label->contentSize().width, std::ceil(measured.width));
    // Setting plain text drops the styled runs.
    label->setString("Plain");
    EXPECT_FALSE(label->attributedString().has_value());
    EXPECT_EQ(label->string(), "Plain");
}

} // namespace
