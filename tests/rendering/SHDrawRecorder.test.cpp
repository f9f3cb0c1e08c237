// Batched drawing against drawing each array on its own: the same picture, pixel for pixel, in
// fewer calls, with the order kept wherever draws of different kinds overlap.
#include "SceneHostTestSupport.hpp"

#include "library/colour/KTColourRGBA.hpp"
#include "rendering/KTVerts.hpp"
#include "rendering/SHDrawBatches.hpp"
#include "rendering/SHDrawCache.hpp"
#include "rendering/SHDrawRecorder.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHMatrixStack.hpp"
#include "rendering/SHTexture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const KTColourRGBA kRed(1, 0, 0, 1);
const KTColourRGBA kHalfBlue(0, 0, 1, 0.5);
const KTColourRGBA kGreen(0, 0.8, 0.2, 0.75);

// A small picture with an opaque centre, a see-through edge and a gradient, so that filtering
// at its edges shows.
std::shared_ptr<SHTexture> checkerTexture()
{
    std::vector<SHPixel> pixels;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            const bool edge = x == 0 || y == 0 || x == 8 || y == 5;
            pixels.push_back({static_cast<std::uint8_t>(x * 28), static_cast<std::uint8_t>(y * 40),
                              static_cast<std::uint8_t>((x + y) % 2 ? 220 : 30), static_cast<std::uint8_t>(edge ? 60 : 255)});
        }
    return std::make_shared<SHTexture>(std::make_shared<SHImage>(9, 6, std::move(pixels)));
}

class SHDrawRecorderTest : public OffscreenDrawingTest {
protected:
    // The picture of the drawing, drawn as it is and drawn from batches, and the batches' calls.
    struct Pictures {
        std::shared_ptr<SHImage> direct;
        std::shared_ptr<SHImage> batched;
        std::size_t batches = 0;
    };
    static Pictures drawBothWays(const std::function<void()>& drawing)
    {
        Pictures pictures;
        DrawingNode direct;
        direct.drawing = drawing;
        pictures.direct = renderNode(direct, 120, 90);
        DrawingNode batched;
        batched.drawing = [&] {
            SHDrawCache cache;
            {
                SHDrawRecorder recording(cache);
                drawing();
                recording.finish();
            }
            pictures.batches = cache.batches()->batchCount();
            cache.batches()->draw();
        };
        pictures.batched = renderNode(batched, 120, 90);
        return pictures;
    }
};

TEST_F(SHDrawRecorderTest, BatchesDrawTheSamePictureAsTheArraysDrawnOneByOne)
{
    KTVerts square, ring, fan, strip;
    square.generateWithRect(CGRect{{10, 10}, {40, 30}}, kRed);
    ring.generateRectangleRingWithRect(CGRect{{30, 20}, {40, 30}}, 4, kHalfBlue);
    fan.generateCircleWithRadius(18, QVVector2{70, 50}, 20, kGreen);
    strip.generateLineWithStartPoint(QVVector2{5, 80}, QVVector2{110, 60}, 3, true, true, 8, kHalfBlue);
    auto texture = checkerTexture();
    const float quad[8] = {40, 30, 76, 30, 40, 54, 76, 54};
    const float uv[8] = {0, 1, 1, 1, 0, 0, 1, 0};
    auto pictures = drawBothWays([&] {
        square.drawVerts();
        ring.drawVerts();
        // A picture over both, in the atlas, then see-through colour over the picture.
        SHDrawing::drawTexturedQuad(*texture, quad, uv, SHColour{1, 1, 1, 0.9f}, {});
        fan.drawVerts();
        strip.drawVerts();
        SHDrawing::drawShape({50, 5, 100, 5, 50, 45}, SHPrimitive::Triangles, SHColour{0.2f, 0.3f, 0.9f, 0.4f});
    });
    ASSERT_TRUE(pictures.direct && pictures.batched);
    EXPECT_EQ(differingPixels(*pictures.direct, *pictures.batched), 0);
    // Arrays below the picture, the picture, the arrays above it, and the shape, whose alpha
    // accumulates by another blend than the arrays'.
    EXPECT_EQ(pictures.batches, 4u);
}

