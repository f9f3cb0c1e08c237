#pragma once

#include "drawing/FPDrawingList.hpp"

#include <optional>
#include <string>

// A drawing as an ASCII DXF file of release 2000 (AC1015), at true size in millimetres (plan
// metres times 1000, y up) with the units declared ($INSUNITS 4, $MEASUREMENT 1). One layer per
// drawing layer; closed outlines (walls, rooms, boxes) and open lines as lightweight polylines,
// the line width as their constant width; openings and fitouts as inserts of a block named after
// their picture ("door-single"); circles as CIRCLE, ovals as ELLIPSE; texts as TEXT centred on
// their baseline point. Colours are true colours. Texts beyond ASCII are written as \U+XXXX
// escapes, which readers of the file's code page decode.
//
// Not yet in it: fills (hatches), and the symbols inside the blocks (each is its outline square).
namespace FPDXFWriter {

// None, with the reason, when the drawing is empty or holds a number that is not finite.
std::optional<std::string> dxfDocument(const FPDrawingList& drawing, std::string& error);

} // namespace FPDXFWriter
