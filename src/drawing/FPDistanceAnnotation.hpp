#pragma once

#include "library/geometry/KTPointLine.hpp"
#include "library/geometry/QVVector2.hpp"

#include <memory>
#include <optional>
#include <string>

class FPBlock;
class SHLabel;

// The labels shown beside a stretched item: the length of each edge in the user's small units and
// each corner angle that is not a multiple of 90 degrees. One annotation object is reused for every
// label of a frame: it is given a new text and drawn again. Labels keep their screen size whatever
// the zoom, and are turned over so that they never read upside down.
class FPDistanceAnnotation {
public:
    static constexpr double kFontSize = 24;

    FPDistanceAnnotation();

    // What a label says, where (plan point) and along which direction (radians).
    struct Placement {
        std::string text;
        QVVector2 targetPoint;
        double angle = 0;
    };
    // The corner between two consecutive edges, labelled along the bisector of their directions at
    // the corner (line1's second point). None for a corner of a whole multiple of 90 degrees.
    static std::optional<Placement> angleMeasurement(const KTPointLine& line1, const KTPointLine& line2,
                                                     bool counterClockwiseVertices);
    // The edge's length at its centre, along the edge.
    static Placement edgeMeasurement(const KTPointLine& line, bool counterClockwiseVertices);
    // Whether a label along the angle (radians, any range) is turned over to read upright.
    static bool labelIsTurnedOver(double angle);

    // Drawing needs a GL context; the camera is set up by the caller.
    void openglDrawDistanceAnnotationAsEdgeMeasurement(const FPBlock& parentBlock, const KTPointLine& pointLine,
                                                       bool counterClockwiseVertices);
    void openglDrawDistanceAnnotationAsPointAngleMeasurement(const FPBlock& parentBlock, const KTPointLine& pointLine1,
                                                             const KTPointLine& pointLine2, bool counterClockwiseVertices);
    void openglDrawAnnotation(const std::string& text, const FPBlock& parentBlock, const QVVector2& targetPoint,
                              double angle);

    const SHLabel& label() const { return *label_; }

private:
    std::shared_ptr<SHLabel> label_;
};
