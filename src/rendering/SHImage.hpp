#pragma once

#include "library/base/CGTypes.hpp"
#include "library/image/KTImage.hpp"
#include "library/image/KTImageHeader.hpp"
#include "rendering/SHColour.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One pixel of an image: straight (not premultiplied) 8-bit red, green, blue and alpha.
struct SHPixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    bool operator==(const SHPixel&) const = default;
};

// Why a picture file was not loaded, for a caller that tells the user (the sketch import's alert).
enum class SHImageLoadFailure {
    none,
    missing,       // no regular file at the path
    notAPicture,   // not a file of a format we read, or its header cannot be read
    overTheLimits, // its header claims more pixels than KTImageHeader's limits allow
    undecodable,   // within the limits, but the decoder refused it
};

struct SHImageLoadResult;

// A decoded picture in memory: RGBA 8-8-8-8 pixels, rows from the top, with the points-to-pixels
// scale it was made for (its size in points is its pixel size divided by the scale). Files are
// decoded with SDL2_image (PNG, JPEG, GIF, BMP, WebP, TIFF) or rasterised with librsvg (SVG); PNG encoding goes through
// libpng, JPEG encoding through SDL2_image. Decoding needs no window or GL context.
class SHImage final : public KTImage {
public:
    SHImage(int pixelsWide, int pixelsHigh, std::vector<SHPixel> pixels, double scale = 1.0);

    // The format and size a picture file claims in its header, read without decoding any of it;
    // none when the path is not a regular file or not a picture of a format we read. Pictures are
    // outside input: check `isWithinDecodingLimits()` before offering one for loading.
    static std::optional<KTImageHeader> headerOfFile(const std::string& path);
    // Decodes a PNG, JPEG, GIF, BMP, WebP or TIFF file, or rasterises an SVG file at its own size
    // in points with svgScale pixels a point (the image keeps that scale). The header's size is
    // checked against KTImageHeader's limits before anything is decoded, and the file is decoded
    // only by the decoder of the format its header names. On failure the result holds no image,
    // says why, and one warning has been printed.
    static SHImageLoadResult loadCheckedFromFile(const std::string& path, double svgScale = 1.0);
    // The same, answering the image alone: none, with the warning, when it cannot be loaded.
    static std::shared_ptr<SHImage> imageWithContentsOfFile(const std::string& path, double svgScale = 1.0);
    // Rasterises an SVG file to exactly this many pixels (the drawing is stretched to fit).
    static std::shared_ptr<SHImage> imageWithSVGFile(const std::string& path, int pixelsWide, int pixelsHigh);
    // Decodes picture bytes held in memory (any format above but SVG), within the same limits.
    static std::shared_ptr<SHImage> imageWithData(const std::vector<std::uint8_t>& bytes);
    // A solid image of one colour.
    static std::shared_ptr<SHImage> imageWithColour(int pixelsWide, int pixelsHigh, SHPixel colour);

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    double scale() const { return scale_; }
    CGSize size() const { return {width_ / scale_, height_ / scale_}; }
    const std::vector<SHPixel>& pixels() const { return pixels_; }
    // The pixel at (x, y), y counted from the top; transparent black outside the image.
    SHPixel pixelAt(int x, int y) const;

    std::optional<std::vector<std::uint8_t>> pngRepresentation() const override;
    // The image as JPEG at a quality from 0 to 100 (out-of-range values are clamped); JPEG has no
    // transparency, so the pixels are taken as opaque.
    std::optional<std::vector<std::uint8_t>> jpegRepresentation(int quality = 90) const;
    // Writes the PNG form atomically; false, with a warning, when it cannot be written.
    bool writePNGToFile(const std::string& path) const;

private:
    int width_;
    int height_;
    double scale_;
    std::vector<SHPixel> pixels_;
};

// What loading a picture file gave: the image, or none and the reason (the warning's text after
// "WARNING: Cannot load image at path '...' - ", without its full stop).
struct SHImageLoadResult {
    std::shared_ptr<SHImage> image;
    SHImageLoadFailure failure = SHImageLoadFailure::none;
    std::string reason;
};
