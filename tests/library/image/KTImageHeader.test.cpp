/*
 * Builds minimal headers byte by byte for PNG, JPEG, GIF, BMP, three WebP variants and TIFF, then
 * checks that KTImageHeader::readFromBytes reports the format and pixel size. It must give nothing
 * for input that is cut short or out of order. The helpers write integers in either byte order;
 * riff wraps a WebP chunk, and firstBytes trims any header to simulate a truncated file. A second
 * table checks isWithinDecodingLimits against side and pixel-count caps. A fixture test reads real
 * files, including a missing path and a FIFO.
 */
#include "library/image/KTImageHeader.hpp"

#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes most significant byte first; for example, 640 becomes 00 00 02 80.
void put32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The signature and an IHDR chunk (the checksum is not read, so it is left zero).
Bytes pngHeader(std::uint32_t width, std::uint32_t height)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The IHDR length 13 is 4 width bytes + 4 height bytes + the 5 bytes that follow them.
    put32(out, 13);
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    put32(out, width);
    put32(out, height);
    // The five remaining header bytes, then the four zero checksum bytes.
    out.insert(out.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return out;
}

// Start of image, a JFIF segment, a comment, then a progressive frame header (SOF2).
Bytes jpegHeader(std::uint16_t width, std::uint16_t height)
{
    // The JFIF segment's length of 16 counts its own two length bytes, so the whole segment after
    // its marker takes 16 bytes.
    Bytes out = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    // The length 6 is 2 length bytes + 4 text bytes; the reader must step over the segment by that
    // length to reach the frame.
    out.insert(out.end(), {0xFF, 0xFE, 0, 6, 'h', 'i', '!', '!'});
    // The length 17 is 2 + 1 precision + 2 height + 2 width + 1 component count + 9 bytes for
    // three components. Height comes before width, both big-endian.
    out.insert(out.end(), {0xFF, 0xC2, 0, 17, 8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                           static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 3});
    out.insert(out.end(), 9, 0);
    return out;
}

// Writes the low byte first and stops after the given count, so values wider than the count are
// cut.
void putLE(Bytes& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A screen of the given size with a global colour table of two entries and a comment extension,
// then the first frame's descriptor at (left, top).
Bytes gifHeader(std::uint16_t width, std::uint16_t height, std::uint16_t left = 0, std::uint16_t top = 0,
                std::uint16_t frameWidth = 1, std::uint16_t frameHeight = 1)
{
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    putLE(out, width, 2);
    putLE(out, height, 2);
    // After the packed byte and two more bytes come six colour bytes, two entries of three.
    out.insert(out.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});
    // An extension made of sub-blocks of 3 and 2 bytes, ended by a zero byte, which the reader has
    // to skip.
    out.insert(out.end(), {0x21, 0xFE, 3, 'a', 'b', 'c', 2, 'd', 'e', 0});
    // This marker byte starts the frame descriptor.
    out.push_back(0x2C);
    for (std::uint16_t v : {left, top, frameWidth, frameHeight})
        putLE(out, v, 2);
    out.push_back(0);
    return out;
}

// A file header and a 40-byte bitmap header; a negative height stores rows from the top.
Bytes bmpHeader(std::int32_t width, std::int32_t height)
{
    Bytes out = {'B', 'M'};
    putLE(out, 54, 4);
    putLE(out, 0, 4);
    putLE(out, 54, 4);
    putLE(out, 40, 4);
    putLE(out, static_cast<std::uint32_t>(width), 4);
    putLE(out, static_cast<std::uint32_t>(height), 4);
    out.insert(out.end(), {1, 0, 24, 0});
    out.insert(out.end(), 24, 0);
    return out;
}

// Lays out a WebP chunk after the RIFF header: the four-character chunk tag, its little-endian
// length, the data, then eight zero bytes.
Bytes riff(const char* chunk, const Bytes& data)
{
    Bytes out = {'R', 'I', 'F', 'F'};
    putLE(out, static_cast<std::uint32_t>(12 + data.size()), 4);
    out.insert(out.end(), {'W', 'E', 'B', 'P'});
    out.insert(out.end(), chunk, chunk + 4);
    putLE(out, static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), 8, 0);
    return out;
}

