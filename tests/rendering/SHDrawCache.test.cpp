// A draw cache kept across recordings: after each change to a drawing, its batches draw what the
// drawing draws on its own, and only the changed draws are gathered again.
#include "SceneHostTestSupport.hpp"

#include "library/colour/KTColourRGBA.hpp"
#include "rendering/KTVerts.hpp"
#include "rendering/SHDrawBatches.hpp"
#include "rendering/SHDrawCache.hpp"
#include "rendering/SHDrawRecorder.hpp"
#include "rendering/SHGLContext.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHMatrixStack.hpp"
#include "rendering/SHTexture.hpp"
#include "rendering/SHTextureAtlas.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const KTColourRGBA kRed(1, 0, 0, 1);
const KTColourRGBA kHalfBlue(0, 0, 1, 0.5);
const KTColourRGBA kGreen(0, 0.8, 0.2, 0.75);

std::shared_ptr<SHTexture> stripedTexture()
{
    std::vector<SHPixel> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.push_back({static_cast<std::uint8_t>(x * 30), 40, static_cast<std::uint8_t>(y % 2 ? 220 : 30), 200});
    return std::make_shared<SHTexture>(std::make_shared<SHImage>(8, 8, std::move(pixels)));
}

class SHDrawCacheTest : public OffscreenDrawingTest {};

// What a window does when its context is lost and made again: every GL object before is dead.
void loseContext()
{
    SHGLContext::contextWillBeDestroyed();
    SHGLContext::contextWasCreated();
}

TEST_F(SHDrawCacheTest, AfterEachChangeTheKeptBatchesDrawWhatTheDrawingDraws)
{
    // Two squares apart, a picture over the first, a fan apart from all of them.
    KTVerts first, second, fan, extra;
    first.generateWithRect(CGRect{{10, 10}, {30, 30}}, kRed);
    second.generateWithRect(CGRect{{80, 10}, {20, 20}}, kRed);
    fan.generateCircleWithRadius(12, QVVector2{90, 65}, 16, kGreen);
    auto texture = stripedTexture();
    const float quad[8] = {25, 25, 55, 25, 25, 55, 55, 55};
    const float uv[8] = {0, 1, 1, 1, 0, 0, 1, 0};
    bool withExtra = false;
    auto drawing = [&] {
        first.drawVerts();
        SHDrawing::drawTexturedQuad(*texture, quad, uv, SHColour{1, 1, 1, 1}, {});
        second.drawVerts();
        fan.drawVerts();
        if (withExtra)
            extra.drawVerts();
    };
    SHDrawCache cache;
    DrawingNode batched;
    batched.drawing = [&] {
        SHDrawRecorder recording(cache);
        drawing();
        recording.finish();
        cache.batches()->draw();
    };
    DrawingNode direct;
    direct.drawing = drawing;
    ASSERT_NE(renderNode(batched, 120, 90), nullptr);
    EXPECT_EQ(cache.lastGatheredCount(), 4u);

    struct Row {
        const char* change;
        std::function<void()> apply;
        std::size_t gathered;
        bool changesBatches;
        bool patchedInPlace;
    };
    const std::vector<Row> rows = {
        {"nothing", [] {}, 0, false, false},
        {"a square recoloured", [&] { second.setUniformColour(kHalfBlue); }, 1, true, true},
        {"a square made again as it was", [&] { second.generateWithRect(CGRect{{80, 10}, {20, 20}}, kHalfBlue); }, 0,
         false, false},
        {"the fan moved within its own space", [&] { fan.generateCircleWithRadius(12, QVVector2{85, 60}, 16, kGreen); },
         1, true, true},
        // Drawn after the picture and now over it: it must go a level up, out of its place.
        {"a square moved over the picture", [&] { second.generateWithRect(CGRect{{40, 40}, {20, 20}}, kHalfBlue); }, 1,
         true, false},
        {"a fan of more sectors", [&] { fan.generateCircleWithRadius(12, QVVector2{85, 60}, 24, kGreen); }, 1, true,
         false},
        {"a draw added",
         [&] {
             extra.generateWithRect(CGRect{{5, 60}, {20, 20}}, kGreen);
             withExtra = true;
         },
         1, true, false},
    };
    for (const Row& row : rows) {
        row.apply();
        auto fromCache = renderNode(batched, 120, 90);
        auto expected = renderNode(direct, 120, 90);
        ASSERT_TRUE(fromCache && expected) << row.change;
        EXPECT_EQ(differingPixels(*fromCache, *expected), 0) << row.change;
        EXPECT_EQ(cache.lastGatheredCount(), row.gathered) << row.change;
        EXPECT_EQ(cache.lastRecordingChangedBatches(), row.changesBatches) << row.change;
        EXPECT_EQ(cache.lastRecordingPatchedInPlace(), row.patchedInPlace) << row.change;
    }
}

