#pragma once

#include "rendering/SHAttributedString.hpp"
#include "rendering/SHColour.hpp"
#include "rendering/SHFontLibrary.hpp"
#include "rendering/SHNode.hpp"
#include "rendering/SHTexture.hpp"

#include <memory>
#include <optional>
#include <string>

// A text label: a string in a font family and size, drawn in one colour inside its dimensions
// with a horizontal and a vertical alignment. Dimensions of 0 by 0 size the label to its text
// (no wrapping but at newlines); a width alone wraps the text within it. The content size is the dimensions (or the text's size), known
// at once without a window; the picture of the text is made when the label is first drawn, at
// the view's points-to-pixels scale, and labels of equal text share it. The anchor starts at the
// centre.
//
// A label may show styled text instead: each run keeps its own font, size and colour (the
// label's colour then only fades it), and the alignment comes from the styled text.
class SHLabel : public SHNode {
public:
    SHLabel(std::string text, std::string fontName, double fontSize, CGSize dimensions = {},
            SHTextAlignment alignment = SHTextAlignment::Center,
            SHVerticalTextAlignment verticalAlignment = SHVerticalTextAlignment::Center);

    static std::shared_ptr<SHLabel> labelWithString(std::string text, std::string fontName, double fontSize, CGSize dimensions = {},
                                                    SHTextAlignment alignment = SHTextAlignment::Center,
                                                    SHVerticalTextAlignment verticalAlignment = SHVerticalTextAlignment::Center)
    {
        return std::make_shared<SHLabel>(std::move(text), std::move(fontName), fontSize, dimensions, alignment, verticalAlignment);
    }

    SHLabel(SHAttributedString text, CGSize dimensions);
    static std::shared_ptr<SHLabel> labelWithAttributedString(SHAttributedString text, CGSize dimensions = {})
    {
        return std::make_shared<SHLabel>(std::move(text), dimensions);
    }

    // A label shows at most this many characters of its text, then an ellipsis: far more than any
    // page shows legibly, and laying out more would only cost time and memory (a text pasted by
    // mistake, or a crafted file). The label's string, and the item's text, stay whole.
    static constexpr std::size_t kMaximumCharactersShown = 10000;
    static std::string shownText(const std::string& text);

    // The size of a text in a font as a label shows it, wrapped within the maximum size (not rounded).
    static CGSize sizeOfText(const std::string& text, const std::string& fontName, double fontSize, CGSize maxSize);
    // Text drawn fewer pixels high than this is left out whole: 4 by default, never below 1; a page
    // drawn small asks more, as its letters would come out broken.
    static double smallestHeightInPixels();
    static void setSmallestHeightInPixels(double pixels);
    static CGSize sizeOfAttributedText(const SHAttributedString& text, CGSize maxSize);

    const std::string& string() const { return text_; }
    // Plain text in the label's font (styled text is dropped).
    void setString(std::string text);
    // Styled text, when the label shows it.
    const std::optional<SHAttributedString>& attributedString() const { return attributed_; }
    void setAttributedString(SHAttributedString text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string fontName);
    double fontSize() const { return fontSize_; }
    // Sizes that are not positive and finite are refused.
    void setFontSize(double fontSize);
    CGSize dimensions() const { return dimensions_; }
    void setDimensions(CGSize dimensions);
    SHTextAlignment horizontalAlignment() const { return alignment_; }
    void setHorizontalAlignment(SHTextAlignment alignment);
    SHVerticalTextAlignment verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(SHVerticalTextAlignment alignment);
    SHColour colour() const { return colour_; }
    void setColour(SHColour colour);

    void draw() override;

private:
    void textChanged();

    CGSize measure(CGSize wrap) const;
    // The picture of the text at the scale: the one of an equal label when it is on show, else
    // made now (it lets its pixels go once they are drawn, and makes them again when needed).
    std::shared_ptr<SHTexture> makeTexture(double scale) const;

    std::string text_;
    std::optional<SHAttributedString> attributed_;
    std::string fontName_;
    double fontSize_;
    CGSize dimensions_;
    SHTextAlignment alignment_;
    SHVerticalTextAlignment verticalAlignment_;
    SHColour colour_ = SHColour::white();
    std::shared_ptr<SHTexture> texture_;
    double renderedScale_ = 0;
    bool textureIsCurrent_ = false;
};
