/*
 * Shows two kinds of passive text over the plan: a hint with an optional backdrop, and information
 * about the floor being edited. All three nodes are made at alpha 0 and are only faded in and out
 * afterwards, never removed. A hint change flows from updateHintConfigLazily to updateHintUI,
 * which sets the text (reworded when the last pointer was a mouse), colour, placement, fades and
 * pulse in that order. Floor information flows from updateFloorInfoUI through showFloorInfo and
 * currentEditingFloorInfoText to updateFloorInfoWithText, which places the text at the right
 * middle of the padded safe area, clear of the undo button. Every question about the scene goes to
 * the Host, whose answers may be none.
 */
#include "controls/FPHintAndFloorInfo.hpp"

#include "controls/FPButtonManager.hpp"
#include "controls/KTNodeManager.hpp"
#include "library/geometry/KTBezier.hpp"
#include "library/geometry/KTBoundingRect.hpp"
#include "library/geometry/KTSpline.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/SHColourLayer.hpp"
#include "rendering/SHLabel.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

namespace {

// Copies the plan's ground colour into an SHColour, so the hint backdrop takes the plan's ground
// colour.
SHColour groundColour()
{
    QVColour rgba = FPUtilities::colourRGBACopyWithFPColourEnumValue(FPColourGround)->rgba();
    return {float(rgba.r()), float(rgba.g()), float(rgba.b()), float(rgba.a())};
}

std::string upperCased(std::string text)
{
    // Each char is cast to unsigned char because std::toupper is undefined for negative values
    // other than EOF.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Three quarters of the period held at scale 1, one quarter swelling out and back. The swell's two
// middle points are control points, so it peaks at 1 + 0.75 x 0.05 = 1.0375 half way through.
std::unique_ptr<KTPath> pulsePath()
{
    // Each period is four Bezier segments, so the spline has 4 x 3 = 12 segments played linearly
    // over 3 x 3 = 9 s. Each segment therefore lasts 0.75 s, and the swell is the second one in
    // each period.
    const QVVector2 one{1, 1};
    const QVVector2 swell{FPHintAndFloorInfo::kPulseControlScale, FPHintAndFloorInfo::kPulseControlScale};
    std::vector<KTBezier> periods;
    for (int i = 0; i < FPHintAndFloorInfo::kPulseRepeats; ++i)
        for (const KTBezier& part : {KTBezier::withStartPoint(one, one), KTBezier::withOrigin(one, swell, swell, one),
                                     KTBezier::withStartPoint(one, one), KTBezier::withStartPoint(one, one)})
            periods.push_back(part);
    // Then the hint stands still: an editor left alone draws nothing.
    return std::make_unique<KTPath>(KTSpline(std::move(periods)),
                                    FPHintAndFloorInfo::kPulsePeriod * FPHintAndFloorInfo::kPulseRepeats,
                                    KTPathPlaybackLinear, KTPathFinishedActionRemove);
}

} // namespace

// Z order puts the floor information below the backdrop, and the backdrop below the hint label.
// Alpha 0 keeps all three hidden until the first update.
FPHintAndFloorInfo::FPHintAndFloorInfo(KTNodeManager& bottomNodeManager, const Host& host) : host_(host)
{
    floorInfoLabel_ = std::make_shared<KTLabelTTF>(SHAttributedString{}, CGSize{});
    floorInfoLabel_->setAnchorPoint({0.5, 0.5});
    floorInfoLabel_->setAlpha(0);
    bottomNodeManager.addKTNode(floorInfoLabel_, kFloorInfoZ);

    hintBackdrop_ = std::make_shared<KTNode>(SHColourLayer::layerWithColour(groundColour(), CGSize{}));
    hintBackdrop_->setAnchorPoint({0.5, 0.5});
    hintBackdrop_->setAlpha(0);
    bottomNodeManager.addKTNode(hintBackdrop_, kHintBackdropZ);

    // The placeholder text is replaced by updateHintLabelText before the label is first faded in.
    hintLabel_ = std::make_shared<KTLabelTTF>("...", FPUtilities::TTFFontName(),
                                              FPUtilities::universalSizeFromiPadSize(28), KTLabelTTF::kUnlimitedWrap,
                                              KTLabelTTF::kUnlimitedWrap, SHColour::black());
    hintLabel_->setAnchorPoint({0.5, 0.5});
    hintLabel_->setAlpha(0);
    bottomNodeManager.addKTNode(hintLabel_, kHintLabelZ);
}

// ---- Hint --------------------------------------------------------------------------------------

void FPHintAndFloorInfo::updateHintConfigLazily(const std::optional<FPHintConfig>& config, bool)
{
    if (!config && !hintConfig_)
        return;
    if (config && hintConfig_ && config->isEqualToHintConfig(*hintConfig_))
        return;
    // Any other change, including none to some or some to none, restarts the fades and the pulse
    // through updateHintUI.
    hintConfig_ = config;
    updateHintUI();
}

void FPHintAndFloorInfo::updateHintUI()
{
    if (hintConfig_) {
        // The text is set before positionHintLabel, because the backdrop's size is read from the
        // label's content size.
        updateHintLabelText(hintConfig_->hintText.value_or(""));
        hintLabel_->hostLabel().setColour(hintConfig_->lightTextColour ? SHColour::white() : SHColour::black());
        positionHintLabel();
        fadeInNode(hintLabel_.get(), 1, true);
        // Light text stands without a backdrop; dark text gets the backdrop at kHintBackdropAlpha.
        if (hintConfig_->lightTextColour)
            fadeOutNode(hintBackdrop_.get(), true);
        else
            fadeInNode(hintBackdrop_.get(), kHintBackdropAlpha, true);
    } else {
        fadeOutNode(hintLabel_.get(), true);
        fadeOutNode(hintBackdrop_.get(), true);
    }
    // Each call restarts the pulse from its beginning, which is why updateHintConfigLazily skips
    // equal configurations.
    updateHintLabelPulseScaleAsShowing(hintConfig_.has_value());
}

void FPHintAndFloorInfo::updateHintLabelText(const std::string& text)
{
    CGSize wrap = FPUtilities::universalTextWrapSize();
    // The mouse wording is chosen each time the text is set, so it follows the host's pointer
    // state at that moment.
    hintLabel_->updateString(host_.lastPointerWasMouse() ? wordedForMouse(text) : text, wrap.width, wrap.height);
}

std::string FPHintAndFloorInfo::wordedForMouse(const std::string& hint)
{
    // Longest first: a phrase that takes a place is not looked at again.
    static const std::pair<std::string_view, std::string_view> kPhrases[] = {
        {"Tap once with two fingers simultaneously", "Tap once with two fingers simultaneously (or right-click)"},
        {"double tap", "double tap (or double-click)"},
        {"Drag & drop", "Drag & drop (or click and drag)"},
        {"by pinching", "by pinching or scrolling"},
        {"Tap ", "Tap or click "},
        {"tap ", "tap or click "},
    };
    std::string worded;
    std::size_t at = 0;
    while (at < hint.size()) {
        bool replaced = false;
        // A phrase matches only at the start or after a non-letter, and the match is case
        // sensitive. So "double tap the wall" becomes "double tap (or double-click) the wall", and
        // its inner "tap " is never reached because at has moved past it. A "tap " inside "untap "
        // is left alone because 'n' precedes it.
        for (const auto& [finger, mouse] : kPhrases)
            if (hint.compare(at, finger.size(), finger) == 0 &&
                (at == 0 || !std::isalpha(static_cast<unsigned char>(hint[at - 1])))) {
                worded += mouse;
                at += finger.size();
                replaced = true;
                break;
            }
        if (!replaced)
            worded += hint[at++];
    }
    return worded;
}

void FPHintAndFloorInfo::positionHintLabel()
{
    // Without a config the label falls back to the top position.
    std::int64_t position = hintConfig_ ? hintConfig_->hintPosition : FPHintPositionTop;
    // Hangs from the top, sits in the middle, or stands on the bottom of the padded safe area.
    double a = position == FPHintPositionBottom ? 0 : position == FPHintPositionMiddle ? 0.5 : 1;
    hintLabel_->setAnchorPoint({0.5, a});
    hintLabel_->setPosition(KTUtilities::positionOfPointInRect(FPUtilities::viewPortSafeAreaPadded(), {0.5, a}));
    // The label is placed by its top, middle or bottom edge, then re-anchored at its centre
    // without moving. Its position is then its middle, which the backdrop is centred on below.
    hintLabel_->setAnchorPointWithoutChangingNodePosition({0.5, 0.5});

    // If the universal size of 28 comes out as 28, the padding is 14 on each side, and the
    // backdrop is the text size plus 28 in each direction.
    double padding = std::round(FPUtilities::universalSizeFromiPadSize(28) / 2);
    CGSize text = hintLabel_->node()->contentSize();
    hintBackdrop_->node()->setContentSize({text.width + 2 * padding, text.height + 2 * padding});
    hintBackdrop_->setAnchorPoint({0.5, 0.5});
    hintBackdrop_->setPosition(hintLabel_->position());
}

void FPHintAndFloorInfo::updateHintLabelPulseScaleAsShowing(bool showing)
{
    // Each node gets its own new path, started at the same moment, so the label and backdrop swell
    // together.
    for (KTNode* node : {static_cast<KTNode*>(hintLabel_.get()), hintBackdrop_.get()}) {
        if (showing) {
            node->setScalePath(pulsePath());
        } else {
            // Clearing the path and resetting the scale to 1 keeps a hidden node from being left
            // part way through a swell.
            node->setScalePath(nullptr);
            node->setScale(1);
        }
    }
}

// ---- Floor information -------------------------------------------------------------------------

bool FPHintAndFloorInfo::showFloorInfo() const
{
    // An open colour or width selector hides the floor information even when a FLOORINFO button is
    // selected.
    if (host_.colourOrWidthSelectorIsShown())
        return false;
    const FPButtonManager* manager = host_.hintButtonManager();
    return manager && manager->buttonGroupFLOORINFO().anyButtonIsSelected();
}

std::optional<SHAttributedString> FPHintAndFloorInfo::currentEditingFloorInfoText() const
{
    const FPBlock* block = host_.hintBlock();
    // There is no text without a block, or when the block has no floor being edited.
    FPFloor* floor = block ? block->floorBeingEdited() : nullptr;
    if (!floor)
        return std::nullopt;
    std::string font = FPUtilities::TTFFontName();
    double large = FPUtilities::universalSizeFromiPadSize(42), small = FPUtilities::universalSizeFromiPadSize(28);
    SHAttributedString text;
    text.alignment = SHTextAlignment::Center;
    // The name run is added only when the upper-cased floor name is not empty. Without a name, the
    // details still begin with a line break, so the text opens on an empty line.
    if (std::string name = upperCased(block->floorAsText(floor)); !name.empty())
        text.runs.push_back({name, font, large, SHColour::white()});
    // The internal area is taken without the external walls, and the external area with them.
    std::string details = "\nInternal - " + FPUserUnits::areaInUserUnits(floor->floorSpaceAreaInMetresIncludingExternalWalls(false)) +
                          "\nExternal - " + FPUserUnits::areaInUserUnits(floor->floorSpaceAreaInMetresIncludingExternalWalls(true));
    if (!floor->isEmpty()) {
        // A floor without rooms (land, sketches, freedraws only) has no size to give.
        KTBoundingRect rooms = block->roomsOnlyBoundingRectWithWallPaddingOfFloors({floor});
        if (!rooms.isEmpty()) {
            std::string size = FPUserUnits::blockDimensionsInUserUnitsWithBlockWidth(rooms.width(), rooms.height());
            if (!size.empty())
                details += "\n" + size;
        }
    }
    // The details run is always present, in the small font, whatever the size line came to.
    text.runs.push_back({details, font, small, SHColour::white()});
    return text;
}

void FPHintAndFloorInfo::updateFloorInfoUI()
{
    // When showFloorInfo passes but no floor is being edited, the text is none and the label fades
    // out too.
    updateFloorInfoWithText(showFloorInfo() ? currentEditingFloorInfoText() : std::nullopt);
}

void FPHintAndFloorInfo::updateFloorInfoWithText(const std::optional<SHAttributedString>& text)
{
    if (!text) {
        fadeOutNode(floorInfoLabel_.get(), true);
        return;
    }
    // The string is replaced on every call, even when it has not changed.
    floorInfoLabel_->updateAttributedString(*text, FPUtilities::universalTextWrapSize(), CGSize{});
    // Anchoring at the right middle makes place the right end of the text.
    floorInfoLabel_->setAnchorPoint({1, 0.5});
    CGPoint place = KTUtilities::positionOfPointInRect(FPUtilities::viewPortSafeAreaPadded(), {1, 0.5});
    // Undo and redo stand at the right edge, middle height, too: the text ends left of them.
    if (const FPButtonManager* buttons = host_.hintButtonManager())
        if (const FPButton* undo = buttons->getButtonWithID(FPButtonID::kUndo))
            place.x = std::min(place.x, undo->displayPositionUnselected().x - undo->scaledWidth() / 2 -
                                            FPUtilities::devicePadding());
    floorInfoLabel_->setPosition(place);
    fadeInNode(floorInfoLabel_.get(), 1, true);
}

// ---- Fades -------------------------------------------------------------------------------------

void FPHintAndFloorInfo::fadeInNode(KTNode* node, double alpha, bool animated)
{
    if (!node)
        return;
    // A node that is already nearly opaque jumps straight to the target, even a lower one such as
    // the backdrop's 0.75. Clearing the alpha path stops a running fade from overriding the value
    // just set.
    if (node->alpha() > 0.99 || !animated) {
        node->setAlphaPath(nullptr);
        node->setAlpha(alpha);
        return;
    }
    node->premade_fadeToAlpha(alpha, kFadeDuration, KTPathPlaybackEaseOut);
}

void FPHintAndFloorInfo::fadeOutNode(KTNode* node, bool animated)
{
    if (!node)
        return;
    // A node that is already nearly transparent, or an unanimated fade, goes straight to 0 and
    // drops any running fade.
    if (node->alpha() < 0.01 || !animated) {
        node->setAlphaPath(nullptr);
        node->setAlpha(0);
        return;
    }
    node->premade_fadeToAlpha(0, kFadeDuration, KTPathPlaybackEaseOut);
}
