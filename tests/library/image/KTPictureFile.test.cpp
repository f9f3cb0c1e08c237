/*
 * Builds a JPEG whose Exif block holds one directory entry, in either byte order. The first test
 * checks that exifOrientationOfJPEGBytes returns the orientation value, or 1 for a wrong tag, an
 * unknown value, a cut file, an overlong segment, another format or empty input. The second test
 * writes each byte set to one shared path in turn and checks fileLooksComplete. That check depends
 * on the PNG or JPEG end marker being present, with trailing padding allowed. A missing path and a
 * folder are also refused.
 */
#include "library/image/KTPictureFile.hpp"

#include "support/TestHome.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The start of a JPEG: its start marker, an Exif segment holding one directory entry (the
// orientation tag, or another tag), then the start of the image data.
Bytes jpegWithExif(bool bigEndian, std::uint16_t tag, std::uint16_t value)
{
    // Both lambdas capture bigEndian. put32 writes its two halves in the file's order, so the
    // bytes match a true 32-bit write.
    auto put16 = [&](Bytes& out, std::uint16_t v) {
        if (bigEndian)
            out.insert(out.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
        else
            out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
    };
    auto put32 = [&](Bytes& out, std::uint32_t v) {
        put16(out, bigEndian ? std::uint16_t(v >> 16) : std::uint16_t(v));
        put16(out, bigEndian ? std::uint16_t(v) : std::uint16_t(v >> 16));
    };
    Bytes tiff;
    const std::uint8_t order = bigEndian ? 'M' : 'I';
    tiff.insert(tiff.end(), {order, order});
    put16(tiff, 42);
    put32(tiff, 8);
    put16(tiff, 1);
    put16(tiff, tag);
    // Type 3 with a count of 1, then the value, 2 padding bytes and a zero next-directory offset.
    put16(tiff, 3);
    put32(tiff, 1);
    put16(tiff, value);
    put16(tiff, 0);
    put32(tiff, 0);
    Bytes exif{'E', 'x', 'i', 'f', 0, 0};
    exif.insert(exif.end(), tiff.begin(), tiff.end());
    // A JPEG segment length counts its own two bytes, hence +2 (32 bytes of Exif give 34).
    const std::size_t length = exif.size() + 2;
    Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)};
    jpeg.insert(jpeg.end(), exif.begin(), exif.end());
    jpeg.insert(jpeg.end(), {0xFF, 0xDA, 0x00, 0x02});
    return jpeg;
}

TEST(KTPictureFile, TheOrientationComesFromTheExifBlockAndIsUprightWhenInDoubt)
{
    struct Row {
        const char* name;
        Bytes bytes;
        int orientation;
    };
    Bytes cutShort = jpegWithExif(true, 0x0112, 6);
    cutShort.resize(20);
    Bytes lengthPastTheEnd = jpegWithExif(true, 0x0112, 6);
    // Setting the high length byte to 0x7F claims at least 32512 bytes, far past the end of the
    // data.
    lengthPastTheEnd[4] = 0x7F;
    const Row rows[] = {
        {"big-endian quarter turn", jpegWithExif(true, 0x0112, 6), 6},
        {"little-endian quarter turn back", jpegWithExif(false, 0x0112, 8), 8},
        {"half turn", jpegWithExif(true, 0x0112, 3), 3},
        {"another tag only", jpegWithExif(true, 0x010F, 6), 1},
        {"a value Exif does not have", jpegWithExif(true, 0x0112, 9), 1},
        {"cut inside the Exif block", cutShort, 1},
        {"a segment longer than the file", lengthPastTheEnd, 1},
        {"not a JPEG", Bytes{0x89, 'P', 'N', 'G', 0, 0, 0, 0}, 1},
        {"empty", Bytes{}, 1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(KTPictureFile::exifOrientationOfJPEGBytes(row.bytes), row.orientation) << row.name;
}

class KTPictureFileOnDisk : public TestHome {};

TEST_F(KTPictureFileOnDisk, ACutFileIsToldFromAWholeOne)
{
    struct Row {
        const char* name;
        Bytes bytes;
        bool complete;
    };
    // A zero-length end chunk with its four checksum bytes.
    const Bytes pngEnd{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    Bytes wholePNG = png;
    wholePNG.insert(wholePNG.end(), pngEnd.begin(), pngEnd.end());
    Bytes wholeJPEG = jpegWithExif(true, 0x0112, 1);
    // Two data bytes, then the JPEG end marker.
    wholeJPEG.insert(wholeJPEG.end(), {0x12, 0x34, 0xFF, 0xD9});
    Bytes paddedJPEG = wholeJPEG;
    // Zero bytes after the end marker still count as complete.
    paddedJPEG.insert(paddedJPEG.end(), 16, 0);
    Bytes cutJPEG = jpegWithExif(true, 0x0112, 1);
    // 64 data bytes with no end marker after them.
    cutJPEG.insert(cutJPEG.end(), 64, 0x55);
    const Row rows[] = {
        {"whole PNG", wholePNG, true},
        {"PNG without its end", png, false},
        {"whole JPEG", wholeJPEG, true},
        {"JPEG padded after its end", paddedJPEG, true},
        {"JPEG cut in its data", cutJPEG, false},
        {"too short to be anything", Bytes{0xFF, 0xD8}, false},
    };
    for (const Row& row : rows) {
        const std::string path = home() + "/picture";
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before it is checked.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(row.bytes.data()),
                                                    static_cast<std::streamsize>(row.bytes.size()));
        EXPECT_EQ(KTPictureFile::fileLooksComplete(path), row.complete) << row.name;
    }
    EXPECT_FALSE(KTPictureFile::fileLooksComplete(home() + "/missing"));
    EXPECT_FALSE(KTPictureFile::fileLooksComplete(home())) << "a folder";
}

} // namespace
