/*
 * Resolves picture names to files, loads each picture once into a texture kept by key, and falls
 * back to one shared magenta and white checkerboard when a picture cannot be found or read. Every
 * file request goes through loadOrPlaceholder: it answers from the map first; otherwise it
 * resolves the path with fullPathForFilename, rasterises an SVG at a requested size or loads a
 * bitmap at the director's content scale, and stores whatever texture results, placeholder
 * included. The placeholder is created on first use and reused, so isPlaceholder can compare
 * pointers.
 */
#include "rendering/SHTextureCache.hpp"

#include "library/base/KTLog.hpp"
#include "library/device/KTDevice.hpp"
#include "rendering/SHDirector.hpp"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The extension is lowered first, so "Plan.SVG" counts as SVG as well.
bool isSVG(const std::string& name)
{
    std::string ext = std::filesystem::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

// A 16 by 16 image in 4-pixel squares: an odd x/4 + y/4 is magenta, so (0, 0) is white and (4, 0)
// is magenta.
std::shared_ptr<SHImage> checkerboard()
{
    constexpr int side = 16;
    std::vector<SHPixel> pixels(side * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            pixels[y * side + x] = ((x / 4 + y / 4) % 2) ? SHPixel{255, 0, 255, 255} : SHPixel{255, 255, 255, 255};
    return std::make_shared<SHImage>(side, side, std::move(pixels));
}

} // namespace

SHTextureCache& SHTextureCache::shared()
{
    static SHTextureCache cache;
    return cache;
}

// Neither branch promises that a file exists. A missing path is returned unchanged, and an unfound
// bare name still falls back to the resources folder. Callers that need a real file must check for
// it.
std::optional<std::string> SHTextureCache::fullPathForFilename(const std::string& fileNameOrPath)
{
    if (fileNameOrPath.empty())
        return std::nullopt;
    std::error_code ec;
    // The shared error_code makes a failing filesystem query read as "no file" instead of
    // throwing.
    auto exists = [&ec](const fs::path& p) { return fs::is_regular_file(p, ec); };
    auto svgStandIn = [](const fs::path& p) {
        std::string ext = p.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        return (ext == ".png" || ext == ".jpg" || ext == ".jpeg") ? std::optional<fs::path>(fs::path(p).replace_extension(".svg"))
                                                                  : std::nullopt;
    };
    // A slash marks a path, which is never looked up in the resources.
    if (fileNameOrPath.find('/') != std::string::npos) {
        fs::path path(fileNameOrPath);
        if (!exists(path))
            if (auto svg = svgStandIn(path); svg && exists(*svg))
                return svg->string();
        return fileNameOrPath;
    }
    auto resources = KTDevice::resourcesDirectoryPath();
    if (!resources)
        return std::nullopt;
    const fs::path folders[] = {fs::path(*resources), fs::path(*resources) / "artwork"};
    for (const fs::path& folder : folders)
        if (exists(folder / fileNameOrPath))
            return (folder / fileNameOrPath).string();
    if (auto svg = svgStandIn(fileNameOrPath))
        for (const fs::path& folder : folders)
            if (exists(folder / *svg))
                return (folder / *svg).string();
    return (folders[0] / fileNameOrPath).string();
}

bool SHTextureCache::resourceExistsForFilename(const std::string& filename)
{
    // Only plain names qualify: a folder part, "." or ".." is refused before any lookup.
    if (filename.empty() || filename.find('/') != std::string::npos || filename == "." || filename == "..")
        return false;
    auto path = fullPathForFilename(filename);
    std::error_code ec;
    // Checked again because fullPathForFilename returns a path even when nothing is there.
    return path && fs::is_regular_file(*path, ec);
}

std::shared_ptr<SHTexture> SHTextureCache::placeholderTexture()
{
    // Created once and then shared by every key that falls back to it.
    if (!placeholder_) {
        placeholder_ = std::make_shared<SHTexture>(checkerboard());
        // Sharp squares at any size, so the placeholder is plainly not a picture.
        placeholder_->setTexParameters(SHTextureFilter::Nearest, SHTextureFilter::Nearest, SHTextureWrap::ClampToEdge,
                                       SHTextureWrap::ClampToEdge);
    }
    return placeholder_;
}

std::shared_ptr<SHTexture> SHTextureCache::addPlaceholderForKey(const std::string& key)
{
    // Replaces whatever texture the key held before.
    return textures_[key] = placeholderTexture();
}

bool SHTextureCache::isPlaceholder(const std::shared_ptr<SHTexture>& texture)
{
    // Pointer identity with the one placeholder; a null texture is never the placeholder.
    return texture && texture == shared().placeholder_;
}

std::shared_ptr<SHTexture> SHTextureCache::loadOrPlaceholder(const std::string& key, const std::string& fileNameOrPath,
                                                             std::optional<std::pair<int, int>> svgSize)
{
    // A hit returns even a cached placeholder, so a failed load is not retried until its key is
    // removed.
    if (auto found = textures_.find(key); found != textures_.end())
        return found->second;
    std::shared_ptr<SHImage> image;
    auto path = fullPathForFilename(fileNameOrPath);
    // No warning is printed here when a found file fails to load; the image stays null and the
    // placeholder is used.
    if (!path)
        KTLog::print("WARNING: Cannot load image '" + fileNameOrPath + "' - no resources folder or no name.\n");
    else if (svgSize)
        image = SHImage::imageWithSVGFile(*path, svgSize->first, svgSize->second);
    else
        image = SHImage::imageWithContentsOfFile(*path, SHDirector::sharedDirector().contentScaleFactor());
    // The placeholder is stored under the key too, so later requests stop at the lookup above.
    auto texture = image ? std::make_shared<SHTexture>(std::move(image)) : placeholderTexture();
    textures_[key] = texture;
    return texture;
}

std::shared_ptr<SHTexture> SHTextureCache::addImage(const std::string& fileNameOrPath)
{
    return loadOrPlaceholder(fileNameOrPath, fileNameOrPath, std::nullopt);
}

std::shared_ptr<SHTexture> SHTextureCache::addSVGImage(const std::string& fileNameOrPath, int pixelsWide, int pixelsHigh)
{
    auto path = fullPathForFilename(fileNameOrPath);
    if (!path || !isSVG(*path) || pixelsWide <= 0 || pixelsHigh <= 0) {
        KTLog::print("WARNING: Cannot rasterise '" + fileNameOrPath + "' at " + std::to_string(pixelsWide) + " x " +
                     std::to_string(pixelsHigh) + " pixels - not an SVG file or not a positive size.\n");
        return placeholderTexture();
    }
    // For example "door.png@64x32", distinct from the plain "door.png" key and from every other
    // size.
    std::string key = fileNameOrPath + "@" + std::to_string(pixelsWide) + "x" + std::to_string(pixelsHigh);
    return loadOrPlaceholder(key, fileNameOrPath, std::make_pair(pixelsWide, pixelsHigh));
}

std::shared_ptr<SHTexture> SHTextureCache::addImage(std::shared_ptr<const SHImage> image, const std::string& key)
{
    // A null image leaves any texture already stored under the key in place.
    if (!image) {
        KTLog::print("WARNING: Cannot add texture for key '" + key + "' - no image.\n");
        return placeholderTexture();
    }
    auto texture = std::make_shared<SHTexture>(std::move(image));
    textures_[key] = texture;
    return texture;
}

std::shared_ptr<SHTexture> SHTextureCache::textureForKey(const std::string& key) const
{
    auto found = textures_.find(key);
    return found == textures_.end() ? nullptr : found->second;
}

void SHTextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void SHTextureCache::removeUnusedTextures()
{
    // A count of one means only the map holds the texture. The placeholder is also held by
    // placeholder_, so keys mapped to it are never dropped here.
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void SHTextureCache::removeAllTextures() { textures_.clear(); }
