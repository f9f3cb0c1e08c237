/*
 * Lays a popup out as scene nodes and answers hit tests against them. layout() rebuilds everything
 * from scratch: a full-view dimming layer, a panel sized from the measured title and message plus
 * rows for the choices, the text labels, separators and one label per choice, recording each
 * choice's rectangle in actionFrames_. indexOfActionAtPoint reads only those rectangles, so it
 * finds nothing before the first layout(). indexOfDefaultAction and indexOfCancelAction depend
 * only on the action styles and the order they were added.
 */
#include "controls/FPPopup.hpp"

#include "library/device/KTDevice.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/SHColourLayer.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHLabel.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr SHColour kPanelColour{0.97f, 0.97f, 0.97f, 1};
constexpr SHColour kSeparatorColour{0.78f, 0.78f, 0.8f, 1};
constexpr SHColour kTextColour{0.1f, 0.1f, 0.1f, 1};
constexpr SHColour kChoiceColour{0.0f, 0.38f, 0.85f, 1};
constexpr SHColour kDestructiveColour{0.86f, 0.12f, 0.1f, 1};

// Tablet sizes scaled for the device and rounded, so panel edges, rows and labels fall on whole
// points.
double u(double tabletSize) { return std::round(FPUtilities::universalSizeFromiPadSize(tabletSize)); }

bool contains(const CGRect& r, CGPoint p)
{
    // Edges are inclusive, so a point on the border shared by two side-by-side alert choices
    // matches the lower index first.
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x <= r.origin.x + r.size.width &&
           p.y <= r.origin.y + r.size.height;
}

std::shared_ptr<SHColourLayer> rectangle(SHColour colour, const CGRect& frame)
{
    auto layer = SHColourLayer::layerWithColour(colour, frame.size);
    layer->setAnchorPoint({0, 0});
    layer->setPosition(frame.origin);
    return layer;
}

} // namespace

FPPopup::FPPopup(std::string title, std::string message, FPPopupStyle style)
    : title_(std::move(title)), message_(std::move(message)), style_(style)
{
}

void FPPopup::addAction(FPPopupAction action) { actions_.push_back(std::move(action)); }

bool FPPopup::presentsAsPopover() const { return style_ == FPPopupStyleActionSheet && !KTDevice::isPhone(); }

CGRect FPPopup::frameOfActionAtIndex(std::size_t index) const
{
    // Any index out of range, including every index before the first layout(), answers an empty
    // rectangle.
    return index < actionFrames_.size() ? actionFrames_[index] : CGRect{};
}

std::int64_t FPPopup::indexOfActionAtPoint(CGPoint point) const
{
    for (std::size_t i = 0; i < actionFrames_.size(); ++i)
        if (contains(actionFrames_[i], point))
            return std::int64_t(i);
    return -1;
}

std::int64_t FPPopup::indexOfDefaultAction() const
{
    // A destructive choice is never a key's default: a stray Return must not delete anything.
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].style == FPPopupActionStyle::Default)
            return std::int64_t(i);
    // With only destructive choices and no cancel choice this answers -1, so answering with it
    // does nothing.
    return indexOfCancelAction();
}

std::int64_t FPPopup::indexOfCancelAction() const
{
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].style == FPPopupActionStyle::Cancel)
            return std::int64_t(i);
    return -1;
}

