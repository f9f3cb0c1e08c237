#pragma once

#include "library/base/CGTypes.hpp"
#include "library/image/KTImage.hpp"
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

// A decoded picture in memory: RGBA 8-8-8-8 pixels, rows from the top, with the points-to-pixels
// scale it was made for (its size in points is its pixel size divided by the scale). Files are
// decoded with SDL2_image (PNG, JPEG) or rasterised with librsvg (SVG); PNG encoding goes through
// SDL2_image. Decoding needs no window or GL context.
class SHImage final : public KTImage {
public:
    SHImage(int pixelsWide, int pixelsHigh, std::vector<SHPixel> pixels, double scale = 1.0);

    // Decodes a PNG or JPEG file, or rasterises an SVG file at its own size in points with
    // svgScale pixels a point (the image keeps that scale). None, with a warning, when the file is
    // missing, unreadable or corrupt, or when its header claims more pixels than KTImageHeader's
    // limits (checked before anything is decoded).
    static std::shared_ptr<SHImage> imageWithContentsOfFile(const std::string& path, double svgScale = 1.0);
    // Rasterises an SVG file to exactly this many pixels (the drawing is stretched to fit).
    static std::shared_ptr<SHImage> imageWithSVGFile(const std::string& path, int pixelsWide, int pixelsHigh);
    // Decodes PNG or JPEG bytes held in memory, within the same limits.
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
