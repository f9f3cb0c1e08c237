/*
 * Tests the KTVerts generators and the KTVertGroup that collects them. Each generator is checked
 * for the shader type it picks, its primitive, its vertex count and its first position, and exact
 * vertex and texture-coordinate values are traced for capped lines, texture flips and triangles.
 * The drawing fixture then renders the arrays offscreen and compares pixels. Pictures are made in
 * memory and added to the shared texture cache under a name, and a generator loads them by that
 * name, so each test that needs one adds it before it generates.
 */
#include "rendering/KTVerts.hpp"

#include "SceneHostTestSupport.hpp"
#include "library/colour/KTColourRGBA.hpp"
#include "rendering/KTScenicUtilities.hpp"
#include "rendering/KTVertGroup.hpp"
#include "rendering/SHNode.hpp"
#include "rendering/SHShaderCache.hpp"
#include "rendering/SHTextureCache.hpp"
#include "support/TestHome.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Opaque colours. The generators given two colours make per-vertex colour data, and the ones given
// one colour keep it as a uniform.
const KTColourRGBA kRed(1, 0, 0, 1);
const KTColourRGBA kBlue(0, 0, 1, 1);

::testing::AssertionResult vertexNear(const GLKVector2& actual, double x, double y)
{
    // Checks each axis on its own within 1e-4, which absorbs the float rounding of the
    // trigonometric generators. A failure prints both points.
    if (std::fabs(actual.x - x) <= 1e-4 && std::fabs(actual.y - y) <= 1e-4)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << x << ", " << y << ")";
}

// A node that draws vertex arrays in its own coordinates (points of the render target).
class VertsNode : public SHNode {
public:
    // Set by each test and called from draw only when it is set, so the test's draw calls run
    // inside the node's rendering.
    std::function<void()> drawing;
    void draw() override
    {
        if (drawing)
            drawing();
    }
};

// A texture made in memory under a picture name, so generators can load it by name.
void addSolidTexture(const std::string& name, SHPixel pixel)
{
    // A 4x4 image of 16 equal pixels. Adding the same name again in a later test replaces nothing
    // the tests depend on, because every image under one name has the same colour.
    SHTextureCache::shared().addImage(std::make_shared<SHImage>(4, 4, std::vector<SHPixel>(16, pixel)), name);
}

} // namespace

