#include "library/image/KTImageHeader.hpp"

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

std::optional<KTImageHeader> readHeader(const Source& source)
{
    if (auto png = readPNG(source))
        return png;
    return readJPEG(source);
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
