#pragma once

#include "library/base/CGTypes.hpp"
#include "rendering/SHAffineTransform.hpp"

#include <cstdint>
#include <memory>
#include <vector>

// A node of the scene tree: a placement in its parent's space and an ordered list of children.
//
// Placement: the node's content is the rectangle (0, 0) to its content size, in points, y up.
// The anchor point (fractions of the content size from the bottom-left corner) is the point of
// the content that sits at `position` in the parent's space; scale and rotation turn about it.
// Rotation is in degrees clockwise (the convention of the node wrappers, which convert from
// radians counter-clockwise).
//
// Drawing (visit): a visible node pushes its transform, visits its children of negative z order,
// draws itself, then visits its children of z order zero or more in rising z; children of equal z
// go in the order they were added. Opacity multiplies down to the children of a node whose
// cascading opacity is on.
//
// Ownership: a parent holds its children; a child only observes its parent, which outlives it as
// a parent (removing a child, or destroying the parent, clears the child's parent).
class SHNode : public std::enable_shared_from_this<SHNode> {
public:
    SHNode() = default;
    virtual ~SHNode();
    SHNode(const SHNode&) = delete;
    SHNode& operator=(const SHNode&) = delete;

    static std::shared_ptr<SHNode> node() { return std::make_shared<SHNode>(); }

    // ---- Placement ------------------------------------------------------------------------
    CGPoint position() const { return position_; }
    void setPosition(CGPoint position);
    CGPoint anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(CGPoint anchorPoint);
    CGPoint anchorPointInPoints() const
    {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScale(double scale) { setScaleXY(scale, scale); }
    void setScaleX(double scaleX) { setScaleXY(scaleX, scaleY_); }
    void setScaleY(double scaleY) { setScaleXY(scaleX_, scaleY); }
    void setScaleXY(double scaleX, double scaleY);
    double rotation() const { return rotation_; }
    void setRotation(double degreesClockwise);
    CGSize contentSize() const { return contentSize_; }
    virtual void setContentSize(CGSize contentSize);

    // ---- Look -----------------------------------------------------------------------------
    // Opacity in 0 to 1 (out-of-range values are clamped; NaN is refused).
    double opacity() const { return opacity_; }
    virtual void setOpacity(double opacity);
    // The opacity this node was last drawn with: its own times its cascading ancestors'.
    double displayedOpacity() const { return displayedOpacity_; }
    bool cascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // ---- Tree -----------------------------------------------------------------------------
    void addChild(const std::shared_ptr<SHNode>& child, int zOrder = 0);
    void removeChild(const std::shared_ptr<SHNode>& child);
    void removeFromParent();
    void removeAllChildren();
    void reorderChild(const std::shared_ptr<SHNode>& child, int zOrder);
    // The children in drawing order.
    const std::vector<std::shared_ptr<SHNode>>& children() const;
    SHNode* parent() const { return parent_; }
    int zOrder() const { return zOrder_; }

    // ---- Geometry -------------------------------------------------------------------------
    // Content space to the parent's space.
    SHAffineTransform nodeToParentTransform() const;
    SHAffineTransform nodeToWorldTransform() const;
    // The content rectangle placed in the parent's space (the bounding rectangle when rotated).
    CGRect boundingBox() const;
    CGPoint convertToNodeSpace(CGPoint worldPoint) const;
    CGPoint convertToWorldSpace(CGPoint nodePoint) const;
    // A point in the parent's space to this node's content space.
    CGPoint convertParentPointToNodeSpace(CGPoint parentPoint) const;

    // ---- Frame ----------------------------------------------------------------------------
    // Nodes that ask for it get update() once a frame with the elapsed seconds while they are in
    // the running scene.
    void scheduleUpdate() { updateScheduled_ = true; }
    void unscheduleUpdate() { updateScheduled_ = false; }
    bool isUpdateScheduled() const { return updateScheduled_; }
    virtual void update(double deltaSeconds) {}

    // Transform, children of negative z, draw, other children (see above).
    virtual void visit();
    // Draws this node's own content in its content space under the current matrix stack. The
    // base draws nothing. Callers may draw a node outside the tree this way (under their own
    // matrices); it then uses its own opacity.
    virtual void draw() {}
    // The node's own opacity times that of its cascading ancestors, as of now.
    double effectiveOpacity() const;

protected:
    // Something visible changed: the next frame must be drawn.
    static void setNeedsRedraw();

private:
    void sortChildrenIfNeeded() const;

    CGPoint position_;
    CGPoint anchorPoint_;
    double scaleX_ = 1;
    double scaleY_ = 1;
    double rotation_ = 0;
    CGSize contentSize_;
    double opacity_ = 1;
    double displayedOpacity_ = 1;
    bool cascadeOpacity_ = false;
    bool visible_ = true;
    bool updateScheduled_ = false;
    int tag_ = 0;
    int zOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    SHNode* parent_ = nullptr;
    mutable std::vector<std::shared_ptr<SHNode>> children_;
    mutable bool childrenNeedSorting_ = false;
};
