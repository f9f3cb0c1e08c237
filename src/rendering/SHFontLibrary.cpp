/*
 * Resolves font names to files through fontconfig, opens them with SDL_ttf, breaks styled text
 * into lines and paints the lines into an RGBA picture. The shared object caches resolved names,
 * failures included, and open fonts by file and pixel size, also caching a failed open. Measuring
 * runs stylesFor, then layout, then divides the pixel size by the scale. Rendering lays out with
 * scale-1 fonts, re-measures each line with the drawing scale's fonts through finishLine, then
 * copies each piece's glyphs into the picture. A style without an open font measures 8 pixels per
 * character and takes fixed line metrics.
 */
#include "rendering/SHFontLibrary.hpp"

#include "rendering/SHAttributedString.hpp"

#include "library/base/KTLog.hpp"
#include "library/strings/KTStringUtilities.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

struct Alias {
    const char* name;
    const char* pattern;
};

// The application's font names and the installed families that stand for them.
constexpr Alias kAliases[] = {
    {"ArialNarrow", "Liberation Sans Narrow:style=Regular"},
    {"ArialNarrowBold", "Liberation Sans Narrow:style=Bold"},
    {"Calibri", "Carlito:style=Regular"},
};

// Text boxes larger than this in pixels are clipped, so a huge wrap size cannot exhaust memory.
constexpr int kMaxTextPixels = 8192;

std::string lower(std::string s)
{
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}


// Pixel width of the text in one font; empty text is 0, and without a font the width is 8 per
// UTF-8 character, so "héllo" (5 characters) measures 40.
int textWidth(TTF_Font* font, const std::string& text)
{
    if (text.empty())
        return 0;
    int w = 0, h = 0;
    if (!font)
        return static_cast<int>(KTStringUtilities::charactersOfUTF8String(text).size()) * 8;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

int pixelSizeFor(double fontSize, double scale)
{
    double px = fontSize * scale;
    if (!std::isfinite(px) || px < 1)
        return 1;
    return static_cast<int>(std::lround(std::min(px, 2048.0)));
}

// A box size in pixels, rounded up but with a tiny tolerance so float noise does not add a pixel:
// 100.0000001 gives 100, 100.5 gives 101. Non-positive or NaN is 0, and the result is capped at
// kMaxTextPixels.
int pixelsFor(double points, double scale)
{
    double px = points * scale;
    if (!std::isfinite(px) || px <= 0)
        return 0;
    return static_cast<int>(std::min<double>(std::ceil(px - 1e-6), kMaxTextPixels));
}

} // namespace

// Owns one TTF_Font and closes it on destruction; copying is deleted so the font is closed exactly
// once.
struct SHFontLibrary::OpenFont {
    explicit OpenFont(TTF_Font* font) : ttf(font) {}
    OpenFont(const OpenFont&) = delete;
    OpenFont& operator=(const OpenFont&) = delete;
    ~OpenFont() { TTF_CloseFont(ttf); }
    TTF_Font* const ttf;
};

// Owns the fontconfig configuration loaded for this library and destroys it with the library.
struct SHFontLibrary::FontConfiguration {
    explicit FontConfiguration(FcConfig* configuration) : config(configuration) {}
    FontConfiguration(const FontConfiguration&) = delete;
    FontConfiguration& operator=(const FontConfiguration&) = delete;
    ~FontConfiguration() { FcConfigDestroy(config); }
    FcConfig* const config;
};

namespace {

// The text library's font of an open font, or none.
template <typename Font>
TTF_Font* ttf(const Font* font)
{
    return font ? font->ttf : nullptr;
}

} // namespace

SHFontLibrary& SHFontLibrary::shared()
{
    // A function-local static, made on first use and destroyed at program exit, when the
    // destructor below runs.
    static SHFontLibrary library;
    return library;
}

SHFontLibrary::SHFontLibrary() = default;

SHFontLibrary::~SHFontLibrary()
{
    // The fonts close before the text library stops.
    purge();
    // TTF_Quit is called only if fontFor managed to start the text library.
    if (ttfStarted_)
        TTF_Quit();
}

// Only the open fonts go; the cache of resolved names stays, so no warning repeats.
void SHFontLibrary::purge() { fonts_.clear(); }

