#pragma once

#include <memory>

class SHImage;

// New pictures made from a picture: turned upright, and made smaller. The picture given is left
// as it is; the new one keeps its scale unless told otherwise.
namespace SHImageTransforms {

// The picture as it should be seen, for an Exif orientation (1 to 8; anything else is upright).
std::shared_ptr<SHImage> uprightImage(const SHImage& image, int exifOrientation);

// The picture resampled to the pixels given (each at least 1), with the scale given. Reducing
// averages every source pixel into the one it falls in, so fine lines stay visible.
std::shared_ptr<SHImage> scaledImage(const SHImage& image, int pixelsWide, int pixelsHigh, double scale);

} // namespace SHImageTransforms
