/*
 * Tests SHNode's geometry and tree rules through its public setters and queries alone. Placement
 * rows set a 20 by 10 node's position, anchor, scale and rotation, then compare the box it covers
 * in its parent's space. The other tests nest nodes to check point conversion both ways, child
 * order by z and by arrival, parent links when nodes move or die, opacity clamping and cascading,
 * and that non-finite input is ignored. Each test builds its own nodes with SHNode::node(), so no
 * state passes from one test to another.
 */
#include "rendering/SHNode.hpp"

#include "SceneHostTestSupport.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

namespace {

// Absorbs the rounding from sine and cosine in rotated transforms; the rows' coordinates are whole
// units, far coarser than this.
constexpr double kTolerance = 0.001;

// Checks the four fields one by one, so a failure names the field that is off rather than the
// whole rectangle.
void expectRectNear(const CGRect& actual, const CGRect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kTolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kTolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance);
}

// name only labels the row in output and in the generated test name; the other fields are fed
// straight to the setters.
struct PlacementRow {
    const char* name;
    CGPoint position;
    CGPoint anchor;
    double scaleX, scaleY, rotation;
    CGRect expectedBox;
};

// Without this gtest would print a failing row as raw bytes.
void PrintTo(const PlacementRow& row, std::ostream* os) { *os << row.name; }

class NodePlacement : public ::testing::TestWithParam<PlacementRow> {};

// The box is the content's corners in the parent's space. For centreAnchor, the anchor (0.5, 0.5)
// of 20 by 10 is (10, 5) and lands on (50, 50), so the box starts at (40, 45).
TEST_P(NodePlacement, BoundingBoxInParentSpace)
{
    const PlacementRow& row = GetParam();
    auto node = SHNode::node();
    node->setContentSize({20, 10});
    node->setPosition(row.position);
    node->setAnchorPoint(row.anchor);
    node->setScaleXY(row.scaleX, row.scaleY);
    node->setRotation(row.rotation);
    expectRectNear(node->boundingBox(), row.expectedBox);
}

// scaledAboutAnchor: scaling 2 by 3 gives 40 by 30 with its anchor at (20, 15), so the box starts
// at (30, 35). negativeScaleMirrors puts the content on x from -20 to 0. rotatedAboutCentre turns
// 20 by 10 into 10 by 20 centred on (50, 50), starting at (45, 40).
INSTANTIATE_TEST_SUITE_P(Rows, NodePlacement,
                         ::testing::Values(PlacementRow{"origin", {0, 0}, {0, 0}, 1, 1, 0, {{0, 0}, {20, 10}}},
                                           PlacementRow{"moved", {5, 7}, {0, 0}, 1, 1, 0, {{5, 7}, {20, 10}}},
                                           PlacementRow{"centreAnchor", {50, 50}, {0.5, 0.5}, 1, 1, 0, {{40, 45}, {20, 10}}},
                                           PlacementRow{"topRightAnchor", {50, 50}, {1, 1}, 1, 1, 0, {{30, 40}, {20, 10}}},
                                           PlacementRow{"scaledAboutAnchor", {50, 50}, {0.5, 0.5}, 2, 3, 0, {{30, 35}, {40, 30}}},
                                           PlacementRow{"negativeScaleMirrors", {0, 0}, {0, 0}, -1, 1, 0, {{-20, 0}, {20, 10}}},
                                           // 90 degrees clockwise about the bottom-left corner: the
                                           // content's x axis points down.
                                           PlacementRow{"rotatedClockwise", {0, 0}, {0, 0}, 1, 1, 90, {{0, -20}, {10, 20}}},
                                           PlacementRow{"rotatedAboutCentre", {50, 50}, {0.5, 0.5}, 1, 1, 90, {{45, 40}, {10, 20}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SHNode, PointConversionRoundTripsThroughNestedTransforms)
{
    auto parent = SHNode::node();
    parent->setPosition({100, 50});
    parent->setRotation(30);
    parent->setScale(2);
    auto child = SHNode::node();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5, 0.5});
    child->setPosition({10, 20});
    child->setRotation(-45);
    parent->addChild(child);

    // The parent's 30 degree turn and doubled scale, composed with the child's -45 degrees, must
    // undo exactly on the way back.
    CGPoint world = child->convertToWorldSpace({3, 4});
    CGPoint back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 3, kTolerance);
    EXPECT_NEAR(back.y, 4, kTolerance);
    // The child's anchor lands on its position in the parent's space.
    CGPoint anchorInParent = child->nodeToParentTransform().apply({5, 5});
    // (5, 5) is the child's anchor in content units: half of its 10 by 10 size.
    EXPECT_NEAR(anchorInParent.x, 10, kTolerance);
    EXPECT_NEAR(anchorInParent.y, 20, kTolerance);
}

