#pragma once

#include "library/colour/KTColourRGBA.hpp"
#include "plan/FPColour.hpp"
#include "rendering/KTVertGroup.hpp"

#include <memory>

// Vertex arrays that many items share for the life of the application.
class FPReusableVerts {
public:
    FPReusableVerts() = delete;

    // The haze behind a label: a soft disc of radius 1 about the origin in one of the fill
    // colours (ground, room fill, selected, valid and invalid fills, the tiled-label haze), drawn
    // under the current matrix (callers scale it to the label). One group per colour is built on
    // first use and kept; any other colour warns and draws nothing.
    static void openglDrawHazeVertsWithColourEnum(FPColour colour);
    // A filled circle of radius 0.75 at alpha 0.75 and a ring out to 1.0 fading to alpha 0.05.
    static std::unique_ptr<KTVertGroup> vertGroupOfCircularHazeVertsWithColourRGBA(const KTColourRGBA& colour);
};
