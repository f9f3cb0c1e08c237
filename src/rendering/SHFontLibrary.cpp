#include "rendering/SHFontLibrary.hpp"

#include "library/base/KTLog.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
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
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Splits UTF-8 text into its characters (a malformed byte counts as one character).
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        n = std::min(n, text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

int textWidth(void* font, const std::string& text)
{
    if (text.empty())
        return 0;
    int w = 0, h = 0;
    if (!font)
        return static_cast<int>(characters(text).size()) * 8;
    TTF_SizeUTF8(static_cast<TTF_Font*>(font), text.c_str(), &w, &h);
    return w;
}

int pixelSizeFor(double fontSize, double scale)
{
    double px = fontSize * scale;
    if (!std::isfinite(px) || px < 1)
        return 1;
    return static_cast<int>(std::lround(std::min(px, 2048.0)));
}

int pixelsFor(double points, double scale)
{
    double px = points * scale;
    if (!std::isfinite(px) || px <= 0)
        return 0;
    return static_cast<int>(std::min<double>(std::ceil(px - 1e-6), kMaxTextPixels));
}

} // namespace

SHFontLibrary& SHFontLibrary::shared()
{
    static SHFontLibrary library;
    return library;
}

SHFontLibrary::~SHFontLibrary()
{
    purge();
    if (ttfStarted_)
        TTF_Quit();
    if (fontconfig_)
        FcConfigDestroy(static_cast<FcConfig*>(fontconfig_));
}

void SHFontLibrary::purge()
{
    for (auto& [key, font] : fonts_)
        if (font)
            TTF_CloseFont(static_cast<TTF_Font*>(font));
    fonts_.clear();
}

std::optional<SHFontLibrary::Resolved> SHFontLibrary::resolveFontName(const std::string& fontName)
{
    if (auto found = resolved_.find(fontName); found != resolved_.end())
        return found->second;
    std::string patternText = fontName.empty() ? "sans-serif" : fontName;
    for (const Alias& alias : kAliases)
        if (fontName == alias.name)
            patternText = alias.pattern;

    std::optional<Resolved> result;
    if (!fontconfig_)
        fontconfig_ = FcInitLoadConfigAndFonts();
    auto* config = static_cast<FcConfig*>(fontconfig_);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(patternText.c_str()));
    std::string wantedFamily;
    if (pattern && config) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family)
            wantedFamily = reinterpret_cast<const char*>(family);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult matchResult = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &matchResult);
        if (match) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                Resolved r;
                r.file = reinterpret_cast<const char*>(file);
                if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
                    r.family = reinterpret_cast<const char*>(family);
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
    resolved_[fontName] = result;
    return result;
}

void* SHFontLibrary::fontFor(const std::string& fontName, int pixelSize)
{
    auto resolved = resolveFontName(fontName);
    if (!resolved)
        return nullptr;
    auto key = std::make_pair(resolved->file, pixelSize);
    if (auto found = fonts_.find(key); found != fonts_.end())
        return found->second;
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
    fonts_[key] = font;
    return font;
}

