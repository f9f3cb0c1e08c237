/*
 * Looks up paper sizes by name, reads scales written as "1:N" or "fit", and works out where a
 * drawing's bounds land on a sheet. place checks the room inside the margins and the bounds,
 * derives the largest millimetres per metre that fits, and either uses it or checks the requested
 * scale against it. The resulting placement maps plan metres (y up) to paper millimetres (y down)
 * around the plan's centre and the paper's centre. lower and scaleText serve the name lookup and
 * the refusal message.
 */
#include "export/FPDrawingSheet.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

struct NamedPaper {
    std::string_view name;
    CGSize size;
};
// Portrait sizes in millimetres, width before height; the names are lower case so that a lowered
// query matches them.
constexpr std::array kPapers {
    NamedPaper {"a4", {210, 297}},     NamedPaper {"a3", {297, 420}},    NamedPaper {"a2", {420, 594}},
    NamedPaper {"a1", {594, 841}},     NamedPaper {"letter", {215.9, 279.4}}, NamedPaper {"tabloid", {279.4, 431.8}},
};
// The scales drawings are usually made at, largest first; a refusal names the first that fits.
constexpr std::array kUsualScales {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0};

// Each byte goes through unsigned char, so bytes outside ASCII reach tolower without a negative
// value; used so that paper names and "fit" match in any case.
std::string lower(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Writes N in the shortest form that reads back the same, so 100 gives "1:100" and 72.5 gives
// "1:72.5".
std::string scaleText(double denominator)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, denominator).ptr;
    return "1:" + std::string(buffer, end);
}

} // namespace

std::optional<CGSize> FPDrawingSheet::portraitPaperSize(std::string_view name)
{
    const std::string wanted = lower(name);
    for (const NamedPaper& paper : kPapers)
        if (paper.name == wanted)
            return paper.size;
    return std::nullopt;
}

bool FPDrawingSheet::parseScale(std::string_view text, std::optional<double>& denominator)
{
    if (lower(text) == "fit") {
        denominator.reset();
        return true;
    }
    // Only the exact prefix "1:" is taken, so leading spaces or "1/100" fail.
    if (!text.starts_with("1:"))
        return false;
    text.remove_prefix(2);
    double value = 0;
    // from_chars must consume every remaining character, so "1:100mm" fails on its trailing text,
    // and a leading '+' is not accepted; on any failure denominator keeps its old value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0)
        return false;
    denominator = value;
    return true;
}

std::optional<FPDrawingPlacement> FPDrawingPlacement::place(const KTBoundingRect& bounds, const FPDrawingSheet& sheet,
                                                           std::string& error)
{
    // With the default 297 × 210 sheet and 10 mm margins this leaves 277 × 190.
    const double roomWidth = sheet.paperWidth - 2 * sheet.margin;
    const double roomHeight = sheet.paperHeight - 2 * sheet.margin;
    if (!std::isfinite(roomWidth) || !std::isfinite(roomHeight) || roomWidth <= 0 || roomHeight <= 0) {
        error = "the paper has no room inside its margins";
        return std::nullopt;
    }
    if (bounds.isEmpty() || !std::isfinite(bounds.width()) || !std::isfinite(bounds.height())) {
        error = "there is nothing to draw";
        return std::nullopt;
    }
    // A drawing with no extent either way (a single line along an axis) fits at any scale that way.
    const double widthMetres = std::max(bounds.width(), 1e-6);
    const double heightMetres = std::max(bounds.height(), 1e-6);
    // The tighter direction decides: 20 m × 10 m bounds in 277 × 190 give min(13.85, 19) = 13.85
    // mm per metre, about 1:72.2.
    const double fittingMillimetresPerMetre = std::min(roomWidth / widthMetres, roomHeight / heightMetres);
    double millimetresPerMetre = fittingMillimetresPerMetre;
    if (sheet.scaleDenominator) {
        const double denominator = *sheet.scaleDenominator;
        if (!std::isfinite(denominator) || denominator <= 0) {
            error = "the scale must be a positive number";
            return std::nullopt;
        }
        // 1:N draws a metre as 1000/N millimetres, so 1:100 gives 10.
        millimetresPerMetre = 1000 / denominator;
        // A hair's tolerance, so that a drawing exactly the size of the paper's room fits.
        if (millimetresPerMetre > fittingMillimetresPerMetre * (1 + 1e-9)) {
            // Continuing the example, 1:50 (20 mm per metre) is refused. The fitting denominator
            // is about 72.2, and the first usual scale not below it is 100, so the message offers
            // 1:100. Past 1:10000 the fitting denominator is rounded up instead.
            const double fitting = 1000 / fittingMillimetresPerMetre;
            const auto usual = std::find_if(kUsualScales.begin(), kUsualScales.end(),
                                            [&](double scale) { return scale >= fitting; });
            error = "the plan does not fit on the paper at " + scaleText(denominator) + "; the largest scale that fits is " +
                    scaleText(usual != kUsualScales.end() ? *usual : std::ceil(fitting));
            return std::nullopt;
        }
    }
    // The plan's centre goes to the paper's centre; because the margins are equal on every side,
    // that is also the centre of the room.
    const KTVector2 centre = bounds.centre();
    return FPDrawingPlacement(millimetresPerMetre, centre, {sheet.paperWidth / 2, sheet.paperHeight / 2});
}

QVVector2 FPDrawingPlacement::paperPoint(const QVVector2& planPoint) const
{
    // y is negated because paper y runs down: at 10 mm per metre, with plan centre (10, 5) and
    // paper centre (148.5, 105), the plan point (20, 10) lands at (248.5, 55).
    return {paperCentre_.x + (planPoint.x - planCentre_.x) * millimetresPerMetre_,
            paperCentre_.y - (planPoint.y - planCentre_.y) * millimetresPerMetre_};
}
