/*
 * Draws a scale bar along the bottom or left of the view, with a round length in the user's units.
 * updateForCamera picks the length as a coefficient times a power of ten and hands it to
 * setLengthScientificCoefficient. That method rebuilds the divisions and buffers only when
 * something changed; updateForCamera then sets the bar's size, centre and angle. Divisions are
 * created with a pointer to this bar and are built before the buffers, because generateVerts
 * regenerates each division. openglDraw draws the labels in points, then scales to the bar and
 * draws the background, edges, ticks and fills in a 0-to-1 square.
 */
#include "measurement/FPScaleBar.hpp"

#include "measurement/FPUnits.hpp"
#include "rendering/SHMatrixStack.hpp"

#include <cmath>
#include <numbers>

namespace {

constexpr double kYardsPerMetre = 1.0936133;
constexpr double kYardInMetres = 0.9144;
constexpr double kLowResolutionBelow = 700;

float radiansToDegrees(double radians) { return static_cast<float>(radians * 180.0 / std::numbers::pi); }

} // namespace

FPScaleBar::FPScaleBar(const FPMeasurementOwner* owner) : owner_(owner)
{
    createScaleDivisions();
    generateVerts();
}

void FPScaleBar::setLengthScientificCoefficient(std::int64_t coefficient, std::int64_t scientificExponent,
                                                bool metricUnits, bool highRes)
{
    if (coefficient == lengthScientificCoefficient_ && scientificExponent == lengthScientificExponent_ &&
        metricUnits == metricUnits_ && highRes == highRes_)
        return;
    lengthScientificCoefficient_ = coefficient;
    lengthScientificExponent_ = scientificExponent;
    metricUnits_ = metricUnits;
    highRes_ = highRes;
    createScaleDivisions();
    generateVerts();
}

void FPScaleBar::updateForCamera(const KTOpenGLCamera& camera, bool horizontal)
{
    CGSize view = camera.viewportSize();
    // Below 700 points along the bar's axis, the bar uses half the height and sits closer to the
    // edge; highRes_ is then false, which halves the paddings and font size.
    bool lowResolution = (horizontal ? view.width : view.height) < kLowResolutionBelow;
    // Aims at 80 % of the view along the axis, taken as a plan length in metres and converted to
    // yards for imperial units.
    double length = camera.openGLLengthFromViewportLength(0.8 * (horizontal ? view.width : view.height));
    bool metric = FPUserUnits::unitsAreMetric();
    if (!metric)
        length *= kYardsPerMetre;
    if (!std::isfinite(length) || length <= 0)
        return;
    // A length of 730 gives exponent 2 and ratio 7.3, so the bar is 5 × 10^2 = 500. A length of
    // 300 gives 20 × 10^1 = 200, and 150 gives 10 × 10^1 = 100.
    auto exponent = static_cast<std::int64_t>(std::trunc(std::log10(std::fabs(length))));
    float power = std::pow(10.0f, static_cast<float>(exponent));
    double ratio = length / power;
    if (ratio > 5)
        setLengthScientificCoefficient(5, exponent, metric, !lowResolution);
    else if (ratio > 2)
        setLengthScientificCoefficient(20, exponent - 1, metric, !lowResolution);
    else
        setLengthScientificCoefficient(10, exponent - 1, metric, !lowResolution);

    // The round length is turned back into metres and then into viewport points for the bar's
    // width.
    double screenLength = camera.viewportLengthFromOpenGLLength(lengthOfScaleBar() * (metric ? 1.0 : kYardInMetres));
    size_ = CGSize{screenLength, lowResolution ? 10.0 : 20.0};
    if (horizontal) {
        centre_ = CGPoint{view.width / 2, lowResolution ? 60.0 : 120.0};
        angle_ = 0;
    } else {
        centre_ = CGPoint{lowResolution ? 25.0 : 50.0, view.height / 2};
        // A vertical bar is the horizontal one turned a quarter turn about its centre.
        angle_ = std::numbers::pi / 2;
    }
}

