#pragma once

#include "library/base/CGTypes.hpp"
#include "library/colour/KTColour.hpp"
#include "library/geometry/KTUtilities.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class SHNode;
class SHTexture;

// Class operations shared by the vertex arrays and the items that make them.
class KTScenicUtilities {
public:
    KTScenicUtilities() = delete;

    // The colour's red, green, blue, alpha as four floats (not premultiplied).
    static std::array<float, 4> colour4FWithKTColour(const KTColour& colour);
    // The cached texture of an image file (loaded once, then shared).
    static std::shared_ptr<SHTexture> preloadTextureWithFilename(const std::string& filename);

    // Minifying filter, magnifying filter, S wrap and T wrap in one call.
    static void setTextureParametersAsLinearRepeating(SHTexture& texture);
    // As linear repeating, minified through mipmaps: fine lines stay visible far out.
    static void setTextureParametersAsMipmappedRepeating(SHTexture& texture);
    static void setTextureParametersAsLinearClampedToEdge(SHTexture& texture);
    static void setTextureParametersAsLinearMirroredRepeating(SHTexture& texture);
    static void setTextureParametersAsNearestRepeating(SHTexture& texture);
    static void setTextureParametersAsNearestClampedToEdge(SHTexture& texture);
    static void setTextureParametersAsNearestMirroredRepeating(SHTexture& texture);

    static void hideDirector();
    static void showDirector();

    // Adds the system's own programs to the shader cache (once; later calls do nothing).
    static void addCustomShaders();

    // ---- Node layout ------------------------------------------------------------------------
    // Whether a point in the space of the node's parent lies on the node's content: the left and
    // bottom edges are inside, the right and top edges outside.
    static bool node(const SHNode& node, CGPoint point);

    // The arrangements take node wrappers (anything with scaledContentSize, anchorPoint, position,
    // setPosition and setAnchorPointWithoutChangingNodePosition), so that the scene host need not
    // know the controls that use them.
    //
    // Even spacing along x (horizontal) or y: the group's total length L is the nodes' scaled sizes
    // plus the spacing between them; the group starts at groupPosition - groupAnchor x L + offset,
    // so an anchor of 0 puts the first node's low edge at groupPosition, 0.5 centres the group and
    // 1 ends the last node there. Each node keeps its anchor.
    template <class NodePtr>
    static void autoArrangeByEvenlySpacingKTNodes(const std::vector<NodePtr>& nodes, double groupPosition,
                                                  double groupAnchor, double spacing, double offset, bool horizontal,
                                                  bool reversed)
    {
        std::vector<NodePtr> ordered(nodes);
        if (reversed)
            ordered.assign(nodes.rbegin(), nodes.rend());
        double length = 0;
        for (const NodePtr& node : ordered)
            length += alongAxis(node->scaledContentSize(), horizontal);
        if (!ordered.empty())
            length += double(ordered.size() - 1) * spacing;
        double cursor = groupPosition - groupAnchor * length + offset;
        for (const NodePtr& node : ordered) {
            placeOnAxis(*node, cursor, 0, horizontal);
            cursor += alongAxis(node->scaledContentSize(), horizontal) + spacing;
        }
    }
    template <class NodePtr>
    static void autoArrangeXByEvenlySpacingKTNodes(const std::vector<NodePtr>& nodes, double groupPosition,
                                                   double groupAnchor, double spacing, bool reversed)
    {
        autoArrangeByEvenlySpacingKTNodes(nodes, groupPosition, groupAnchor, spacing, 0, true, reversed);
    }
    template <class NodePtr>
    static void autoArrangeYByEvenlySpacingKTNodes(const std::vector<NodePtr>& nodes, double groupPosition,
                                                   double groupAnchor, double spacing, bool reversed)
    {
        autoArrangeByEvenlySpacingKTNodes(nodes, groupPosition, groupAnchor, spacing, 0, false, reversed);
    }
    template <class NodePtr>
    static void autoArrangeXByEvenlySpacingKTNodes(const std::vector<NodePtr>& nodes, double groupPosition,
                                                   double groupAnchor, double spacing, double offset, bool reversed)
    {
        autoArrangeByEvenlySpacingKTNodes(nodes, groupPosition, groupAnchor, spacing, offset, true, reversed);
    }
    template <class NodePtr>
    static void autoArrangeYByEvenlySpacingKTNodes(const std::vector<NodePtr>& nodes, double groupPosition,
                                                   double groupAnchor, double spacing, double offset, bool reversed)
    {
        autoArrangeByEvenlySpacingKTNodes(nodes, groupPosition, groupAnchor, spacing, offset, false, reversed);
    }

    // Stacks the nodes down the middle of a view this wide and high, the first on top, as a group
    // centred on the view: their centres `pitch` apart, or, when a node is taller than the pitch
    // (long texts, narrow screens), by their own heights with `gap` between them.
    template <class NodePtr>
    static void stackKTNodesDownTheMiddle(const std::vector<NodePtr>& nodes, CGSize view, double pitch, double gap)
    {
        double tallest = 0;
        for (const NodePtr& node : nodes) {
            node->setAnchorPoint({0.5, 0.5});
            node->setPosition({view.width / 2, 0});
            tallest = std::max(tallest, node->scaledContentSize().height);
        }
        if (tallest > pitch) {
            autoArrangeYByEvenlySpacingKTNodes(nodes, view.height / 2, 0.5, gap, true);
            return;
        }
        const auto count = static_cast<std::int64_t>(nodes.size());
        for (std::int64_t i = 0; i < count; ++i)
            nodes[static_cast<std::size_t>(i)]->setPositionY(
                KTUtilities::positionOfObjectWithIndex(i, count, pitch, 0.5, 0, false, true, view.height / 2));
    }

    // Puts the point of every node at nodeAnchor (on the axis) on the line at fixedPosition.
    template <class NodePtr>
    static void autoArrangeByFixingKTNodes(const std::vector<NodePtr>& nodes, double fixedPosition,
                                           double nodeAnchor, bool horizontal)
    {
        for (const NodePtr& node : nodes)
            placeOnAxis(*node, fixedPosition, nodeAnchor, horizontal);
    }
    template <class NodePtr>
    static void autoArrangeXByFixingKTNodes(const std::vector<NodePtr>& nodes, double fixedPosition, double nodeAnchor)
    {
        autoArrangeByFixingKTNodes(nodes, fixedPosition, nodeAnchor, true);
    }
    template <class NodePtr>
    static void autoArrangeYByFixingKTNodes(const std::vector<NodePtr>& nodes, double fixedPosition, double nodeAnchor)
    {
        autoArrangeByFixingKTNodes(nodes, fixedPosition, nodeAnchor, false);
    }

private:
    static double alongAxis(CGSize size, bool horizontal) { return horizontal ? size.width : size.height; }

    // Re-anchors the node without moving it to the anchor on the axis, sets its coordinate on the
    // axis, and re-anchors it back, again without moving it.
    template <class Node>
    static void placeOnAxis(Node& node, double coordinate, double anchorOnAxis, bool horizontal)
    {
        CGPoint remembered = node.anchorPoint();
        CGPoint onAxis = horizontal ? CGPoint{anchorOnAxis, remembered.y} : CGPoint{remembered.x, anchorOnAxis};
        node.setAnchorPointWithoutChangingNodePosition(onAxis);
        CGPoint position = node.position();
        node.setPosition(horizontal ? CGPoint{coordinate, position.y} : CGPoint{position.x, coordinate});
        node.setAnchorPointWithoutChangingNodePosition(remembered);
    }
};
