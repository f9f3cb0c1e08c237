/*
 * Reads PNG files into KTPNGFileImage and hands their bytes back unchanged as the PNG form. The
 * PNG signature is checked both on reading and on answering, so bytes without it give null or
 * none.
 */
#include "library/image/KTImage.hpp"

#include "library/storage/KTAtomicFile.hpp"

#include <cstring>

namespace {

constexpr std::uint8_t kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Size limit passed to KTAtomicFile::read: 512 MiB.
constexpr std::size_t kMaxImageBytes = 512u * 1024u * 1024u;

bool hasPNGSignature(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() >= sizeof kPNGSignature && std::memcmp(bytes.data(), kPNGSignature, sizeof kPNGSignature) == 0;
}

} // namespace

std::shared_ptr<KTPNGFileImage> KTPNGFileImage::imageWithContentsOfFile(const std::string& path)
{
    std::string contents;
    if (!KTAtomicFile::read(path, contents, kMaxImageBytes))
        return nullptr;
    std::vector<std::uint8_t> bytes(contents.begin(), contents.end());
    if (!hasPNGSignature(bytes))
        return nullptr;
    return std::make_shared<KTPNGFileImage>(std::move(bytes));
}

std::optional<std::vector<std::uint8_t>> KTPNGFileImage::pngRepresentation() const
{
    // The constructor accepts any bytes, so the signature is checked again here, and bytes without
    // it answer none.
    if (!hasPNGSignature(bytes_))
        return std::nullopt;
    return bytes_;
}
