#pragma once

#include "rendering/SHColour.hpp"

#include <cstdint>
#include <vector>

class SHTexture;

// Primitive kinds carry the OpenGL enumeration values.
enum class SHPrimitive : std::uint32_t { Lines = 1, LineStrip = 3, Triangles = 4, TriangleStrip = 5, TriangleFan = 6 };

// The few drawing calls the scene host's own nodes make, under the current matrix stack. Each is
// a no-op without a GL context. Colours are straight alpha; the alpha of the target accumulates
// as "over" (source one, destination one minus source alpha), so render targets keep a correct
// coverage for pictures drawn into them.
namespace SHDrawing {

void setBlendFunc(SHBlendFunc blend);
// Fills the whole bound target (the screen or a render target) with the colour, ignoring blending.
void clear(SHColour colour);
// Waits until every drawing call made so far has finished, for timing a frame.
void finish();
// Fills the shape given by xy pairs in one colour.
void drawShape(const std::vector<float>& xy, SHPrimitive primitive, SHColour colour, SHBlendFunc blend = {});
// Draws a texture over four corners given as xy pairs in the order bottom left, bottom right,
// top left, top right, with matching texture coordinates, tinted by the colour.
void drawTexturedQuad(SHTexture& texture, const float positions[8], const float texCoords[8], SHColour colour, SHBlendFunc blend = {});

// Every draw call of the scene host is counted here, so a frame's cost can be told in calls.
void noteDrawCall();
std::uint64_t drawCallCount();

} // namespace SHDrawing
