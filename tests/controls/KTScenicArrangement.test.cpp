/*
 * Tests the layout helpers that place a row or column of nodes, and the helper that tests a point
 * against a node's scaled bounds. Each helper test first builds nodes of the given widths, anchors
 * and a scratch position, then reads back their edges.
 */
#include "controls/KTNode.hpp"
#include "rendering/KTScenicUtilities.hpp"
#include "rendering/SHNode.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr double kTolerance = 0.001;

// Each node is 10 high with the given anchor. It starts at (-7, 3), so the test can check that the
// arranged axis moves and the other axis stays at 3.
std::vector<std::shared_ptr<KTNode>> nodesOfWidths(std::vector<double> widths, CGPoint anchor)
{
    std::vector<std::shared_ptr<KTNode>> nodes;
    for (double width : widths) {
        auto node = std::make_shared<KTNode>();
        node->node()->setContentSize({width, 10});
        node->setAnchorPoint(anchor);
        node->setPosition({-7, 3});
        nodes.push_back(node);
    }
    return nodes;
}

double leftEdge(const KTNode& node) { return node.positionOfNormalisedNodeX(0); }

} // namespace

TEST(KTScenicArrangement, EvenSpacingCentresTheGroupOnItsPosition)
{
    auto nodes = nodesOfWidths({10, 20, 30}, {0.5, 0.5});
    // Widths 10, 20 and 30 plus two gaps of 5 make 70. Centring on 100 puts the left edges at 65,
    // 80 and 105.
    KTScenicUtilities::autoArrangeXByEvenlySpacingKTNodes(nodes, 100, 0.5, 5, false);
    EXPECT_NEAR(leftEdge(*nodes[0]), 65, kTolerance);
    EXPECT_NEAR(leftEdge(*nodes[1]), 80, kTolerance);
    EXPECT_NEAR(leftEdge(*nodes[2]), 105, kTolerance);
    for (const auto& node : nodes) {
        EXPECT_DOUBLE_EQ(node->anchorPoint().x, 0.5) << "each node keeps its anchor";
        EXPECT_NEAR(node->position().y, 3, kTolerance) << "the other axis is untouched";
    }
}

TEST(KTScenicArrangement, ReversedOffsetAndVerticalRows)
{
    auto nodes = nodesOfWidths({10, 20, 30}, {0, 0});
    // Reversed, the last node comes first at 2, and each later start adds the width and the gap of
    // 5: 2 + 30 + 5 = 37, then 37 + 20 + 5 = 62.
    KTScenicUtilities::autoArrangeXByEvenlySpacingKTNodes(nodes, 0, 0, 5, 2, true);
    EXPECT_NEAR(leftEdge(*nodes[2]), 2, kTolerance);
    EXPECT_NEAR(leftEdge(*nodes[1]), 37, kTolerance);
    EXPECT_NEAR(leftEdge(*nodes[0]), 62, kTolerance);

    auto column = nodesOfWidths({10, 10}, {0.5, 1});
    // With offset 1 and no gap, the group's top is at 50: column[1] spans 40 to 50 and column[0]
    // spans 30 to 40.
    KTScenicUtilities::autoArrangeYByEvenlySpacingKTNodes(column, 50, 1, 0, false);
    EXPECT_NEAR(column[1]->positionOfNormalisedNodeY(1), 50, kTolerance);
    EXPECT_NEAR(column[0]->positionOfNormalisedNodeY(0), 30, kTolerance);

    std::vector<std::shared_ptr<KTNode>> none;
    // An empty vector must not fail.
    KTScenicUtilities::autoArrangeXByEvenlySpacingKTNodes(none, 0, 0.5, 5, false);
}

TEST(KTScenicArrangement, FixingLinesUpThePointAtTheNodeAnchor)
{
    auto nodes = nodesOfWidths({10, 20, 30}, {0.5, 0.5});
    // Offset 1 lines up every node's right edge at 40; offset 0 on y then lines up every bottom
    // edge at 12.
    KTScenicUtilities::autoArrangeXByFixingKTNodes(nodes, 40, 1);
    for (const auto& node : nodes)
        EXPECT_NEAR(node->positionOfNormalisedNodeX(1), 40, kTolerance);
    KTScenicUtilities::autoArrangeYByFixingKTNodes(nodes, 12, 0);
    for (const auto& node : nodes)
        EXPECT_NEAR(node->positionOfNormalisedNodeY(0), 12, kTolerance);
}

TEST(KTScenicNodeContainsPoint, LeftAndBottomEdgesAreInsideRightAndTopOutside)
{
    // The box spans x 100 to 120 and y 50 to 60 from a bottom-left anchor.
    auto node = SHNode::node();
    node->setContentSize({20, 10});
    node->setAnchorPoint({0, 0});
    node->setPosition({100, 50});
    struct Row {
        const char* name;
        CGPoint point;
        bool inside;
    } rows[] = {
        {"bottom-left corner", {100, 50}, true}, {"middle", {110, 55}, true},
        {"right edge", {120, 55}, false},         {"top edge", {110, 60}, false},
        {"left of it", {99.9, 55}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(KTScenicUtilities::node(*node, row.point), row.inside) << row.name;
    // Scale 2 doubles the box to 100 to 140 by 50 to 70, which takes in (139, 69).
    node->setScale(2);
    EXPECT_TRUE(KTScenicUtilities::node(*node, {139, 69})) << "the scale counts";
}
