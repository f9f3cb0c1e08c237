#pragma once

#include "library/colour/KTColourRGBA.hpp"
#include "measurement/FPMeasurementOwner.hpp"
#include "rendering/KTOpenGLCamera.hpp"
#include "rendering/KTVerts.hpp"
#include "rendering/SHLabel.hpp"

#include <cstdint>
#include <memory>

// Major and minor grid lines at a round interval that follows the zoom, labelled with the interval
// at both screen edges. Drawn in screen points (outside the camera's plan-unit bracket), with the
// plan's grid opacity.
//
// The block owns its grid and outlives it: the owner (the block, never null) is a plain back pointer.
class FPGrid {
public:
    explicit FPGrid(const FPMeasurementOwner* owner);
    FPGrid(const FPGrid&) = delete;
    FPGrid& operator=(const FPGrid&) = delete;

    // Stores the three values and regenerates when any of them changed. An interval of 0 is taken
    // as 1 (at extreme zoom the rounding could give 0, and lines 0 apart never end).
    void setDiscreteMajorInterval(std::uint64_t discreteMajorInterval, bool metricUnits, std::uint64_t minorDivisions);
    // The interval for what the camera shows: half the plan length across the larger side of the
    // view, rounded down to 1, 2 or 5 times a power of ten, in the user's units.
    void updateForCamera(const KTOpenGLCamera& camera);
    void generateVerts();
    // Shown when the plan's grid opacity is above 0.02.
    bool gridIsVisible() const;
    void openglDrawWithCamera(const KTOpenGLCamera& camera);

    // Line types: 0 major, 1 minor.
    KTColourRGBA gridLineColourWithType(int type) const;
    double normalisedGridLineLengthWithType(int type) const;
    double gridLineThicknessWithType(int type) const;
    KTVerts* normalisedGridLineVertsWithType(int type) const;
    void drawGridLineWithType(int type, bool horizontal, double openGLPosition, const KTOpenGLCamera& camera);
    void drawGridLabelWithOpenGLPositionY(double openGLPositionY, const KTOpenGLCamera& camera);

    const FPMeasurementOwner* owner() const { return owner_; }
    std::uint64_t discreteMajorInterval() const { return discreteMajorInterval_; }
    bool metricUnits() const { return metricUnits_; }
    std::uint64_t minorDivisions() const { return minorDivisions_; }
    double majorIntervalInMetres() const { return majorIntervalInMetres_; }
    const std::shared_ptr<SHLabel>& intervalLabel() const { return intervalLabel_; }

private:
    double gridOpacity() const;

    const FPMeasurementOwner* owner_;
    std::uint64_t discreteMajorInterval_ = 5;
    bool metricUnits_ = true;
    std::uint64_t minorDivisions_ = 5;
    double majorIntervalInMetres_ = 5.0;
    std::unique_ptr<KTVerts> minorLineVerts_;
    std::unique_ptr<KTVerts> majorLineVerts_;
    std::shared_ptr<SHLabel> intervalLabel_;
    // The opacity the buffers were made with; a new opacity remakes them at the next draw.
    double generatedOpacity_ = -1;
};