// The cache's overlap grid spans every draw: one far beyond the others, thin and long, makes it
// coarser, never larger than its bound (it once grew past what memory can hold).
TEST_F(SHDrawCacheTest, ADrawFarBeyondTheOthersKeepsTheGridBounded)
{
    KTVerts square, far;
    square.generateWithRect(CGRect{{10, 10}, {30, 30}}, kRed);
    far.generateWithRect(CGRect{{0, 0}, {1e36, 0.5}}, kGreen);
    auto drawing = [&] {
        square.drawVerts();
        far.drawVerts();
    };
    SHDrawCache cache;
    DrawingNode batched;
    batched.drawing = [&] {
        SHDrawRecorder recording(cache);
        drawing();
        recording.finish();
        cache.batches()->draw();
    };
    DrawingNode direct;
    direct.drawing = drawing;
    auto fromCache = renderNode(batched, 60, 60);
    auto expected = renderNode(direct, 60, 60);
    ASSERT_TRUE(fromCache && expected);
    EXPECT_EQ(differingPixels(*fromCache, *expected), 0);
    EXPECT_EQ(cache.lastGatheredCount(), 2u);
}

// A draw is known by everything that decides its batch: the same vertex data under another
// matrix, or in another colour, is another draw.
TEST_F(SHDrawCacheTest, TheSameArrayUnderAnotherMatrixOrColourIsGatheredAfresh)
{
    KTVerts square;
    square.generateWithRect(CGRect{{0, 0}, {10, 10}}, kRed);
    float shift = 0;
    SHDrawCache cache;
    DrawingNode batched;
    batched.drawing = [&] {
        SHDrawRecorder recording(cache);
        SHMatrixStack::shared().push();
        SHMatrixStack::shared().translate(10 + shift, 10);
        square.drawVerts();
        SHMatrixStack::shared().pop();
        recording.finish();
        cache.batches()->draw();
    };
    auto first = renderNode(batched, 60, 40);
    shift = 30;
    auto moved = renderNode(batched, 60, 40);
    ASSERT_TRUE(first && moved);
    EXPECT_EQ(cache.lastGatheredCount(), 1u);
    EXPECT_TRUE(pixelNear(pixelAtPoint(*moved, 45, 15), {255, 0, 0, 255})) << "where the matrix moved it";
    EXPECT_TRUE(pixelNear(pixelAtPoint(*moved, 15, 15), {255, 255, 255, 255})) << "not where it was";
    square.setUniformColour(kGreen);
    auto recoloured = renderNode(batched, 60, 40);
    ASSERT_NE(recoloured, nullptr);
    EXPECT_EQ(cache.lastGatheredCount(), 1u);
    EXPECT_NE(pixelAtPoint(*recoloured, 45, 15), pixelAtPoint(*moved, 45, 15));
}

// Batches uploaded before the context was lost are made again from the draws the cache keeps (the
// first loss also empties the shared atlas, which clears the cache; the second finds it empty).
TEST_F(SHDrawCacheTest, BatchesDrawAgainAfterTheContextWasLost)
{
    KTVerts square, fan;
    square.generateWithRect(CGRect{{5, 5}, {30, 20}}, kRed);
    fan.generateCircleWithRadius(10, QVVector2{45, 20}, 12, kHalfBlue);
    SHDrawCache cache;
    DrawingNode batched;
    batched.drawing = [&] {
        SHDrawRecorder recording(cache);
        square.drawVerts();
        fan.drawVerts();
        recording.finish();
        cache.batches()->draw();
    };
    auto before = renderNode(batched, 60, 40);
    ASSERT_NE(before, nullptr);
    for (const char* loss : {"first loss", "second loss"}) {
        loseContext();
        auto after = renderNode(batched, 60, 40);
        ASSERT_NE(after, nullptr) << loss;
        EXPECT_EQ(differingPixels(*after, *before), 0) << loss;
        EXPECT_TRUE(cache.lastRecordingChangedBatches()) << loss;
    }
}

