#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

enum class KTImageFormat { PNG, JPEG, GIF, BMP, WebP, TIFF };

// What a picture file says about itself before any of it is decoded: its format and its size in
// pixels. Pictures named by a plan are outside input, and a few hundred bytes can claim billions
// of pixels, so their size is checked here, from the header alone, before a decoder allocates.
struct KTImageHeader {
    // The most a picture may hold: 16384 pixels a side, and 64 megapixels in all (256 MB decoded).
    static constexpr std::int64_t kMaximumSide = 16384;
    static constexpr std::int64_t kMaximumPixels = 64LL * 1024 * 1024;

    KTImageFormat format = KTImageFormat::PNG;
    std::int64_t pixelsWide = 0;
    std::int64_t pixelsHigh = 0;

    // The header of a PNG, JPEG, GIF, BMP, WebP or TIFF file, or none when the file cannot be read,
    // is not a regular file, is of none of these formats, or its header holds no size.
    static std::optional<KTImageHeader> readFromFile(const std::string& path);
    // The same from a file already open for reading (its offset is left unchanged).
    static std::optional<KTImageHeader> readFromOpenFile(int fileDescriptor);
    static std::optional<KTImageHeader> readFromBytes(std::span<const std::uint8_t> bytes);

    // Not empty, and within both limits.
    bool isWithinDecodingLimits() const;
    // "W x H pixels, more than ..." for a warning about a picture outside the limits.
    std::string describeLimitBreach() const;
};
