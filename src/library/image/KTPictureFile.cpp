#include "library/image/KTPictureFile.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The Exif block sits in the first segments of a JPEG; a block further in is not looked for.
constexpr std::size_t kLargestExifSearch = 256 * 1024;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint8_t kPNGEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

class FileDescriptor {
public:
    explicit FileDescriptor(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
        size_ = fd_ >= 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    }
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    std::uint64_t size() const { return size_; }
    // Up to count bytes from the offset (fewer at the end of the file).
    std::vector<std::uint8_t> read(std::uint64_t offset, std::size_t count) const
    {
        std::vector<std::uint8_t> bytes(count);
        std::size_t got = 0;
        while (got < count) {
            ssize_t n = ::pread(fd_, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        return bytes;
    }

private:
    int fd_;
    std::uint64_t size_ = 0;
};

std::uint16_t read16(const std::uint8_t* p, bool bigEndian)
{
    return bigEndian ? static_cast<std::uint16_t>((p[0] << 8) | p[1]) : static_cast<std::uint16_t>((p[1] << 8) | p[0]);
}

std::uint32_t read32(const std::uint8_t* p, bool bigEndian)
{
    return bigEndian ? (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3]
                     : (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}

// The orientation tag of the first image directory of an Exif block ("Exif\0\0" and a TIFF
// structure); every offset is checked against the block's end.
int orientationOfExif(std::span<const std::uint8_t> exif)
{
    if (exif.size() < 14 || std::memcmp(exif.data(), "Exif\0\0", 6) != 0)
        return 1;
    std::span<const std::uint8_t> tiff = exif.subspan(6);
    bool bigEndian;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else if (tiff[0] == 'I' && tiff[1] == 'I')
        bigEndian = false;
    else
        return 1;
    if (read16(tiff.data() + 2, bigEndian) != 42)
        return 1;
    const std::uint64_t directory = read32(tiff.data() + 4, bigEndian);
    if (directory + 2 > tiff.size())
        return 1;
    const std::uint16_t entries = read16(tiff.data() + directory, bigEndian);
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t entry = directory + 2 + 12 * i;
        if (entry + 12 > tiff.size())
            return 1;
        if (read16(tiff.data() + entry, bigEndian) != kOrientationTag)
            continue;
        // A SHORT value sits in the first two bytes of the value field.
        const int orientation = read16(tiff.data() + entry + 8, bigEndian);
        return orientation >= 1 && orientation <= 8 ? orientation : 1;
    }
    return 1;
}

} // namespace

namespace KTPictureFile {

int exifOrientationOfJPEGBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return 1;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF)
            return 1;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        // The image data begins: no Exif block came before it.
        if (marker == 0xDA || marker == 0xD9)
            return 1;
        const std::size_t length = read16(bytes.data() + at + 2, true);
        if (length < 2 || at + 2 + length > bytes.size())
            return 1;
        if (marker == 0xE1)
            if (int orientation = orientationOfExif(bytes.subspan(at + 4, length - 2)); orientation != 1)
                return orientation;
        at += 2 + length;
    }
    return 1;
}

int exifOrientationOfFile(const std::string& path)
{
    FileDescriptor file(path);
    if (!file.isOpen())
        return 1;
    const std::vector<std::uint8_t> head = file.read(0, kLargestExifSearch);
    return exifOrientationOfJPEGBytes(head);
}

bool fileLooksComplete(const std::string& path)
{
    FileDescriptor file(path);
    if (!file.isOpen() || file.size() < 12)
        return false;
    const std::vector<std::uint8_t> head = file.read(0, 4);
    if (head.size() == 4 && head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') {
        const std::vector<std::uint8_t> tail = file.read(file.size() - 12, 12);
        return tail.size() == 12 && std::memcmp(tail.data(), kPNGEnd, 12) == 0;
    }
    if (head.size() >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
        // Some cameras pad after the end marker: look for it near the end.
        const std::size_t window = static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), 4096));
        const std::vector<std::uint8_t> tail = file.read(file.size() - window, window);
        for (std::size_t i = tail.size(); i >= 2; --i)
            if (tail[i - 2] == 0xFF && tail[i - 1] == 0xD9)
                return true;
        return false;
    }
    // Other formats are whole as far as we can tell without decoding them.
    return true;
}

} // namespace KTPictureFile
