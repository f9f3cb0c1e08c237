#pragma once

#include "library/base/CGTypes.hpp"
#include "measurement/FPMeasurementOwner.hpp"
#include "measurement/FPScaleDivision.hpp"
#include "rendering/KTOpenGLCamera.hpp"
#include "rendering/KTVerts.hpp"
#include "rendering/SHLabel.hpp"

#include <cstdint>
#include <memory>
#include <vector>

// A black-and-white striped bar with numbered ticks whose length is 1, 2 or 5 times a power of
// ten in the user's units, drawn in screen points, horizontally or vertically.
//
// The block owns its scale bar and outlives it: the owner (the block, never null) is a plain back
// pointer. The bar owns its divisions, which point back at it.
class FPScaleBar {
public:
    explicit FPScaleBar(const FPMeasurementOwner* owner);
    FPScaleBar(const FPScaleBar&) = delete;
    FPScaleBar& operator=(const FPScaleBar&) = delete;

    // Stores the four values; when any changed, remakes the divisions and the buffers.
    void setLengthScientificCoefficient(std::int64_t coefficient, std::int64_t scientificExponent, bool metricUnits,
                                        bool highRes);
    // Fits the bar to what the camera shows: about 80 % of the screen's width (or height), rounded
    // down to 1, 2 or 5 times a power of ten, placed at the bottom (or the left) of the screen.
    void updateForCamera(const KTOpenGLCamera& camera, bool horizontal);
    void createScaleDivisions();
    void generateVerts();
    // coefficient x 10^exponent, in metres or (not metric) yards.
    double lengthOfScaleBar() const;
    std::int64_t numberOfDecimalPlacesToDisplay() const;
    void setCentre(CGPoint centre) { centre_ = centre; }
    void setSize(CGSize size) { size_ = size; }
    void setAngle(double angle) { angle_ = angle; }
    std::ptrdiff_t indexOfScaleDivisionFill(const FPScaleDivisionFill* fill) const;
    const FPScaleDivisionFill* scaleDivisionFillBeforeScaleDivisionFill(const FPScaleDivisionFill* fill) const;
    void openglDraw();
    void openglDrawHorizontalLineAtNormalisedYPosition(double y);
    void openglDrawVerticalLineAtNormalisedXPosition(double x);
    void openglDrawLabel(SHLabel& label, double normalisedXPosition, bool aboveBar, bool appearUpright);

    const FPMeasurementOwner* owner() const { return owner_; }
    std::int64_t lengthScientificCoefficient() const { return lengthScientificCoefficient_; }
    std::int64_t lengthScientificExponent() const { return lengthScientificExponent_; }
    bool metricUnits() const { return metricUnits_; }
    CGPoint centre() const { return centre_; }
    CGSize size() const { return size_; }
    double angle() const { return angle_; }
    bool highRes() const { return highRes_; }
    double lineWidth() const { return lineWidth_; }
    double verticalLinePadding() const { return verticalLinePadding_; }
    double divisionFontSize() const { return divisionFontSize_; }
    double divisionLabelPadding() const { return divisionLabelPadding_; }
    const std::vector<std::unique_ptr<FPScaleDivisionFill>>& fillScaleDivisions() const { return fillScaleDivisions_; }
    const std::vector<std::unique_ptr<FPScaleDivisionLabel>>& labelScaleDivisions() const
    {
        return labelScaleDivisions_;
    }
    const std::shared_ptr<SHLabel>& unitsLabel() const { return unitsLabel_; }

private:
    const FPMeasurementOwner* owner_;
    std::int64_t lengthScientificCoefficient_ = 10;
    std::int64_t lengthScientificExponent_ = 0;
    bool metricUnits_ = true;
    CGPoint centre_{200, 300};
    CGSize size_{200, 20};
    double angle_ = 0;
    bool highRes_ = true;
    double lineWidth_ = 1.0;
    double verticalLinePadding_ = 8.0;
    double divisionFontSize_ = 18.0;
    double divisionLabelPadding_ = 10.0;
    std::vector<std::unique_ptr<FPScaleDivisionFill>> fillScaleDivisions_;
    std::vector<std::unique_ptr<FPScaleDivisionLabel>> labelScaleDivisions_;
    std::unique_ptr<KTVerts> backgroundVerts_;
    std::unique_ptr<KTVerts> horizontalLineVerts_;
    std::unique_ptr<KTVerts> verticalLineVerts_;
    std::shared_ptr<SHLabel> unitsLabel_;
};
