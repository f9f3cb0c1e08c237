#include "rendering/SHLabel.hpp"

#include "rendering/SHDirector.hpp"
#include "rendering/SHDrawing.hpp"
#include "rendering/SHGLContext.hpp"
#include "rendering/SHMatrixStack.hpp"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

CGSize sanitised(CGSize size)
{
    auto clean = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    return {clean(size.width), clean(size.height)};
}

} // namespace

SHLabel::SHLabel(std::string text, std::string fontName, double fontSize, CGSize dimensions, SHTextAlignment alignment,
                 SHVerticalTextAlignment verticalAlignment)
    : text_(std::move(text)), fontName_(std::move(fontName)), fontSize_(std::isfinite(fontSize) && fontSize > 0 ? fontSize : 12),
      dimensions_(sanitised(dimensions)), alignment_(alignment), verticalAlignment_(verticalAlignment)
{
    setAnchorPoint({0.5, 0.5});
    textChanged();
}

SHLabel::SHLabel(SHAttributedString text, CGSize dimensions)
    : fontName_(text.runs.empty() ? std::string() : text.runs.front().fontName),
      fontSize_(text.runs.empty() ? 12 : text.runs.front().fontSize), dimensions_(sanitised(dimensions)),
      alignment_(text.alignment), verticalAlignment_(SHVerticalTextAlignment::Center)
{
    setAnchorPoint({0.5, 0.5});
    setAttributedString(std::move(text));
}

CGSize SHLabel::sizeOfAttributedText(const SHAttributedString& text, CGSize maxSize)
{
    return SHFontLibrary::shared().sizeOfAttributedText(text, maxSize, 1.0);
}

CGSize SHLabel::measure(CGSize wrap) const
{
    return attributed_ ? sizeOfAttributedText(*attributed_, wrap) : sizeOfText(text_, fontName_, fontSize_, wrap);
}

std::string SHLabel::shownText(const std::string& text)
{
    if (text.size() <= kMaximumCharactersShown)
        return text;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == kMaximumCharactersShown)
            return text.substr(0, i) + "\u2026";
    return text;
}

CGSize SHLabel::sizeOfText(const std::string& text, const std::string& fontName, double fontSize, CGSize maxSize)
{
    return SHFontLibrary::shared().sizeOfText(shownText(text), fontName, fontSize, maxSize, 1.0);
}

void SHLabel::textChanged()
{
    textureIsCurrent_ = false;
    // A dimension of 0 follows the text: both 0 is the text's own size, a width alone wraps the
    // text within it and takes the wrapped text's height.
    if (dimensions_.width > 0 && dimensions_.height > 0) {
        setContentSize(dimensions_);
    } else {
        CGSize wrap{dimensions_.width > 0 ? dimensions_.width : 1e9, dimensions_.height > 0 ? dimensions_.height : 1e9};
        CGSize measured = measure(wrap);
        setContentSize({dimensions_.width > 0 ? dimensions_.width : std::ceil(measured.width),
                        dimensions_.height > 0 ? dimensions_.height : std::ceil(measured.height)});
    }
    setNeedsRedraw();
}

void SHLabel::setString(std::string text)
{
    if (text == text_ && !attributed_)
        return;
    attributed_.reset();
    text_ = std::move(text);
    textChanged();
}

void SHLabel::setAttributedString(SHAttributedString text)
{
    text_ = text.plainText();
    alignment_ = text.alignment;
    attributed_ = std::move(text);
    textChanged();
}

void SHLabel::setFontName(std::string fontName)
{
    fontName_ = std::move(fontName);
    textChanged();
}

void SHLabel::setFontSize(double fontSize)
{
    if (!std::isfinite(fontSize) || fontSize <= 0)
        return;
    fontSize_ = fontSize;
    textChanged();
}

void SHLabel::setDimensions(CGSize dimensions)
{
    dimensions_ = sanitised(dimensions);
    textChanged();
}

void SHLabel::setHorizontalAlignment(SHTextAlignment alignment)
{
    alignment_ = alignment;
    if (attributed_)
        attributed_->alignment = alignment;
    textChanged();
}

void SHLabel::setVerticalAlignment(SHVerticalTextAlignment alignment)
{
    verticalAlignment_ = alignment;
    textChanged();
}

void SHLabel::setColour(SHColour colour)
{
    colour_ = colour;
    setNeedsRedraw();
}

