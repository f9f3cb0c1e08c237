#pragma once

#include "library/base/CGTypes.hpp"
#include "rendering/SHLabel.hpp"

#include <memory>

class FPRoom;

// The three lines shown on a room: its name, its dimensions and its ceiling height, measured by the
// scene host's text labels (no window needed). Sizes are in label points; the drawing scales them
// into the plan.
//
// The lines are laid out when they are first asked for (drawn or measured), not when the room is
// made: a plan that is only read, or drawn without its labels, never lays out its texts.
class FPRoomLabel {
public:
    // The room owns its label and outlives it.
    explicit FPRoomLabel(FPRoom* room);

    FPRoom* parentRoom() const { return parentRoom_; }
    const std::shared_ptr<SHLabel>& nameLabel() const { return laidOut().nameLabel_; }
    const std::shared_ptr<SHLabel>& dimensionsLabel() const { return laidOut().dimensionsLabel_; }
    const std::shared_ptr<SHLabel>& ceilingLabel() const { return laidOut().ceilingLabel_; }
    CGSize nameLabelSize() const { return laidOut().nameLabelSize_; }
    CGSize dimensionsLabelSize() const { return laidOut().dimensionsLabelSize_; }
    CGSize ceilingLabelSize() const { return laidOut().ceilingLabelSize_; }
    CGSize overallSize() const { return laidOut().overallSize_; }
    CGSize hazeSize() const { return laidOut().hazeSize_; }

    // Takes the texts from the room (name; "width x height" of its bounds in small units with the
    // 25 mm snap; ceiling height) and measures the lines that are shown, when next asked for.
    void redrawLabelFromParentRoom() { needsLayout_ = true; }

private:
    const FPRoomLabel& laidOut() const;
    void layOut() const;

    FPRoom* parentRoom_ = nullptr;
    // A cache of what the room shows, filled when asked for.
    mutable bool needsLayout_ = true;
    mutable std::shared_ptr<SHLabel> nameLabel_;
    mutable std::shared_ptr<SHLabel> dimensionsLabel_;
    mutable std::shared_ptr<SHLabel> ceilingLabel_;
    mutable CGSize nameLabelSize_ {};
    mutable CGSize dimensionsLabelSize_ {};
    mutable CGSize ceilingLabelSize_ {};
    mutable CGSize overallSize_ {};
    mutable CGSize hazeSize_ {};
};
