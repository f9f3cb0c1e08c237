/*
 * Builds a notice node: a dark translucent box sized to its wrapped label plus padding, which
 * holds, fades and then destroys itself through actions queued in the constructor. show() first
 * removes every earlier FPNotice from the manager, then centres the new one on the point, clamped
 * into the padded safe area by centreKeepingInsideSafeArea, which FPTextField also uses.
 * textShownIn() scans the manager for a notice not yet flagged for destruction.
 */
#include "controls/FPNotice.hpp"

#include "controls/KTLabelTTF.hpp"
#include "controls/KTNodeManager.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/SHColourLayer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const SHColour kBackdropColour{0.15f, 0.15f, 0.15f, 0.9f};
constexpr double kTextSize = 28;

// The centre that keeps a box of the size inside the rectangle, as near the wanted centre as can be.
double clampedCentre(double wanted, double size, double low, double length)
{
    // A box at least as long as the rectangle cannot fit, so it is centred on the rectangle; this
    // also keeps std::clamp's low bound from passing its high bound. Example: low 0, length 100,
    // size 40: a wanted 90 clamps to 80, a wanted 10 to 20.
    if (size >= length)
        return low + length / 2;
    return std::clamp(wanted, low + size / 2, low + length - size / 2);
}

} // namespace

FPNotice::FPNotice(const std::string& text)
    : KTNode(SHColourLayer::layerWithColour(kBackdropColour, CGSize{})), text_(text)
{
    CGSize wrap = FPUtilities::universalTextWrapSize();
    label_ = std::make_shared<KTLabelTTF>(text, FPUtilities::TTFFontName(), FPUtilities::universalSizeFromiPadSize(kTextSize),
                                          wrap.width, wrap.height, SHColour::white());
    const double padding = std::round(FPUtilities::universalSizeFromiPadSize(kTextSize) / 2);
    CGSize textSize = label_->node()->contentSize();
    CGSize boxSize{textSize.width + 2 * padding, textSize.height + 2 * padding};
    node()->setContentSize(boxSize);
    node()->setCascadeOpacityEnabled(true);
    label_->setAnchorPoint({0.5, 0.5});
    label_->setPosition({boxSize.width / 2, boxSize.height / 2});
    node()->addChild(label_->node(), 1);
    setAnchorPoint({0.5, 0.5});
    // The hold is queued before the fade, so the notice stays at full strength for kHoldDuration
    // and only then fades; the fade's finish action destroys the node.
    delayByDuration(kHoldDuration);
    premade_fadeToAlpha(0, kFadeDuration, KTPathPlaybackEaseIn, KTPathFinishedActionDestroyNode);
}

FPNotice::~FPNotice() = default;

void FPNotice::show(KTNodeManager& manager, const std::string& text, CGPoint at)
{
    // Collected first and removed after the loop, so the manager's node list is not changed while
    // it is being iterated.
    std::vector<const KTNode*> earlier;
    for (const auto& node : manager.ktNodes())
        if (dynamic_cast<const FPNotice*>(node.get()))
            earlier.push_back(node.get());
    for (const KTNode* node : earlier)
        manager.removeKTNode(node);

    auto notice = std::make_shared<FPNotice>(text);
    notice->setPosition(centreKeepingInsideSafeArea(at, notice->node()->contentSize()));
    manager.addKTNode(notice, kZ);
}

CGPoint FPNotice::centreKeepingInsideSafeArea(CGPoint wanted, CGSize size)
{
    const CGRect area = FPUtilities::viewPortSafeAreaPadded();
    return {clampedCentre(wanted.x, size.width, area.origin.x, area.size.width),
            clampedCentre(wanted.y, size.height, area.origin.y, area.size.height)};
}

std::optional<std::string> FPNotice::textShownIn(const KTNodeManager& manager)
{
    for (const auto& node : manager.ktNodes())
        if (auto* notice = dynamic_cast<const FPNotice*>(node.get()); notice && !notice->destroyFlag())
            return notice->text();
    return std::nullopt;
}