void FPScaleBar::createScaleDivisions()
{
    // Positions are fractions of the bar's length. The fill sets add a point the label sets lack:
    // 0.1 in the five-part set and 0.05 in the ten-part set.
    static const std::vector<double> kFillsOfFive = {0, 0.1, 0.2, 0.4, 0.6, 0.8, 1.0};
    static const std::vector<double> kLabelsOfFive = {0, 0.2, 0.4, 0.6, 0.8, 1.0};
    static const std::vector<double> kFillsOfTen = {0, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 1.0};
    static const std::vector<double> kLabelsOfTen = {0, 0.1, 0.2, 0.3, 0.4, 0.5, 1.0};
    bool five = lengthScientificCoefficient_ == 5;
    // Clearing destroys the previous division objects before the new set is built.
    fillScaleDivisions_.clear();
    labelScaleDivisions_.clear();
    for (double position : five ? kFillsOfFive : kFillsOfTen)
        fillScaleDivisions_.push_back(std::make_unique<FPScaleDivisionFill>(this, position));
    for (double position : five ? kLabelsOfFive : kLabelsOfTen)
        labelScaleDivisions_.push_back(std::make_unique<FPScaleDivisionLabel>(this, position));
}

void FPScaleBar::generateVerts()
{
    lineWidth_ = 1.0;
    verticalLinePadding_ = highRes_ ? 8.0 : 4.0;
    divisionFontSize_ = highRes_ ? 18.0 : 9.0;
    divisionLabelPadding_ = highRes_ ? 10.0 : 5.0;

    const KTColourRGBA& grey = owner_->measurementColour(FPMeasurementOwner::Colour::scaleBarLine);
    backgroundVerts_ = std::make_unique<KTVerts>();
    backgroundVerts_->generateWithRect(CGRect{{0, 0}, {1, 1}},
                                       owner_->measurementColour(FPMeasurementOwner::Colour::scaleBarBackground));
    horizontalLineVerts_ = std::make_unique<KTVerts>();
    // Each line square spans 0 to 1 along its length and is centred across it, so thinning it by
    // the line width keeps it centred on its position.
    horizontalLineVerts_->generateWithRect(CGRect{{0, -0.5}, {1, 1}}, grey);
    verticalLineVerts_ = std::make_unique<KTVerts>();
    verticalLineVerts_->generateWithRect(CGRect{{-0.5, 0}, {1, 1}}, grey);
    for (auto& fill : fillScaleDivisions_)
        fill->generateVerts();
    for (auto& label : labelScaleDivisions_)
        label->generateVerts();
    // The text follows metricUnits_, which is one reason a units change must regenerate.
    unitsLabel_ = SHLabel::labelWithString(metricUnits_ ? "METRES" : "YARDS", owner_->measurementFontName(),
                                           divisionFontSize_);
    unitsLabel_->setColour(SHColour{0, 0, 0, 1});
    unitsLabel_->setAnchorPoint({0, 0});
    unitsLabel_->setPosition({0, 0});
}

double FPScaleBar::lengthOfScaleBar() const
{
    // The power is computed in float, so sub-unit lengths carry float rounding.
    return static_cast<double>(lengthScientificCoefficient_) *
           static_cast<double>(std::pow(10.0f, static_cast<float>(lengthScientificExponent_)));
}

std::int64_t FPScaleBar::numberOfDecimalPlacesToDisplay() const
{
    // An exponent of -1 (for example 10 × 10^-1) gives one decimal place; exponents of zero or
    // more give none.
    return lengthScientificExponent_ < 0 ? -lengthScientificExponent_ : 0;
}