SHFontLibrary::Layout SHFontLibrary::layout(void* font, const std::string& text, int maxWidth, int maxHeight)
{
    Layout out;
    out.lineHeight = font ? TTF_FontLineSkip(static_cast<TTF_Font*>(font)) : 16;
    if (text.empty())
        return out;
    std::vector<std::string> lines;
    auto pushLine = [&](const std::string& line) { lines.push_back(line); };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        std::size_t i = 0;
        bool any = false;
        while (i <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', i);
            std::string word = paragraph.substr(i, space == std::string::npos ? std::string::npos : space - i);
            std::string candidate = line.empty() && !any ? word : line + " " + word;
            if (textWidth(font, candidate) <= maxWidth) {
                line = candidate;
            } else {
                if (any)
                    pushLine(line);
                line.clear();
                // A word wider than the whole line is broken between characters.
                for (const std::string& ch : characters(word)) {
                    if (!line.empty() && textWidth(font, line + ch) > maxWidth) {
                        pushLine(line);
                        line.clear();
                    }
                    line += ch;
                }
            }
            any = true;
            if (space == std::string::npos)
                break;
            i = space + 1;
        }
        pushLine(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    for (const std::string& line : lines) {
        if (static_cast<long>(out.lines.size() + 1) * out.lineHeight > maxHeight)
            break;
        int w = std::min(textWidth(font, line), maxWidth);
        out.lines.push_back(line);
        out.widths.push_back(w);
        out.width = std::max(out.width, w);
    }
    out.height = static_cast<int>(out.lines.size()) * out.lineHeight;
    return out;
}

CGSize SHFontLibrary::sizeOfText(const std::string& text, const std::string& fontName, double fontSize, CGSize wrapSize, double scale)
{
    if (text.empty())
        return {0, 0};
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1;
    void* font = fontFor(fontName, pixelSizeFor(fontSize, scale));
    Layout l = layout(font, text, pixelsFor(wrapSize.width, scale), pixelsFor(wrapSize.height, scale));
    return {l.width / scale, l.height / scale};
}

std::shared_ptr<SHImage> SHFontLibrary::renderText(const std::string& text, const std::string& fontName, double fontSize,
                                                   CGSize dimensions, SHTextAlignment alignment,
                                                   SHVerticalTextAlignment verticalAlignment, double scale)
{
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1;
    void* font = fontFor(fontName, pixelSizeFor(fontSize, scale));
    bool fit = dimensions.width <= 0 && dimensions.height <= 0;
    int boxW = fit ? kMaxTextPixels : pixelsFor(dimensions.width, scale);
    int boxH = fit ? kMaxTextPixels : pixelsFor(dimensions.height, scale);
    Layout l = layout(font, text, boxW, boxH);
    int width = fit ? l.width : boxW;
    int height = fit ? l.height : boxH;
    if (width <= 0 || height <= 0)
        return nullptr;
    std::vector<SHPixel> pixels(static_cast<std::size_t>(width) * height);
    if (!font) {
        // No font at all: an empty grey frame marks where the text belongs.
        for (int x = 0; x < width; ++x)
            pixels[x] = pixels[static_cast<std::size_t>(height - 1) * width + x] = {160, 160, 160, 255};
        for (int y = 0; y < height; ++y)
            pixels[static_cast<std::size_t>(y) * width] = pixels[static_cast<std::size_t>(y) * width + width - 1] = {160, 160, 160, 255};
        return std::make_shared<SHImage>(width, height, std::move(pixels), scale);
    }
    int top = verticalAlignment == SHVerticalTextAlignment::Top      ? 0
              : verticalAlignment == SHVerticalTextAlignment::Bottom ? height - l.height
                                                                     : (height - l.height) / 2;
    SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        if (l.lines[i].empty())
            continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font), l.lines[i].c_str(), white);
        if (!rendered)
            continue;
        SDL_Surface* line = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!line)
            continue;
        int left = alignment == SHTextAlignment::Left ? 0 : alignment == SHTextAlignment::Right ? width - l.widths[i] : (width - l.widths[i]) / 2;
        int y0 = top + static_cast<int>(i) * l.lineHeight;
        SDL_LockSurface(line);
        for (int y = 0; y < line->h; ++y) {
            int ty = y0 + y;
            if (ty < 0 || ty >= height)
                continue;
            const auto* row = static_cast<const SHPixel*>(static_cast<const void*>(static_cast<const std::uint8_t*>(line->pixels) + y * line->pitch));
            for (int x = 0; x < line->w; ++x) {
                int tx = left + x;
                if (tx < 0 || tx >= width)
                    continue;
                SHPixel& dst = pixels[static_cast<std::size_t>(ty) * width + tx];
                if (row[x].a > dst.a)
                    dst = row[x];
            }
        }
        SDL_UnlockSurface(line);
        SDL_FreeSurface(line);
    }
    return std::make_shared<SHImage>(width, height, std::move(pixels), scale);
}