std::optional<SHFontLibrary::Resolved> SHFontLibrary::resolveFontName(const std::string& fontName)
{
    // A cached empty result is returned as well, so each missing name warns only once.
    if (auto found = resolved_.find(fontName); found != resolved_.end())
        return found->second;
    // An empty name asks fontconfig for its default sans-serif font.
    std::string patternText = fontName.empty() ? "sans-serif" : fontName;
    // Alias names are matched exactly and case-sensitively; any other name is used as the pattern
    // itself.
    for (const Alias& alias : kAliases)
        if (fontName == alias.name)
            patternText = alias.pattern;

    std::optional<Resolved> result;
    // The configuration is loaded on the first lookup that is not cached; if loading fails, config
    // stays null, the lookup yields no font, and the next new name tries loading again.
    if (!fontconfig_)
        if (FcConfig* loaded = FcInitLoadConfigAndFonts())
            fontconfig_ = std::make_unique<FontConfiguration>(loaded);
    FcConfig* config = fontconfig_ ? fontconfig_->config : nullptr;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(patternText.c_str()));
    std::string wantedFamily;
    if (pattern && config) {
        FcChar8* family = nullptr;
        // The wanted family is read before FcConfigSubstitute and FcDefaultSubstitute change the
        // pattern.
        if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family)
            wantedFamily = reinterpret_cast<const char*>(family);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult matchResult = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &matchResult);
        if (match) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            // The strings read here point into match, so they are copied into std::string before
            // match is destroyed below.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                Resolved r;
                r.file = reinterpret_cast<const char*>(file);
                if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
                    r.family = reinterpret_cast<const char*>(family);
                // Families are compared case-insensitively. For the alias "Calibri" the wanted
                // family is "Carlito", so an installed Carlito counts as exact and nothing is
                // logged; a pattern with no family is never exact and warns.
                r.exactMatch = !wantedFamily.empty() && lower(r.family) == lower(wantedFamily);
                result = r;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    if (!result)
        KTLog::print("WARNING: Font '" + fontName + "' not found and no other font is installed - text shows as an empty box.\n");
    else if (!result->exactMatch)
        KTLog::print("WARNING: Font '" + fontName + "' not found - using '" + result->family + "' instead.\n");
    // The result is stored even when it is empty, which is what keeps a missing font from being
    // looked up again.
    resolved_[fontName] = result;
    return result;
}

const SHFontLibrary::OpenFont* SHFontLibrary::fontFor(const std::string& fontName, int pixelSize)
{
    auto resolved = resolveFontName(fontName);
    if (!resolved)
        return nullptr;
    // Two names that resolve to the same file at the same size share one open font.
    auto key = std::make_pair(resolved->file, pixelSize);
    if (auto found = fonts_.find(key); found != fonts_.end())
        return found->second.get();
    // The text library starts on the first font open. If it fails to start, nothing is cached, so
    // the next call tries again.
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            KTLog::print(std::string("WARNING: Cannot start the font renderer - ") + TTF_GetError() + "\n");
            return nullptr;
        }
        ttfStarted_ = true;
    }
    TTF_Font* font = TTF_OpenFont(resolved->file.c_str(), pixelSize);
    if (!font)
        KTLog::print("WARNING: Cannot open font file '" + resolved->file + "' - " + TTF_GetError() + "\n");
    // The entry is made even when the open failed, leaving a null font, so a bad file is tried
    // only once and null is returned.
    auto& open = fonts_[key];
    if (font)
        open = std::make_unique<OpenFont>(font);
    return open.get();
}

std::vector<SHFontLibrary::Style> SHFontLibrary::stylesFor(const SHAttributedString& text, double scale)
{
    std::vector<Style> styles;
    // One Style per run, in run order, so a Piece's style index addresses both the run and its
    // Style.
    for (const SHTextRun& run : text.runs)
        styles.push_back({fontFor(run.fontName, pixelSizeFor(run.fontSize, scale)), run.colour, run.underline});
    return styles;
}

int SHFontLibrary::widthOf(const std::vector<Style>& styles, const std::vector<Piece>& pieces) const
{
    int width = 0;
    // Each piece is measured on its own, so kerning across piece boundaries is not counted; layout
    // remeasures whole lines near the wrap width for that reason.
    for (const Piece& piece : pieces)
        width += textWidth(ttf(styles[piece.style].font), piece.text);
    return width;
}

// Sets the line's width, and takes its ascent and height as the largest among the fonts of its
// pieces, with 12 and 16 standing in for a style without a font. An empty line takes the metrics
// of lastStyle; with no styles at all it stays 0 high.
void SHFontLibrary::finishLine(Line& line, const std::vector<Style>& styles, std::size_t lastStyle) const
{
    line.width = widthOf(styles, line.pieces);
    line.ascent = 0;
    line.height = 0;
    auto include = [&](std::size_t style) {
        TTF_Font* font = ttf(styles[style].font);
        line.ascent = std::max(line.ascent, font ? TTF_FontAscent(font) : 12);
        line.height = std::max(line.height, font ? TTF_FontLineSkip(font) : 16);
    };
    for (const Piece& piece : line.pieces)
        include(piece.style);
    if (line.pieces.empty() && !styles.empty())
        include(lastStyle); // an empty line is as high as the text around it
}