std::ptrdiff_t FPScaleBar::indexOfScaleDivisionFill(const FPScaleDivisionFill* fill) const
{
    for (std::size_t i = 0; i < fillScaleDivisions_.size(); ++i)
        if (fillScaleDivisions_[i].get() == fill)
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

const FPScaleDivisionFill* FPScaleBar::scaleDivisionFillBeforeScaleDivisionFill(const FPScaleDivisionFill* fill) const
{
    std::ptrdiff_t index = indexOfScaleDivisionFill(fill);
    // The first fill, and any fill not owned by this bar, has no fill before it.
    return index > 0 ? fillScaleDivisions_[static_cast<std::size_t>(index - 1)].get() : nullptr;
}

void FPScaleBar::openglDraw()
{
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.matrixMode(SHMatrixStack::ModelView);
    stack.push();
    stack.translate(static_cast<float>(centre_.x), static_cast<float>(centre_.y));
    stack.rotateZ(radiansToDegrees(angle_));

    // Labels are drawn before the bar's scaling, so their offsets and text stay in points.
    for (auto& division : labelScaleDivisions_)
        if (division->divisionLabel())
            openglDrawLabel(*division->divisionLabel(), division->normalisedPosition(), false, true);
    if (unitsLabel_)
        openglDrawLabel(*unitsLabel_, 0.5, true, false);

    stack.scale(static_cast<float>(size_.width), static_cast<float>(size_.height));
    // Shifting by half places the square's middle on the bar's centre.
    stack.translate(-0.5f, -0.5f);
    if (backgroundVerts_)
        backgroundVerts_->drawVerts();
    openglDrawHorizontalLineAtNormalisedYPosition(0);
    openglDrawHorizontalLineAtNormalisedYPosition(1);
    for (auto& division : labelScaleDivisions_)
        openglDrawVerticalLineAtNormalisedXPosition(division->normalisedPosition());
    for (auto& fill : fillScaleDivisions_)
        if (KTVerts* verts = fill->normalisedFillVerts())
            verts->drawVerts();
    stack.pop();
}

void FPScaleBar::openglDrawHorizontalLineAtNormalisedYPosition(double y)
{
    if (!horizontalLineVerts_ || size_.height == 0)
        return;
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.push();
    stack.translate(0, static_cast<float>(y));
    // Dividing by the bar height keeps the edge lineWidth_ points thick after the bar's vertical
    // scaling.
    stack.scale(1, static_cast<float>(lineWidth_ / size_.height));
    horizontalLineVerts_->drawVerts();
    stack.pop();
}

void FPScaleBar::openglDrawVerticalLineAtNormalisedXPosition(double x)
{
    if (!verticalLineVerts_ || size_.width == 0 || size_.height == 0)
        return;
    // The padding is in points and is turned into bar units, so each tick reaches that far past
    // the top and bottom edges.
    double padding = verticalLinePadding_ / size_.height;
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.push();
    stack.translate(static_cast<float>(x), static_cast<float>(-padding));
    stack.scale(static_cast<float>(lineWidth_ / size_.width), static_cast<float>(1 + 2 * padding));
    verticalLineVerts_->drawVerts();
    stack.pop();
}

void FPScaleBar::openglDrawLabel(SHLabel& label, double normalisedXPosition, bool aboveBar, bool appearUpright)
{
    SHMatrixStack& stack = SHMatrixStack::shared();
    // With a bar height of 10 and low-resolution paddings of 4 and 5, labels sit 5 + 4 + 5 = 14
    // points from the bar's centre line.
    double offset = size_.height / 2 + verticalLinePadding_ + divisionLabelPadding_;
    CGSize labelSize = label.contentSize();
    stack.push();
    stack.translate(static_cast<float>((normalisedXPosition - 0.5) * size_.width),
                    static_cast<float>(aboveBar ? offset : -offset));
    if (appearUpright)
        stack.rotateZ(-radiansToDegrees(angle_));
    // Centres the label on its position.
    stack.translate(static_cast<float>(-labelSize.width / 2), static_cast<float>(-labelSize.height / 2));
    label.visit();
    stack.pop();
}
