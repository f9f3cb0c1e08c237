/*
 * Turns a drawing list into SVG text on its sheet. svgDocument first rejects a drawing that gives
 * an unwritable reason, then asks FPDrawingPlacement for the mapping from plan coordinates to
 * millimetres on paper, and hands that placement to a Writer. The Writer emits each path and text
 * inside its layer's group. Every number goes through FPVectorNumbers::decimal, and every free
 * text goes through xmlText before it reaches the XML tree.
 */
#include "export/FPSVGWriter.hpp"

#include "export/FPVectorNumbers.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace {

using FPVectorNumbers::decimal;

// Writes the first three stored elements as a lowercase #rrggbb; alpha is handled by setPaint.
// Each element is clamped to 0..1 first, so value stays within 0..255 and both digit indices
// within 0..15. For example, 0.5 gives lround(127.5) = 128, written "80".
std::string hexColour(const QVColour& colour)
{
    static const char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (int i = 0; i < 3; ++i) {
        const int value = static_cast<int>(std::lround(std::clamp(colour[i], 0.0, 1.0) * 255));
        text += digits[value / 16];
        text += digits[value % 16];
    }
    return text;
}

// Sets the colour and, when it is see-through, its opacity, as fill or stroke.
void setPaint(pugi::xml_node node, const char* property, const std::optional<QVColour>& colour)
{
    // An absent colour is written as "none", so the element gets no paint at all rather than the
    // SVG default.
    if (!colour) {
        node.append_attribute(property) = "none";
        return;
    }
    node.append_attribute(property) = hexColour(*colour).c_str();
    const double alpha = std::clamp((*colour)[3], 0.0, 1.0);
    // Only a see-through colour gets the extra attribute: alpha 0.5 on fill adds
    // fill-opacity="0.5", while an opaque colour leaves it out.
    if (alpha < 1)
        node.append_attribute((std::string(property) + "-opacity").c_str()) = decimal(alpha).c_str();
}

// XML 1.0 has no place for control characters (a plan's texts may hold any): they become spaces.
std::string xmlText(std::string text)
{
    // Tab and newline are kept. Every other byte below 0x20, carriage return included, becomes a
    // space; bytes at or above 0x80, as in multibyte UTF-8, are untouched.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n')
            c = ' ';
    return text;
}

// Degrees for the SVG's rotate(): its y runs down, so a turn counter-clockwise on the plan is a
// negative angle there.
std::string svgDegrees(double radians) { return decimal(-radians * 180 / std::numbers::pi, 4); }

class Writer {
public:
    Writer(const FPDrawingPlacement& placement) : placement_(placement) {}

    void path(pugi::xml_node layer, const FPDrawingPath& path)
    {
        // The point count is checked before the ellipse test, so an ellipse carried by a path of
        // fewer than two points is dropped too.
        if (path.points.size() < 2)
            return;
        pugi::xml_node node;
        // Only a closed path with an ellipse becomes an ellipse element; an open one is written
        // from its points.
        if (path.ellipse && path.closed) {
            node = layer.append_child("ellipse");
            const QVVector2 centre = placement_.paperPoint(path.ellipse->centre());
            node.append_attribute("cx") = decimal(centre.x).c_str();
            node.append_attribute("cy") = decimal(centre.y).c_str();
            node.append_attribute("rx") = decimal(placement_.paperLength(path.ellipse->semiMajorAxis())).c_str();
            node.append_attribute("ry") = decimal(placement_.paperLength(path.ellipse->semiMinorAxis())).c_str();
            // The rotation turns about the ellipse's own paper centre, so the centre stays put.
            if (path.ellipse->rotationAngle() != 0)
                node.append_attribute("transform") = ("rotate(" + svgDegrees(path.ellipse->rotationAngle()) + " " +
                                                      decimal(centre.x) + " " + decimal(centre.y) + ")")
                                                         .c_str();
        } else {
            node = layer.append_child("path");
            std::string data;
            // The first point starts with M and each later one adds an L segment, as in "M0,0
            // L10,0 L10,5"; Z then closes back to the start.
            for (std::size_t i = 0; i < path.points.size(); ++i) {
                const QVVector2 point = placement_.paperPoint(path.points[i]);
                data += (i == 0 ? "M" : " L") + decimal(point.x) + "," + decimal(point.y);
            }
            if (path.closed)
                data += " Z";
            node.append_attribute("d") = data.c_str();
        }
        setPaint(node, "fill", path.fill);
        setPaint(node, "stroke", path.stroke);
        if (path.stroke) {
            // The width is converted to paper millimetres, then floored at kThinnestStroke: a 0.05
            // mm line is written 0.13 mm wide.
            const double width = std::max(placement_.paperLength(path.strokeWidth), FPSVGWriter::kThinnestStroke);
            node.append_attribute("stroke-width") = decimal(width).c_str();
            node.append_attribute("stroke-linejoin") = "round";
            node.append_attribute("stroke-linecap") = "round";
        }
        if (!path.name.empty())
            node.append_attribute("class") = xmlText(path.name).c_str();
    }

