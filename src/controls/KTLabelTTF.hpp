#pragma once

#include "controls/KTNode.hpp"
#include "rendering/SHAttributedString.hpp"
#include "rendering/SHColour.hpp"

#include <optional>
#include <string>

class SHLabel;

// A text label sized to its text: the text is measured in its font, wrapped at word boundaries
// within the wrap size, and each dimension rounded up to a whole point; the label's dimensions are
// that size, with the text centred both ways. An empty text measures 0 by 0.
class KTLabelTTF : public KTNode {
public:
    // Wraps within practically unlimited space: only the text's own line breaks break lines.
    static constexpr double kUnlimitedWrap = 100000;

    KTLabelTTF(const std::string& text, const std::string& fontName, double fontSize, double wrapWidth,
               double wrapHeight);
    KTLabelTTF(const std::string& text, const std::string& fontName, double fontSize, double wrapWidth,
               double wrapHeight, SHColour colour);
    KTLabelTTF(const std::string& text, const std::string& fontName, double fontSize);
    KTLabelTTF(const std::string& text, const std::string& fontName, double fontSize, SHColour colour);
    // Styled text: its bounding size within the constraint plus the padding once per axis.
    KTLabelTTF(const SHAttributedString& text, CGSize constrainedToSize, CGSize padding = {});

    // No string shows an empty label of 0 by 0. Measured in the label's current font and size.
    void updateString(const std::optional<std::string>& text, double wrapWidth, double wrapHeight);
    void updateAttributedString(const SHAttributedString& text, CGSize constrainedToSize, CGSize padding = {});

    SHLabel& hostLabel() const;
    static CGSize ceilSize(CGSize size);

private:
    static CGSize measuredSize(const std::string& text, const std::string& fontName, double fontSize, double wrapWidth,
                               double wrapHeight);
    static CGSize measuredSize(const SHAttributedString& text, CGSize constrainedToSize, CGSize padding);
};
