#pragma once

#include "rendering/KTVerts.hpp"
#include "rendering/SHLabel.hpp"

#include <memory>
#include <string>

class FPScaleBar;

// A place along the scale bar, 0 at its left end and 1 at its right end. The fill and label kinds
// always travel together with the bar, so they share this header.
//
// The scale bar owns its divisions and outlives them: the parent bar is a plain back pointer, so a
// division is never copied (the copy would point at the original's bar).
class FPScaleDivision {
public:
    FPScaleDivision(FPScaleBar* parentScaleBar, double normalisedPosition)
        : parentScaleBar_(parentScaleBar), normalisedPosition_(normalisedPosition)
    {
    }
    FPScaleDivision(const FPScaleDivision&) = delete;
    FPScaleDivision& operator=(const FPScaleDivision&) = delete;
    virtual ~FPScaleDivision() = default;

    virtual void generateVerts() {}

    FPScaleBar* parentScaleBar() const { return parentScaleBar_; }
    double normalisedPosition() const { return normalisedPosition_; }

private:
    FPScaleBar* parentScaleBar_;
    double normalisedPosition_;
};

// A filled stripe from the previous fill's position to this one, on the upper half of the bar
// for odd places in the list and the lower half for even ones; the first fill has none.
class FPScaleDivisionFill : public FPScaleDivision {
public:
    using FPScaleDivision::FPScaleDivision;

    void generateVerts() override;
    // None for the first fill.
    KTVerts* normalisedFillVerts() const { return normalisedFillVerts_.get(); }

private:
    std::unique_ptr<KTVerts> normalisedFillVerts_;
};

// A numbered tick: its text is the length at its place, made when the label is created.
class FPScaleDivisionLabel : public FPScaleDivision {
public:
    FPScaleDivisionLabel(FPScaleBar* parentScaleBar, double normalisedPosition);

    void generateVerts() override;
    const std::string& labelText() const { return labelText_; }
    const std::shared_ptr<SHLabel>& divisionLabel() const { return divisionLabel_; }

private:
    std::string labelText_;
    std::shared_ptr<SHLabel> divisionLabel_;
};