    void text(pugi::xml_node layer, const FPDrawingText& text)
    {
        if (text.text.empty())
            return;
        const QVVector2 point = placement_.paperPoint(text.position);
        pugi::xml_node node = layer.append_child("text");
        node.append_attribute("x") = decimal(point.x).c_str();
        node.append_attribute("y") = decimal(point.y).c_str();
        node.append_attribute("font-size") = decimal(placement_.paperLength(text.height)).c_str();
        node.append_attribute("font-family") = FPSVGWriter::kFontFamily;
        // Anchored at the middle, so x and y give the centre of the baseline; any rotation turns
        // about that same point.
        node.append_attribute("text-anchor") = "middle";
        setPaint(node, "fill", text.colour);
        if (text.angle != 0)
            node.append_attribute("transform") =
                ("rotate(" + svgDegrees(text.angle) + " " + decimal(point.x) + " " + decimal(point.y) + ")").c_str();
        node.append_attribute("xml:space") = "preserve";
        node.append_child(pugi::node_pcdata).set_value(xmlText(text.text).c_str());
    }

private:
    const FPDrawingPlacement& placement_;
};

} // namespace

// The drawing's own reason is checked before placement, and place() fills error itself when the
// drawing does not fit. Either failure leaves its reason in error and returns none.
std::optional<std::string> FPSVGWriter::svgDocument(const FPDrawingList& drawing, const FPDrawingSheet& sheet,
                                                    const std::string& title, std::string& error)
{
    if (auto reason = drawing.unwritableReason()) {
        error = *reason;
        return std::nullopt;
    }
    const auto placement = FPDrawingPlacement::place(drawing.bounds(), sheet, error);
    if (!placement)
        return std::nullopt;

    pugi::xml_document document;
    pugi::xml_node svg = document.append_child("svg");
    svg.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
    svg.append_attribute("xmlns:inkscape") = "http://www.inkscape.org/namespaces/inkscape";
    svg.append_attribute("version") = "1.1";
    svg.append_attribute("width") = (decimal(sheet.paperWidth) + "mm").c_str();
    svg.append_attribute("height") = (decimal(sheet.paperHeight) + "mm").c_str();
    svg.append_attribute("viewBox") =
        ("0 0 " + decimal(sheet.paperWidth) + " " + decimal(sheet.paperHeight)).c_str();
    if (!title.empty())
        svg.append_child("title").append_child(pugi::node_pcdata).set_value(xmlText(title).c_str());
    // The paper itself, so that viewers with a dark background show the drawing as printed.
    pugi::xml_node paper = svg.append_child("rect");
    paper.append_attribute("width") = decimal(sheet.paperWidth).c_str();
    paper.append_attribute("height") = decimal(sheet.paperHeight).c_str();
    paper.append_attribute("fill") = "#ffffff";

    Writer writer(*placement);
    // Layers are written in kAllDrawingLayers order, and each gets a group even when empty. Within
    // a layer every path comes before every text, so texts paint above that layer's paths. Each
    // layer rescans the whole path and text lists.
    for (FPDrawingLayer layer : kAllDrawingLayers) {
        const std::string name(drawingLayerName(layer));
        pugi::xml_node group = svg.append_child("g");
        group.append_attribute("id") = ("layer-" + name).c_str();
        group.append_attribute("inkscape:groupmode") = "layer";
        group.append_attribute("inkscape:label") = name.c_str();
        for (const FPDrawingPath& path : drawing.paths())
            if (path.layer == layer)
                writer.path(group, path);
        for (const FPDrawingText& text : drawing.texts())
            if (text.layer == layer)
                writer.text(group, text);
    }
    std::ostringstream out;
    // pugixml's own declaration is suppressed and a line naming UTF-8 is prepended instead.
    document.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + out.str();
}
