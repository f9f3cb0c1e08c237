/*
 * Keeps node wrappers in a list and their host nodes as its children. update steps a snapshot of
 * the list and removes flagged nodes through removeKTNode, which erases the list entry and then
 * detaches the host node.
 */
#include "controls/KTNodeManager.hpp"

#include "controls/KTNode.hpp"

#include <algorithm>

KTNodeManager::KTNodeManager() { scheduleUpdate(); }

void KTNodeManager::addKTNode(std::shared_ptr<KTNode> ktNode, int z)
{
    if (!ktNode)
        return;
    ktNode->node()->removeFromParent();
    addChild(ktNode->node(), z);
    ktNodes_.push_back(std::move(ktNode));
}

void KTNodeManager::detach(KTNode& ktNode)
{
    ktNode.node()->removeAllChildren();
    removeChild(ktNode.node());
}

void KTNodeManager::removeKTNode(const KTNode* ktNode)
{
    auto found = std::find_if(ktNodes_.begin(), ktNodes_.end(),
                              [ktNode](const std::shared_ptr<KTNode>& held) { return held.get() == ktNode; });
    if (found == ktNodes_.end())
        return;
    // The local copy keeps the wrapper alive after erase drops the list's reference, so detach
    // still works on a live object.
    std::shared_ptr<KTNode> keep = *found;
    ktNodes_.erase(found);
    detach(*keep);
}

void KTNodeManager::update(double deltaSeconds)
{
    timeInExistance_ += deltaSeconds;
    std::vector<std::shared_ptr<KTNode>> stepping = ktNodes_;
    for (const std::shared_ptr<KTNode>& ktNode : stepping) {
        ktNode->update(deltaSeconds);
        if (ktNode->destroyFlag())
            removeKTNode(ktNode.get());
    }
}
