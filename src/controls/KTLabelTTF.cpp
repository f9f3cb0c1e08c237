/*
 * Builds host labels whose dimensions equal their measured text, each side rounded up to a whole
 * point. The plain and colour constructors chain down to one that measures with the given font and
 * wrap; the attributed one measures within the constraint and adds padding. The update methods
 * re-measure and set the new dimensions before the new text.
 */
#include "controls/KTLabelTTF.hpp"

#include "rendering/SHLabel.hpp"

#include <cmath>

CGSize KTLabelTTF::measuredSize(const std::string& text, const std::string& fontName, double fontSize,
                                double wrapWidth, double wrapHeight)
{
    // Empty text skips measuring.
    if (text.empty())
        return {0, 0};
    // A measured 10.2 by 14.6 becomes 11 by 15.
    return ceilSize(SHLabel::sizeOfText(text, fontName, fontSize, {wrapWidth, wrapHeight}));
}

CGSize KTLabelTTF::measuredSize(const SHAttributedString& text, CGSize constrainedToSize, CGSize padding)
{
    // Padding is added even to empty text: an empty string with padding 4 by 2 measures 4 by 2.
    CGSize size = text.empty() ? CGSize{0, 0} : SHLabel::sizeOfAttributedText(text, constrainedToSize);
    return ceilSize({size.width + padding.width, size.height + padding.height});
}

KTLabelTTF::KTLabelTTF(const std::string& text, const std::string& fontName, double fontSize, double wrapWidth,
                       double wrapHeight)
    : KTNode(SHLabel::labelWithString(text, fontName, fontSize,
                                      measuredSize(text, fontName, fontSize, wrapWidth, wrapHeight)))
{
}

KTLabelTTF::KTLabelTTF(const std::string& text, const std::string& fontName, double fontSize, double wrapWidth,
                       double wrapHeight, SHColour colour)
    : KTLabelTTF(text, fontName, fontSize, wrapWidth, wrapHeight)
{
    hostLabel().setColour(colour);
}

KTLabelTTF::KTLabelTTF(const std::string& text, const std::string& fontName, double fontSize)
    : KTLabelTTF(text, fontName, fontSize, kUnlimitedWrap, kUnlimitedWrap)
{
}

KTLabelTTF::KTLabelTTF(const std::string& text, const std::string& fontName, double fontSize, SHColour colour)
    : KTLabelTTF(text, fontName, fontSize, kUnlimitedWrap, kUnlimitedWrap, colour)
{
}

KTLabelTTF::KTLabelTTF(const SHAttributedString& text, CGSize constrainedToSize, CGSize padding)
    : KTNode(SHLabel::labelWithAttributedString(text, measuredSize(text, constrainedToSize, padding)))
{
}

void KTLabelTTF::updateString(const std::optional<std::string>& text, double wrapWidth, double wrapHeight)
{
    // No string becomes the empty string, which measures 0 by 0.
    std::string shown = text.value_or(std::string());
    SHLabel& label = hostLabel();
    // Measured in the label's current font and size, so a font change must come before this call
    // to count.
    label.setDimensions(measuredSize(shown, label.fontName(), label.fontSize(), wrapWidth, wrapHeight));
    label.setString(std::move(shown));
}

void KTLabelTTF::updateAttributedString(const SHAttributedString& text, CGSize constrainedToSize, CGSize padding)
{
    SHLabel& label = hostLabel();
    label.setDimensions(measuredSize(text, constrainedToSize, padding));
    label.setAttributedString(text);
}

// Assumes the wrapped node is an SHLabel, as every constructor here makes one.
SHLabel& KTLabelTTF::hostLabel() const { return static_cast<SHLabel&>(*node()); }

CGSize KTLabelTTF::ceilSize(CGSize size) { return {std::ceil(size.width), std::ceil(size.height)}; }