TEST(KTVerts, GeneratorsMakeTheStatedKindsCountsAndFirstVertices)
{
    // One generator call and what it must produce. The count must match both numberOfVerts and the
    // vertices allocated in the position data.
    struct Row {
        const char* name;
        std::function<void(KTVerts&)> generate;
        KTVertsShaderType type;
        SHPrimitive primitive;
        std::int32_t count;
        GLKVector2 first;
    };
    // An L-shaped hexagon, concave at (1, 1). The non-convex generator cuts it into 6 - 2 = 4
    // triangles of 3 vertices each, hence 12 vertices. The convex generator fans its 6 corners
    // from the first.
    KTPolygon lShape({KTVector2(0, 0), KTVector2(2, 0), KTVector2(2, 1), KTVector2(1, 1), KTVector2(1, 2), KTVector2(0, 2)});
    addSolidTexture("kt-verts-test-white.png", {255, 255, 255, 255});
    Row rows[] = {
        {"capped line", [](KTVerts& v) { v.generateLineWithStartPoint({0, 0}, {4, 0}, 0.5, true, true, 10, kRed); },
         KTVertsShaderTypePosition_uColor, SHPrimitive::TriangleStrip, 48, {0, 0}},
        {"plain line", [](KTVerts& v) { v.generateLineWithStartPoint({0, 0}, {4, 0}, 0.5, kRed); },
         KTVertsShaderTypePosition_uColor, SHPrimitive::TriangleStrip, 4, {0, -0.5}},
        {"convex polygon", [&](KTVerts& v) { v.generatePolygonWithConvexPolygon(lShape, kRed); },
         KTVertsShaderTypePosition_uColor, SHPrimitive::TriangleFan, 6, {0, 0}},
        {"non-convex polygon", [&](KTVerts& v) { v.generatePolygonWithNonConvexPolygon(lShape, kRed); },
         KTVertsShaderTypePosition_uColor, SHPrimitive::Triangles, 12, {}},
        {"rect", [](KTVerts& v) { v.generateWithRect(CGRect{{1, 2}, {3, 4}}, kRed); },
         KTVertsShaderTypePosition_uColor, SHPrimitive::TriangleFan, 4, {1, 2}},
        {"rect of corner colours", [](KTVerts& v) { v.generateWithRectLeftColourRightColour(CGRect{{1, 2}, {3, 4}}, kRed, kBlue); },
         KTVertsShaderTypePositionColor, SHPrimitive::TriangleFan, 4, {1, 2}},
        {"textured rect", [](KTVerts& v) { v.generateWithRect(CGRect{{1, 2}, {3, 4}}, "kt-verts-test-white.png", kRed); },
         KTVertsShaderTypePositionTexture_uColor, SHPrimitive::TriangleFan, 4, {1, 2}},
        {"rectangle ring", [](KTVerts& v) { v.generateRectangleRingWithRect(CGRect{{1, 2}, {3, 4}}, 0.5, kRed); },
         KTVertsShaderTypePosition_uColor, SHPrimitive::TriangleStrip, 10, {1, 2}},
        {"circle", [](KTVerts& v) { v.generateCircleWithRadius(2, {1, 1}, 12, kRed); },
         KTVertsShaderTypePosition_uColor, SHPrimitive::TriangleFan, 14, {1, 1}},
        {"shaded circle", [](KTVerts& v) { v.generateCircleWithRadius(2, {1, 1}, 12, kRed, kBlue, {0.5, 0}); },
         KTVertsShaderTypePositionColor, SHPrimitive::TriangleFan, 14, {1.5, 1}},
        {"ring", [](KTVerts& v) { v.generateRingWithInnerRadius(1, 2, {0, 0}, 8, kRed, kBlue); },
         KTVertsShaderTypePositionColor, SHPrimitive::TriangleStrip, 18, {2, 0}},
        {"ellipse", [](KTVerts& v) { v.generateWithEllipse(KTEllipse({0, 0}, 2, 1), 16, kRed); },
         KTVertsShaderTypePosition_uColor, SHPrimitive::TriangleFan, 18, {0, 0}},
        {"spline line", [](KTVerts& v) {
             // The plain line's first vertex is P + r (d.y, -d.x) / |d| with d = (4, 0) and r =
             // 0.5, which is (0, -0.5), so 0.5 acts as the offset from the centre line. The circle
             // rows give 12 segments + 2 = 14 vertices and the ring gives 8 segments to 18. The
             // shaded circle's last argument moves the fan's first vertex from (1, 1) to (1.5, 1).
             v.generateLineWithKTSpline(KTSpline::asLineWithKTVector2Array(std::vector<KTVector2>{KTVector2(0, 0), KTVector2(1, 0), KTVector2(1, 1)}), 0.1, 4, kRed);
         },
         KTVertsShaderTypePosition_uColor, SHPrimitive::TriangleStrip, 2 * 12 + 2, {0, -0.1}},
    };
    // A fresh KTVerts for each row, so no buffers or shader type carry over from one generator to
    // the next.
    for (const Row& row : rows) {
        KTVerts verts;
        row.generate(verts);
        EXPECT_EQ(verts.shaderType(), row.type) << row.name;
        EXPECT_EQ(verts.primitive(), row.primitive) << row.name;
        EXPECT_EQ(verts.numberOfVerts(), row.count) << row.name;
        // Asserted rather than expected, because the checks below dereference the position data.
        ASSERT_NE(verts.positionGLVertData(), nullptr) << row.name;
        EXPECT_EQ(verts.positionGLVertData()->numberOfAllocatedVerts(), row.count) << row.name;
        // The triangulation's first corner depends on the ear order, tested with the polygons.
        if (std::string(row.name) != "non-convex polygon") {
            EXPECT_TRUE(vertexNear(verts.positionGLVertData()->vertData2D()[0], row.first.x, row.first.y)) << row.name;
        }
        // Colour data must exist only for the per-vertex colour shader, and texture data only for
        // the textured shader.
        EXPECT_EQ(verts.colorGLVertData() != nullptr, row.type == KTVertsShaderTypePositionColor) << row.name;
        EXPECT_EQ(verts.textureGLVertData() != nullptr, row.type == KTVertsShaderTypePositionTexture_uColor) << row.name;
    }
}

