#pragma once

#include "rendering/SHNode.hpp"

#include <memory>
#include <vector>

class KTNode;

// A host node that owns an ordered list of node wrappers, steps them once a frame and drops those
// that ask to be destroyed. Their host nodes are its children. It asks the host for its update
// (the running scene's director calls it once a frame); tests call update() themselves.
class KTNodeManager : public SHNode {
public:
    KTNodeManager();

    // Appends the node and adds its host node as a child with the z order.
    void addKTNode(std::shared_ptr<KTNode> ktNode, int z = 0);
    // If held: detaches the host node's children and the host node, and drops the node.
    void removeKTNode(const KTNode* ktNode);

    // Steps a copy of the list (nodes added during the step wait for the next frame; nodes removed
    // during it are still stepped in it), then drops the nodes that asked to be destroyed.
    void update(double deltaSeconds) override;
    double timeInExistance() const { return timeInExistance_; }
    const std::vector<std::shared_ptr<KTNode>>& ktNodes() const { return ktNodes_; }

private:
    void detach(KTNode& ktNode);

    double timeInExistance_ = 0;
    std::vector<std::shared_ptr<KTNode>> ktNodes_;
};