Bytes webpLossy(std::uint16_t width, std::uint16_t height)
{
    // After six leading bytes come the width and height as little-endian 16-bit values.
    Bytes frame = {0, 0, 0, 0x9D, 0x01, 0x2A};
    putLE(frame, width, 2);
    putLE(frame, height, 2);
    return riff("VP8 ", frame);
}

Bytes webpLossless(std::uint32_t width, std::uint32_t height)
{
    Bytes frame = {0x2F};
    // Width minus one fills the low 14 bits and height minus one starts at bit 14. 16384 gives
    // 16383, the largest value the field holds.
    putLE(frame, (width - 1) | ((height - 1) << 14), 4);
    return riff("VP8L", frame);
}

Bytes webpExtended(std::uint32_t width, std::uint32_t height)
{
    Bytes frame = {0, 0, 0, 0};
    // Each side minus one is stored in 3 bytes; 100000 gives 99999, which fits.
    putLE(frame, width - 1, 3);
    putLE(frame, height - 1, 3);
    return riff("VP8X", frame);
}

// The byte order, then a first directory holding another tag, the width as a short and the height
// as a long.
Bytes tiffHeader(bool bigEndian, std::uint16_t width, std::uint32_t height)
{
    // Orders the bytes of each value by the chosen byte order, so one layout serves both.
    auto put = [bigEndian](Bytes& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * (bigEndian ? bytes - 1 - i : i))));
    };
    // '*' is 42, stored in the matching byte order after the two order letters.
    Bytes out = bigEndian ? Bytes {'M', 'M', 0, '*'} : Bytes {'I', 'I', '*', 0};
    // The first directory starts at offset 8, straight after this 8-byte header.
    put(out, 8, 4);
    put(out, 3, 2);
    for (auto [tag, type, value] : {std::tuple {259u, 3u, 1u}, std::tuple {256u, 3u, std::uint32_t(width)}, std::tuple {257u, 4u, height}}) {
        put(out, tag, 2);
        put(out, type, 2);
        put(out, 1, 4);
        // A short value takes the first 2 bytes of the 4-byte value field, padded with 2 zeros.
        if (type == 3) {
            put(out, value, 2);
            put(out, 0, 2);
        } else {
            put(out, value, 4);
        }
    }
    // A next-directory offset of zero ends the chain.
    put(out, 0, 4);
    return out;
}

// The first bytes of a file, as a file cut short leaves them.
Bytes firstBytes(Bytes bytes, std::size_t count)
{
    bytes.resize(count);
    return bytes;
}

} // namespace

