/*
 * Tests the shared texture cache against a fake resources folder inside a temporary home. It
 * covers loading by resource name or full path, sharing and releasing cached textures, and the
 * placeholder with a single warning for unreadable files. It also covers SVG rasterisation at a
 * requested pixel size and at the view's scale, SVG artwork standing in for PNG and JPEG names,
 * in-memory images, and PNG and JPEG round trips. The fixture resets the scene host and empties
 * the process-wide cache before and after each test, so a texture cached by one test never answers
 * a lookup in the next. Most tests write their input files just before they ask the cache for
 * them.
 */
#include "rendering/SHTextureCache.hpp"

#include "SceneHostTestSupport.hpp"
#include "support/TestHome.hpp"
#include "rendering/SHDirector.hpp"

#include <gtest/gtest.h>

namespace {

// A 10 by 20 drawing whose top half is red and bottom half blue, so a scaled raster can be checked
// by sampling one pixel in each half.
const char* kSquareSVG = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20" viewBox="0 0 10 20">
<rect x="0" y="0" width="10" height="10" fill="#ff0000"/><rect x="0" y="10" width="10" height="10" fill="#0000ff"/></svg>)";

class SHTextureCacheTest : public TestHome {
protected:
    void SetUp() override
    {
        // Must run first: it creates the temporary home that useFakeResources makes its folder in.
        TestHome::SetUp();
        // Pictures load at the view's scale.
        resetSceneHost();
        // Points TESSALY_RESOURCES at a fresh folder and returns it; the tests write files there
        // and then ask the cache for them by bare name.
        resources = useFakeResources();
        // The cache is a singleton shared by the whole process, so textures left by an earlier
        // test are dropped before this one looks anything up.
        cache.removeAllTextures();
    }
    void TearDown() override
    {
        // Drops the textures loaded from this test's files before TestHome deletes the folder they
        // came from.
        cache.removeAllTextures();
        resetSceneHost();
        TestHome::TearDown();
    }

    // A reference to the singleton, not a fresh cache, so clearing it affects every user in the
    // process.
    SHTextureCache& cache = SHTextureCache::shared();
    std::string resources;
};

TEST_F(SHTextureCacheTest, ImageFileIsLoadedOnceAndShared)
{
    // A 3 by 5 PNG in the fake resources folder, found by name alone through TESSALY_RESOURCES.
    ASSERT_TRUE(SHImage::imageWithColour(3, 5, {1, 2, 3, 255})->writePNGToFile(resources + "/pixel.png"));
    auto first = cache.addImage("pixel.png");
    auto second = cache.addImage("pixel.png");
    // The second request returns the same shared texture object rather than loading the file
    // again.
    EXPECT_EQ(first, second);
    EXPECT_FALSE(SHTextureCache::isPlaceholder(first));
    EXPECT_EQ(first->contentSize(), (CGSize{3, 5}));
    // A full path works as well as a resource name.
    auto byPath = cache.addImage(resources + "/pixel.png");
    // The full path is another way to reach the same 3 pixel wide file.
    EXPECT_EQ(byPath->pixelsWide(), 3);

    // Only the extra references are released; the sweep must keep the entry while the caller still
    // holds first.
    second.reset();
    byPath.reset();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureForKey("pixel.png"), first) << "still used by the caller";
    // Once the last outside reference is gone, the sweep removes the entry, so the key then finds
    // nothing.
    first.reset();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureForKey("pixel.png"), nullptr);
}

TEST_F(SHTextureCacheTest, MissingOrCorruptImagesGiveOneWarningAndThePlaceholder)
{
    // Starts with the PNG signature but holds no image data after it, so it fails in decoding
    // rather than in opening.
    writeText(resources + "/corrupt.png", "\x89PNG\r\n\x1a\nthis is not a picture");
    writeText(resources + "/empty.jpg", "");
    // Each row pairs a file with the prefix its warning must begin with.
    struct Row {
        const char* name;
        const char* warning;
    } rows[] = {{"missing.png", "WARNING: Cannot load image at path '"},
                {"corrupt.png", "WARNING: Cannot load image at path '"},
                {"empty.jpg", "WARNING: Cannot load image at path '"}};
    for (const Row& row : rows) {
        std::shared_ptr<SHTexture> texture;
        std::string out = captureStdout([&] { texture = cache.addImage(row.name); });
        // rfind with position 0 returns 0 only when the output begins with the warning.
        EXPECT_EQ(out.rfind(row.warning, 0), 0u) << row.name << ": " << out;
        EXPECT_TRUE(SHTextureCache::isPlaceholder(texture)) << row.name;
        // The placeholder is still a texture with pixels, not an empty one.
        EXPECT_GT(texture->pixelsWide(), 0);
        // A name that failed once is remembered, so a second request prints nothing.
        std::string again = captureStdout([&] { cache.addImage(row.name); });
        EXPECT_EQ(again, "") << row.name << " warns only once";
    }
}

