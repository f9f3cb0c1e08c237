#include "rendering/SHImage.hpp"

#include "support/TestHome.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void chunk(Bytes& out, const char* kind, const Bytes& data)
{
    put32(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(kind, kind + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(body.data(), body.size()));
}

// A zlib stream of `count` zero bytes in fixed-Huffman deflate: one literal zero, then copies of
// 258 bytes at distance 1, 13 bits each, so 2,000 times smaller than what it inflates to.
Bytes zerosDeflated(std::uint64_t count)
{
    Bytes out = {0x78, 0x01};
    std::uint32_t bits = 0;
    int used = 0;
    auto put = [&](std::uint32_t value, int n, bool reversed) {
        for (int i = 0; i < n; ++i) {
            int bit = reversed ? (value >> (n - 1 - i)) & 1 : (value >> i) & 1;
            bits |= static_cast<std::uint32_t>(bit) << used;
            if (++used == 8) {
                out.push_back(static_cast<std::uint8_t>(bits));
                bits = 0;
                used = 0;
            }
        }
    };
    put(1, 1, false); // last block
    put(1, 2, false); // fixed Huffman codes
    put(0x30, 8, true); // literal 0
    std::uint64_t left = count - 1;
    while (left >= 258) {
        put(0xC5, 8, true); // length 258
        put(0, 5, true);    // distance 1
        left -= 258;
    }
    for (; left > 0; --left)
        put(0x30, 8, true);
    put(0, 7, true); // end of block
    if (used)
        out.push_back(static_cast<std::uint8_t>(bits));
    // Adler-32 of zeros: a stays 1, b gains 1 a byte.
    put32(out, static_cast<std::uint32_t>((count % 65521) << 16 | 1));
    return out;
}

// A valid one-bit grey PNG, all black: a few kilobytes that decode to width x height pixels.
Bytes blackPNG(std::uint32_t width, std::uint32_t height)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0});
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", zerosDeflated(static_cast<std::uint64_t>(height) * (1 + (width + 7) / 8)));
    chunk(out, "IEND", {});
    return out;
}

class SHImageFiles : public TestHome {};

} // namespace

TEST_F(SHImageFiles, TheGeneratedPictureIsAValidPNG)
{
    const Bytes png = blackPNG(300, 200);
    auto image = SHImage::imageWithData(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelsWide(), 300);
    EXPECT_EQ(image->pixelAt(299, 199), (SHPixel {0, 0, 0, 255}));
}

// Pictures are outside input: a few kilobytes can claim gigabytes of pixels. They are refused from
// their headers, with one warning, before any decoder allocates.
TEST_F(SHImageFiles, PicturesOverTheLimitsAreRefusedBeforeDecoding)
{
    Bytes claims = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, 100000);
    put32(header, 100000);
    header.insert(header.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    chunk(claims, "IHDR", header);
    const Bytes bomb = blackPNG(8193, 8193); // within a side, over 64 megapixels: 268 MB decoded
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0x4E, 0x20, 0x4E, 0x20, 3};
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0};
    Bytes bitmap = {'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 40, 0, 0, 0};
    bitmap.insert(bitmap.end(), {0xA0, 0x86, 0x01, 0x00, 0xA0, 0x86, 0x01, 0x00, 1, 0, 24, 0});
    const Bytes text = {'h', 'e', 'l', 'l', 'o'};
    const struct {
        const char* name;
        const Bytes& bytes;
        const char* warning;
    } rows[] = {
        {"PNG header claiming 100000 x 100000", claims, "100000 x 100000 pixels, outside the limits"},
        {"decompression bomb of 8193 x 8193", bomb, "8193 x 8193 pixels, outside the limits"},
        {"JPEG claiming 20000 x 20000", jpeg, "20000 x 20000 pixels, outside the limits"},
        {"GIF claiming 65535 x 65535", gif, "65535 x 65535 pixels, outside the limits"},
        {"bitmap named .png claiming 100000 x 100000", bitmap, "100000 x 100000 pixels, outside the limits"},
        {"text named .png", text, "not a readable PNG, JPEG, GIF, BMP, WebP or TIFF file"},
    };
    for (const auto& row : rows) {
        const std::string path = home() + "/picture.png";
        writeText(path, std::string(row.bytes.begin(), row.bytes.end()));
        std::shared_ptr<SHImage> image;
        std::string out = captureStdout([&] { image = SHImage::imageWithContentsOfFile(path); });
        EXPECT_EQ(image, nullptr) << row.name;
        EXPECT_NE(out.find(row.warning), std::string::npos) << row.name << ": " << out;
        EXPECT_EQ(out.find("WARNING"), out.rfind("WARNING")) << row.name << " warns once: " << out;
        captureStdout([&] { EXPECT_EQ(SHImage::imageWithData(row.bytes), nullptr) << row.name; });
    }
}

