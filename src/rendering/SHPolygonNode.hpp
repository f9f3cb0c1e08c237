#pragma once

#include "rendering/SHColour.hpp"
#include "rendering/SHNode.hpp"

#include <vector>

// A filled polygon with an optional border, in its content space. The vertices may be convex or
// not, in either winding (the fill is the kernel's ear clipping); an outline that crosses itself or
// encloses nothing has no fill, with a warning, and only its border is drawn.
// The border is drawn centred on each edge. The content size is the vertices' bounding box from
// the origin.
class SHPolygonNode : public SHNode {
public:
    SHPolygonNode(std::vector<CGPoint> vertices, SHColour fillColour, double borderWidth = 0, SHColour borderColour = {});

    static std::shared_ptr<SHPolygonNode> polygonWithVertices(std::vector<CGPoint> vertices, SHColour fillColour,
                                                              double borderWidth = 0, SHColour borderColour = {})
    {
        return std::make_shared<SHPolygonNode>(std::move(vertices), fillColour, borderWidth, borderColour);
    }

    const std::vector<CGPoint>& vertices() const { return vertices_; }
    // Non-finite vertices are dropped.
    void setVertices(std::vector<CGPoint> vertices);
    SHColour fillColour() const { return fillColour_; }
    void setFillColour(SHColour colour);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    SHColour borderColour() const { return borderColour_; }
    void setBorderColour(SHColour colour);

    // Triangles (three xy pairs each, counter-clockwise) covering a simple polygon of either winding;
    // none for an outline that is not simple.
    static std::vector<float> triangulate(const std::vector<CGPoint>& vertices);

    void draw() override;

private:
    std::vector<CGPoint> vertices_;
    std::vector<float> fillTriangles_;
    SHColour fillColour_;
    double borderWidth_ = 0;
    SHColour borderColour_;
};