void FPPopup::layout()
{
    // Clearing the children and the recorded frames first lets layout() run again after a resize
    // without doubling any node.
    removeAllChildren();
    actionFrames_.clear();
    CGSize view = SHDirector::sharedDirector().winSize();
    setContentSize(view);
    addChild(rectangle({0, 0, 0, float(kDimAlpha)}, {{0, 0}, view}), 0);

    bool alert = style_ == FPPopupStyleAlert;
    bool popover = presentsAsPopover();
    double margin = u(24), gap = u(10), rowHeight = u(60), edge = u(16);
    double titleSize = u(26), messageSize = u(22), choiceSize = u(26);
    // Alerts are at most 520 tablet points wide, popovers 420, and phone sheets span the view less
    // the edge margins; the max with 1 keeps every width positive on a tiny view.
    double width = alert ? std::min(u(520), view.width - 2 * edge)
                         : popover ? std::min(u(420), view.width - 2 * edge) : view.width - 2 * edge;
    width = std::max(width, 1.0);
    double textWidth = std::max(width - 2 * margin, 1.0);

    std::string bold = FPUtilities::TTFFontNameBold(), font = FPUtilities::TTFFontName();
    CGSize titleText = title_.empty() ? CGSize{} : SHLabel::sizeOfText(title_, bold, titleSize, {textWidth, 1e5});
    CGSize messageText = message_.empty() ? CGSize{} : SHLabel::sizeOfText(message_, font, messageSize, {textWidth, 1e5});
    // The gap only separates title from message when both are present; with neither, header is 0
    // and the panel holds only its choices.
    double textHeight = std::ceil(titleText.height) + std::ceil(messageText.height) +
                        (title_.empty() || message_.empty() ? 0 : gap);
    double header = textHeight > 0 ? textHeight + 2 * margin : 0;
    std::size_t n = actions_.size();
    // Alerts put every choice in one shared row, sheets give each its own. Example: header 100 and
    // rowHeight 60 give a two-choice sheet 100 + 2 * 60 = 220 high, an alert 160.
    double choices = alert ? (n ? rowHeight : 0) : rowHeight * double(n);
    double height = header + choices;

    // Alerts in the middle; sheets on their anchor (tablets) or along the bottom edge (phones).
    CGPoint centre{view.width / 2, view.height / 2};
    if (!alert && popover && popoverAnchor_)
        centre = *popoverAnchor_;
    // Keeps the panel edge points inside the view; the max stops the upper bound falling below
    // edge when the panel is wider or taller than the view, which then sits at edge.
    double x = std::clamp(centre.x - width / 2, edge, std::max(edge, view.width - edge - width));
    double y = std::clamp(centre.y - height / 2, edge, std::max(edge, view.height - edge - height));
    // Phone sheets are pinned edge points above the bottom of the view (origin bottom left),
    // whatever the centre.
    if (!alert && !popover)
        y = edge;
    panelFrame_ = {{std::round(x), std::round(y)}, {width, height}};
    addChild(rectangle(kPanelColour, panelFrame_), 1);

    // Text is placed downward from the panel's top: the title under the top margin, the message a
    // gap below the title.
    double top = panelFrame_.origin.y + height;
    if (!title_.empty()) {
        auto label = SHLabel::labelWithString(title_, bold, titleSize, {textWidth, std::ceil(titleText.height)});
        label->setColour(kTextColour);
        label->setAnchorPoint({0, 0});
        label->setPosition({panelFrame_.origin.x + margin, top - margin - std::ceil(titleText.height)});
        addChild(label, 2);
    }
    if (!message_.empty()) {
        double messageTop = top - margin - std::ceil(titleText.height) - (title_.empty() ? 0 : gap);
        auto label = SHLabel::labelWithString(message_, font, messageSize, {textWidth, std::ceil(messageText.height)});
        label->setColour(kTextColour);
        label->setAnchorPoint({0, 0});
        label->setPosition({panelFrame_.origin.x + margin, messageTop - std::ceil(messageText.height)});
        addChild(label, 2);
    }

    for (std::size_t i = 0; i < n; ++i) {
        CGRect frame;
        if (alert) {
            // Alert choices split the width equally: width 520 with two choices makes each 260
            // wide, the second starting 260 right of the panel's left edge.
            double w = width / double(n);
            frame = {{panelFrame_.origin.x + w * double(i), panelFrame_.origin.y}, {w, rowHeight}};
        } else {
            // Top to bottom in the order added: the cancel choice added last sits at the bottom.
            frame = {{panelFrame_.origin.x, top - header - rowHeight * double(i + 1)}, {width, rowHeight}};
        }
        actionFrames_.push_back(frame);
        // No line sits above the first row when there is no header; alert choices after the first
        // get a one-point vertical line at their left edge, every other row a horizontal line
        // along its top.
        if (header > 0 || i > 0) {
            bool vertical = alert && i > 0;
            CGRect line = vertical ? CGRect{frame.origin, {1, rowHeight}}
                                   : CGRect{{frame.origin.x, frame.origin.y + rowHeight - 1}, {width, 1}};
            addChild(rectangle(kSeparatorColour, line), 2);
        }
        const FPPopupAction& action = actions_[i];
        bool cancel = action.style == FPPopupActionStyle::Cancel;
        // Each label fills its choice's whole frame, so the recorded frame and the drawn choice
        // match.
        auto label = SHLabel::labelWithString(action.title, cancel ? bold : font, choiceSize, frame.size);
        label->setColour(action.style == FPPopupActionStyle::Destructive ? kDestructiveColour : kChoiceColour);
        label->setAnchorPoint({0, 0});
        label->setPosition(frame.origin);
        addChild(label, 3);
    }
}
