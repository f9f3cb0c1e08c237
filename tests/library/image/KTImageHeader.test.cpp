#include "library/image/KTImageHeader.hpp"

#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The signature and an IHDR chunk (the checksum is not read, so it is left zero).
Bytes pngHeader(std::uint32_t width, std::uint32_t height)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put32(out, 13);
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    put32(out, width);
    put32(out, height);
    out.insert(out.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return out;
}

// Start of image, a JFIF segment, a comment, then a progressive frame header (SOF2).
Bytes jpegHeader(std::uint16_t width, std::uint16_t height)
{
    Bytes out = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    out.insert(out.end(), {0xFF, 0xFE, 0, 6, 'h', 'i', '!', '!'});
    out.insert(out.end(), {0xFF, 0xC2, 0, 17, 8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                           static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 3});
    out.insert(out.end(), 9, 0);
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
        {"a bitmap", Bytes {'B', 'M', 0, 0, 0, 0}, std::nullopt},
        {"nothing", Bytes {}, std::nullopt},
    };
    for (const auto& row : rows) {
        auto header = KTImageHeader::readFromBytes(row.bytes);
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
