/*
 * Tests SHPolygonNode::triangulate by area. Its result is a flat list of floats, six per triangle,
 * which must add up to the polygon's shoelace area whichever way the outline winds, with every
 * triangle wound the same way. Degenerate or self-crossing outlines must give an empty list, and
 * polygonWithVertices must drop vertices that are not finite.
 */
#include "rendering/SHPolygonNode.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Shoelace formula, wrapping from the last vertex to the first; positive for counter-clockwise
// outlines. The triangle (0,0), (4,0), (0,3) gives 12 / 2 = 6.
double signedArea(const std::vector<CGPoint>& p)
{
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return a / 2;
}

// Reads the floats six at a time as three x, y corners; a is the cross product of the two edges
// from the first corner, twice the signed area. A trailing group shorter than six is skipped.
double trianglesArea(const std::vector<float>& xy)
{
    double total = 0;
    for (std::size_t i = 0; i + 5 < xy.size(); i += 6) {
        double a = (xy[i + 2] - xy[i]) * (xy[i + 5] - xy[i + 1]) - (xy[i + 4] - xy[i]) * (xy[i + 3] - xy[i + 1]);
        EXPECT_GE(a, 0) << "triangles keep one winding";
        total += a / 2;
    }
    return total;
}

// The points turned about the origin by the angle, then scaled.
std::vector<CGPoint> turned(std::vector<CGPoint> points, double degrees, double scale)
{
    const double angle = degrees * std::numbers::pi / 180, c = std::cos(angle), s = std::sin(angle);
    for (CGPoint& p : points)
        p = {(p.x * c - p.y * s) * scale, (p.x * s + p.y * c) * scale};
    return points;
}

struct ShapeRow {
    const char* name;
    std::vector<CGPoint> vertices;
};

void PrintTo(const ShapeRow& row, std::ostream* os) { *os << row.name; }

class Triangulation : public ::testing::TestWithParam<ShapeRow> {};

// The fill covers the polygon exactly: its triangles add up to the polygon's area, either winding.
TEST_P(Triangulation, ConservesArea)
{
    // Copied so the loop can reverse it and triangulate the opposite winding.
    std::vector<CGPoint> vertices = GetParam().vertices;
    for (int winding = 0; winding < 2; ++winding) {
        auto triangles = SHPolygonNode::triangulate(vertices);
        // n corners give n - 2 triangles of six floats each, collinear corners included: the
        // square gives 2 triangles and 12 floats.
        EXPECT_EQ(triangles.size(), (vertices.size() - 2) * 6);
        const double area = std::abs(signedArea(vertices));
        // The tolerance is relative to the area, so the tiny and the huge L shapes are held to the
        // same standard.
        EXPECT_NEAR(trianglesArea(triangles), area, 1e-5 * area);
        std::reverse(vertices.begin(), vertices.end());
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Triangulation,
                         ::testing::Values(ShapeRow{"triangle", {{0, 0}, {4, 0}, {0, 3}}},
                                           ShapeRow{"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
                                           ShapeRow{"lShape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}},
                                           ShapeRow{"comb", {{0, 0}, {30, 0}, {30, 20}, {25, 20}, {25, 5}, {20, 5}, {20, 20},
                                                             {10, 20}, {10, 5}, {5, 5}, {5, 20}, {0, 20}}},
                                           ShapeRow{"collinearPoint", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}},
                                           // Three corners on one line, turned so that they are in line only to
                                           // within rounding; no ear may reach over the outside.
                                           ShapeRow{"cornersInLineTurned",
                                                    turned({{8, 11}, {7, 10}, {9, 8}, {11, 10}, {12, 10}}, 233, 100)},
                                           // The same outline in tiny and in huge units is filled alike.
                                           ShapeRow{"lShapeTiny", turned({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 0, 1e-5)},
                                           ShapeRow{"lShapeHuge", turned({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 0, 1e6)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SHPolygonNode, OutlinesThatAreNotSimpleFillNothing)
{
    const std::vector<std::pair<const char*, std::vector<CGPoint>>> rows = {
        {"none", {}},
        {"two corners", {{0, 0}, {1, 1}}},
        {"all in line", {{0, 0}, {5, 0}, {10, 0}}},
        {"all in one place", {{3, 3}, {3, 3}, {3, 3}}},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
        // A spike that runs out and back along one line encloses nothing beyond the square.
        {"spike out and back", {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 15}, {5, 10}, {0, 10}}},
    };
    for (const auto& [name, vertices] : rows)
        EXPECT_TRUE(SHPolygonNode::triangulate(vertices).empty()) << name;
    // The NaN corner is removed, leaving three corners whose bounds give the 4 by 3 content size.
    auto node = SHPolygonNode::polygonWithVertices({{0, 0}, {NAN, 1}, {4, 0}, {4, 3}}, {1, 1, 1, 1});
    EXPECT_EQ(node->vertices().size(), 3u) << "non-finite vertices are dropped";
    EXPECT_EQ(node->contentSize(), (CGSize{4, 3}));
}

} // namespace
