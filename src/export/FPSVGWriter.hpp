#pragma once

#include "drawing/FPDrawingList.hpp"
#include "export/FPDrawingSheet.hpp"

#include <optional>
#include <string>

// A drawing as an SVG document on its sheet: width and height in millimetres with a viewBox of
// the same numbers (one user unit is a millimetre on paper), one Inkscape layer per drawing layer
// (bottom to top, empty ones too), paths and ellipses with their fills and strokes, and real text.
namespace FPSVGWriter {

// Strokes thinner than this on paper (mm) are drawn this wide, so that every line still prints.
inline constexpr double kThinnestStroke = 0.13;
// The family the plan's labels are set in, with its stand-ins.
inline constexpr const char* kFontFamily = "'Liberation Sans Narrow', 'Arial Narrow', sans-serif";

// None, with the reason, when the drawing is empty, holds a number that is not finite, or does
// not fit on the sheet at its scale (FPDrawingPlacement::place).
std::optional<std::string> svgDocument(const FPDrawingList& drawing, const FPDrawingSheet& sheet,
                                       const std::string& title, std::string& error);

} // namespace FPSVGWriter
