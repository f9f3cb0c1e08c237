/*
 * Builds one slider entry out of a name label, two grey date labels and an optional plan picture,
 * all placed on the preview's own node manager. The constructor makes the name label before it
 * tries the picture, because the picture's room is the height left above that label.
 * redrawWithNormalisedSelectionValue then drives alpha, scale and placement from one value between
 * 0 and 1. When the value crosses 0.5, the name label is rebuilt, whole or cut, and the picture's
 * scale is refitted to the new label's height.
 */
#include "app/scenes/FPProjectPreview.hpp"

#include "app/projects/FPProject.hpp"
#include "app/projects/FPProjectPicture.hpp"
#include "controls/KTLabelTTF.hpp"
#include "controls/KTSprite.hpp"
#include "library/strings/KTStringUtilities.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/KTScenicUtilities.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHSprite.hpp"

#include <algorithm>
#include <array>
#include <ctime>
#include <locale>
#include <sstream>
#include <vector>
#include <iomanip>

namespace {

// Sizes are in tablet points; label() converts them with universalSizeFromiPadSize before making
// the font.
constexpr double kNameTextSize = 80;
constexpr double kDateTextSize = 30;
// Between the top of the name and the bottom of the picture.
constexpr double kPictureGap = 8;
// Pictures smaller than this on screen would show nothing recognisable.
constexpr double kSmallestPictureHeight = 24;
// Labels at or below this scale are skipped by containsScreenPoint, so dates shrunk to nothing at
// value 0 take no taps.
constexpr double kVisibleScale = 0.01;
const SHColour kDateColour{0.5f, 0.5f, 0.5f, 1};

std::shared_ptr<KTLabelTTF> label(const std::string& text, double size, SHColour colour)
{
    return std::make_shared<KTLabelTTF>(text, FPUtilities::TTFFontName(), FPUtilities::universalSizeFromiPadSize(size),
                                        colour);
}

} // namespace

FPProjectPreview::FPProjectPreview(std::shared_ptr<FPProject> project, const KTVector2& snappingOffset,
                                   double pictureWidth, double pictureHeight, double nameWidth, double centredNameWidth)
    : KTNodeManagerNode(std::make_shared<KTNodeManager>()), project_(std::move(project)), snappingOffset_(snappingOffset),
      nameWidth_(nameWidth), centredNameWidth_(centredNameWidth), pictureRoom_{pictureWidth, pictureHeight}
{
    replaceNameLabel(false);
    // The picture is added last because its room depends on the name label's height.
    createdDateLabel_ = label("Created " + shortDateAndTimeText(project_->createdDate()), kDateTextSize, kDateColour);
    modifiedDateLabel_ = label("Modified " + shortDateAndTimeText(project_->modifiedDate()), kDateTextSize, kDateColour);
    ktNodeManager().addKTNode(createdDateLabel_);
    ktNodeManager().addKTNode(modifiedDateLabel_);
    addPictureIfDrawn(pictureWidth, pictureHeight);
    // Starts fully away from the centre: dates at scale 0, name and picture at half.
    redrawWithNormalisedSelectionValue(0);
}

void FPProjectPreview::addPictureIfDrawn(double pictureWidth, double pictureHeight)
{
    // The room left above the name at full size; on small screens there may be none.
    double height = pictureHeight - nameLabel_->scaledContentSize().height - kPictureGap;
    // The picture is skipped when there is no width, or when less than the smallest useful height
    // remains once the name and gap are taken out.
    if (pictureWidth <= 0 || height < FPUtilities::universalSizeFromiPadSize(kSmallestPictureHeight))
        return;
    auto path = FPProjectPicture::upToDatePicturePathOfProject(*project_);
    if (!path)
        return;
    auto image = SHImage::imageWithContentsOfFile(*path);
    if (!image || image->pixelsWide() <= 0 || image->pixelsHigh() <= 0)
        return;
    // Under its own key, replacing the texture of an earlier picture of the same project.
    pictureSprite_ = std::make_shared<KTSprite>(SHSprite::spriteWithImage(image, "project-picture:" + *path));
    fitPictureAboveName();
    pictureSprite_->setAnchorPoint({0.5, 0});
    ktNodeManager().addKTNode(pictureSprite_);
}

void FPProjectPreview::replaceNameLabel(bool whole)
{
    // The old label is taken off the manager first, so at most one name label is shown.
    if (nameLabel_)
        ktNodeManager().removeKTNode(nameLabel_.get());
    nameShownWhole_ = whole;
    const double size = FPUtilities::universalSizeFromiPadSize(kNameTextSize);
    const std::string& name = project_->projectName();
    // With no width limit, or when shown whole, the full name is used; otherwise it is cut to
    // nameWidth_ at the converted font size, the same size the label is drawn at.
    if (nameWidth_ <= 0)
        nameLabel_ = label(name, kNameTextSize, SHColour::black());
    else if (whole)
        nameLabel_ = label(name, kNameTextSize, SHColour::black());
    else
        nameLabel_ = label(textFittingWidth(name, size, nameWidth_), kNameTextSize, SHColour::black());
    ktNodeManager().addKTNode(nameLabel_);
    // The whole name stays on one line, made smaller where it would reach the neighbours.
    const double width = nameLabel_->node()->contentSize().width;
    const double room = std::max(nameWidth_, centredNameWidth_);
    // Example: a whole name 700 wide with room max(280, 500) = 500 gives a scale of 500 / 700 ≈
    // 0.71; names that fit, and cut names, keep 1.
    nameFitScale_ = whole && nameWidth_ > 0 && width > room ? room / width : 1;
    // The picture's scale depends on the name's height, so it is refitted on every label change;
    // before the picture exists this returns at once.
    fitPictureAboveName();
}

