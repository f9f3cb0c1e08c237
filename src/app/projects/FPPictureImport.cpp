#include "app/projects/FPPictureImport.hpp"

#include "library/image/KTImageHeader.hpp"
#include "library/image/KTPictureFile.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/SHImage.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Whether the path lies inside the folder, both taken as they are on the disk.
bool isInside(const fs::path& path, const fs::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
        if (p == path.end() || *p != *f)
            return false;
    return true;
}

} // namespace

namespace FPPictureImport {

Result loadPictureAtPath(const std::string& path)
{
    const std::string name = "'" + fs::path(path).filename().string() + "'";
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    if (error || !fs::is_regular_file(resolved, error))
        return {nullptr, name + " is not a file that can be imported."};
    // A link may only lead to a file of the person's own: a planted link must not make us read
    // (and copy into a project) a file from elsewhere on the machine. The link may be any folder
    // on the way, so the whole path is compared with what it resolves to.
    const fs::path asGiven = fs::absolute(path, error).lexically_normal();
    if (error || asGiven != resolved) {
        const char* home = std::getenv("HOME");
        const fs::path homeFolder = home && *home ? fs::weakly_canonical(home, error) : fs::path();
        if (homeFolder.empty() || !isInside(resolved, homeFolder))
            return {nullptr, name + " is a link to a file outside your home folder."};
    }
    const auto header = KTImageHeader::readFromFile(resolved.string());
    if (!header)
        return {nullptr, name + " is not a picture Tessaly can read."};
    if (!header->isWithinDecodingLimits())
        return {nullptr, name + " is too large to import (" + header->describeLimitBreach() + ")."};
    if (!KTPictureFile::fileLooksComplete(resolved.string()))
        return {nullptr, name + " is incomplete or damaged."};
    auto decoded = SHImage::imageWithContentsOfFile(resolved.string());
    if (!decoded)
        return {nullptr, name + " could not be read as a picture."};
    const int orientation = KTPictureFile::exifOrientationOfFile(resolved.string());
    return {FPUtilities::preprocessImageForTessalyApp(std::move(decoded), orientation), {}};
}

std::string projectNameForPictureAtPath(const std::string& path)
{
    // Project names hold letters, digits, spaces and underscores: anything else becomes a space.
    const std::string allowed = FPUtilities::alphanumericSpaceUnderscoreCharacters();
    std::string name;
    for (char c : fs::path(path).stem().string())
        name += allowed.find(c) == std::string::npos ? ' ' : c;
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return FPUtilities::placeholderStringForProjectName();
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

} // namespace FPPictureImport
