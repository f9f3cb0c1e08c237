/*
 * Draws a square plan grid whose major interval is 1, 2 or 5 times a power of ten, chosen from the
 * camera's zoom. updateForCamera picks the interval, and setDiscreteMajorInterval rebuilds the
 * unit-square line buffers and the interval label only when a value changed. openglDrawWithCamera
 * also rebuilds them when the owner's grid opacity differs from the opacity they were built with.
 * Each draw snaps the visible rectangle outward to whole intervals and draws each horizontal major
 * line with its minor lines and a label. It then draws the vertical lines, stretching the unit
 * square into each line with the matrix stack.
 */
#include "measurement/FPGrid.hpp"

#include "library/colour/KTColourRGBA.hpp"
#include "library/geometry/KTTolerance.hpp"
#include "measurement/FPUnits.hpp"
#include "rendering/SHMatrixStack.hpp"

#include <cmath>

namespace {

constexpr double kGridVisibleOpacity = 0.02;
constexpr double kYardInMetres = 0.9144;
const CGRect kUnitRectAboutOrigin{{-0.5, -0.5}, {1, 1}};
// The interval follows the zoom, so a view holds a handful of major lines. More than this means an
// interval that no longer fits the view (one far wider than any plan, beyond the whole numbers the
// interval is kept in): the grid is left out rather than drawn line by line without end.
constexpr double kMaximumMajorLinesAcross = 100;

// The 1, 2 or 5 times a power of ten at or below the value, as the grid rounds it.
std::uint64_t roundIntervalBelow(double h)
{
    // The exponent truncates toward zero. For h = 730 the exponent is 2, the power 100 and the
    // ratio 7.3, so the interval is 500. For h = 0.3 the exponent is 0 and the interval is 1.
    float power = std::pow(10.0f, std::trunc(std::log10(std::fabs(static_cast<float>(h)))));
    double ratio = h / power;
    float m = ratio > 5 ? 5.0f : ratio > 2 ? 2.0f : 1.0f;
    // Beyond a whole number's range the interval is the largest there is (and too few lines to draw).
    const float interval = power * m;
    if (!(interval < 9e18f))
        return static_cast<std::uint64_t>(9e18);
    // Sub-unit intervals round to 0 or 1. For h = 0.03 the interval is 0.1, which rounds to 0 and
    // is later raised to 1 by setDiscreteMajorInterval.
    long rounded = std::lround(interval);
    return rounded > 0 ? static_cast<std::uint64_t>(rounded) : 0;
}

} // namespace

FPGrid::FPGrid(const FPMeasurementOwner* owner) : owner_(owner) {}

double FPGrid::gridOpacity() const { return owner_->gridOpacity(); }

void FPGrid::setDiscreteMajorInterval(std::uint64_t discreteMajorInterval, bool metricUnits,
                                      std::uint64_t minorDivisions)
{
    if (discreteMajorInterval == 0)
        discreteMajorInterval = 1;
    if (minorDivisions == 0)
        minorDivisions = 1;
    // The check on majorLineVerts_ makes the first call build the buffers even when the values
    // equal the defaults.
    if (discreteMajorInterval == discreteMajorInterval_ && metricUnits == metricUnits_ &&
        minorDivisions == minorDivisions_ && majorLineVerts_)
        return;
    discreteMajorInterval_ = discreteMajorInterval;
    metricUnits_ = metricUnits;
    minorDivisions_ = minorDivisions;
    generateVerts();
}

void FPGrid::updateForCamera(const KTOpenGLCamera& camera)
{
    // h is half the plan length across the larger viewport side. A camera giving a non-finite or
    // non-positive length leaves the interval unchanged.
    double h = camera.openGLLengthFromViewportLength(camera.maxViewportSize()) / 2;
    if (!std::isfinite(h) || h <= 0)
        return;
    setDiscreteMajorInterval(roundIntervalBelow(h), FPUserUnits::unitsAreMetric(), 5);
}

void FPGrid::generateVerts()
{
    double opacity = gridOpacity();
    // Recorded so that openglDrawWithCamera can spot a later opacity change.
    generatedOpacity_ = opacity;
    // Imperial intervals count yards, so an interval of 5 is 4.572 metres.
    majorIntervalInMetres_ = static_cast<double>(discreteMajorInterval_) * (metricUnits_ ? 1.0 : kYardInMetres);
    minorLineVerts_ = std::make_unique<KTVerts>();
    // Both buffers hold the unit square about the origin, coloured for their line type.
    // drawGridLineWithType scales it into a line.
    minorLineVerts_->generateWithRect(kUnitRectAboutOrigin, gridLineColourWithType(1));
    majorLineVerts_ = std::make_unique<KTVerts>();
    majorLineVerts_->generateWithRect(kUnitRectAboutOrigin, gridLineColourWithType(0));
    std::string text = FPUserUnits::lengthInWholeUserUnits(metricUnits_ ? FPUnitsMetric : FPUnitsImperial,
                                                           majorIntervalInMetres_, true);
    intervalLabel_ = SHLabel::labelWithString(text, owner_->measurementFontName(), 14);
    intervalLabel_->setColour(SHColour{0.5f, 0.5f, 0.5f, 1});
    intervalLabel_->setOpacity(opacity);
    intervalLabel_->setAnchorPoint({0, 0});
    intervalLabel_->setPosition({0, 0});
}

bool FPGrid::gridIsVisible() const { return gridOpacity() > kGridVisibleOpacity; }