TEST(KTVerts, CappedLineSweepsAroundBothEnds)
{
    KTVerts verts;
    verts.generateLineWithStartPoint({0, 0}, {4, 0}, 0.5, true, true, 10, kRed);
    // v[0] is the start centre (0, 0), as the first test checks. The front cap covers indices 0 to
    // 21, the body 22 to 25, and the back cap 26 to 47, which together make the 48 vertices.
    const GLKVector2* v = verts.positionGLVertData()->vertData2D();
    // Front cap: from the left side (0, 0.5) round the back (-0.5, 0) to the right side (0, -0.5).
    EXPECT_TRUE(vertexNear(v[1], 0, 0.5));
    EXPECT_TRUE(vertexNear(v[11], -0.5, 0));
    EXPECT_TRUE(vertexNear(v[21], 0, -0.5));
    // Body: the first then the second normal point, P + r (d.y, -d.x) / |d| and P - r (d.y, -d.x) / |d|,
    // so the strip carries on from where the front cap ended.
    EXPECT_TRUE(vertexNear(v[22], 0, -0.5));
    EXPECT_TRUE(vertexNear(v[23], 0, 0.5));
    // v[24] is (4, -0.5), so the end pair keeps the start pair's order.
    EXPECT_TRUE(vertexNear(v[25], 4, 0.5));
    // Back cap: from the right side round the front (4.5, 0) to the left side.
    EXPECT_TRUE(vertexNear(v[26], 4, 0));
    EXPECT_TRUE(vertexNear(v[27], 4, -0.5));
    EXPECT_TRUE(vertexNear(v[37], 4.5, 0));
    EXPECT_TRUE(vertexNear(v[47], 4, 0.5));
}

TEST(KTVerts, TextureCoordinatesAndFlips)
{
    addSolidTexture("kt-verts-test-white.png", {255, 255, 255, 255});
    KTVerts quad;
    std::vector<KTVector2> corners{KTVector2(0, 0), KTVector2(1, 0), KTVector2(1, 1), KTVector2(0, 1)};
    // The four corners go (0,0), (1,0), (1,1), (0,1).
    quad.generateTexturedQuadrilateralWithKTVector2Array(corners, "kt-verts-test-white.png", kRed);
    const GLKVector2* uv = quad.textureGLVertData()->texCoordData();
    // The first corner maps to u 0, v 1, and the opposite corner uv[2] maps to (1, 0).
    EXPECT_TRUE(vertexNear(uv[0], 0, 1));
    EXPECT_TRUE(vertexNear(uv[2], 1, 0));
    // The x flip takes u to 1 - u, so (0, 1) becomes (1, 1). The y flip then takes v to 1 - v,
    // giving (1, 0).
    quad.flipXTextureCoords();
    EXPECT_TRUE(vertexNear(quad.textureGLVertData()->texCoordData()[0], 1, 1));
    quad.flipYTextureCoords();
    EXPECT_TRUE(vertexNear(quad.textureGLVertData()->texCoordData()[0], 1, 0));

    // Three points generate nothing and leave the quadrilateral as it was.
    std::string out = captureStdout([&] {
        quad.generateTexturedQuadrilateralWithKTVector2Array(std::span(corners).first(3), "kt-verts-test-white.png", kBlue);
    });
    EXPECT_EQ(out, "WARNING: Cannot generate textured quadrilateral - need at least 4 vertices.");
    EXPECT_EQ(quad.numberOfVerts(), 4);
    // The colour stays red, so the rejected call did not apply kBlue either.
    EXPECT_FLOAT_EQ(quad.uniformColourGL()[0], 1.0f);

    // Flipping an array without texture coordinates changes nothing.
    KTVerts plain;
    plain.generateWithRect(CGRect{{0, 0}, {1, 1}}, kRed);
    plain.flipYTextureCoords();
    EXPECT_EQ(plain.textureGLVertData(), nullptr);

    // Triangles take texture coordinates from their place in the rectangle, flipped in v.
    KTVerts tiles;
    // For the vertex (2, 0) inside bounds (0, 0) to (2, 4), u = 2 / 2 = 1 and v = 1 - 0 / 4 = 1.
    // For (0, 4), u = 0 and v = 1 - 4 / 4 = 0.
    KTTriangle triangle({0, 0}, {2, 0}, {0, 4});
    KTBoundingRect bounds(QVVector2{0, 0}, QVVector2{2, 4});
    tiles.generateWithKTTriangleArray(std::span(&triangle, 1), "kt-verts-test-white.png", bounds, true, kRed);
    EXPECT_TRUE(vertexNear(tiles.textureGLVertData()->texCoordData()[1], 1, 1));
    EXPECT_TRUE(vertexNear(tiles.textureGLVertData()->texCoordData()[2], 0, 0));
}

