#pragma once

#include "rendering/SHColour.hpp"
#include "rendering/SHNode.hpp"

// A solid-colour rectangle filling its content size. The colour's alpha times the node's
// displayed opacity is the coverage.
class SHColourLayer : public SHNode {
public:
    // A layer of the view's size.
    explicit SHColourLayer(SHColour colour);
    SHColourLayer(SHColour colour, CGSize size);

    static std::shared_ptr<SHColourLayer> layerWithColour(SHColour colour) { return std::make_shared<SHColourLayer>(colour); }
    static std::shared_ptr<SHColourLayer> layerWithColour(SHColour colour, CGSize size)
    {
        return std::make_shared<SHColourLayer>(colour, size);
    }

    SHColour colour() const { return colour_; }
    void setColour(SHColour colour);
    SHBlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(SHBlendFunc blendFunc) { blendFunc_ = blendFunc; }

    void draw() override;

private:
    SHColour colour_;
    SHBlendFunc blendFunc_;
};
