/*
 * Keeps a tree of scene nodes. Parents own their children through shared pointers, and each child
 * points back with a raw pointer that the parent clears when it lets the child go. Setters ignore
 * non-finite or unchanged values and otherwise ask the director for a redraw. Children are stored
 * in arrival order and sorted by z and then arrival only when read or visited. visit draws
 * depth-first under the shared model-view stack: it pushes the node's transform, visits children
 * with negative z, draws itself, visits the rest, and then pops.
 */
#include "rendering/SHNode.hpp"

#include "rendering/SHDirector.hpp"
#include "rendering/SHMatrixStack.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Each add or reorder takes a later stamp, so among children of equal z the latest one sorts last
// and is drawn later.
std::uint64_t nextOrderOfArrival = 1;

bool finite(CGPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

SHNode::~SHNode()
{
    // Children may live on in other owners; clearing the back pointer keeps them from reaching a
    // destroyed parent.
    for (auto& child : children_)
        child->parent_ = nullptr;
}

void SHNode::setNeedsRedraw() { SHDirector::setNeedsRedraw(); }

void SHNode::setPosition(CGPoint position)
{
    if (!finite(position) || (position.x == position_.x && position.y == position_.y))
        return;
    position_ = position;
    setNeedsRedraw();
}

void SHNode::setAnchorPoint(CGPoint anchorPoint)
{
    if (!finite(anchorPoint) || (anchorPoint.x == anchorPoint_.x && anchorPoint.y == anchorPoint_.y))
        return;
    anchorPoint_ = anchorPoint;
    setNeedsRedraw();
}

void SHNode::setScaleXY(double scaleX, double scaleY)
{
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY) || (scaleX == scaleX_ && scaleY == scaleY_))
        return;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    setNeedsRedraw();
}

void SHNode::setRotation(double degreesClockwise)
{
    if (!std::isfinite(degreesClockwise) || degreesClockwise == rotation_)
        return;
    rotation_ = degreesClockwise;
    setNeedsRedraw();
}

void SHNode::setContentSize(CGSize contentSize)
{
    if (!std::isfinite(contentSize.width) || !std::isfinite(contentSize.height))
        return;
    // Negative sizes become 0.
    contentSize_ = {std::max(0.0, contentSize.width), std::max(0.0, contentSize.height)};
    setNeedsRedraw();
}

void SHNode::setOpacity(double opacity)
{
    if (std::isnan(opacity))
        return;
    // Animations hold their end value every frame; an unchanged value must not cost a frame.
    const double clamped = std::clamp(opacity, 0.0, 1.0);
    if (clamped == opacity_)
        return;
    opacity_ = clamped;
    // Only this node's displayed opacity is refreshed here; its descendants pick up the change on
    // their next visit.
    displayedOpacity_ = effectiveOpacity();
    setNeedsRedraw();
}

void SHNode::setCascadeOpacityEnabled(bool enabled)
{
    cascadeOpacity_ = enabled;
    setNeedsRedraw();
}

void SHNode::setVisible(bool visible)
{
    visible_ = visible;
    setNeedsRedraw();
}

double SHNode::effectiveOpacity() const
{
    double result = opacity_;
    // Multiplies in ancestors only while each one cascades. For example, 0.5 under a cascading 0.5
    // parent gives 0.25, and the walk stops at the first parent that does not cascade.
    for (const SHNode* p = parent_; p && p->cascadeOpacity_; p = p->parent_)
        result *= p->opacity_;
    return result;
}

void SHNode::addChild(const std::shared_ptr<SHNode>& child, int zOrder)
{
    // Adding a child to the parent it already has changes nothing, not even its z; reorderChild
    // does that.
    if (!child || child.get() == this || child->parent_ == this)
        return;
    for (const SHNode* p = this; p; p = p->parent_)
        if (p == child.get())
            return; // adding an ancestor would make a cycle
    if (child->parent_)
        child->removeFromParent();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    children_.push_back(child);
    childrenNeedSorting_ = true;
    setNeedsRedraw();
}