TEST(SHNode, ChildrenOrderByZThenByArrival)
{
    auto parent = SHNode::node();
    auto a = SHNode::node(), b = SHNode::node(), c = SHNode::node(), d = SHNode::node();
    parent->addChild(a, 5);
    parent->addChild(b, -1);
    parent->addChild(c, 5);
    parent->addChild(d, 0);
    // b (z -1) comes first, then d (z 0); a and c share z 5 and keep the order they were added in.
    std::vector<std::shared_ptr<SHNode>> expected{b, d, a, c};
    EXPECT_EQ(parent->children(), expected);

    // Reordering to an equal z puts the child after those already there.
    parent->reorderChild(a, 5);
    // a moves behind c even though its z is unchanged.
    expected = {b, d, c, a};
    EXPECT_EQ(parent->children(), expected);
}

TEST(SHNode, TreeChangesKeepParentsConsistent)
{
    auto first = SHNode::node(), second = SHNode::node(), child = SHNode::node();
    // Adding to second must take the child out of first's list, not leave it in both.
    first->addChild(child);
    second->addChild(child);
    EXPECT_TRUE(first->children().empty());
    EXPECT_EQ(child->parent(), second.get());

    // An ancestor cannot become a child: that would make a cycle.
    child->addChild(second);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_TRUE(child->children().empty());

    child->removeFromParent();
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(second->children().empty());

    // A destroyed parent leaves its children without a parent.
    second->addChild(child);
    // parent() answers a raw pointer, so once second is destroyed it must read null rather than
    // point at freed memory.
    second.reset();
    EXPECT_EQ(child->parent(), nullptr);
}

TEST(SHNode, OpacityIsClampedAndCascadesOnlyWhenAsked)
{
    auto parent = SHNode::node();
    auto child = SHNode::node();
    parent->addChild(child);
    parent->setOpacity(1.5);
    EXPECT_EQ(parent->opacity(), 1.0);
    parent->setOpacity(-0.2);
    EXPECT_EQ(parent->opacity(), 0.0);
    parent->setOpacity(0.5);
    child->setOpacity(0.5);
    // Cascading is off by default, so the child reports only its own 0.5; once it is on, the
    // parent's 0.5 multiplies in to give 0.25.
    EXPECT_DOUBLE_EQ(child->effectiveOpacity(), 0.5);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_DOUBLE_EQ(child->effectiveOpacity(), 0.25);
}

TEST(SHNode, NonFiniteInputLeavesTheNodeUnchanged)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    auto node = SHNode::node();
    node->setPosition({1, 2});
    node->setAnchorPoint({0.5, 0.5});
    node->setScaleXY(2, 3);
    node->setRotation(10);
    node->setContentSize({4, 5});
    node->setOpacity(0.7);

    // Each setter gets one bad component beside a good one; the whole call must be ignored, not
    // just the bad part.
    node->setPosition({nan, 0});
    node->setAnchorPoint({0, inf});
    node->setScaleXY(nan, 1);
    node->setRotation(inf);
    node->setContentSize({nan, 1});
    node->setOpacity(nan);

    EXPECT_EQ(node->position(), (CGPoint{1, 2}));
    EXPECT_EQ(node->anchorPoint(), (CGPoint{0.5, 0.5}));
    EXPECT_EQ(node->scaleX(), 2);
    EXPECT_EQ(node->scaleY(), 3);
    EXPECT_EQ(node->rotation(), 10);
    EXPECT_EQ(node->contentSize(), (CGSize{4, 5}));
    EXPECT_DOUBLE_EQ(node->opacity(), 0.7);
    // A node scaled to nothing has no inverse; converting a point into it still answers a value.
    node->setScale(0);
    CGPoint p = node->convertToNodeSpace({10, 10});
    // Only finiteness is checked; no particular point is expected.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

} // namespace
