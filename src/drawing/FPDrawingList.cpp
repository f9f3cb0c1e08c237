/*
 * Names the drawing layers and checks a list of paths and texts before output. bounds pads each
 * path point by half its stroke width and each text position by an estimated reach. isFinite scans
 * every number, and unwritableReason reports an empty list before a non-finite one.
 */
#include "drawing/FPDrawingList.hpp"

#include <cmath>

namespace {

// Text is measured only by the outputs' fonts; for the bounds a character is taken as this many
// times the text's height wide, generous for the narrow fonts the plan uses.
constexpr double kCharacterWidthPerHeight = 0.6;

// Fails if either coordinate is NaN or infinite.
bool finite(const QVVector2& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

} // namespace

std::string_view drawingLayerName(FPDrawingLayer layer)
{
    switch (layer) {
    case FPDrawingLayer::Sketches:
        return "sketches";
    case FPDrawingLayer::Rooms:
        return "rooms";
    case FPDrawingLayer::Walls:
        return "walls";
    case FPDrawingLayer::Furniture:
        return "furniture";
    case FPDrawingLayer::Openings:
        return "openings";
    case FPDrawingLayer::Drawings:
        return "drawings";
    case FPDrawingLayer::Dimensions:
        return "dimensions";
    case FPDrawingLayer::Text:
        return "text";
    }
    // Reached only for a value outside the listed enumerators, which falls back to "drawings".
    return "drawings";
}

KTBoundingRect FPDrawingList::bounds() const
{
    KTBoundingRect bounds;
    for (const FPDrawingPath& path : paths_) {
        // A path without a stroke colour gets no padding even if strokeWidth is set; a stroked
        // path of width 0.2 pads each point by 0.1.
        const double pad = path.stroke ? path.strokeWidth / 2 : 0;
        for (const QVVector2& point : path.points)
            bounds.updateToIncludeBoundingRect(KTBoundingRect(point - QVVector2 {pad, pad}, point + QVVector2 {pad, pad}));
    }
    for (const FPDrawingText& text : texts_) {
        // Round the position by the text's half length either way, whichever way it is turned.
        const double reach = std::max(text.height, kCharacterWidthPerHeight * text.height * text.text.size() / 2);
        bounds.updateToIncludeBoundingRect(
            KTBoundingRect(text.position - QVVector2 {reach, reach}, text.position + QVVector2 {reach, reach}));
    }
    return bounds;
}

bool FPDrawingList::isFinite() const
{
    for (const FPDrawingPath& path : paths_) {
        // The width is checked even for paths without a stroke colour.
        if (!std::isfinite(path.strokeWidth))
            return false;
        for (const QVVector2& point : path.points)
            if (!finite(point))
                return false;
        // A sampled ellipse must also have a finite centre, axes and rotation, even though its
        // points passed.
        if (path.ellipse && (!finite(path.ellipse->centre()) || !std::isfinite(path.ellipse->semiMajorAxis()) ||
                             !std::isfinite(path.ellipse->semiMinorAxis()) ||
                             !std::isfinite(path.ellipse->rotationAngle())))
            return false;
    }
    for (const FPDrawingText& text : texts_)
        if (!finite(text.position) || !std::isfinite(text.height) || !std::isfinite(text.angle))
            return false;
    return true;
}

std::optional<std::string> FPDrawingList::unwritableReason() const
{
    if (isEmpty())
        return "there is nothing to draw";
    // An empty list is always finite, so only a non-empty list can fail here.
    if (!isFinite())
        return "the drawing holds a number that is not finite";
    return std::nullopt;
}
