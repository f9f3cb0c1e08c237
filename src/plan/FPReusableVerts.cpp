/*
 * Builds and caches the soft round haze drawn behind labels. A group for a supported fill colour
 * is made on its first request from that colour's static RGBA and kept in a function-local map for
 * the rest of the run. Each later request for the same colour only draws the kept group, under
 * whatever matrix the caller has set.
 */
#include "plan/FPReusableVerts.hpp"

#include "library/base/KTLog.hpp"
#include "plan/FPUtilities.hpp"

#include <map>

namespace {

// The colours the haze cache accepts; the draw call checks this before touching the map, so an
// unsupported colour never adds an entry.
bool isHazeColour(FPColour colour)
{
    switch (colour) {
    case FPColourGround:
    case FPColourRoomFill:
    case FPColourSelectedFill:
    case FPColourValidFill:
    case FPColourInvalidFill:
    case FPColourValidFillSlave:
    case FPColourInvalidFillSlave:
    case FPColourTiledLabelHaze:
        return true;
    default:
        return false;
    }
}

} // namespace

void FPReusableVerts::openglDrawHazeVertsWithColourEnum(FPColour colour)
{
    static std::map<FPColour, std::unique_ptr<KTVertGroup>> hazes;
    if (!isHazeColour(colour)) {
        KTLog::print("WARNING: Unsupported label haze colour.");
        return;
    }
    // A colour seen for the first time gets an empty entry here, which the next lines fill; every
    // later call finds the group already built.
    auto& group = hazes[colour];
    if (!group)
        group = vertGroupOfCircularHazeVertsWithColourRGBA(*FPUtilities::staticColourRGBAWithFPColourEnumValue(colour));
    group->drawVerts();
}

std::unique_ptr<KTVertGroup> FPReusableVerts::vertGroupOfCircularHazeVertsWithColourRGBA(const KTColourRGBA& colour)
{
    // The disc and the ring use the same sector count and the same inner radius, so the ring's
    // inner edge meets the disc's rim. Alpha stays 0.75 across the disc, then fades to 0.05 at
    // radius 1.
    constexpr std::int64_t kSectors = 20;
    constexpr double kInnerRadius = 0.75;
    KTColourRGBA inner(colour);
    inner.setAlpha(0.75);
    KTColourRGBA outer(colour);
    outer.setAlpha(0.05);

    auto group = std::make_unique<KTVertGroup>();
    auto disc = std::make_unique<KTVerts>();
    disc->generateCircleWithRadius(kInnerRadius, QVVector2{0, 0}, kSectors, inner);
    group->addVerts(std::move(disc));
    auto ring = std::make_unique<KTVerts>();
    ring->generateRingWithInnerRadius(kInnerRadius, 1.0, QVVector2{0, 0}, kSectors, inner, outer);
    group->addVerts(std::move(ring));
    return group;
}
