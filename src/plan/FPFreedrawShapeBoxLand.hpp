#pragma once

#include "plan/FPFreedrawShapeBox.hpp"

#include <memory>
#include <vector>

class SHLabel;

// The block of land: a box that shows its area in the middle and the length of every side along
// it, in the user's units. Its size is rounded while stretched, and its editing symbols are drawn
// four times larger (land is large).
class FPFreedrawShapeBoxLand final : public FPFreedrawShapeBox {
public:
    static constexpr double kAreaFontSize = 48;
    static constexpr double kSideFontSize = 30;

    FPFreedrawShapeBoxLand(const KTPolygon& polygon, bool filled, FPFloor* parentFloor);
    FPFreedrawShapeBoxLand(const CGRect& rect, bool filled, FPFloor* parentFloor);
    explicit FPFreedrawShapeBoxLand(const FPFreedrawShapeBoxLand& other);
    FPFreedrawShapeBoxLand(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    // Positions are plan points; rotations are counter-clockwise degrees.
    const std::shared_ptr<SHLabel>& areaLabel() const { return areaLabel_; }
    const std::vector<std::shared_ptr<SHLabel>>& sideLengthCCLabelTTFs() const { return sideLengthCCLabelTTFs_; }

    void generatePrimaryVerts() override;
    void generateSecondaryVerts() override;
    // The box, then the area label and each side's length.
    void openglDrawPrimaryVertsRaw() override;
    void unitsHaveChanged() override { redrawSizeLabels(); }
    // The colour wheel gives only opaque colours.
    double minimumPaletteAlpha(const FPUserSelectorInterface& selector) override { return 1.0; }
    void redrawSizeLabels();

    bool shouldQuantiseBoundingRectSize() const override { return true; }
    // The step that stretching rounds the box's size to: 5 cm, or 1.8 inches in imperial units.
    double quantiseBoundingRectRoundingFactor() const override;
    double symbolsSizeScalingFactor() const override { return 4; }

private:
    std::shared_ptr<SHLabel> areaLabel_;
    std::vector<std::shared_ptr<SHLabel>> sideLengthCCLabelTTFs_;
};
