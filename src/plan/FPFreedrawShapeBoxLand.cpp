/*
 * Draws the land box with size labels. The area label and one length label per side are rebuilt
 * whenever the primary or secondary verts are regenerated and whenever the units change. They are
 * drawn after the box's fill. Each side label sits at its edge midpoint, pushed half the outline
 * width off the edge, turned to the edge's angle, and flipped when it would read upside down. The
 * size rounding step used while stretching depends on the current units.
 */
#include "plan/FPFreedrawShapeBoxLand.hpp"

#include "library/base/KTLog.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/SHLabel.hpp"

#include <cmath>
#include <numbers>

namespace {

// pi/2 rounded through float, to match single-precision edge angles.
constexpr double kQuarterTurn = static_cast<float>(std::numbers::pi / 2);

// A black label in the plan's TTF font, placed at the given position with the given anchor.
std::shared_ptr<SHLabel> blackLabel(const std::string& text, double fontSize, CGPoint position, CGPoint anchor)
{
    auto label = SHLabel::labelWithString(text, FPUtilities::TTFFontName(), fontSize);
    label->setColour(SHColour::black());
    label->setPosition(position);
    label->setAnchorPoint(anchor);
    return label;
}

} // namespace

FPFreedrawShapeBoxLand::FPFreedrawShapeBoxLand(const KTPolygon& polygon, bool filled, FPFloor* parentFloor)
    : FPFreedrawShapeBox(polygon, filled, parentFloor, AsBaseOfSubclass())
{
    setClassString("FPFreedrawShapeBoxLand");
    generateFPPolygonVerts();
}

FPFreedrawShapeBoxLand::FPFreedrawShapeBoxLand(const CGRect& rect, bool filled, FPFloor* parentFloor)
    : FPFreedrawShapeBoxLand(KTPolygon(rect), filled, parentFloor)
{
}

FPFreedrawShapeBoxLand::FPFreedrawShapeBoxLand(const FPFreedrawShapeBoxLand& other)
    : FPFreedrawShapeBox(other, AsBaseOfSubclass())
{
    generateFPPolygonVerts();
}

FPFreedrawShapeBoxLand::FPFreedrawShapeBoxLand(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPFreedrawShapeBox(dictionary, parentFloor, AsBaseOfSubclass())
{
    setClassString("FPFreedrawShapeBoxLand");
    generateFPPolygonVerts();
}

void FPFreedrawShapeBoxLand::generatePrimaryVerts()
{
    FPFreedrawShapeBox::generatePrimaryVerts();
    redrawSizeLabels();
}

void FPFreedrawShapeBoxLand::generateSecondaryVerts()
{
    FPFreedrawShapeBox::generateSecondaryVerts();
    redrawSizeLabels();
}

void FPFreedrawShapeBoxLand::redrawSizeLabels()
{
    const KTPolygon& p = polygon();
    const QVVector2 centre = p.centroid();
    // The area label is centred on the polygon's centroid.
    areaLabel_ = blackLabel(FPUserUnits::areaInUserUnits(p.area()), kAreaFontSize, {centre.x, centre.y}, {0.5, 0.5});

    // The previous side labels are dropped before new ones are built.
    sideLengthCCLabelTTFs_.clear();
    const std::int64_t sides = p.numberOfSides();
    for (std::int64_t i = 0; i < sides; ++i) {
        double angle = p.angleOfEdgeTangentWithCounterClockwiseDirectionAtStartingIndex(i);
        // Clear of the outline on the box's side of it, whichever way the label then reads.
        const double inward = angle + std::numbers::pi / 2;
        const QVVector2 position =
            p.midpointOfEdgeAtStartingIndex(i).vector2() + QVVector2{std::cos(inward), std::sin(inward)} * (thickness() / 2);
        CGPoint anchor{0.5, 0};
        // No label reads upside down: turned by pi, it hangs from the outline instead. Angles come
        // in single precision, so vertical edges are compared at that precision and never turned.
        if (angle > kQuarterTurn || angle < -kQuarterTurn) {
            angle += angle > 0 ? -std::numbers::pi : std::numbers::pi;
            anchor = {0.5, 1};
        }
        auto label = blackLabel(FPUserUnits::lengthInLargeUserUnits(p.lengthOfEdgeAtStartingIndex(i), true),
                                kSideFontSize, {position.x, position.y}, anchor);
        // The label rotation is in degrees: 0.5 rad is about 28.6°.
        label->setRotation(angle * 180.0 / std::numbers::pi);
        sideLengthCCLabelTTFs_.push_back(std::move(label));
    }
}

double FPFreedrawShapeBoxLand::quantiseBoundingRectRoundingFactor() const
{
    switch (FPUserUnits::units()) {
    case FPUnitsMetric:
        return 0.05;
    case FPUnitsImperial:
        return 0.04572;
    // An unknown unit logs a warning and falls back to 0.025.
    default:
        KTLog::print("WARNING: Unknown user units");
        return 0.025;
    }
}

void FPFreedrawShapeBoxLand::openglDrawPrimaryVertsRaw()
{
    FPFreedrawShapeBox::openglDrawPrimaryVertsRaw();
    // No area label exists until size labels are first generated.
    if (areaLabel_)
        FPUtilities::openglDrawLabel(*areaLabel_);
    for (const auto& label : sideLengthCCLabelTTFs_)
        FPUtilities::openglDrawLabel(*label);
}
