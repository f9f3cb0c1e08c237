/*
 * Draws the typing box as layers on a dark frame layer: a white face inset by the frame width, a
 * highlight behind the text, the label, and a caret on top, in that z order. showText stores the
 * text and selection state and calls layout, which sizes every layer from the label's measured
 * size and then places the field through moveTo; hide only clears the shown flag and visibility.
 * The field starts hidden until the first showText.
 */
#include "controls/FPTextField.hpp"

#include "controls/FPNotice.hpp"
#include "controls/KTLabelTTF.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/SHColourLayer.hpp"

#include <algorithm>
#include <cmath>

namespace {

const SHColour kFrameColour{0.25f, 0.25f, 0.25f, 1};
const SHColour kHighlightColour{0.6f, 0.78f, 1, 1};
constexpr double kFrameWidth = 2;
constexpr double kCaretWidth = 2;

double universal(double size) { return FPUtilities::universalSizeFromiPadSize(size); }

} // namespace

FPTextField::FPTextField(double textSize)
    : KTNode(SHColourLayer::layerWithColour(kFrameColour, CGSize{})), textSize_(textSize),
      face_(SHColourLayer::layerWithColour(SHColour::white(), CGSize{})),
      highlight_(SHColourLayer::layerWithColour(kHighlightColour, CGSize{})),
      caret_(SHColourLayer::layerWithColour(SHColour::black(), CGSize{}))
{
    // Unlimited wrap lets the label take the text's own size, so the box grows with what is typed.
    label_ = std::make_shared<KTLabelTTF>("", FPUtilities::TTFFontName(), universal(textSize_), KTLabelTTF::kUnlimitedWrap,
                                          KTLabelTTF::kUnlimitedWrap, SHColour::black());
    node()->addChild(face_, 0);
    node()->addChild(highlight_, 1);
    node()->addChild(label_->node(), 2);
    node()->addChild(caret_, 3);
    node()->setCascadeOpacityEnabled(true);
    setAnchorPoint({0.5, 0.5});
    node()->setVisible(false);
}

FPTextField::~FPTextField() = default;

void FPTextField::showText(const std::string& text, bool wholeTextSelected, CGPoint centre)
{
    text_ = text;
    // An empty text cannot be shown selected, so it gets a caret instead of an empty highlight.
    wholeTextSelected_ = wholeTextSelected && !text.empty();
    shown_ = true;
    label_->updateString(text, KTLabelTTF::kUnlimitedWrap, KTLabelTTF::kUnlimitedWrap);
    layout(centre);
    node()->setVisible(true);
}

void FPTextField::hide()
{
    shown_ = false;
    node()->setVisible(false);
}

// Clamped by the notice's rule using the current content size, so it places correctly only after
// layout() has sized the box.
void FPTextField::moveTo(CGPoint centre) { setPosition(FPNotice::centreKeepingInsideSafeArea(centre, node()->contentSize())); }

CGRect FPTextField::caretFrame() const
{
    // Empty while hidden, and while the highlight stands in for the caret.
    if (!shown_ || wholeTextSelected_)
        return {};
    return {caret_->position(), caret_->contentSize()};
}

void FPTextField::layout(CGPoint centre)
{
    const double padding = std::round(universal(textSize_) / 3);
    const double lineHeight = std::ceil(universal(textSize_) * 1.25);
    CGSize textSize = label_->node()->contentSize();
    // An empty label still gets one line's height, so the box does not collapse before the first
    // key.
    textSize.height = std::max(textSize.height, lineHeight);
    // Room for the caret after the text, and never narrower than a few characters.
    const double width = std::max(textSize.width + kCaretWidth + 2 * padding, universal(textSize_) * 4);
    const CGSize box{width + 2 * kFrameWidth, textSize.height + 2 * padding + 2 * kFrameWidth};
    node()->setContentSize(box);
    face_->setContentSize({box.width - 2 * kFrameWidth, box.height - 2 * kFrameWidth});
    face_->setPosition({kFrameWidth, kFrameWidth});

    // Centres the text and caret together, so the box's spare width is split evenly on both sides.
    const double textLeft = (box.width - textSize.width - kCaretWidth) / 2;
    label_->setAnchorPoint({0, 0.5});
    label_->setPosition({textLeft, box.height / 2});
    highlight_->setVisible(wholeTextSelected_);
    highlight_->setContentSize({textSize.width, textSize.height});
    highlight_->setPosition({textLeft, (box.height - textSize.height) / 2});
    caret_->setVisible(!wholeTextSelected_);
    caret_->setContentSize({kCaretWidth, lineHeight});
    // After the last line's end: the bottom line of a text of several lines.
    caret_->setPosition({textLeft + label_->node()->contentSize().width, (box.height - textSize.height) / 2});

    moveTo(centre);
}
