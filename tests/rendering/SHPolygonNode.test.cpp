#include "rendering/SHPolygonNode.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>

namespace {

double signedArea(const std::vector<CGPoint>& p)
{
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return a / 2;
}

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

struct ShapeRow {
    const char* name;
    std::vector<CGPoint> vertices;
};

void PrintTo(const ShapeRow& row, std::ostream* os) { *os << row.name; }

class Triangulation : public ::testing::TestWithParam<ShapeRow> {};

// The fill covers the polygon exactly: its triangles add up to the polygon's area, either winding.
TEST_P(Triangulation, ConservesArea)
{
    std::vector<CGPoint> vertices = GetParam().vertices;
    for (int winding = 0; winding < 2; ++winding) {
        auto triangles = SHPolygonNode::triangulate(vertices);
        EXPECT_EQ(triangles.size(), (vertices.size() - 2) * 6);
        EXPECT_NEAR(trianglesArea(triangles), std::abs(signedArea(vertices)), 1e-3);
        std::reverse(vertices.begin(), vertices.end());
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Triangulation,
                         ::testing::Values(ShapeRow{"triangle", {{0, 0}, {4, 0}, {0, 3}}},
                                           ShapeRow{"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
                                           ShapeRow{"lShape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}},
                                           ShapeRow{"comb", {{0, 0}, {30, 0}, {30, 20}, {25, 20}, {25, 5}, {20, 5}, {20, 20},
                                                             {10, 20}, {10, 5}, {5, 5}, {5, 20}, {0, 20}}},
                                           ShapeRow{"collinearPoint", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SHPolygonNode, DegenerateInputFillsNothingAndNeverHangs)
{
    EXPECT_TRUE(SHPolygonNode::triangulate({}).empty());
    EXPECT_TRUE(SHPolygonNode::triangulate({{0, 0}, {1, 1}}).empty());
    // A bow tie crosses itself: whatever is filled, the call returns.
    SHPolygonNode::triangulate({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    auto node = SHPolygonNode::polygonWithVertices({{0, 0}, {NAN, 1}, {4, 0}, {4, 3}}, {1, 1, 1, 1});
    EXPECT_EQ(node->vertices().size(), 3u) << "non-finite vertices are dropped";
    EXPECT_EQ(node->contentSize(), (CGSize{4, 3}));
}

} // namespace