SHFontLibrary::Layout SHFontLibrary::layout(const SHAttributedString& text, const std::vector<Style>& styles, int maxWidth,
                                            int maxHeight)
{
    // Words are runs of characters between spaces and newlines; a word may span several styles.
    // A line takes whole words while they fit; the spaces at a break are dropped.
    //
    // The work stays linear in the text: the line's width is kept as a running sum, and measured
    // whole (kerning and rounding make a sum of pieces differ from the whole by a pixel or two)
    // only near the wrap width, where a break is decided; and the layout stops at the first line
    // that does not fit the wrap height, since every line after it is left out too.
    std::vector<Line> lines;
    Line line;
    int lineWidth = 0; // running: exact after every measurement near the wrap width
    // Below this width the running sum is trusted: for maxWidth 400 it is 400 - 50 - 16 = 334. For
    // a narrow box such as 16 it is negative, so every width there is measured whole.
    const int nearWrap = maxWidth - maxWidth / 8 - 16;
    int heightSoFar = 0;
    bool full = false;
    std::vector<Piece> word, spaces;
    std::size_t lastStyle = 0;
    // Adjacent text in the same style is merged into one piece, so a line holds as few pieces as
    // possible.
    auto append = [](std::vector<Piece>& pieces, std::size_t style, const std::string& chars) {
        if (!pieces.empty() && pieces.back().style == style)
            pieces.back().text += chars;
        else
            pieces.push_back({style, chars});
    };
    // The width of the line with the pieces added: the running sum far from the wrap width, the
    // whole line measured near it.
    auto widthOfLineWith = [&](const std::vector<Piece>& first, const std::vector<Piece>& second, int added) {
        if (lineWidth + added < nearWrap)
            return lineWidth + added;
        // The trial line appends the same way the real line will, so its measured width matches
        // what would be committed.
        std::vector<Piece> trial = line.pieces;
        for (const std::vector<Piece>* pieces : {&first, &second})
            for (const Piece& p : *pieces)
                append(trial, p.style, p.text);
        return widthOf(styles, trial);
    };
    // full is set once the total height passes maxHeight; the line that overflows is still pushed
    // here and dropped by the final loop below.
    auto pushLine = [&](std::size_t style) {
        finishLine(line, styles, style);
        heightSoFar += line.height;
        full = heightSoFar > maxHeight;
        lines.push_back(std::move(line));
        line = Line();
        lineWidth = 0;
    };
    auto placeWord = [&]() {
        if (word.empty() || full)
            return;
        const int wordWidth = widthOf(styles, word);
        const int spacesWidth = widthOf(styles, spaces);
        // Only a non-empty line is ended here, so a word never leaves an empty line behind it. The
        // spaces before the word are dropped with the break.
        if (!line.pieces.empty() && widthOfLineWith(spaces, word, spacesWidth + wordWidth) > maxWidth) {
            pushLine(lastStyle);
            spaces.clear();
        }
        // Spaces are measured again because the break above may have cleared them, which makes
        // their width 0.
        const int withWord = widthOfLineWith(spaces, word, widthOf(styles, spaces) + wordWidth);
        if (withWord <= maxWidth) {
            for (const std::vector<Piece>* pieces : {&spaces, &word})
                for (const Piece& p : *pieces)
                    append(line.pieces, p.style, p.text);
            lineWidth = withWord;
            spaces.clear();
        } else {
            // A word wider than the whole line is broken between characters.
            for (const Piece& p : spaces)
                append(line.pieces, p.style, p.text);
            lineWidth += widthOf(styles, spaces);
            spaces.clear();
            for (const Piece& p : word)
                for (const std::string& ch : KTStringUtilities::charactersOfUTF8String(p.text)) {
                    if (full)
                        break;
                    int chWidth = textWidth(ttf(styles[p.style].font), ch);
                    if (!line.pieces.empty() && lineWidth + chWidth > nearWrap) {
                        std::vector<Piece> trial = line.pieces;
                        append(trial, p.style, ch);
                        int exact = widthOf(styles, trial);
                        if (exact <= maxWidth) {
                            line.pieces = std::move(trial);
                            lineWidth = exact;
                            continue;
                        }
                        pushLine(p.style);
                    }
                    append(line.pieces, p.style, ch);
                    lineWidth += chWidth;
                }
        }
        word.clear();
    };
    // The style index is the run index, matching the order stylesFor builds.
    for (std::size_t style = 0; style < text.runs.size() && !full; ++style) {
        for (const std::string& ch : KTStringUtilities::charactersOfUTF8String(text.runs[style].text)) {
            if (full)
                break;
            lastStyle = style;
            // A newline places the pending word, drops trailing spaces and ends the line even when
            // it is empty, so "a\n\nb" gives three lines, the middle one empty.
            if (ch == "\n") {
                placeWord();
                spaces.clear();
                if (!full)
                    pushLine(style);
            } else if (ch == " ") {
                // Spaces are held until the next word; spaces at the start of a line stay with the
                // word that follows, and trailing spaces at the end of the text are never placed.
                placeWord();
                append(spaces, style, ch);
            } else {
                append(word, style, ch);
            }
        }
    }
    placeWord();
    // The last line is pushed if it has pieces or earlier lines exist, so text ending in a newline
    // gets an empty last line, while text of only spaces gives no lines and a 0 by 0 size.
    if (!full && (!line.pieces.empty() || !lines.empty()))
        pushLine(lastStyle);

    Layout out;
    for (Line& l : lines) {
        if (out.height + l.height > maxHeight)
            break;
        l.width = std::min(l.width, maxWidth);
        out.width = std::max(out.width, l.width);
        out.height += l.height;
        out.lines.push_back(std::move(l));
    }
    return out;
}