TEST_F(SHTextureCacheTest, SVGArtworkIsRasterisedAtTheSizeAsked)
{
    writeText(resources + "/door.svg", kSquareSVG);
    // With no size asked, the SVG rasterises at its document size, 10 by 20 pixels at the default
    // scale of 1.
    auto natural = cache.addImage("door.svg");
    EXPECT_EQ(natural->pixelsWide(), 10);
    EXPECT_EQ(natural->pixelsHigh(), 20);

    // An explicit size is a separate cache entry from the natural-size texture of the same file.
    auto large = cache.addSVGImage("door.svg", 40, 80);
    ASSERT_EQ(large->pixelsWide(), 40);
    ASSERT_EQ(large->pixelsHigh(), 80);
    EXPECT_NE(large, natural);
    const SHImage& image = *large->image();
    // At 40 by 80 each half is 40 rows, so row 10 lies in the red top half and row 70 in the blue
    // bottom half.
    EXPECT_EQ(image.pixelAt(20, 10), (SHPixel{255, 0, 0, 255})) << "the top half is red";
    EXPECT_EQ(image.pixelAt(20, 70), (SHPixel{0, 0, 255, 255})) << "the bottom half is blue";
    // The same name and size return the cached texture.
    EXPECT_EQ(cache.addSVGImage("door.svg", 40, 80), large);

    // A zero width cannot be rasterised; the result is the placeholder, and the warning names the
    // size asked for.
    std::string out = captureStdout([&] { EXPECT_TRUE(SHTextureCache::isPlaceholder(cache.addSVGImage("door.svg", 0, 80))); });
    EXPECT_NE(out.find("WARNING: Cannot rasterise 'door.svg' at 0 x 80 pixels"), std::string::npos) << out;
    // A truncated document fails to parse, which gives a different warning from the bad-size case.
    writeText(resources + "/broken.svg", "<svg");
    out = captureStdout([&] { EXPECT_TRUE(SHTextureCache::isPlaceholder(cache.addSVGImage("broken.svg", 10, 10))); });
    EXPECT_EQ(out.rfind("WARNING: Cannot read SVG image at path '", 0), 0u) << out;
}

TEST_F(SHTextureCacheTest, ArtworkSVGStandsInForPNGAndJPEGNames)
{
    // Artwork whose stems match names asked for later with .png and .jpg extensions.
    writeText(resources + "/artwork/door.svg", kSquareSVG);
    writeText(resources + "/artwork/photo.svg", kSquareSVG);
    ASSERT_TRUE(SHImage::imageWithColour(3, 3, {1, 2, 3, 255})->writePNGToFile(resources + "/photo.png"));

    // No door.png file exists, so the lookup falls back to artwork/door.svg and keeps its 10 by 20
    // size.
    auto door = cache.addImage("door.png");
    ASSERT_FALSE(SHTextureCache::isPlaceholder(door));
    EXPECT_EQ(door->contentSize(), (CGSize{10, 20}));
    EXPECT_EQ(cache.addImage("door.jpg")->pixelsWide(), 10);
    // photo.png exists as a real 3 pixel wide file, so it wins over the 10 pixel wide artwork of
    // the same stem.
    EXPECT_EQ(cache.addImage("photo.png")->pixelsWide(), 3) << "a real picture comes before the artwork";

    // On a HiDPI view the artwork is drawn with more pixels but keeps its size in points.
    cache.removeAllTextures();
    // The second argument is the scale: at 2, the 10 by 20 point artwork rasterises to 20 by 40
    // pixels while contentSize stays in points.
    SHDirector::sharedDirector().setViewSize({100, 100}, 2);
    auto sharp = cache.addImage("door.png");
    EXPECT_EQ(sharp->pixelsWide(), 20);
    EXPECT_EQ(sharp->pixelsHigh(), 40);
    EXPECT_EQ(sharp->contentSize(), (CGSize{10, 20}));
}

