#include "rendering/SHImageTransforms.hpp"

#include "rendering/SHImage.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 3 by 2 picture whose every pixel is told apart by its red value: 10 x column + row, so a
// picture's corners show how it was turned.
SHImage numberedImage()
{
    std::vector<SHPixel> pixels;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pixels.push_back({std::uint8_t(10 * x + y), 0, 0, 255});
    return SHImage(3, 2, pixels, 2.0);
}

TEST(SHImageTransforms, EveryExifOrientationIsTurnedUpright)
{
    // Stored (as numbered): row 0 is 0 10 20, row 1 is 1 11 21. Each row: the red values of the
    // upright picture's top-left, top-right and bottom-left pixels, and its size.
    struct Row {
        int orientation;
        int wide, high;
        int topLeft, topRight, bottomLeft;
    };
    const Row rows[] = {
        {1, 3, 2, 0, 20, 1},  {2, 3, 2, 20, 0, 21}, {3, 3, 2, 21, 1, 20}, {4, 3, 2, 1, 21, 0},
        {5, 2, 3, 0, 1, 20},  {6, 2, 3, 1, 0, 21},  {7, 2, 3, 21, 20, 1}, {8, 2, 3, 20, 21, 0},
        {0, 3, 2, 0, 20, 1},  {9, 3, 2, 0, 20, 1},
    };
    const SHImage image = numberedImage();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.orientation);
        auto upright = SHImageTransforms::uprightImage(image, row.orientation);
        ASSERT_EQ(upright->pixelsWide(), row.wide);
        ASSERT_EQ(upright->pixelsHigh(), row.high);
        EXPECT_EQ(upright->pixelAt(0, 0).r, row.topLeft);
        EXPECT_EQ(upright->pixelAt(row.wide - 1, 0).r, row.topRight);
        EXPECT_EQ(upright->pixelAt(0, row.high - 1).r, row.bottomLeft);
        EXPECT_EQ(upright->scale(), 2.0);
    }
}

TEST(SHImageTransforms, ReducingAveragesThePixelsThatFallTogether)
{
    // Four columns: opaque red, opaque blue, transparent green, opaque white.
    std::vector<SHPixel> pixels;
    for (int y = 0; y < 2; ++y)
        for (SHPixel p : {SHPixel{255, 0, 0, 255}, SHPixel{0, 0, 255, 255}, SHPixel{0, 255, 0, 0}, SHPixel{255, 255, 255, 255}})
            pixels.push_back(p);
    const SHImage image(4, 2, pixels);
    auto half = SHImageTransforms::scaledImage(image, 2, 1, 1.0);
    ASSERT_EQ(half->pixelsWide(), 2);
    ASSERT_EQ(half->pixelsHigh(), 1);
    EXPECT_EQ(half->pixelAt(0, 0), (SHPixel{128, 0, 128, 255}));
    // A transparent pixel lends no colour, only its transparency.
    EXPECT_EQ(half->pixelAt(1, 0), (SHPixel{255, 255, 255, 128}));
    auto tiny = SHImageTransforms::scaledImage(image, 0, -3, 1.0);
    EXPECT_EQ(tiny->pixelsWide(), 1);
    EXPECT_EQ(tiny->pixelsHigh(), 1);
}

} // namespace
