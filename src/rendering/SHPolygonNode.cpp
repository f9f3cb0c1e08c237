/*
 * Keeps a polygon's cleaned vertex list and a cached fill triangulation in step. setVertices drops
 * non-finite points, triangulates once and sets the content size, so draw only sends the cached
 * triangles in the fill colour. The border quads are rebuilt from the vertices on every draw. The
 * triangulation scales the outline into a fixed span before ear clipping and maps the ears back.
 * Both fill and border alpha are multiplied by the displayed opacity at draw time, while the
 * colour and width setters only store their value and ask for a redraw.
 */
#include "rendering/SHPolygonNode.hpp"

#include "library/base/KTLog.hpp"
#include "library/geometry/KTBoundingRect.hpp"
#include "library/geometry/KTPolygon.hpp"
#include "rendering/SHDrawing.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The kernel's tolerances are in absolute units; a copy of the outline scaled to this span is
// triangulated, so that a node's outline in points, pixels or unit coordinates is treated alike.
constexpr double kTriangulationSpan = 10;

} // namespace

// The width goes through its setter so that a NaN or negative width becomes 0; the vertices are
// set last, which computes the fill and the content size.
SHPolygonNode::SHPolygonNode(std::vector<CGPoint> vertices, SHColour fillColour, double borderWidth, SHColour borderColour)
    : fillColour_(fillColour), borderColour_(borderColour)
{
    setBorderWidth(borderWidth);
    setVertices(std::move(vertices));
}

void SHPolygonNode::setVertices(std::vector<CGPoint> vertices)
{
    // Dropped before triangulating so that a NaN corner never reaches the bounds or the kernel;
    // the remaining corners keep their order.
    std::erase_if(vertices, [](CGPoint p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
    vertices_ = std::move(vertices);
    fillTriangles_ = triangulate(vertices_);
    // An empty fill with three or more corners means the kernel found no ears; fewer than three
    // corners is silent, since triangulate returns nothing for them.
    if (fillTriangles_.empty() && vertices_.size() >= 3)
        KTLog::print("WARNING: A polygon node's outline of " + std::to_string(vertices_.size()) +
                     " corners crosses itself or encloses nothing - only its border is drawn.\n");
    // The maxima start at zero, so the size is measured from the origin, not from the minimum
    // corner: corners (-5, 2) and (10, 8) give 10 by 8, and an all-negative outline gives 0 by 0.
    double maxX = 0, maxY = 0;
    for (CGPoint p : vertices_) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    setContentSize({maxX, maxY});
}

void SHPolygonNode::setFillColour(SHColour colour)
{
    fillColour_ = colour;
    setNeedsRedraw();
}

void SHPolygonNode::setBorderWidth(double width)
{
    // Infinite or NaN widths become 0 (no border) and negative ones clamp to 0: -3 gives 0, 2.5
    // stays 2.5.
    borderWidth_ = std::isfinite(width) ? std::max(0.0, width) : 0.0;
    setNeedsRedraw();
}

void SHPolygonNode::setBorderColour(SHColour colour)
{
    borderColour_ = colour;
    setNeedsRedraw();
}

std::vector<float> SHPolygonNode::triangulate(const std::vector<CGPoint>& input)
{
    std::vector<float> out;
    // Fewer than three corners enclose nothing.
    if (input.size() < 3)
        return out;
    std::vector<KTVector2> vertices;
    vertices.reserve(input.size());
    for (CGPoint p : input)
        vertices.emplace_back(p);
    const KTBoundingRect bounds(vertices);
    const double extent = std::max(bounds.width(), bounds.height());
    // Written as !(extent > 0) so that a NaN extent is refused too; a zero extent (all corners on
    // one point) or an infinite one gives no fill.
    if (!(extent > 0) || !std::isfinite(extent))
        return out;
    // One factor for both axes keeps the proportions: bounds (100, 50) to (300, 150) give extent
    // 200 and factor 0.05, so the corner (300, 150) maps to (10, 5).
    const double factor = kTriangulationSpan / extent;
    const QVVector2 origin {bounds.xMin(), bounds.yMin()};
    for (KTVector2& v : vertices)
        v.setVector2((v.vector2() - origin) * factor);
    // The ears come counter-clockwise whatever the winding; none when the outline is not simple.
    const KTPolygon polygon(std::move(vertices));
    // Each ear gives three corners of two floats each.
    out.reserve(polygon.ears().size() * 6);
    for (const KTTriangle& ear : polygon.ears())
        for (const KTVector2& corner : ear.triangleVertices()) {
            // Undoes the normalisation, so the triangles come out in the caller's coordinates.
            const QVVector2 p = corner.vector2() / factor + origin;
            out.push_back(static_cast<float>(p.x));
            out.push_back(static_cast<float>(p.y));
        }
    return out;
}

void SHPolygonNode::draw()
{
    // The displayed opacity already includes the cascading ancestors, as left by the last visit.
    float opacity = static_cast<float>(displayedOpacity());
    if (!fillTriangles_.empty() && fillColour_.a > 0) {
        SHColour c = fillColour_;
        c.a *= opacity;
        SHDrawing::drawShape(fillTriangles_, SHPrimitive::Triangles, c);
    }
    // With exactly two corners the loop below draws the segment twice, once each way.
    if (borderWidth_ <= 0 || vertices_.size() < 2 || borderColour_.a <= 0)
        return;
    // One quad per edge, lengthened by half the width at both ends so that corners close.
    std::vector<float> quads;
    double half = borderWidth_ / 2;
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        // The modulo closes the outline: the last corner joins the first.
        CGPoint a = vertices_[i], b = vertices_[(i + 1) % vertices_.size()];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        // Repeated corners give zero-length edges, which are skipped so that nothing is divided by
        // zero.
        if (len == 0)
            continue;
        // (ux, uy) is half the width along the edge, and (-uy, ux) is half the width across it, to
        // the left.
        double ux = dx / len * half, uy = dy / len * half;
        // Edge (0,0) to (10,0) at width 2: half 1, u (1,0), giving corners (-1,1), (-1,-1), (11,1)
        // and (11,-1).
        CGPoint p[4] = {{a.x - ux - uy, a.y - uy + ux}, {a.x - ux + uy, a.y - uy - ux}, {b.x + ux - uy, b.y + uy + ux}, {b.x + ux + uy, b.y + uy - ux}};
        // Triangles 0-1-2 and 1-3-2 split the quad along its diagonal.
        for (int k : {0, 1, 2, 1, 3, 2}) {
            quads.push_back(static_cast<float>(p[k].x));
            quads.push_back(static_cast<float>(p[k].y));
        }
    }
    SHColour c = borderColour_;
    c.a *= opacity;
    // All edges go out in one draw call.
    SHDrawing::drawShape(quads, SHPrimitive::Triangles, c);
}
