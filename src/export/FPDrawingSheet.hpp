#pragma once

#include "library/base/CGTypes.hpp"
#include "library/geometry/KTBoundingRect.hpp"
#include "library/geometry/QVVector2.hpp"

#include <optional>
#include <string>
#include <string_view>

// A sheet of paper a drawing is put on, in millimetres, and the scale it is drawn at.
struct FPDrawingSheet {
    double paperWidth = 297;
    double paperHeight = 210;
    // The scale 1:N as N (100 draws 1 m as 10 mm); none fits the drawing to the paper.
    std::optional<double> scaleDenominator;
    // Kept clear on every side.
    double margin = 10;

    // The portrait size of a named paper (A4, A3, A2, A1, Letter, Tabloid; any case); none for
    // another name.
    static std::optional<CGSize> portraitPaperSize(std::string_view name);
    // "1:100" as 100, or "fit" as none (any case); false for anything else, a zero or negative
    // ratio and one that is not a number.
    static bool parseScale(std::string_view text, std::optional<double>& denominator);
};

// Where a drawing lies on its sheet: its bounds centred in the paper inside the margins, at the
// sheet's scale or, without one, as large as fits. Paper points are millimetres from the top-left
// corner with y down; plan points are metres with y up.
class FPDrawingPlacement {
public:
    // None, with the reason, for bounds that are empty or not finite, a paper with no room inside
    // its margins, a scale that is not a positive number, or a drawing that does not fit at the
    // scale (the reason names the largest usual scale that fits).
    static std::optional<FPDrawingPlacement> place(const KTBoundingRect& bounds, const FPDrawingSheet& sheet,
                                                   std::string& error);

    double millimetresPerMetre() const { return millimetresPerMetre_; }
    // N of the scale 1:N.
    double scaleDenominator() const { return 1000 / millimetresPerMetre_; }
    QVVector2 paperPoint(const QVVector2& planPoint) const;
    // A length of the plan on paper.
    double paperLength(double metres) const { return metres * millimetresPerMetre_; }

private:
    FPDrawingPlacement(double millimetresPerMetre, const QVVector2& planCentre, const QVVector2& paperCentre)
        : millimetresPerMetre_(millimetresPerMetre), planCentre_(planCentre), paperCentre_(paperCentre)
    {
    }

    double millimetresPerMetre_;
    QVVector2 planCentre_;
    QVVector2 paperCentre_;
};
