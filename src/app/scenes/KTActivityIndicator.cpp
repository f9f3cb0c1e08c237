/*
 * Keeps one shared, on-demand busy box: a translucent rounded square holding a stepping spinner
 * and an optional white message. Showing the box makes a new node and sets it as the director's
 * notification node. Hiding it clears that slot only while it still holds this node. The box
 * re-centres itself every frame, so it follows window resizes without being told.
 */
#include "app/scenes/KTActivityIndicator.hpp"

#include "rendering/SHDirector.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHPolygonNode.hpp"

#include <cmath>
#include <numbers>

namespace {

constexpr double kBoxSide = 120;
constexpr double kCornerRadius = 15;
constexpr float kBoxAlpha = 0.4f;
constexpr double kMessageFontSize = 18;
constexpr int kSpinnerSpokes = 12;
// The spinner moves one spoke on at this rate (a full turn a second).
constexpr double kSpokeInterval = 1.0 / kSpinnerSpokes;

// Builds the outline counterclockwise from the bottom-right corner: each corner adds 7 points on a
// quarter arc of the given radius, 28 in all. The points are in local coordinates from (0, 0) to
// (side, side).
std::vector<CGPoint> roundedSquare(double side, double radius)
{
    std::vector<CGPoint> points;
    const CGPoint centres[4] = {{side - radius, radius}, {side - radius, side - radius}, {radius, side - radius}, {radius, radius}};
    constexpr int steps = 6;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= steps; ++i) {
            // Corner 0 sweeps -90° to 0°, corner 1 0° to 90°, and so on, so the arcs join into one
            // closed outline.
            double angle = (corner - 1 + static_cast<double>(i) / steps) * std::numbers::pi / 2;
            points.push_back({centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)});
        }
    return points;
}

// Twelve spokes fading round the circle; the node turns by one spoke per interval.
class SpinnerNode : public SHNode {
public:
    SpinnerNode()
    {
        for (int i = 0; i < kSpinnerSpokes; ++i) {
            double angle = 2 * std::numbers::pi * i / kSpinnerSpokes;
            double c = std::cos(angle), s = std::sin(angle);
            auto spoke = [&](double along, double across) { return CGPoint{along * c - across * s, along * s + across * c}; };
            // Each spoke is a 4-wide bar from radius 9 to 19, rotated to its angle. Alpha climbs
            // from 0.25 for spoke 0 to 1 for spoke 11, giving the fading tail.
            auto node = SHPolygonNode::polygonWithVertices({spoke(9, -2), spoke(19, -2), spoke(19, 2), spoke(9, 2)},
                                                           {1, 1, 1, static_cast<float>(0.25 + 0.75 * i / (kSpinnerSpokes - 1))});
            addChild(node);
        }
        scheduleUpdate();
    }

    void update(double deltaSeconds) override
    {
        elapsed_ += deltaSeconds;
        // Whole intervals elapsed, wrapped to 0..11; at 0.35 seconds this gives step 4.
        int step = static_cast<int>(elapsed_ / kSpokeInterval) % kSpinnerSpokes;
        // Rotation is set only when the step changes, so the spinner jumps by 30° rather than
        // turning smoothly.
        if (step != step_) {
            step_ = step;
            setRotation(-step * 360.0 / kSpinnerSpokes);
        }
    }

private:
    double elapsed_ = 0;
    int step_ = 0;
};

// The box, kept centred on the view.
class IndicatorNode : public SHNode {
public:
    explicit IndicatorNode(const std::string& message)
    {
        box_ = SHPolygonNode::polygonWithVertices(roundedSquare(kBoxSide, kCornerRadius), {0, 0, 0, kBoxAlpha});
        box_->setAnchorPoint({0.5, 0.5});
        addChild(box_);
        spinner_ = std::make_shared<SpinnerNode>();
        box_->addChild(spinner_);
        // Wrapped to the box width less 10 at an unlimited height.
        label_ = SHLabel::labelWithString(message, "ArialNarrowBold", kMessageFontSize, {kBoxSide - 10, 0});
        label_->setColour(SHColour::white());
        box_->addChild(label_);
        bool hasMessage = !message.empty();
        // With a message, the spinner moves up to 0.6 of the box so the label fits below it at
        // 0.22; without one, it sits in the middle.
        spinner_->setPosition({kBoxSide / 2, hasMessage ? kBoxSide * 0.6 : kBoxSide / 2});
        label_->setPosition({kBoxSide / 2, kBoxSide * 0.22});
        label_->setVisible(hasMessage);
        scheduleUpdate();
        centre();
    }

    // Re-centring each frame tracks window size changes.
    void update(double) override { centre(); }

private:
    void centre()
    {
        CGSize size = SHDirector::sharedDirector().winSize();
        CGPoint middle{size.width / 2, size.height / 2};
        // The box is centre-anchored, so placing it at the view's middle centres it.
        if (box_->position() != middle)
            box_->setPosition(middle);
    }

    std::shared_ptr<SHPolygonNode> box_;
    std::shared_ptr<SHNode> spinner_;
    std::shared_ptr<SHLabel> label_;
};

} // namespace

KTActivityIndicator& KTActivityIndicator::shared()
{
    // A function-local static, made on first use and shared by all callers.
    static KTActivityIndicator indicator;
    return indicator;
}

void KTActivityIndicator::showAcitivityIndicatorWithMessage(const std::string& message)
{
    // Any earlier box is removed first, so at most one is shown.
    hideActivityIndictor();
    node_ = std::make_shared<IndicatorNode>(message);
    SHDirector::sharedDirector().setNotificationNode(node_);
}

void KTActivityIndicator::hideActivityIndictor()
{
    if (!node_)
        return;
    SHDirector& director = SHDirector::sharedDirector();
    // The director's slot is cleared only if this node is still in it, so a notification node set
    // since stays.
    if (director.notificationNode() == node_)
        director.setNotificationNode(nullptr);
    node_.reset();
}

bool KTActivityIndicator::isShowing() const { return node_ != nullptr; }