// The checked load tells its caller why a picture was refused, so the sketch import can say so;
// what it loads, it decodes with the decoder of the format the header names, whatever the name.
TEST_F(SHImageFiles, TheCheckedLoadSaysWhyAPictureWasRefused)
{
    // Two by two, 24 bits, blue-green-red, rows from the bottom padded to four bytes: red, green
    // over blue, white.
    Bytes bitmap = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
    bitmap.insert(bitmap.end(), 24, 0);
    bitmap.insert(bitmap.end(), {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, /* top: */ 0, 0, 0xFF, 0, 0xFF, 0, 0, 0});
    // The smallest GIF: one white pixel.
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                       0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};
    const Bytes huge = blackPNG(8193, 8193);
    const Bytes cut(huge.begin(), huge.begin() + 20);
    const Bytes corrupt = [] {
        Bytes png = blackPNG(20, 20);
        png.resize(png.size() - 20); // the image data cut short
        return png;
    }();
    const struct {
        const char* name;
        const Bytes* bytes; // none: no file at all
        SHImageLoadFailure failure;
        int wide;
    } rows[] = {
        {"missing", nullptr, SHImageLoadFailure::missing, 0},
        {"cut inside its header", &cut, SHImageLoadFailure::notAPicture, 0},
        {"over the limits", &huge, SHImageLoadFailure::overTheLimits, 0},
        {"corrupt within the limits", &corrupt, SHImageLoadFailure::undecodable, 0},
        {"bitmap named .png", &bitmap, SHImageLoadFailure::none, 2},
        {"GIF named .jpg", &gif, SHImageLoadFailure::none, 1},
    };
    for (const auto& row : rows) {
        const std::string path = home() + "/" + row.name + ".png";
        if (row.bytes)
            writeText(path, std::string(row.bytes->begin(), row.bytes->end()));
        SHImageLoadResult result;
        std::string out = captureStdout([&] { result = SHImage::loadCheckedFromFile(path); });
        EXPECT_EQ(result.failure, row.failure) << row.name << ": " << out;
        EXPECT_EQ(result.image != nullptr, row.failure == SHImageLoadFailure::none) << row.name;
        if (result.image) {
            EXPECT_EQ(result.image->pixelsWide(), row.wide) << row.name;
            EXPECT_TRUE(out.empty()) << row.name << ": " << out;
            continue;
        }
        EXPECT_FALSE(result.reason.empty()) << row.name;
        EXPECT_NE(out.find(result.reason), std::string::npos) << row.name << ": " << out;
        EXPECT_EQ(out.find("WARNING"), out.rfind("WARNING")) << row.name << " warns once: " << out;
    }
    const std::string bitmapPath = home() + "/bitmap named .png.png";
    auto image = SHImage::imageWithContentsOfFile(bitmapPath);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(0, 0), (SHPixel {255, 0, 0, 255}));     // top left: red
    EXPECT_EQ(image->pixelAt(1, 0), (SHPixel {0, 255, 0, 255}));     // top right: green
    EXPECT_EQ(image->pixelAt(0, 1), (SHPixel {0, 0, 255, 255}));     // bottom left: blue
    EXPECT_EQ(image->pixelAt(1, 1), (SHPixel {255, 255, 255, 255})); // bottom right: white
    auto header = SHImage::headerOfFile(bitmapPath);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->format, KTImageFormat::BMP);
    EXPECT_EQ(header->pixelsHigh, 2);
}
