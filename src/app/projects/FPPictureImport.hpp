#pragma once

#include <memory>
#include <string>

class SHImage;

// A picture file the person chose (in the file dialog, or dropped onto the window) made ready to
// be traced over. The file is anything the person points at, so it is checked before a pixel is
// decoded: a file that is not a picture we read, a picture larger than the decoding limits, a cut
// file, or a link that leads out of the home folder is refused with the reason, to be shown.
namespace FPPictureImport {

constexpr const char* kAlertTitle = "Cannot Import Picture";

struct Result {
    // The picture upright and at most one and a half screen lengths; none when refused.
    std::shared_ptr<SHImage> image;
    // Why it was refused.
    std::string problem;
};

Result loadPictureAtPath(const std::string& path);

// The project name a picture file suggests: its name without the extension.
std::string projectNameForPictureAtPath(const std::string& path);

} // namespace FPPictureImport
