/*
 * Works out edge-length and corner-angle labels as placements (text, plan point, direction) and
 * draws them with one reused label. The two draw methods compute a placement and hand it to
 * openglDrawAnnotation. That method sets the text, brings the angle into -π..π and flips labels
 * that would read upside down. It then draws a haze backdrop and the text through the shared
 * matrix stack, scaled by the scene's zoom.
 */
#include "drawing/FPDistanceAnnotation.hpp"

#include "drawing/FPSymbols.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPDesignSceneInterface.hpp"
#include "plan/FPReusableVerts.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHMatrixStack.hpp"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
// Radians: a label this near to straight down still reads as turned over.
constexpr double kUprightTolerance = 0.001;

// Wraps the angle into 0..2π and rounds it to whole degrees: 3π/2 gives 270.
long roundedDegreesInZeroToTwoPi(double angle)
{
    return std::lround(KTUtilities::angleInRangeZeroToTwoPi(angle) * kDegreesPerRadian);
}

// std::remainder gives a value in -π..π; -π is moved to π, so the result lies in (-π, π]. For
// example 3π/2 gives -π/2.
double angleInMinusPiToPi(double angle)
{
    double a = std::remainder(angle, 2 * std::numbers::pi);
    return a <= -std::numbers::pi ? a + 2 * std::numbers::pi : a;
}

} // namespace

FPDistanceAnnotation::FPDistanceAnnotation()
    : label_(SHLabel::labelWithString("0000", FPUtilities::TTFFontName(), kFontSize))
{
    label_->setColour(SHColour::black());
}

std::optional<FPDistanceAnnotation::Placement> FPDistanceAnnotation::angleMeasurement(const KTPointLine& line1,
                                                                                      const KTPointLine& line2,
                                                                                      bool counterClockwiseVertices)
{
    const bool counterClockwise = counterClockwiseVertices;
    const double b = line1.angle();
    const double c = line2.angle();
    // Gives the corner's angle from the two edge directions. With counter-clockwise vertices,
    // line1 at 0 and line2 at π/4 give 0 + π − π/4 = 3π/4, which rounds to 135 degrees.
    const double corner = counterClockwise ? KTUtilities::angleInRangeZeroToTwoPi(b + std::numbers::pi - c)
                                           : KTUtilities::angleInRangeZeroToTwoPi(c + std::numbers::pi - b);
    const long e = std::lround(corner * kDegreesPerRadian);
    // Any corner that rounds to a multiple of 90, including 0 and 180, gets no label.
    if (e % 90 == 0)
        return std::nullopt;
    const long t = roundedDegreesInZeroToTwoPi(c);
    // u is line1's direction minus line2's in whole degrees, wrapped into -180..179, so t + u / 2
    // is their bisector. For b = 0 and c = 45: t = 45, u = (495 % 360) − 180 = -45, and degrees =
    // (45 − 22 + 360) % 360 = 23.
    const long u = ((roundedDegreesInZeroToTwoPi(b) - t + 540) % 360) - 180;
    // Integer arithmetic: u / 2 truncates towards zero.
    const long degrees = (t + u / 2 + 360) % 360;
    double angle = static_cast<double>(degrees) / kDegreesPerRadian;
    if (counterClockwise)
        angle += std::numbers::pi;
    // Anchors the label at the shared vertex with the rounded degrees and a degree sign, e.g.
    // "135°".
    return Placement {std::to_string(e) + "\u00B0", line1.point2().vector2(), angle};
}

FPDistanceAnnotation::Placement FPDistanceAnnotation::edgeMeasurement(const KTPointLine& line, bool counterClockwiseVertices)
{
    double angle = line.angle();
    if (counterClockwiseVertices)
        angle += std::numbers::pi;
    // The length text comes from the user-unit conversion and sits at the segment's midpoint.
    // Counter-clockwise vertices turn the direction by π, as the corner labels do.
    return {FPUserUnits::lengthInSmallUserUnits(line.segmentLength(), true), line.segmentCentre().vector2(), angle};
}

bool FPDistanceAnnotation::labelIsTurnedOver(double angle)
{
    const double a = angleInMinusPiToPi(angle);
    const double half = std::numbers::pi / 2;
    // A label is turned over below -π/2 and above π/2. Within the tolerance of -π/2 it counts as
    // turned over, and within it of π/2 it does not. For example π gives true and 0 gives false.
    return a < -half || std::abs(a + half) <= kUprightTolerance || (a > half && !(std::abs(a - half) <= kUprightTolerance));
}

void FPDistanceAnnotation::openglDrawDistanceAnnotationAsEdgeMeasurement(const FPBlock& parentBlock,
                                                                         const KTPointLine& pointLine,
                                                                         bool counterClockwiseVertices)
{
    const Placement placement = edgeMeasurement(pointLine, counterClockwiseVertices);
    openglDrawAnnotation(placement.text, parentBlock, placement.targetPoint, placement.angle);
}

void FPDistanceAnnotation::openglDrawDistanceAnnotationAsPointAngleMeasurement(const FPBlock& parentBlock,
                                                                               const KTPointLine& pointLine1,
                                                                               const KTPointLine& pointLine2,
                                                                               bool counterClockwiseVertices)
{
    if (const auto placement = angleMeasurement(pointLine1, pointLine2, counterClockwiseVertices))
        openglDrawAnnotation(placement->text, parentBlock, placement->targetPoint, placement->angle);
}

void FPDistanceAnnotation::openglDrawAnnotation(const std::string& text, const FPBlock& parentBlock,
                                                const QVVector2& targetPoint, double angle)
{
    label_->setString(text);
    const double a = angleInMinusPiToPi(angle);
    const bool turnedOver = labelIsTurnedOver(a);
    const FPDesignSceneInterface* scene = parentBlock.parentDesignScene();
    // Without a parent scene the default zoom constant is used.
    const double zoom = scene ? scene->zoomForScreenScaler() : FPDesignSceneInterface::kZoomForScreenScaler;
    const CGSize size = label_->contentSize();
    // The padding is two thirds of the label height, rounded: a 36-high label gets round(23.976) =
    // 24.
    const double lift = std::round(size.height * 0.666);
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.push();
    stack.translate(static_cast<float>(targetPoint.x), static_cast<float>(targetPoint.y));
    stack.scale(static_cast<float>(zoom), static_cast<float>(zoom));
    stack.rotateZ(static_cast<float>(a * kDegreesPerRadian));
    // The order matters: move to the point, scale by zoom, turn along the angle, then step along
    // the turned y axis past the symbol radius, the padding and 4 more. The flip comes after this
    // step, so the label keeps its side of the line and only the text turns.
    stack.translate(0, static_cast<float>(FPSymbols::maxStretchSymbolRadius() + lift + 4));
    if (turnedOver)
        stack.rotateZ(180);
    // The inner push keeps the backdrop's scale, half the padded width and height per axis, off
    // the label drawn after the pop.
    stack.push();
    stack.scale(static_cast<float>((size.width + lift) / 2), static_cast<float>((size.height + lift) / 2));
    FPReusableVerts::openglDrawHazeVertsWithColourEnum(FPColourRoomFill);
    stack.pop();
    FPUtilities::openglDrawLabelCentredAt(*label_, {0, 0});
    stack.pop();
}
