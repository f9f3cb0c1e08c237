#pragma once

#include "controls/KTNode.hpp"

#include <memory>
#include <string>

class KTLabelTTF;
class SHColourLayer;

// Where typed text goes: a framed box showing the text being typed, drawn over the place it
// belongs (a room, a text item, a project's name), with a caret after the last character. While
// the whole text is selected (the typing has just begun, and the first key replaces it) the text
// is highlighted and there is no caret, as desktop text fields show it. The keys themselves go to
// the key input; this only shows them.
//
// Positions are view points, origin bottom left. The field is not part of any export.
class FPTextField : public KTNode {
public:
    static constexpr int kZ = 19000;

    // Text of this size on tablets (0.6 of it on phones).
    explicit FPTextField(double textSize = 32);
    ~FPTextField() override;

    // Shows the text centred on the point, kept inside the padded safe area.
    void showText(const std::string& text, bool wholeTextSelected, CGPoint centre);
    // Follows what it is typed over, as the view moves.
    void moveTo(CGPoint centre);
    void hide();

    bool isShown() const { return shown_; }
    const std::string& text() const { return text_; }
    bool wholeTextSelected() const { return wholeTextSelected_; }
    // The caret's frame in the field's own points; empty while the whole text is selected.
    CGRect caretFrame() const;

private:
    void layout(CGPoint centre);

    double textSize_;
    std::string text_;
    bool wholeTextSelected_ = false;
    bool shown_ = false;
    std::shared_ptr<SHColourLayer> face_;
    std::shared_ptr<SHColourLayer> highlight_;
    std::shared_ptr<SHColourLayer> caret_;
    std::shared_ptr<KTLabelTTF> label_;
};