namespace {

// Below this, letters are a few dots each: nobody reads them, and a view of thousands of rooms
// would make thousands of text pictures for nothing.
constexpr double kSmallestReadableHeight = 4;
double smallestHeightInPixels_ = kSmallestReadableHeight;

// How many pixels of the drawing surface the label's height covers under the current matrices.
double heightInPixels(double height)
{
    const SHMatrix4 mvp = SHMatrixStack::shared().modelViewProjection();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The label's up direction in clip space (x in m[4], y in m[5]), half a viewport to one unit.
    return std::hypot(mvp.m[4] * height * viewport[2] / 2, mvp.m[5] * height * viewport[3] / 2);
}

void appendBits(std::string& key, double value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
}

void appendText(std::string& key, const std::string& text)
{
    appendBits(key, static_cast<double>(text.size()));
    key += text;
}

// The pictures of the labels on show, by everything a picture is made from: labels of equal text
// (the same dimensions on many rooms) share one picture.
struct SharedPictures {
    std::unordered_map<std::string, std::weak_ptr<SHTexture>> byKey;
    // Pictures of labels gone are forgotten once they are as many as those on show.
    std::size_t keptAfterLastSweep = 0;
};

SharedPictures& sharedPictures()
{
    static SharedPictures pictures;
    return pictures;
}

} // namespace

std::shared_ptr<SHTexture> SHLabel::makeTexture(double scale) const
{
    // The key holds every input of the picture, so equal keys make equal pixels.
    std::string key(1, attributed_ ? 'A' : 'P');
    appendBits(key, scale);
    appendBits(key, contentSize().width);
    appendBits(key, contentSize().height);
    key += static_cast<char>(attributed_ ? attributed_->alignment : alignment_);
    key += static_cast<char>(verticalAlignment_);
    const std::string shown = attributed_ ? std::string() : shownText(text_);
    if (attributed_) {
        for (const SHTextRun& run : attributed_->runs) {
            appendText(key, run.text);
            appendText(key, run.fontName);
            appendBits(key, run.fontSize);
            for (float channel : {run.colour.r, run.colour.g, run.colour.b, run.colour.a})
                appendBits(key, channel);
            key += run.underline ? 'u' : '-';
        }
    } else {
        appendText(key, fontName_);
        appendBits(key, fontSize_);
        appendText(key, shown);
    }
    SharedPictures& pictures = sharedPictures();
    if (auto found = pictures.byKey.find(key); found != pictures.byKey.end())
        if (auto texture = found->second.lock())
            return texture;

    std::function<std::shared_ptr<const SHImage>()> make;
    if (attributed_)
        make = [text = *attributed_, size = contentSize(), vertical = verticalAlignment_, scale] {
            return std::shared_ptr<const SHImage>(SHFontLibrary::shared().renderAttributedText(text, size, vertical, scale));
        };
    else
        make = [text = shown, font = fontName_, fontSize = fontSize_, size = contentSize(), horizontal = alignment_,
                vertical = verticalAlignment_, scale] {
            return std::shared_ptr<const SHImage>(
                SHFontLibrary::shared().renderText(text, font, fontSize, size, horizontal, vertical, scale));
        };
    auto image = make();
    if (!image)
        return nullptr;
    if (pictures.byKey.size() >= 2 * pictures.keptAfterLastSweep + 64) {
        std::erase_if(pictures.byKey, [](const auto& entry) { return entry.second.expired(); });
        pictures.keptAfterLastSweep = pictures.byKey.size();
    }
    auto texture = std::make_shared<SHTexture>(
        std::move(image), std::make_shared<const SHPictureSource>(SHPictureSource{key, std::move(make)}));
    pictures.byKey[std::move(key)] = texture;
    return texture;
}

double SHLabel::smallestHeightInPixels() { return smallestHeightInPixels_; }

void SHLabel::setSmallestHeightInPixels(double pixels)
{
    smallestHeightInPixels_ = std::isfinite(pixels) && pixels >= 1 ? pixels : 1;
}

void SHLabel::draw()
{
    if (!SHGLContext::isCurrent() || heightInPixels(contentSize().height) < smallestHeightInPixels_)
        return;
    double scale = SHDirector::sharedDirector().contentScaleFactor();
    if (!textureIsCurrent_ || renderedScale_ != scale) {
        texture_ = makeTexture(scale);
        renderedScale_ = scale;
        textureIsCurrent_ = true;
    }
    if (!texture_)
        return;
    // The picture fills the content rectangle (it may hold a few more pixels than the rectangle).
    float w = static_cast<float>(contentSize().width), h = static_cast<float>(contentSize().height);
    const float positions[8] = {0, 0, w, 0, 0, h, w, h};
    const float texCoords[8] = {0, 1, 1, 1, 0, 0, 1, 0};
    // Styled text carries its own colours; the label's colour then only fades it.
    SHColour c = attributed_ ? SHColour{1, 1, 1, colour_.a} : colour_;
    c.a *= static_cast<float>(displayedOpacity());
    SHDrawing::drawTexturedQuad(*texture_, positions, texCoords, c);
}