// A plain test, not the fixture: with no fake resources these names resolve against the
// application's own resources, so the cache is emptied here by hand.
TEST(SHTextureCacheResources, ApplicationArtworkLoadsByItsPictureNames)
{
    SHTextureCache& cache = SHTextureCache::shared();
    cache.removeAllTextures();
    for (const char* name : {"tsly_logo.png", "tsly_plans.jpg", "pixelWhite.png", "door-single.png", "tile_texture.png"}) {
        // Each name must load as real artwork and print no warning at all.
        std::string out = captureStdout([&] { EXPECT_FALSE(SHTextureCache::isPlaceholder(cache.addImage(name))) << name; });
        EXPECT_EQ(out, "") << name;
    }
    // pixelWhite must be opaque white at its first pixel.
    EXPECT_EQ(cache.addImage("pixelWhite.png")->image()->pixelAt(0, 0), (SHPixel{255, 255, 255, 255}));
    cache.removeAllTextures();
}

TEST_F(SHTextureCacheTest, ImagesMadeInMemoryAreKeptUnderTheirKey)
{
    auto image = SHImage::imageWithColour(2, 2, {9, 9, 9, 255});
    // The texture is kept under the given key and holds the very image object passed in.
    auto texture = cache.addImage(image, "sketch_1.png");
    EXPECT_EQ(cache.textureForKey("sketch_1.png"), texture);
    EXPECT_EQ(texture->image(), image);
    // A null image gives the placeholder and a warning that names the key.
    std::string out = captureStdout([&] { EXPECT_TRUE(SHTextureCache::isPlaceholder(cache.addImage(nullptr, "none"))); });
    EXPECT_NE(out.find("WARNING: Cannot add texture for key 'none' - no image."), std::string::npos);
}

TEST(SHImage, PNGBytesRoundTripExactlyAndBadBytesAreRefused)
{
    // Alpha values of 255, 128 and 0; exact equality after decoding means colour survives even
    // where alpha is zero.
    std::vector<SHPixel> pixels{{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 255}};
    SHImage image(2, 2, pixels);
    auto png = image.pngRepresentation();
    ASSERT_TRUE(png);
    auto decoded = SHImage::imageWithData(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels(), pixels);
    // Empty input and three arbitrary bytes are both refused with nullptr.
    EXPECT_EQ(SHImage::imageWithData({}), nullptr);
    EXPECT_EQ(SHImage::imageWithData({1, 2, 3}), nullptr);
}

TEST_F(SHTextureCacheTest, JPEGPhotosDecodeFromFilesAndBytes)
{
    // A JPEG of two flat halves: lossy, so the colours come back near, not exact.
    std::vector<SHPixel> pixels(32 * 16);
    // The left 16 columns are red and the right 16 blue; the samples at x 4 and 28 sit well away
    // from the middle, where JPEG blurs the edge.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            pixels[y * 32 + x] = x < 16 ? SHPixel{200, 40, 40, 255} : SHPixel{40, 40, 200, 255};
    auto jpeg = SHImage(32, 16, pixels).jpegRepresentation(95);
    ASSERT_TRUE(jpeg);
    writeText(resources + "/photo.jpg", std::string(jpeg->begin(), jpeg->end()));
    auto texture = cache.addImage("photo.jpg");
    ASSERT_FALSE(SHTextureCache::isPlaceholder(texture));
    const SHImage& image = *texture->image();
    EXPECT_EQ(image.pixelsWide(), 32);
    // A tolerance of 12 per channel absorbs the JPEG loss.
    EXPECT_TRUE(pixelNear(image.pixelAt(4, 8), {200, 40, 40, 255}, 12));
    EXPECT_TRUE(pixelNear(image.pixelAt(28, 8), {40, 40, 200, 255}, 12));
    auto fromBytes = SHImage::imageWithData(*jpeg);
    ASSERT_TRUE(fromBytes);
    // Decoding the same bytes from memory gives exactly the pixels decoded from the file.
    EXPECT_EQ(fromBytes->pixels(), image.pixels());
}

} // namespace
