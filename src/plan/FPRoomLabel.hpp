#pragma once

#include "library/base/CGTypes.hpp"
#include "rendering/SHLabel.hpp"

#include <memory>

class FPRoom;

// The three lines shown on a room: its name, its dimensions and its ceiling height, measured by the
// scene host's text labels (no window needed). Sizes are in label points; the drawing scales them
// into the plan.
class FPRoomLabel {
public:
    // The room owns its label and outlives it.
    explicit FPRoomLabel(FPRoom* room);

    FPRoom* parentRoom() const { return parentRoom_; }
    const std::shared_ptr<SHLabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<SHLabel>& dimensionsLabel() const { return dimensionsLabel_; }
    const std::shared_ptr<SHLabel>& ceilingLabel() const { return ceilingLabel_; }
    CGSize nameLabelSize() const { return nameLabelSize_; }
    CGSize dimensionsLabelSize() const { return dimensionsLabelSize_; }
    CGSize ceilingLabelSize() const { return ceilingLabelSize_; }
    CGSize overallSize() const { return overallSize_; }
    CGSize hazeSize() const { return hazeSize_; }

    // Takes the texts from the room (name; "width x height" of its bounds in small units with the
    // 25 mm snap; ceiling height) and measures the lines that are shown.
    void redrawLabelFromParentRoom();

private:
    FPRoom* parentRoom_ = nullptr;
    std::shared_ptr<SHLabel> nameLabel_;
    std::shared_ptr<SHLabel> dimensionsLabel_;
    std::shared_ptr<SHLabel> ceilingLabel_;
    CGSize nameLabelSize_ {};
    CGSize dimensionsLabelSize_ {};
    CGSize ceilingLabelSize_ {};
    CGSize overallSize_ {};
    CGSize hazeSize_ {};
};
