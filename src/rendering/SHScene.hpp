#pragma once

#include "rendering/SHNode.hpp"

// The root of a screen. A new scene covers the view: its content size is the director's view
// size in points, its anchor and position are the origin.
class SHScene : public SHNode {
public:
    SHScene();
    static std::shared_ptr<SHScene> scene() { return std::make_shared<SHScene>(); }
};
