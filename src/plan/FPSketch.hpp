#pragma once

#include "plan/FPStretchablePolygon.hpp"

#include <optional>
#include <string>

// An imported image shown see-through on the sketch floor, to trace over. Its width value is the
// image's opacity. The image file lives in one of the storage folders (sketch import writes it to
// the documents folder) and is known to the texture cache under its file name.
class FPSketch final : public FPStretchablePolygon {
public:
    static constexpr double kNewOpacity = 0.45;

    FPSketch(const CGRect& rect, FPFloor* parentFloor, const std::optional<std::string>& filename);
    explicit FPSketch(const FPSketch& other);
    FPSketch(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    double minimumWidth() const override { return 0.1; }
    double maximumWidth() const override { return 1; }
    void setThickness(double thickness) override;

    void generateSecondaryVerts() override;
    // A locked-aspect corner marker at each vertex: the image keeps its proportions.
    void updateStretchPointsInArray(std::vector<FPStretchPoint>& array) const override;

    // Shown only while selected and not being moved, rotated or stretched.
    void openglDrawSelectionDonutVertsRaw() override;

private:
    // New and loaded sketches alike: a selection ring, no snapping while stretched, duplicate
    // corners kept.
    void initialiseSketchSettings();
};