CGSize SHFontLibrary::sizeOfAttributedText(const SHAttributedString& text, CGSize wrapSize, double scale)
{
    if (text.empty())
        return {0, 0};
    // A non-positive, infinite or NaN scale falls back to 1.
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1;
    Layout l = layout(text, stylesFor(text, scale), pixelsFor(wrapSize.width, scale), pixelsFor(wrapSize.height, scale));
    // The pixel size is turned back into points without rounding: 121 pixels at scale 2 gives
    // 60.5.
    return {l.width / scale, l.height / scale};
}

CGSize SHFontLibrary::sizeOfText(const std::string& text, const std::string& fontName, double fontSize, CGSize wrapSize, double scale)
{
    // A single white run without underline, left-aligned; alignment does not change the size.
    SHAttributedString plain{{{text, fontName, fontSize, SHColour::white(), false}}, SHTextAlignment::Left};
    return sizeOfAttributedText(plain, wrapSize, scale);
}

std::shared_ptr<SHImage> SHFontLibrary::renderText(const std::string& text, const std::string& fontName, double fontSize,
                                                   CGSize dimensions, SHTextAlignment alignment,
                                                   SHVerticalTextAlignment verticalAlignment, double scale)
{
    SHAttributedString plain{{{text, fontName, fontSize, SHColour::white(), false}}, alignment};
    return render(plain, dimensions, verticalAlignment, scale);
}

std::shared_ptr<SHImage> SHFontLibrary::renderAttributedText(const SHAttributedString& text, CGSize dimensions,
                                                             SHVerticalTextAlignment verticalAlignment, double scale)
{
    return render(text, dimensions, verticalAlignment, scale);
}