TEST(KTVerts, ShaderTypesAndTheirPrograms)
{
    KTVerts verts;
    // A new array has no shader type. Drawing it prints the warning with code 0 and draws nothing.
    EXPECT_EQ(verts.shaderType(), KTVertsShaderTypeNone);
    std::string out = captureStdout([&] { verts.drawVerts(); });
    EXPECT_EQ(out, "WARNING: Unknown shader (0) - verts were not drawn.\n");

    verts.setShaderType(KTVertsShaderTypeCustomShaderAdd_PositionTexture_uColor);
    auto program = verts.shaderProgram();
    ASSERT_NE(program, nullptr);
    // The custom additive type takes its program from the shared shader cache under its key.
    EXPECT_EQ(program, SHShaderCache::shared().programForKey(kKTCustomShaderAddKey));
    verts.setShaderType(KTVertsShaderTypeCustomShaderAdd_PositionTexture_uColor);
    EXPECT_EQ(verts.shaderProgram(), program) << "setting the same type keeps the program";

    // A value outside the known types prints a warning and leaves the array with no program.
    out = captureStdout([&] { verts.setShaderType(static_cast<KTVertsShaderType>(9)); });
    EXPECT_EQ(out, "WARNING: Unknown shader type - cannot get shader program key.");
    EXPECT_EQ(verts.shaderProgram(), nullptr);
}

TEST(KTVertGroup, LinesArrowsAndCaps)
{
    KTSpline spline = KTSpline::asLineWithKTVector2Array(std::vector<KTVector2>{KTVector2(0, 0), KTVector2(2, 0), KTVector2(2, 2)});
    KTVertGroup lines;
    lines.addLineVertsWithBeziersFromSpline(spline, 0.1, 2, true, false, 4, kRed);
    // The group holds one KTVerts per bezier of the spline.
    ASSERT_EQ(lines.verts().size(), static_cast<std::size_t>(spline.numberOfBeziers()));
    // Unconnected curves each get both caps: 10 + 6 + 10 vertices.
    EXPECT_EQ(lines.verts()[1]->numberOfVerts(), 26);

    KTVertGroup connected;
    connected.addLineVertsWithBeziersFromSpline(spline, 0.1, 2, true, true, 4, kRed);
    EXPECT_EQ(connected.verts()[0]->numberOfVerts(), 26);
    // The connected group gives only its first curve both caps (10 + 6 + 10). Each later curve
    // adds its back cap (6 + 10).
    EXPECT_EQ(connected.verts()[1]->numberOfVerts(), 16) << "a connected curve has only its back cap";

    KTVertGroup arrow;
    arrow.addArrowLineVertsWithSpline(spline, 0.05, 4, 1.0, 0.9, 0.3, 4, true, kRed);
    // Indexes 1 to 4 are the head lines that follow the main line at index 0.
    ASSERT_EQ(arrow.verts().size(), 5u) << "the line and two heads of two lines each";
    // A head line starts at the tip with its cap (the chain is closed, so t = 1 is back at the start).
    const GLKVector2* head = arrow.verts()[1]->positionGLVertData()->vertData2D();
    QVVector2 tip = spline.interpolatedValueContinuousAtT(1.0);
    EXPECT_TRUE(vertexNear(head[0], tip.x, tip.y));
    // Each head line is one cap of 10 vertices plus a 4-vertex body.
    EXPECT_EQ(arrow.verts()[1]->numberOfVerts(), 10 + 4);
    // Removing by index drops that one entry and leaves the other four.
    arrow.removeVertsAtIndex(0);
    EXPECT_EQ(arrow.verts().size(), 4u);
    arrow.removeAllVerts();
    EXPECT_TRUE(arrow.verts().empty());
}