KTColourRGBA FPGrid::gridLineColourWithType(int type) const
{
    double opacity = gridOpacity();
    return type == 0 ? KTColourRGBA(0, 0, 0, opacity) : KTColourRGBA(0.25, 0.25, 0.25, opacity * 0.5);
}

double FPGrid::normalisedGridLineLengthWithType(int type) const { return type == 0 ? 1.0 : 0.9; }

double FPGrid::gridLineThicknessWithType(int type) const { return type == 0 ? 2.0 : 1.0; }

KTVerts* FPGrid::normalisedGridLineVertsWithType(int type) const
{
    return type == 0 ? majorLineVerts_.get() : minorLineVerts_.get();
}

void FPGrid::openglDrawWithCamera(const KTOpenGLCamera& camera)
{
    if (!gridIsVisible())
        return;
    // Rebuilds on the first draw or after an opacity change, so the colours carry the current
    // opacity.
    if (!majorLineVerts_ || generatedOpacity_ != gridOpacity())
        generateVerts();
    // Lines on the very edge of the view are drawn too.
    KTBoundingRect visible =
        KTBoundingRect::byCopyingBoundingRect(camera.openGLRectFromFullViewportRect(), kPointTolerance);
    double interval = majorIntervalInMetres_;
    // The quotient is taken in float before snapping. With interval 5, yMin -7 and yMax 12, the
    // first line is -10 and the last is 15: five intervals, so six major lines.
    auto firstLine = [&](double minimum) { return interval * std::floor(static_cast<float>(minimum / interval)); };
    auto lastLine = [&](double maximum) { return interval * std::ceil(static_cast<float>(maximum / interval)); };
    auto divisions = static_cast<double>(minorDivisions_);
    const double yFirst = firstLine(visible.yMin()), yEnd = lastLine(visible.yMax());
    const double xFirst = firstLine(visible.xMin()), xEnd = lastLine(visible.xMax());
    // Lines are counted rather than stepped to: far from the origin a step can fail to move.
    const double yIntervals = std::round((yEnd - yFirst) / interval), xIntervals = std::round((xEnd - xFirst) / interval);
    // The negated test also rejects NaN counts.
    if (!(yIntervals <= kMaximumMajorLinesAcross && xIntervals <= kMaximumMajorLinesAcross))
        return;

    // Inclusive, so both snapped ends get a line.
    for (int k = 0; k <= static_cast<int>(yIntervals); ++k) {
        const double y = yFirst + k * interval;
        drawGridLineWithType(0, true, y, camera);
        for (std::uint64_t i = 1; i < minorDivisions_; ++i)
            drawGridLineWithType(1, true, y + static_cast<double>(i) / divisions * interval, camera);
        // The label sits midway between this major line and the one below it.
        drawGridLabelWithOpenGLPositionY(y - interval / 2, camera);
    }
    for (int k = 0; k <= static_cast<int>(xIntervals); ++k) {
        const double x = xFirst + k * interval;
        drawGridLineWithType(0, false, x, camera);
        for (std::uint64_t i = 1; i < minorDivisions_; ++i)
            drawGridLineWithType(1, false, x + static_cast<double>(i) / divisions * interval, camera);
    }
}

void FPGrid::drawGridLineWithType(int type, bool horizontal, double openGLPosition, const KTOpenGLCamera& camera)
{
    KTVerts* verts = normalisedGridLineVertsWithType(type);
    if (!verts)
        return;
    // Both coordinates get the same value so that one conversion serves either orientation. Only
    // the axis picked below is used.
    KTVector2 screen = camera.cartesianViewportPointFromOpenGLPoint(KTVector2(openGLPosition, openGLPosition));
    KTVector2 normalised = camera.normalisedViewportPointFromViewportPoint(screen);
    double along = horizontal ? normalised.y() : normalised.x();
    // Lines outside the central 90 % of the screen are left out.
    if (!(along >= 0.05 && along <= 0.95))
        return;
    CGSize view = camera.viewportSize();
    double length = normalisedGridLineLengthWithType(type);
    double thickness = gridLineThicknessWithType(type);
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.matrixMode(SHMatrixStack::ModelView);
    stack.push();
    if (horizontal) {
        // A horizontal line is centred across the viewport. It spans the full width for major
        // lines and 90 % for minor lines, and is 2 or 1 points thick.
        stack.translate(static_cast<float>(view.width / 2), static_cast<float>(screen.y()));
        stack.scale(static_cast<float>(length * view.width), static_cast<float>(thickness));
    } else {
        stack.translate(static_cast<float>(screen.x()), static_cast<float>(view.height / 2));
        stack.scale(static_cast<float>(thickness), static_cast<float>(length * view.height));
    }
    verts->drawVerts();
    stack.pop();
}

void FPGrid::drawGridLabelWithOpenGLPositionY(double openGLPositionY, const KTOpenGLCamera& camera)
{
    if (!intervalLabel_)
        return;
    // Only y is converted. The label is drawn twice, 4 points in from the left and right edges,
    // centred on the position.
    double screenY = camera.cartesianViewportPointFromOpenGLPoint(KTVector2(0, openGLPositionY)).y();
    CGSize labelSize = intervalLabel_->contentSize();
    double y = screenY - labelSize.height / 2;
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.matrixMode(SHMatrixStack::ModelView);
    for (double x : {4.0, camera.viewportSize().width - 4 - labelSize.width}) {
        stack.push();
        stack.translate(static_cast<float>(x), static_cast<float>(y));
        intervalLabel_->visit();
        stack.pop();
    }
}