std::shared_ptr<SHImage> SHFontLibrary::render(const SHAttributedString& text, CGSize dimensions,
                                               SHVerticalTextAlignment verticalAlignment, double scale)
{
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1;
    // Lines break where they break at scale 1, so that a label measured in points keeps its lines
    // at every scale (a font's pixel sizes do not scale exactly); the lines are then set in the
    // fonts of the drawing scale.
    bool fit = dimensions.width <= 0 && dimensions.height <= 0;
    Layout l = layout(text, stylesFor(text, 1.0), fit ? kMaxTextPixels : pixelsFor(dimensions.width, 1.0),
                      fit ? kMaxTextPixels : pixelsFor(dimensions.height, 1.0));
    std::vector<Style> styles = stylesFor(text, scale);
    l.width = l.height = 0;
    for (Line& line : l.lines) {
        // Lines keep the pieces chosen at scale 1 but take width, ascent and height from the
        // scaled fonts; an empty line takes style 0's metrics.
        finishLine(line, styles, line.pieces.empty() ? 0 : line.pieces.front().style);
        l.width = std::max(l.width, line.width);
        l.height += line.height;
    }
    // A line set at a larger scale may come out a pixel or two wider than the box; the picture
    // grows to hold it, and the label fits the picture to its box, so nothing is cut off.
    int width = fit ? l.width : std::max(pixelsFor(dimensions.width, scale), l.width);
    int height = fit ? l.height : std::max(pixelsFor(dimensions.height, scale), l.height);
    width = std::min(width, kMaxTextPixels);
    height = std::min(height, kMaxTextPixels);
    if (width <= 0 || height <= 0)
        return nullptr;
    std::vector<SHPixel> pixels(static_cast<std::size_t>(width) * height);
    // When no style has an open font, a 1-pixel opaque grey frame is drawn around the picture
    // instead of text.
    bool anyFont = std::any_of(styles.begin(), styles.end(), [](const Style& s) { return s.font != nullptr; });
    if (!anyFont) {
        // No font at all: an empty grey frame marks where the text belongs.
        for (int x = 0; x < width; ++x)
            pixels[x] = pixels[static_cast<std::size_t>(height - 1) * width + x] = {160, 160, 160, 255};
        for (int y = 0; y < height; ++y)
            pixels[static_cast<std::size_t>(y) * width] = pixels[static_cast<std::size_t>(y) * width + width - 1] = {160, 160, 160, 255};
        return std::make_shared<SHImage>(width, height, std::move(pixels), scale);
    }
    // Vertical offset of the first line: for a picture 50 high holding 31 pixels of text, Center
    // gives 9 and Bottom 19.
    int top = verticalAlignment == SHVerticalTextAlignment::Top      ? 0
              : verticalAlignment == SHVerticalTextAlignment::Bottom ? height - l.height
                                                                     : (height - l.height) / 2;
    for (const Line& line : l.lines) {
        int x = text.alignment == SHTextAlignment::Left    ? 0
                : text.alignment == SHTextAlignment::Right ? width - line.width
                                                           : (width - line.width) / 2;
        for (const Piece& piece : line.pieces) {
            const Style& style = styles[piece.style];
            TTF_Font* font = ttf(style.font);
            // A piece without a font is neither drawn nor advanced past, so later pieces on the
            // line shift left by its width.
            if (!font || piece.text.empty())
                continue;
            int pieceWidth = textWidth(font, piece.text);
            // The style is set just for this render and reset at once, because the open font is
            // shared through the cache with other runs and calls.
            TTF_SetFontStyle(font, style.underline ? TTF_STYLE_UNDERLINE : TTF_STYLE_NORMAL);
            auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            // Glyphs are rendered fully opaque; the run's alpha is applied afterwards through the
            // table below.
            SDL_Color colour{channel(style.colour.r), channel(style.colour.g), channel(style.colour.b), 255};
            SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, piece.text.c_str(), colour);
            TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
            // Converted to RGBA32 so each row can be read directly as SHPixel values.
            SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (rendered)
                SDL_FreeSurface(rendered);
            if (surface) {
                // The run's alpha scales every pixel's coverage; by table, as there are only 256.
                const float runAlpha = std::clamp(style.colour.a, 0.0f, 1.0f);
                // With a run alpha of 0.5, a coverage of 200 becomes 100.
                std::array<std::uint8_t, 256> scaledAlpha{};
                for (int a = 0; a < 256; ++a)
                    scaledAlpha[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(std::lround(a * runAlpha));
                // Runs share the line's baseline: a font whose ascent is 15 on a line whose ascent
                // is 20 is drawn 5 pixels lower.
                int y0 = top + (line.ascent - TTF_FontAscent(font));
                SDL_LockSurface(surface);
                for (int y = 0; y < surface->h; ++y) {
                    int ty = y0 + y;
                    if (ty < 0 || ty >= height)
                        continue;
                    // Rows are found through the pitch, since a surface row may be longer than
                    // width times four bytes.
                    const auto* row = static_cast<const SHPixel*>(
                        static_cast<const void*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch));
                    for (int sx = 0; sx < surface->w; ++sx) {
                        int tx = x + sx;
                        // Pixels outside the picture are clipped, both horizontally and
                        // vertically.
                        if (tx < 0 || tx >= width)
                            continue;
                        SHPixel src = row[sx];
                        src.a = scaledAlpha[src.a];
                        SHPixel& dst = pixels[static_cast<std::size_t>(ty) * width + tx];
                        // Pixels are not blended: where glyphs of neighbouring pieces overlap, the
                        // more opaque pixel wins.
                        if (src.a > dst.a)
                            dst = src;
                    }
                }
                SDL_UnlockSurface(surface);
                SDL_FreeSurface(surface);
            }
            // The pen moves by the measured width of the piece, the same width the line's layout
            // used.
            x += pieceWidth;
        }
        top += line.height;
    }
    return std::make_shared<SHImage>(width, height, std::move(pixels), scale);
}