void SHNode::removeChild(const std::shared_ptr<SHNode>& child)
{
    if (!child || child->parent_ != this)
        return;
    auto keep = child; // the child may be held only by this list
    std::erase(children_, child);
    child->parent_ = nullptr;
    setNeedsRedraw();
}

void SHNode::removeFromParent()
{
    if (!parent_)
        return;
    // shared_from_this needs the node to be held by a shared_ptr.
    auto self = shared_from_this();
    parent_->removeChild(self);
}

void SHNode::removeAllChildren()
{
    for (auto& child : children_)
        child->parent_ = nullptr;
    children_.clear();
    setNeedsRedraw();
}

void SHNode::reorderChild(const std::shared_ptr<SHNode>& child, int zOrder)
{
    if (!child || child->parent_ != this)
        return;
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    childrenNeedSorting_ = true;
    setNeedsRedraw();
}

void SHNode::sortChildrenIfNeeded() const
{
    if (!childrenNeedSorting_)
        return;
    std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenNeedSorting_ = false;
}

const std::vector<std::shared_ptr<SHNode>>& SHNode::children() const
{
    sortChildrenIfNeeded();
    return children_;
}

SHAffineTransform SHNode::nodeToParentTransform() const
{
    // translate(position) * rotate * scale * translate(-anchor in points)
    double radians = -rotation_ * std::numbers::pi / 180.0;
    double cosR = std::cos(radians), sinR = std::sin(radians);
    // The rotation is stored in clockwise degrees and negated to counter-clockwise radians.
    // Columns (a, b) and (c, d) are the node's x and y axes, rotated and scaled.
    SHAffineTransform t{cosR * scaleX_, sinR * scaleX_, -sinR * scaleY_, cosR * scaleY_, position_.x, position_.y};
    CGPoint anchor = anchorPointInPoints();
    // Moves the anchor onto the position. With no rotation or scale, a 100 by 50 content and
    // anchor (0.5, 0.5), tx becomes position.x - 50.
    t.tx -= t.a * anchor.x + t.c * anchor.y;
    t.ty -= t.b * anchor.x + t.d * anchor.y;
    return t;
}

SHAffineTransform SHNode::nodeToWorldTransform() const
{
    SHAffineTransform t = nodeToParentTransform();
    for (const SHNode* p = parent_; p; p = p->parent_)
        t = p->nodeToParentTransform().concat(t);
    return t;
}

// The content rectangle carried into the parent's space.
CGRect SHNode::boundingBox() const { return nodeToParentTransform().applyToRect(CGRect{{0, 0}, contentSize_}); }

CGPoint SHNode::convertToNodeSpace(CGPoint worldPoint) const { return nodeToWorldTransform().inverted().apply(worldPoint); }

CGPoint SHNode::convertToWorldSpace(CGPoint nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

CGPoint SHNode::convertParentPointToNodeSpace(CGPoint parentPoint) const
{
    return nodeToParentTransform().inverted().apply(parentPoint);
}

void SHNode::visit()
{
    if (!visible_)
        return;
    // The parent's displayed opacity already holds its own cascaded ancestors, so one step up is
    // enough.
    displayedOpacity_ = opacity_ * (parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 1.0);
    SHMatrixStack& stack = SHMatrixStack::shared();
    // The mode is set first because another caller may have left the stack in projection mode.
    stack.matrixMode(SHMatrixStack::ModelView);
    stack.push();
    stack.multiply(nodeToParentTransform().matrix());
    sortChildrenIfNeeded();
    // A child may remove itself or others while drawn; walk a copy.
    auto children = children_;
    auto it = children.begin();
    // Children with negative z go behind the node; the rest are visited after draw and appear over
    // it.
    for (; it != children.end() && (*it)->zOrder_ < 0; ++it)
        (*it)->visit();
    draw();
    for (; it != children.end(); ++it)
        (*it)->visit();
    // The mode is set again because a draw may have switched it, and the pop must undo this node's
    // push.
    stack.matrixMode(SHMatrixStack::ModelView);
    stack.pop();
}