TEST(KTImageHeader, ReadsTheSizeWithoutDecoding)
{
    // Cut points: 20 bytes of PNG end after the width but before the height (8 + 4 + 4 + 4). 24
    // bytes of JPEG end inside the comment. 29 bytes of GIF end just after the comment extension,
    // before the frame (6 + 4 + 9 + 10). 30 bytes of TIFF end inside the second entry. The GIF
    // frame at (5, 60000) sized 8 × 100 stretches the 10 × 10 screen to 13 × 60100.
    const struct {
        const char* name;
        Bytes bytes;
        std::optional<KTImageHeader> expected;
    } rows[] = {
        {"PNG", pngHeader(640, 480), KTImageHeader{KTImageFormat::PNG, 640, 480}},
        {"PNG claiming 100000 a side", pngHeader(100000, 100000), KTImageHeader{KTImageFormat::PNG, 100000, 100000}},
        {"JPEG after metadata", jpegHeader(1024, 768), KTImageHeader{KTImageFormat::JPEG, 1024, 768}},
        {"PNG cut inside its header", firstBytes(pngHeader(5, 5), 20), std::nullopt},
        {"JPEG cut before its frame", firstBytes(jpegHeader(5, 5), 24), std::nullopt},
        {"JPEG whose scan comes before any frame", Bytes {0xFF, 0xD8, 0xFF, 0xDA, 0, 2}, std::nullopt},
        {"GIF", gifHeader(320, 200, 0, 0, 320, 200), KTImageHeader{KTImageFormat::GIF, 320, 200}},
        {"GIF whose frame reaches past its screen", gifHeader(10, 10, 5, 60000, 8, 100),
         KTImageHeader{KTImageFormat::GIF, 13, 60100}},
        {"GIF claiming 65535 a side", gifHeader(65535, 65535), KTImageHeader{KTImageFormat::GIF, 65535, 65535}},
        {"GIF without a frame", firstBytes(gifHeader(5, 5), 29), std::nullopt},
        {"bitmap", bmpHeader(300, 200), KTImageHeader{KTImageFormat::BMP, 300, 200}},
        {"bitmap stored from the top", bmpHeader(300, -200), KTImageHeader{KTImageFormat::BMP, 300, 200}},
        {"bitmap cut inside its header", Bytes {'B', 'M', 0, 0, 0, 0}, std::nullopt},
        {"WebP, lossy", webpLossy(640, 480), KTImageHeader{KTImageFormat::WebP, 640, 480}},
        {"WebP, lossless", webpLossless(16384, 3), KTImageHeader{KTImageFormat::WebP, 16384, 3}},
        {"WebP, extended", webpExtended(100000, 7), KTImageHeader{KTImageFormat::WebP, 100000, 7}},
        {"TIFF, little-endian", tiffHeader(false, 800, 600), KTImageHeader{KTImageFormat::TIFF, 800, 600}},
        {"TIFF, big-endian", tiffHeader(true, 800, 70000), KTImageHeader{KTImageFormat::TIFF, 800, 70000}},
        {"TIFF cut inside its directory", firstBytes(tiffHeader(false, 8, 8), 30), std::nullopt},
        {"nothing", Bytes {}, std::nullopt},
    };
    for (const auto& row : rows) {
        auto header = KTImageHeader::readFromBytes(row.bytes);
        // ASSERT ends the whole test on a mismatch, so expected is never dereferenced when it is
        // empty.
        ASSERT_EQ(header.has_value(), row.expected.has_value()) << row.name;
        if (!header)
            continue;
        EXPECT_EQ(header->format, row.expected->format) << row.name;
        EXPECT_EQ(header->pixelsWide, row.expected->pixelsWide) << row.name;
        EXPECT_EQ(header->pixelsHigh, row.expected->pixelsHigh) << row.name;
    }
}

TEST(KTImageHeader, LimitsASideAndThePixelCount)
{
    // The caps are 16384 a side and 16384 × 4096 = 67,108,864 pixels. 8193 × 8193 = 67,125,249
    // passes each side but exceeds the budget, and a zero side is refused.
    const struct {
        std::int64_t wide, high;
        bool within;
    } rows[] = {
        {16384, 4096, true},   // exactly 64 megapixels
        {8192, 8192, true},    {1, 1, true},      {16385, 1, false}, {1, 16385, false},
        {8193, 8193, false},   // within a side, over the pixel budget
        {0, 10, false},        {100000, 100000, false},
    };
    for (const auto& row : rows) {
        KTImageHeader header{KTImageFormat::PNG, row.wide, row.high};
        EXPECT_EQ(header.isWithinDecodingLimits(), row.within) << row.wide << " x " << row.high;
    }
}

class KTImageHeaderFiles : public TestHome {};

// Opening a FIFO for reading blocks until a writer appears, so this test finishing at all shows
// readFromFile refuses it without waiting.
TEST_F(KTImageHeaderFiles, ReadsFromAFileAndRefusesAFIFO)
{
    const Bytes jpeg = jpegHeader(300, 200);
    writeText(home() + "/photo.jpg", std::string(jpeg.begin(), jpeg.end()));
    auto header = KTImageHeader::readFromFile(home() + "/photo.jpg");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->pixelsWide, 300);
    EXPECT_FALSE(KTImageHeader::readFromFile(home() + "/missing.png"));
    ASSERT_EQ(::mkfifo((home() + "/pipe.png").c_str(), 0600), 0);
    EXPECT_FALSE(KTImageHeader::readFromFile(home() + "/pipe.png"));
}
