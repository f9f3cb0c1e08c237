/*
 * Fills its content size with one colour, asking for a redraw on change and fading with the node's
 * displayed opacity.
 */
#include "rendering/SHColourLayer.hpp"

#include "rendering/SHDirector.hpp"
#include "rendering/SHDrawing.hpp"

// Takes the view's size at the moment of construction.
SHColourLayer::SHColourLayer(SHColour colour) : SHColourLayer(colour, SHDirector::sharedDirector().winSize()) {}

SHColourLayer::SHColourLayer(SHColour colour, CGSize size) : colour_(colour) { setContentSize(size); }

void SHColourLayer::setColour(SHColour colour)
{
    colour_ = colour;
    setNeedsRedraw();
}

void SHColourLayer::draw()
{
    float w = static_cast<float>(contentSize().width), h = static_cast<float>(contentSize().height);
    if (w <= 0 || h <= 0)
        return;
    SHColour c = colour_;
    c.a *= static_cast<float>(displayedOpacity());
    // The four corners as a strip make two triangles covering 0..w by 0..h.
    SHDrawing::drawShape({0, 0, w, 0, 0, h, w, h}, SHPrimitive::TriangleStrip, c, blendFunc_);
}