// A floor with more pictures than the atlas's pages hold: the pages are never emptied under draws
// already placed in them, as the plan renderer records (again once, when the atlas was emptied on
// the way); the pictures that find no room are drawn with their own textures.
TEST_F(SHDrawCacheTest, PicturesBeyondAFullAtlasDrawTheirOwn)
{
    constexpr int kSide = SHTextureAtlas::kMaxSide;
    std::vector<std::shared_ptr<SHTexture>> pictures;
    for (int i = 0; i <= SHTextureAtlas::kMaxPages; ++i) {
        const auto shade = static_cast<std::uint8_t>(20 + i * 12);
        const SHPixel solid{shade, 255, static_cast<std::uint8_t>(255 - shade), 255};
        std::vector<SHPixel> pixels(static_cast<std::size_t>(kSide) * kSide, solid);
        pictures.push_back(std::make_shared<SHTexture>(std::make_shared<SHImage>(kSide, kSide, std::move(pixels))));
    }
    const float uv[8] = {0, 1, 1, 1, 0, 0, 1, 0};
    auto drawing = [&] {
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const float x = 2 + static_cast<float>(i % 6) * 10, y = 2 + static_cast<float>(i / 6) * 10;
            const float quad[8] = {x, y, x + 8, y, x, y + 8, x + 8, y + 8};
            SHDrawing::drawTexturedQuad(*pictures[i], quad, uv, SHColour{1, 1, 1, 1}, {});
        }
    };
    SHDrawCache cache;
    DrawingNode batched;
    batched.drawing = [&] {
        for (int attempt = 0; attempt < 2; ++attempt) {
            SHDrawRecorder recording(cache);
            drawing();
            recording.finish();
            if (!recording.atlasWasEmptied())
                break;
        }
        cache.batches()->draw();
    };
    DrawingNode direct;
    direct.drawing = drawing;
    auto expected = renderNode(direct, 64, 34);
    ASSERT_NE(expected, nullptr);
    for (const char* frame : {"first frame", "second frame"}) {
        auto drawn = renderNode(batched, 64, 34);
        ASSERT_NE(drawn, nullptr) << frame;
        EXPECT_EQ(differingPixels(*drawn, *expected), 0) << frame;
    }
}

// Labels of equal text share one picture, which lets its pixels go once it is in the atlas: each
// label still draws its own text after one of them is renamed, and again after the context was
// lost (the atlas emptied, every picture made again).
TEST_F(SHDrawCacheTest, LabelsDrawTheirOwnTextsAfterARenameOrALostContext)
{
    auto makeLabels = [](const std::vector<std::string>& texts) {
        std::vector<std::shared_ptr<SHLabel>> labels;
        for (const std::string& text : texts) {
            labels.push_back(SHLabel::labelWithString(text, "ArialNarrow", 18));
            labels.back()->setColour(SHColour::black());
        }
        return labels;
    };
    auto drawLabels = [](const std::vector<std::shared_ptr<SHLabel>>& labels) {
        float y = 4;
        for (const auto& label : labels) {
            SHMatrixStack::shared().push();
            SHMatrixStack::shared().translate(6, y);
            label->draw();
            SHMatrixStack::shared().pop();
            y += 26;
        }
    };
    auto labels = makeLabels({"Kitchen", "Kitchen", "Hall"});
    SHDrawCache cache;
    DrawingNode batched;
    batched.drawing = [&] {
        SHDrawRecorder recording(cache);
        drawLabels(labels);
        recording.finish();
        cache.batches()->draw();
    };
    // The same texts in labels made afresh, each drawn with its own texture.
    auto drawnAlone = [&](const std::vector<std::string>& texts) {
        auto fresh = makeLabels(texts);
        DrawingNode direct;
        direct.drawing = [&] { drawLabels(fresh); };
        return renderNode(direct, 100, 84);
    };
    ASSERT_NE(renderNode(batched, 100, 84), nullptr);

    struct Row {
        const char* change;
        std::function<void()> apply;
        std::vector<std::string> shown;
    };
    const std::vector<Row> rows = {
        {"drawn again", [] {}, {"Kitchen", "Kitchen", "Hall"}},
        {"the second renamed", [&] { labels[1]->setString("Bath"); }, {"Kitchen", "Bath", "Hall"}},
        {"the context lost", loseContext, {"Kitchen", "Bath", "Hall"}},
        {"renamed back", [&] { labels[1]->setString("Kitchen"); }, {"Kitchen", "Kitchen", "Hall"}},
        {"the first renamed after a lost context",
         [&] {
             loseContext();
             labels[0]->setString("Hall");
         },
         {"Hall", "Kitchen", "Hall"}},
    };
    auto original = drawnAlone({"Kitchen", "Kitchen", "Hall"});
    ASSERT_NE(original, nullptr);
    for (const Row& row : rows) {
        row.apply();
        auto fromCache = renderNode(batched, 100, 84);
        auto expected = drawnAlone(row.shown);
        ASSERT_TRUE(fromCache && expected) << row.change;
        EXPECT_EQ(differingPixels(*fromCache, *expected), 0) << row.change;
        if (row.shown != std::vector<std::string>{"Kitchen", "Kitchen", "Hall"}) {
            EXPECT_GT(differingPixels(*expected, *original), 0) << row.change << ": the texts show";
        }
    }
}

} // namespace
