#pragma once

#include "library/base/CGTypes.hpp"
#include "rendering/SHInputEvent.hpp"
#include "rendering/SHNode.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SHColourLayer;
class SHLabel;

enum FPPopupStyle : std::int64_t {
    FPPopupStyleActionSheet = 0,
    FPPopupStyleAlert = 1,
};

enum class FPPopupActionStyle { Default, Cancel, Destructive };

struct FPPopupAction {
    std::string title;
    FPPopupActionStyle style = FPPopupActionStyle::Default;
    // May be empty: the choice only closes the popup.
    std::function<void()> handler;
};

// A message box (alert) or a list of choices (action sheet) drawn in the scene: it dims the whole
// view behind it and takes every tap until one of its choices is chosen. Alerts sit in the middle
// of the view with their choices side by side; action sheets stack theirs, as a popover centred on
// their anchor on tablets and along the bottom edge on phones.
//
// Points are view points, origin bottom left; the popup is laid out for the view when it is shown
// and again by layout() after a resize.
class FPPopup : public SHNode {
public:
    static constexpr double kDimAlpha = 0.4;

    FPPopup(std::string title, std::string message, FPPopupStyle style);

    void addAction(FPPopupAction action);
    // Where a popover points, in view points: the centre of a 10 by 10 point rectangle.
    void setPopoverAnchor(CGPoint anchor) { popoverAnchor_ = anchor; }
    // Whether the platform shows this popup as a popover: action sheets on tablets.
    bool presentsAsPopover() const;

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    FPPopupStyle style() const { return style_; }
    const std::vector<FPPopupAction>& actions() const { return actions_; }

    // Builds the nodes for the current view size.
    void layout();
    // The area of a choice in view points (after layout), or an empty rectangle.
    CGRect frameOfActionAtIndex(std::size_t index) const;
    CGRect panelFrame() const { return panelFrame_; }

    // The index of the choice under the point, or -1.
    std::int64_t indexOfActionAtPoint(CGPoint point) const;
    // The choice that Return answers: the first plain choice (an alert's "OK"), else the cancel
    // choice, never a destructive one (a delete sheet's Return cancels); -1 when there is none.
    std::int64_t indexOfDefaultAction() const;
    // The cancel choice, else -1.
    std::int64_t indexOfCancelAction() const;

private:
    std::string title_;
    std::string message_;
    FPPopupStyle style_;
    std::vector<FPPopupAction> actions_;
    std::optional<CGPoint> popoverAnchor_;
    CGRect panelFrame_{};
    std::vector<CGRect> actionFrames_;
};
