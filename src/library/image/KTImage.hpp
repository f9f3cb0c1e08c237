#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A picture that can be stored as a PNG file: a supporting image of a project, a sketch's
// picture, an exported page. The scene host adds images decoded into pixels; the model only
// needs the PNG form, so it depends on nothing but this interface.
class KTImage {
public:
    virtual ~KTImage() = default;

    // The image encoded as PNG, or none when it cannot be encoded.
    virtual std::optional<std::vector<std::uint8_t>> pngRepresentation() const = 0;
};

// An image that is already a PNG file's bytes (for example one read from the documents folder):
// its PNG form is those bytes unchanged.
class KTPNGFileImage final : public KTImage {
public:
    explicit KTPNGFileImage(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // Reads a PNG file; none when the file cannot be read or is not a PNG.
    static std::shared_ptr<KTPNGFileImage> imageWithContentsOfFile(const std::string& path);

    std::optional<std::vector<std::uint8_t>> pngRepresentation() const override;

private:
    std::vector<std::uint8_t> bytes_;
};
