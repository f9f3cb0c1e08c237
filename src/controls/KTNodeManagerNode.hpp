#pragma once

#include "controls/KTNode.hpp"
#include "controls/KTNodeManager.hpp"

#include <memory>

// A whole node manager as one node, placed, faded and destroyed as one. The inner manager is a
// host node in the tree and is stepped by the host; the outer manager steps only this wrapper's
// own paths.
class KTNodeManagerNode : public KTNode {
public:
    explicit KTNodeManagerNode(std::shared_ptr<KTNodeManager> manager);

    KTNodeManager& ktNodeManager() const { return static_cast<KTNodeManager&>(*node()); }
};
