#pragma once

#include <cstdint>
#include <span>
#include <string>

// What a picture file the person chose says beyond its size: how a camera turned it, and whether
// the file is whole. Both read the file's own bytes without decoding any pixels.
namespace KTPictureFile {

// The orientation a JPEG's Exif data gives (1 to 8, as Exif numbers them: 1 upright, 6 turned a
// quarter clockwise to be upright, 8 a quarter anticlockwise, 3 half a turn, 2, 4, 5 and 7 the
// same mirrored). 1 for any other file and for missing or malformed data.
int exifOrientationOfFile(const std::string& path);
int exifOrientationOfJPEGBytes(std::span<const std::uint8_t> bytes);

// Whether a PNG file ends with its end chunk and a JPEG file with its end-of-image marker. A cut
// file would otherwise decode with its missing part filled in grey.
bool fileLooksComplete(const std::string& path);

} // namespace KTPictureFile
