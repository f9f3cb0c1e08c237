/*
 * Makes new pictures from an SHImage and leaves the given one as it is. uprightImage copies each
 * output pixel from where the Exif orientation says it is stored. scaledImage averages the block
 * of source pixels that each output pixel covers. Both fill a fresh row-major vector, indexed y *
 * width + x, and wrap it in a new shared SHImage.
 */
#include "rendering/SHImageTransforms.hpp"

#include "rendering/SHImage.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace SHImageTransforms {

std::shared_ptr<SHImage> uprightImage(const SHImage& image, int exifOrientation)
{
    const int w = image.pixelsWide(), h = image.pixelsHigh();
    // Orientation 1, and any value outside 2 to 8, gives a same-sized copy with the same scale.
    if (exifOrientation < 2 || exifOrientation > 8)
        return std::make_shared<SHImage>(w, h, image.pixels(), image.scale());
    // Orientations 5 to 8 swap the sides.
    const bool swapped = exifOrientation >= 5;
    // For example, a 4 by 3 picture with orientation 6 comes out 3 wide and 4 high.
    const int outW = swapped ? h : w, outH = swapped ? w : h;
    std::vector<SHPixel> out(static_cast<std::size_t>(outW) * static_cast<std::size_t>(outH));
    const std::vector<SHPixel>& in = image.pixels();
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            // Where the pixel shown at (x, y) is stored.
            int sx = x, sy = y;
            // Example, orientation 6 with w = 4 and h = 3: output (0, 0) reads sx = 0, sy = 2. The
            // stored bottom-left pixel becomes the shown top-left, a quarter turn clockwise.
            switch (exifOrientation) {
            case 2: sx = w - 1 - x; sy = y; break;
            case 3: sx = w - 1 - x; sy = h - 1 - y; break;
            case 4: sx = x; sy = h - 1 - y; break;
            case 5: sx = y; sy = x; break;
            case 6: sx = y; sy = h - 1 - x; break;
            case 7: sx = w - 1 - y; sy = h - 1 - x; break;
            case 8: sx = w - 1 - y; sy = x; break;
            }
            out[static_cast<std::size_t>(y) * outW + x] = in[static_cast<std::size_t>(sy) * w + sx];
        }
    return std::make_shared<SHImage>(outW, outH, std::move(out), image.scale());
}

std::shared_ptr<SHImage> scaledImage(const SHImage& image, int pixelsWide, int pixelsHigh, double scale)
{
    pixelsWide = std::max(1, pixelsWide);
    pixelsHigh = std::max(1, pixelsHigh);
    const int w = image.pixelsWide(), h = image.pixelsHigh();
    const std::vector<SHPixel>& in = image.pixels();
    std::vector<SHPixel> out(static_cast<std::size_t>(pixelsWide) * static_cast<std::size_t>(pixelsHigh));
    // Source pixels per output pixel along each side: 10 wide reduced to 4 gives fx = 2.5.
    const double fx = double(w) / pixelsWide, fy = double(h) / pixelsHigh;
    for (int y = 0; y < pixelsHigh; ++y) {
        const int y0 = std::min(h - 1, int(std::floor(y * fy)));
        // With fy = 2.5, output row 0 takes rows 0 to 1 and output row 1 takes rows 2 to 4. When
        // enlarging, fy is below 1 and the max keeps at least one row. For example, h = 2 to 4
        // gives fy = 0.5, and output row 1 takes row 0.
        const int y1 = std::max(y0 + 1, std::min(h, int(std::floor((y + 1) * fy))));
        for (int x = 0; x < pixelsWide; ++x) {
            const int x0 = std::min(w - 1, int(std::floor(x * fx)));
            const int x1 = std::max(x0 + 1, std::min(w, int(std::floor((x + 1) * fx))));
            // Colours are averaged weighted by their alpha, so transparent pixels add no colour.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const SHPixel& p = in[static_cast<std::size_t>(sy) * w + sx];
                    r += double(p.r) * p.a;
                    g += double(p.g) * p.a;
                    b += double(p.b) * p.a;
                    a += p.a;
                }
            // The count includes transparent pixels, so alpha is a plain mean. An opaque pixel and
            // a clear one give alpha lround(127.5) = 128, with the opaque pixel's colour.
            const double count = double(y1 - y0) * (x1 - x0);
            SHPixel& p = out[static_cast<std::size_t>(y) * pixelsWide + x];
            // When every covered pixel is clear, the colour stays the zero it was created with.
            if (a > 0) {
                p.r = static_cast<std::uint8_t>(std::lround(r / a));
                p.g = static_cast<std::uint8_t>(std::lround(g / a));
                p.b = static_cast<std::uint8_t>(std::lround(b / a));
            }
            p.a = static_cast<std::uint8_t>(std::lround(a / count));
        }
    }
    return std::make_shared<SHImage>(pixelsWide, pixelsHigh, std::move(out), scale);
}

} // namespace SHImageTransforms