void FPProjectPreview::fitPictureAboveName()
{
    if (!pictureSprite_ || !nameLabel_)
        return;
    CGSize size = pictureSprite_->node()->contentSize();
    double height = pictureRoom_.height - nameLabel_->node()->contentSize().height * nameFitScale_ - kPictureGap;
    // Example: room 200 x 300, name 80 high at scale 1, gap 8, so 212 is left; a 400 x 200 picture
    // gets min(0.5, 1.06) = 0.5. A name taller than the room gives 0, not a negative scale.
    pictureFullScale_ = std::max(0.0, std::min(pictureRoom_.width / size.width, height / size.height));
}

std::string FPProjectPreview::textFittingWidth(const std::string& text, double fontSize, double width)
{
    auto widthOf = [&](const std::string& candidate) {
        return SHLabel::sizeOfText(candidate, FPUtilities::TTFFontName(), fontSize,
                                   {KTLabelTTF::kUnlimitedWrap, KTLabelTTF::kUnlimitedWrap})
            .width;
    };
    if (widthOf(text) <= width)
        return text;
    // The text is split into UTF-8 characters, so a cut never falls inside a multi-byte character.
    const std::vector<std::string> characters = KTStringUtilities::charactersOfUTF8String(text);
    auto cutAt = [&](std::size_t count) {
        std::string cut;
        for (std::size_t i = 0; i < count; ++i)
            cut += characters[i];
        // No space left hanging before the ellipsis.
        while (!cut.empty() && cut.back() == ' ')
            cut.pop_back();
        return cut + "\u2026";
    };
    // The longest start that fits: widths grow with the count, so halve the range.
    std::size_t low = 0, high = characters.size();
    // Invariant: every count up to low is taken to fit and every count above high does not.
    // Rounding middle up means low = middle always moves, so the loop ends. Example: 10
    // characters, middle 5; if it fits, low becomes 5, otherwise high becomes 4.
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (widthOf(cutAt(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // When no start fits, low stays 0 and the result is the ellipsis alone.
    return cutAt(low);
}

void FPProjectPreview::redrawWithNormalisedSelectionValue(double value)
{
    selectionValue_ = value;
    // The centred preview shows its whole name, the others a name cut to their room.
    if (nameWidth_ > 0 && (value >= 0.5) != nameShownWhole_)
        replaceNameLabel(value >= 0.5);
    // Maps 0..1 to 0.5..1, so names and pictures away from the centre stay at half size and alpha,
    // while the dates scale from nothing.
    double nameValue = (value + 1) / 2;
    nameLabel_->setAlpha(nameValue);
    nameLabel_->setScale(nameValue * nameFitScale_);
    nameLabel_->setAnchorPoint({0.5, 0});
    nameLabel_->setPosition({0, 0});
    createdDateLabel_->setAlpha(value);
    createdDateLabel_->setScale(value);
    createdDateLabel_->setAnchorPoint({0.5, 1});
    createdDateLabel_->setPosition({0, 0});
    modifiedDateLabel_->setAlpha(value);
    modifiedDateLabel_->setScale(value);
    modifiedDateLabel_->setAnchorPoint({0.5, 1});
    // The created date's bottom middle becomes the modified date's anchor, so the second date
    // hangs directly under the first.
    modifiedDateLabel_->setPosition(createdDateLabel_->positionOfNormalisedNodeX(0.5, 0));
    if (pictureSprite_) {
        // The picture stands on the name, growing and fading with it.
        pictureSprite_->setAlpha(nameValue);
        pictureSprite_->setScale(pictureFullScale_ * nameValue);
        // The picture starts at the name's current scaled height, so the gap and the picture
        // follow the name as it grows.
        pictureSprite_->setPosition({0, nameLabel_->scaledContentSize().height + kPictureGap * nameValue});
    }
}

void FPProjectPreview::redrawNameLabelFromProjectName()
{
    replaceNameLabel(true);
    // Value 1 keeps the new whole label, since nameShownWhole_ already matches and no second
    // rebuild happens.
    redrawWithNormalisedSelectionValue(1);
}

bool FPProjectPreview::containsScreenPoint(CGPoint point) const
{
    CGPoint local = node()->convertToNodeSpace(point);
    // Only labels are tested, never the picture.
    for (const auto& label : {nameLabel_, createdDateLabel_, modifiedDateLabel_})
        if (label->scaleX() > kVisibleScale && KTScenicUtilities::node(*label->node(), local))
            return true;
    return false;
}

std::string FPProjectPreview::shortDateAndTimeText(std::chrono::system_clock::time_point date)
{
    std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::ostringstream text;
    try {
        // An empty name takes the locale from the environment; %x then follows its date style, and
        // the time is always 24-hour.
        text.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        // An unknown locale in the environment: the classic one's style.
    }
    text << std::put_time(&local, "%x %H:%M");
    return text.str();
}