class KTVertsDrawing : public ::testing::Test {
protected:
    // Each drawing test needs an offscreen GL context. It then resets the shared scene host so
    // that state from earlier tests does not reach the render.
    void SetUp() override
    {
        TESSALY_NEED_OFFSCREEN_GL();
        resetSceneHost();
    }
};

TEST_F(KTVertsDrawing, EachShaderTypeDrawsItsPixels)
{
    addSolidTexture("kt-verts-test-green.png", {0, 255, 0, 255});
    addSolidTexture("kt-verts-test-grey.png", {100, 100, 100, 200});
    // Five arrays side by side in 10-unit columns on a 60 by 10 target. The sixth column, x 50 to
    // 60, stays the black background.
    KTVerts fan, strip, textured, tinted, additive;
    fan.generateWithRect(CGRect{{0, 0}, {10, 10}}, kRed);
    // A vertex-colour strip: a ring from radius 0 out to 8 is a disc drawn as a strip.
    strip.generateRingWithInnerRadius(0, 8, {15, 5}, 24, kBlue, kBlue);
    textured.generateWithRect(CGRect{{20, 0}, {10, 10}}, "kt-verts-test-green.png", KTColourRGBA(1, 1, 1, 1));
    // The uniform colour multiplies the texture sample, so 255 x 0.5 gives a green of about 128.
    tinted.generateWithRect(CGRect{{30, 0}, {10, 10}}, "kt-verts-test-green.png", KTColourRGBA(0.5, 0.5, 0.5, 1));
    // The additive tint: grey sample plus (0.2, 0, 0), alpha 200/255 x 1.
    std::vector<KTVector2> corners{KTVector2(40, 0), KTVector2(50, 0), KTVector2(50, 10), KTVector2(40, 10)};
    additive.generateTexturedQuadrilateralWithKTVector2Array(corners, "kt-verts-test-grey.png", KTColourRGBA(0.2, 0, 0, 1));
    // Switching the shader after generating keeps the texture coordinates and uses the tint
    // additively instead of multiplying by it.
    additive.setShaderType(KTVertsShaderTypeCustomShaderAdd_PositionTexture_uColor);

    VertsNode node;
    node.drawing = [&] {
        fan.drawVerts();
        strip.drawVerts();
        textured.drawVerts();
        tinted.drawVerts();
        additive.drawVerts();
    };
    // Rendered over opaque black, which the translucent additive quad blends onto.
    auto image = renderNode(node, 60, 10, SHColour{0, 0, 0, 1});
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 5, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 15, 5), {0, 0, 255, 255}));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 25, 5), {0, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 35, 5), {0, 128, 0, 255}));
    // (100/255 + 0.2) = 0.592 red over black at alpha 200/255: about 119; green and blue 100 x 200/255.
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 45, 5), {119, 78, 78, 255}, 4));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 55, 5), {0, 0, 0, 255}));
}

TEST_F(KTVertsDrawing, TranslucentColoursBlendOverWhatIsThere)
{
    KTVerts under, over;
    // The opaque blue square covers the whole 20 by 20 target, so the white background never
    // shows.
    under.generateWithRect(CGRect{{0, 0}, {20, 20}}, KTColourRGBA(0, 0, 1, 1));
    over.generateCircleWithRadius(5, {10, 10}, 24, KTColourRGBA(1, 0, 0, 0.5));
    VertsNode node;
    node.drawing = [&] {
        under.drawVerts();
        over.drawVerts();
    };
    auto image = renderNode(node, 20, 20, SHColour{1, 1, 1, 1});
    ASSERT_NE(image, nullptr);
    // Half-opaque red over blue gives 0.5 x 255 on red and on blue, about 128 each.
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 10, 10), {128, 0, 128, 255}));
    EXPECT_TRUE(pixelNear(pixelAtPoint(*image, 1, 1), {0, 0, 255, 255}));
}