TEST_F(SHDrawRecorderTest, MovedArraysComeOutWhereTheMatrixPutThem)
{
    KTVerts square, disc;
    square.generateWithRect(CGRect{{-10, -10}, {20, 20}}, kRed);
    disc.generateCircleWithRadius(6, QVVector2{0, 0}, 24, kHalfBlue);
    auto pictures = drawBothWays([&] {
        SHMatrixStack& stack = SHMatrixStack::shared();
        for (int i = 0; i < 3; ++i) {
            stack.push();
            stack.translate(25.0f + 35 * i, 45);
            stack.rotateZ(20.0f * i);
            stack.scale(1 + 0.25f * i, 1);
            square.drawVerts();
            disc.drawVerts();
            stack.pop();
        }
    });
    ASSERT_TRUE(pictures.direct && pictures.batched);
    // Moving on the CPU rounds differently from moving on the GPU: an edge pixel may change.
    EXPECT_LE(differingPixels(*pictures.direct, *pictures.batched), 6);
    EXPECT_EQ(pictures.batches, 1u) << "colours only, in order within the one call";
}

// Which batch a draw goes into: separate draws of one kind share one call; a draw of another kind
// over them goes a level up, and so does a draw of the first kind over that one.
TEST_F(SHDrawRecorderTest, OnlyOverlapsWithOtherKindsOfDrawAddCalls)
{
    auto texture = checkerTexture();
    const float uv[8] = {0, 1, 1, 1, 0, 0, 1, 0};
    auto quadAt = [&](float x, float y) {
        const float quad[8] = {x, y, x + 20, y, x, y + 20, x + 20, y + 20};
        SHDrawing::drawTexturedQuad(*texture, quad, uv, SHColour{}, {});
    };
    auto squareAt = [](float x, float y) {
        SHDrawing::drawShape({x, y, x + 10, y, x, y + 10, x + 10, y + 10}, SHPrimitive::TriangleStrip, SHColour{1, 0, 0, 1});
    };
    struct Row {
        const char* name;
        std::function<void()> drawing;
        std::size_t calls;
    };
    const std::vector<Row> rows = {
        {"squares and pictures apart", [&] { squareAt(0, 0); quadAt(30, 0); squareAt(60, 0); quadAt(90, 0); }, 2},
        {"a picture over a square", [&] { squareAt(0, 0); quadAt(5, 5); squareAt(60, 60); }, 2},
        {"a square over the picture over a square", [&] { squareAt(0, 0); quadAt(5, 5); squareAt(15, 15); }, 3},
        {"squares over squares", [&] { squareAt(0, 0); squareAt(5, 5); squareAt(8, 8); }, 1},
    };
    for (const Row& row : rows) {
        auto pictures = drawBothWays(row.drawing);
        ASSERT_TRUE(pictures.direct && pictures.batched) << row.name;
        EXPECT_EQ(pictures.batches, row.calls) << row.name;
        EXPECT_EQ(differingPixels(*pictures.direct, *pictures.batched), 0) << row.name;
    }
}

TEST_F(SHDrawRecorderTest, WhatIsRecordedChangesWithWhatWouldBeDrawnAndOnlyWithThat)
{
    KTVerts square;
    square.generateWithRect(CGRect{{0, 0}, {10, 10}}, kRed);
    SHDrawCache cache;
    // Whether recording the square under a translation changed the cache's batches.
    auto changes = [&](float x) {
        SHMatrixStack::shared().push();
        SHMatrixStack::shared().translate(x, 0);
        {
            SHDrawRecorder recording(cache);
            square.drawVerts();
            recording.finish();
        }
        SHMatrixStack::shared().pop();
        return cache.lastRecordingChangedBatches();
    };
    EXPECT_TRUE(changes(0));
    EXPECT_FALSE(changes(0));
    EXPECT_FALSE(changes(40)) << "the matrix the recorder starts in is not recorded (a camera pan)";
    square.setUniformColour(kHalfBlue);
    EXPECT_TRUE(changes(0));
    square.generateWithRect(CGRect{{1, 0}, {10, 10}}, kHalfBlue);
    EXPECT_TRUE(changes(0)) << "new vertex data";
}

} // namespace
