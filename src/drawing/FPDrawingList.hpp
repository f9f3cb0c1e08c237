#pragma once

#include "library/colour/QVColour.hpp"
#include "library/geometry/KTBoundingRect.hpp"
#include "library/geometry/KTEllipse.hpp"
#include "library/geometry/QVVector2.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The categories a drawing is sorted into; each vector output makes one layer of each. Listed
// bottom to top, the order in which the screen draws them.
enum class FPDrawingLayer {
    Sketches,
    Rooms,
    Walls,
    Furniture,
    Openings,
    Drawings,
    Dimensions,
    Text,
};
inline constexpr std::array kAllDrawingLayers {FPDrawingLayer::Sketches, FPDrawingLayer::Rooms,
                                               FPDrawingLayer::Walls,    FPDrawingLayer::Furniture,
                                               FPDrawingLayer::Openings, FPDrawingLayer::Drawings,
                                               FPDrawingLayer::Dimensions, FPDrawingLayer::Text};
// "sketches", "rooms", "walls", "furniture", "openings", "drawings", "dimensions", "text".
std::string_view drawingLayerName(FPDrawingLayer layer);

// A polyline or polygon. Colours are red, green, blue and alpha (0..1); a path without a fill or a
// stroke colour has none of it. The stroke width is in plan metres, centred on the path.
struct FPDrawingPath {
    FPDrawingLayer layer = FPDrawingLayer::Drawings;
    std::vector<QVVector2> points;
    bool closed = false;
    std::optional<QVColour> fill;
    std::optional<QVColour> stroke;
    double strokeWidth = 0;
    // What the path stands for where that matters to an output (an opening's or a fitout's kind,
    // from its picture: "door-single"); empty otherwise.
    std::string name;
    // The points sample this ellipse: outputs that know ellipses and circles may write it as one.
    std::optional<KTEllipse> ellipse;
};

// A line of text. The position is the middle of its baseline; the height is the font's size in
// plan metres; the angle turns it counter-clockwise about the position (radians).
struct FPDrawingText {
    FPDrawingLayer layer = FPDrawingLayer::Text;
    std::string text;
    QVVector2 position;
    double height = 0;
    double angle = 0;
    QVColour colour {0, 0, 0, 1};
};

// One floor's drawing as vector paths and texts, in plan metres with y up, in drawing order
// (paths of a layer before its texts, layers as kAllDrawingLayers lists them).
class FPDrawingList {
public:
    void addPath(FPDrawingPath path) { paths_.push_back(std::move(path)); }
    void addText(FPDrawingText text) { texts_.push_back(std::move(text)); }

    const std::vector<FPDrawingPath>& paths() const { return paths_; }
    const std::vector<FPDrawingText>& texts() const { return texts_; }
    bool isEmpty() const { return paths_.empty() && texts_.empty(); }

    // Every point of every path, and every text's position (half its stroke or a text's height
    // around it, so nothing drawn lies outside); empty for an empty list.
    KTBoundingRect bounds() const;
    // Every coordinate, width, height and angle is a finite number: outputs refuse a list that is not.
    bool isFinite() const;
    // Why no output can be made of the list (it is empty, or not finite); none when one can.
    std::optional<std::string> unwritableReason() const;

private:
    std::vector<FPDrawingPath> paths_;
    std::vector<FPDrawingText> texts_;
};
