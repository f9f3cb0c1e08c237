#include "rendering/SHPolygonNode.hpp"

#include "rendering/SHDrawing.hpp"

#include <algorithm>
#include <cmath>

namespace {

double cross(CGPoint o, CGPoint a, CGPoint b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool insideTriangle(CGPoint p, CGPoint a, CGPoint b, CGPoint c)
{
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

} // namespace

SHPolygonNode::SHPolygonNode(std::vector<CGPoint> vertices, SHColour fillColour, double borderWidth, SHColour borderColour)
    : fillColour_(fillColour), borderColour_(borderColour)
{
    setBorderWidth(borderWidth);
    setVertices(std::move(vertices));
}

void SHPolygonNode::setVertices(std::vector<CGPoint> vertices)
{
    std::erase_if(vertices, [](CGPoint p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
    vertices_ = std::move(vertices);
    fillTriangles_ = triangulate(vertices_);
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
    if (input.size() < 3)
        return out;
    double area = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const CGPoint& a = input[i];
        const CGPoint& b = input[(i + 1) % input.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // Ear clipping on a counter-clockwise copy.
    std::vector<CGPoint> poly = input;
    if (area < 0)
        std::reverse(poly.begin(), poly.end());
    auto emit = [&out](CGPoint a, CGPoint b, CGPoint c) {
        for (CGPoint p : {a, b, c}) {
            out.push_back(static_cast<float>(p.x));
            out.push_back(static_cast<float>(p.y));
        }
    };
    std::size_t guard = poly.size() * poly.size();
    while (poly.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            CGPoint a = poly[(i + poly.size() - 1) % poly.size()], b = poly[i], c = poly[(i + 1) % poly.size()];
            if (cross(a, b, c) <= 0)
                continue; // reflex or flat corner
            bool empty = true;
            for (std::size_t j = 0; j < poly.size() && empty; ++j) {
                const CGPoint& p = poly[j];
                if (p == a || p == b || p == c)
                    continue;
                empty = !insideTriangle(p, a, b, c);
            }
            if (!empty)
                continue;
            emit(a, b, c);
            poly.erase(poly.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped)
            break; // self-intersecting or degenerate: fill what was found
    }
    if (poly.size() == 3)
        emit(poly[0], poly[1], poly[2]);
    return out;
}

void SHPolygonNode::draw()
{
    float opacity = static_cast<float>(displayedOpacity());
    if (!fillTriangles_.empty() && fillColour_.a > 0) {
        SHColour c = fillColour_;
        c.a *= opacity;
        SHDrawing::drawShape(fillTriangles_, SHPrimitive::Triangles, c);
    }
    if (borderWidth_ <= 0 || vertices_.size() < 2 || borderColour_.a <= 0)
        return;
    // One quad per edge, lengthened by half the width at both ends so that corners close.
    std::vector<float> quads;
    double half = borderWidth_ / 2;
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        CGPoint a = vertices_[i], b = vertices_[(i + 1) % vertices_.size()];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len == 0)
            continue;
        double ux = dx / len * half, uy = dy / len * half;
        CGPoint p[4] = {{a.x - ux - uy, a.y - uy + ux}, {a.x - ux + uy, a.y - uy - ux}, {b.x + ux - uy, b.y + uy + ux}, {b.x + ux + uy, b.y + uy - ux}};
        for (int k : {0, 1, 2, 1, 3, 2}) {
            quads.push_back(static_cast<float>(p[k].x));
            quads.push_back(static_cast<float>(p[k].y));
        }
    }
    SHColour c = borderColour_;
    c.a *= opacity;
    SHDrawing::drawShape(quads, SHPrimitive::Triangles, c);
}
