#pragma once

#include "controls/KTNode.hpp"

#include <memory>
#include <optional>
#include <string>

class KTLabelTTF;
class KTNodeManager;

// A short message shown for a moment where something happened, then faded out and dropped: what
// became of a deleted project, why a drop was refused. It asks nothing and takes no input, so it
// never stands in the way of the next gesture. White text on a dark box, so it reads
// on the white menu and over any plan.
class FPNotice : public KTNode {
public:
    // Held at full strength this long, then faded out over kFadeDuration.
    static constexpr double kHoldDuration = 2.4;
    static constexpr double kFadeDuration = 0.6;
    static constexpr int kZ = 20000;

    explicit FPNotice(const std::string& text);
    ~FPNotice() override;

    // Shows the text centred on the point (view points), moved just enough to lie inside the padded
    // safe area; a notice still showing in the same manager gives way to it.
    static void show(KTNodeManager& manager, const std::string& text, CGPoint at);
    // The centre nearest the wanted one for a box of the size to lie inside the padded safe area.
    static CGPoint centreKeepingInsideSafeArea(CGPoint wanted, CGSize size);
    // The text of the notice showing in the manager, or none.
    static std::optional<std::string> textShownIn(const KTNodeManager& manager);

    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::shared_ptr<KTLabelTTF> label_;
};
