#pragma once

#include "library/base/CGTypes.hpp"
#include "rendering/SHImage.hpp"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

enum class SHTextAlignment { Left, Center, Right };
enum class SHVerticalTextAlignment { Top, Center, Bottom };

struct SHAttributedString;

// Fonts by family name and the measuring and drawing of text.
//
// Names: the application's font names "ArialNarrow", "ArialNarrowBold" and "Calibri" stand for
// the metric-compatible families Liberation Sans Narrow (regular, bold) and Carlito; any other
// name is a fontconfig pattern ("DejaVu Sans:bold"). When fontconfig has no such family it
// offers its nearest font: that is used, after one warning per name. With no font at all, text
// measures by an estimate and draws as an empty grey box, so a label stays visible.
//
// Layout: lines break at newlines and, within the wrap width, between words (a word longer than
// the width is broken between characters); lines that do not fit the wrap height whole are left
// out. Sizes are in points. Drawing breaks the lines where they break at scale 1 and sets them in
// the fonts of the given points-to-pixels scale, so a label sized in points keeps its lines on a
// HiDPI screen.
class SHFontLibrary {
public:
    static SHFontLibrary& shared();
    ~SHFontLibrary();

    struct Resolved {
        std::string file;
        std::string family;
        bool exactMatch = false;
    };
    // The font file for a name, or none when the system has no font at all.
    std::optional<Resolved> resolveFontName(const std::string& fontName);

    // The size of the laid-out text, not rounded; 0 by 0 for an empty text.
    CGSize sizeOfText(const std::string& text, const std::string& fontName, double fontSize, CGSize wrapSize, double scale = 1.0);

    // The text drawn in white (the drawer tints it) into a picture of the dimensions, placed by
    // the alignments; dimensions of 0 by 0 mean the text's own size. The picture may be a few
    // pixels larger than the dimensions where the scale's fonts set the lines wider; drawers fit
    // it to the dimensions.
    std::shared_ptr<SHImage> renderText(const std::string& text, const std::string& fontName, double fontSize, CGSize dimensions,
                                        SHTextAlignment alignment, SHVerticalTextAlignment verticalAlignment, double scale = 1.0);

    // Styled text: measured and drawn as above, each run in its own font and colour (so the drawer
    // does not tint it). A line is as high as its highest font; runs share the line's baseline.
    CGSize sizeOfAttributedText(const SHAttributedString& text, CGSize wrapSize, double scale = 1.0);
    std::shared_ptr<SHImage> renderAttributedText(const SHAttributedString& text, CGSize dimensions,
                                                  SHVerticalTextAlignment verticalAlignment, double scale = 1.0);

    // Closes the open fonts (they reopen on demand).
    void purge();
    // Forgets which font each name resolved to, so a missing family warns again (tests).
    void forgetResolvedNames() { resolved_.clear(); }

private:
    SHFontLibrary();
    // An open font of the text library, and our font configuration: defined with the code that
    // uses them, so that no header names those libraries.
    struct OpenFont;
    struct FontConfiguration;
    struct Style {
        const OpenFont* font = nullptr;
        SHColour colour;
        bool underline = false;
    };
    // A piece of one line in one style.
    struct Piece {
        std::size_t style = 0;
        std::string text;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
        int ascent = 0;
        int height = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int width = 0;
        int height = 0;
    };
    // The open font, or none when it cannot be had (then text is measured by an estimate).
    const OpenFont* fontFor(const std::string& fontName, int pixelSize);
    std::vector<Style> stylesFor(const SHAttributedString& text, double scale);
    Layout layout(const SHAttributedString& text, const std::vector<Style>& styles, int maxWidth, int maxHeight);
    int widthOf(const std::vector<Style>& styles, const std::vector<Piece>& pieces) const;
    void finishLine(Line& line, const std::vector<Style>& styles, std::size_t lastStyle) const;
    std::shared_ptr<SHImage> render(const SHAttributedString& text, CGSize dimensions, SHVerticalTextAlignment verticalAlignment,
                                    double scale);

    std::map<std::string, std::optional<Resolved>> resolved_;
    // By font file and pixel size; none where the file could not be opened, so it is tried once.
    std::map<std::pair<std::string, int>, std::unique_ptr<OpenFont>> fonts_;
    bool ttfStarted_ = false;
    // Our own fontconfig configuration, released at exit (the library's default one never is).
    std::unique_ptr<FontConfiguration> fontconfig_;
};
