#pragma once

#include "controls/KTNodeManagerNode.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class KTSprite;

// The about page: a white page over the whole screen with the logo and four text blocks (credits,
// the tutorial videos, feedback, rating), fading in and out as one. A scene shows it above its
// controls (FPScene::addAboutNode) and closes it at the next tap after passing the tap here.
class FPAboutNode : public KTNodeManagerNode {
public:
    // Where the link blocks lead.
    static constexpr const char* kTutorialWebAddress = "https://tessaly.app/tutorials";
    static constexpr const char* kMakerWebAddress = "https://tessaly.app";
    // The libraries and fonts the program ships with, and their licences.
    static const std::string& creditsText();

    // Built at alpha 0 and not showing.
    FPAboutNode();

    void fadeIn();
    // Not showing from now; fades to 0 over 0.3 seconds, then destroys itself when asked to.
    void fadeOutAndDestroySprite(bool destroy);
    // The page fills the screen; the elements are stacked in the middle, the logo at the top.
    void repositionElements();
    // Block 2 opens the tutorials, block 3 the maker's site, block 4 the rating page; the whole
    // block is the hit area. Anything else does nothing.
    void tapAtScreenPoint(CGPoint point);
    // The element at a valid index (0 the logo, 1 to 4 the text blocks), or none.
    std::shared_ptr<KTNode> aboutElementAtIndex(std::int64_t index) const;
    bool aboutElementAtIndex(std::int64_t index, CGPoint point) const;
    bool showing() const { return showing_; }

private:
    std::shared_ptr<KTSprite> whiteBackground_;
    std::vector<std::shared_ptr<KTNode>> elements_;
    bool showing_ = false;
};
