#include "library/image/KTImageHeader.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint8_t kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A JPEG's frame header follows its metadata segments; a file with more segments than this
// before it is not a picture we take.
constexpr int kMaximumJPEGSegments = 4096;
// Likewise the extension blocks and their data before a GIF's first frame.
constexpr int kMaximumGIFBlocks = 65536;

// Random access to the bytes of a file or of memory; answers false past the end.
class Source {
public:
    virtual ~Source() = default;
    virtual bool readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const = 0;
};

class MemorySource final : public Source {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const override
    {
        if (offset > bytes_.size() || count > bytes_.size() - offset)
            return false;
        std::memcpy(out, bytes_.data() + offset, count);
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

class FileSource final : public Source {
public:
    explicit FileSource(int fd) : fd_(fd) {}
    bool readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) const override
    {
        std::size_t got = 0;
        while (got < count) {
            ssize_t n = ::pread(fd_, out + got, count - got, static_cast<off_t>(offset + got));
            if (n <= 0)
                return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd_;
};

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint16_t bigEndian16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

// The signature, then the IHDR chunk, which must come first: length, "IHDR", width, height.
std::optional<KTImageHeader> readPNG(const Source& source)
{
    std::array<std::uint8_t, 24> head{};
    if (!source.readAt(0, head.data(), head.size()) || std::memcmp(head.data(), kPNGSignature, 8) != 0 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return KTImageHeader{KTImageFormat::PNG, bigEndian32(head.data() + 16), bigEndian32(head.data() + 20)};
}

bool isStartOfFrame(std::uint8_t marker)
{
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments from the start-of-image marker to the first frame header, which holds the
// height and then the width.
std::optional<KTImageHeader> readJPEG(const Source& source)
{
    std::uint8_t soi[2];
    if (!source.readAt(0, soi, 2) || soi[0] != 0xFF || soi[1] != 0xD8)
        return std::nullopt;
    std::uint64_t offset = 2;
    for (int segment = 0; segment < kMaximumJPEGSegments; ++segment) {
        std::uint8_t marker[2];
        if (!source.readAt(offset, marker, 2) || marker[0] != 0xFF)
            return std::nullopt;
        if (marker[1] == 0xFF) { // fill byte
            offset += 1;
            continue;
        }
        if (marker[1] == 0xD8 || marker[1] == 0x01 || (marker[1] >= 0xD0 && marker[1] <= 0xD7)) {
            offset += 2; // markers without a length
            continue;
        }
        if (marker[1] == 0xD9 || marker[1] == 0xDA)
            return std::nullopt; // end of image or scan data before any frame header
        std::uint8_t length[2];
        if (!source.readAt(offset + 2, length, 2) || bigEndian16(length) < 2)
            return std::nullopt;
        if (isStartOfFrame(marker[1])) {
            std::uint8_t frame[5];
            if (!source.readAt(offset + 4, frame, 5))
                return std::nullopt;
            return KTImageHeader{KTImageFormat::JPEG, bigEndian16(frame + 3), bigEndian16(frame + 1)};
        }
        offset += 2 + bigEndian16(length);
    }
    return std::nullopt;
}

std::uint16_t littleEndian16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t littleEndian32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// The logical screen, then the blocks up to the first image descriptor, which is what is decoded.
// A frame may reach past the screen, so the size answered covers both.
std::optional<KTImageHeader> readGIF(const Source& source)
{
    std::uint8_t screen[13];
    if (!source.readAt(0, screen, sizeof screen) ||
        (std::memcmp(screen, "GIF87a", 6) != 0 && std::memcmp(screen, "GIF89a", 6) != 0))
        return std::nullopt;
    std::int64_t wide = littleEndian16(screen + 6), high = littleEndian16(screen + 8);
    std::uint64_t offset = 13;
    if (screen[10] & 0x80)
        offset += 3u << ((screen[10] & 7) + 1); // the global colour table
    for (int block = 0; block < kMaximumGIFBlocks; ++block) {
        std::uint8_t introducer;
        if (!source.readAt(offset, &introducer, 1))
            return std::nullopt;
        if (introducer == 0x2C) {
            std::uint8_t frame[8];
            if (!source.readAt(offset + 1, frame, sizeof frame))
                return std::nullopt;
            wide = std::max<std::int64_t>(wide, littleEndian16(frame) + littleEndian16(frame + 4));
            high = std::max<std::int64_t>(high, littleEndian16(frame + 2) + littleEndian16(frame + 6));
            return KTImageHeader{KTImageFormat::GIF, wide, high};
        }
        if (introducer != 0x21)
            return std::nullopt; // the trailer, or not a block: no picture
        offset += 2; // introducer and label, then data sub-blocks up to an empty one
        for (std::uint8_t length = 1; length != 0 && block < kMaximumGIFBlocks; ++block) {
            if (!source.readAt(offset, &length, 1))
                return std::nullopt;
            offset += 1 + length;
        }
    }
    return std::nullopt;
}

// The file header, then the bitmap header: 16-bit sizes in the oldest form (12 bytes), signed
// 32-bit ones in every later form, a negative height meaning rows from the top.
std::optional<KTImageHeader> readBMP(const Source& source)
{
    std::uint8_t head[26];
    if (!source.readAt(0, head, sizeof head) || head[0] != 'B' || head[1] != 'M')
        return std::nullopt;
    const std::uint32_t headerSize = littleEndian32(head + 14);
    if (headerSize == 12)
        return KTImageHeader{KTImageFormat::BMP, littleEndian16(head + 18), littleEndian16(head + 20)};
    if (headerSize < 16)
        return std::nullopt;
    const auto wide = static_cast<std::int32_t>(littleEndian32(head + 18));
    const auto high = static_cast<std::int32_t>(littleEndian32(head + 22));
    return KTImageHeader{KTImageFormat::BMP, wide, high < 0 ? -static_cast<std::int64_t>(high) : high};
}

// RIFF, then one of three first chunks: lossy ("VP8 ", the key frame's 14-bit sizes), lossless
// ("VP8L", 14-bit sizes less one) or extended ("VP8X", the canvas's 24-bit sizes less one).
std::optional<KTImageHeader> readWebP(const Source& source)
{
    std::uint8_t head[30];
    if (!source.readAt(0, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WEBP", 4) != 0)
        return std::nullopt;
    if (std::memcmp(head + 12, "VP8 ", 4) == 0 && head[23] == 0x9D && head[24] == 0x01 && head[25] == 0x2A)
        return KTImageHeader{KTImageFormat::WebP, littleEndian16(head + 26) & 0x3FFF, littleEndian16(head + 28) & 0x3FFF};
    if (std::memcmp(head + 12, "VP8L", 4) == 0 && head[20] == 0x2F) {
        const std::uint32_t bits = littleEndian32(head + 21);
        return KTImageHeader{KTImageFormat::WebP, (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
    }
    if (std::memcmp(head + 12, "VP8X", 4) == 0) {
        auto size24 = [](const std::uint8_t* p) { return std::int64_t(p[0] | (p[1] << 8) | (p[2] << 16)) + 1; };
        return KTImageHeader{KTImageFormat::WebP, size24(head + 24), size24(head + 27)};
    }
    return std::nullopt;
}

// The byte order, the first image directory, and in it the width (tag 256) and height (tag 257),
// each a short or a long held in the entry itself. Only the first directory is decoded.
std::optional<KTImageHeader> readTIFF(const Source& source)
{
    std::uint8_t head[8];
    if (!source.readAt(0, head, sizeof head))
        return std::nullopt;
    const bool little = std::memcmp(head, "II*\0", 4) == 0;
    if (!little && std::memcmp(head, "MM\0*", 4) != 0)
        return std::nullopt;
    auto read16 = [little](const std::uint8_t* p) { return little ? littleEndian16(p) : bigEndian16(p); };
    auto read32 = [little](const std::uint8_t* p) { return little ? littleEndian32(p) : bigEndian32(p); };
    const std::uint64_t directory = read32(head + 4);
    std::uint8_t count[2];
    if (!source.readAt(directory, count, 2))
        return std::nullopt;
    std::optional<std::int64_t> wide, high;
    for (std::uint16_t i = 0; i < read16(count) && !(wide && high); ++i) {
        std::uint8_t entry[12];
        if (!source.readAt(directory + 2 + 12ULL * i, entry, sizeof entry))
            return std::nullopt;
        const std::uint16_t tag = read16(entry), type = read16(entry + 2);
        if ((tag != 256 && tag != 257) || read32(entry + 4) != 1 || (type != 3 && type != 4))
            continue;
        (tag == 256 ? wide : high) = type == 3 ? read16(entry + 8) : read32(entry + 8);
    }
    if (!wide || !high)
        return std::nullopt;
    return KTImageHeader{KTImageFormat::TIFF, *wide, *high};
}

std::optional<KTImageHeader> readHeader(const Source& source)
{
    for (auto reader : {readPNG, readJPEG, readGIF, readBMP, readWebP, readTIFF})
        if (auto header = reader(source))
            return header;
    return std::nullopt;
}

} // namespace

std::optional<KTImageHeader> KTImageHeader::readFromFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<KTImageHeader> header;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        header = readHeader(FileSource(fd));
    ::close(fd);
    return header;
}

std::optional<KTImageHeader> KTImageHeader::readFromOpenFile(int fileDescriptor)
{
    return fileDescriptor < 0 ? std::nullopt : readHeader(FileSource(fileDescriptor));
}

std::optional<KTImageHeader> KTImageHeader::readFromBytes(std::span<const std::uint8_t> bytes)
{
    return readHeader(MemorySource(bytes));
}

bool KTImageHeader::isWithinDecodingLimits() const
{
    return pixelsWide > 0 && pixelsHigh > 0 && pixelsWide <= kMaximumSide && pixelsHigh <= kMaximumSide &&
           pixelsWide * pixelsHigh <= kMaximumPixels;
}

std::string KTImageHeader::describeLimitBreach() const
{
    return std::to_string(pixelsWide) + " x " + std::to_string(pixelsHigh) + " pixels, outside the limits of " +
           std::to_string(kMaximumSide) + " a side and " + std::to_string(kMaximumPixels / (1024 * 1024)) + " megapixels";
}
