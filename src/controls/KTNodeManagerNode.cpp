#include "controls/KTNodeManagerNode.hpp"

KTNodeManagerNode::KTNodeManagerNode(std::shared_ptr<KTNodeManager> manager)
    : KTNode(manager ? std::move(manager) : std::make_shared<KTNodeManager>())
{
    // The manager's children fade with it.
    node()->setCascadeOpacityEnabled(true);
}
