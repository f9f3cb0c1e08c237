/*
 * Room label measured lazily: every accessor goes through laidOut, which runs layOut only while
 * needsLayout_ is set, and redrawLabelFromParentRoom just sets it again. The three text labels are
 * made once, on the first layout, and afterwards only have their strings changed.
 */
#include "plan/FPRoomLabel.hpp"

#include "measurement/FPUnits.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPUtilities.hpp"

#include <algorithm>
#include <cassert>

namespace {

std::shared_ptr<SHLabel> makeLabel(const char* placeholder, double fontSize)
{
    auto label = SHLabel::labelWithString(placeholder, FPUtilities::TTFFontName(), fontSize, {},
                                          SHTextAlignment::Center, SHVerticalTextAlignment::Center);
    label->setColour(SHColour::black());
    return label;
}

} // namespace

FPRoomLabel::FPRoomLabel(FPRoom* room) : parentRoom_(room)
{
    assert(room && "a room makes its label");
}

const FPRoomLabel& FPRoomLabel::laidOut() const
{
    if (needsLayout_)
        layOut();
    return *this;
}

void FPRoomLabel::layOut() const
{
    // Cleared first, so a label with no room still counts as laid out after the early return.
    needsLayout_ = false;
    if (!nameLabel_) {
        nameLabel_ = makeLabel("Name Label", 48);
        dimensionsLabel_ = makeLabel("DIM Label", 24);
        ceilingLabel_ = makeLabel("CEIL Label", 24);
    }
    // Zeroed on each layout so that a hidden line adds nothing to the overall size.
    nameLabelSize_ = dimensionsLabelSize_ = ceilingLabelSize_ = CGSize {};
    if (!parentRoom_)
        return;
    if (parentRoom_->showLabelName()) {
        nameLabel_->setString(parentRoom_->name());
        nameLabelSize_ = nameLabel_->contentSize();
    }
    if (parentRoom_->showLabelDimensions()) {
        const auto& bounds = parentRoom_->polygon().boundingRect();
        // A polygon with no bounding rect shows 0 x 0.
        double width = bounds ? bounds->width() : 0;
        double height = bounds ? bounds->height() : 0;
        dimensionsLabel_->setString(FPUserUnits::lengthInSmallUserUnits(width, true) + " x " +
                                    FPUserUnits::lengthInSmallUserUnits(height, true));
        ceilingLabel_->setString(FPUserUnits::ceilingHeightInUserUnits(parentRoom_->ceilingHeight()));
        dimensionsLabelSize_ = dimensionsLabel_->contentSize();
        ceilingLabelSize_ = ceilingLabel_->contentSize();
    }
    // The lines stack vertically: the widest line by the summed heights. Widths 200, 120 and 90
    // with heights 60, 30 and 30 give 200 by 120, and a haze of 250 by 170.
    overallSize_ = {std::max({nameLabelSize_.width, dimensionsLabelSize_.width, ceilingLabelSize_.width}),
                    nameLabelSize_.height + dimensionsLabelSize_.height + ceilingLabelSize_.height};
    hazeSize_ = {overallSize_.width + 50, overallSize_.height + 50};
}
