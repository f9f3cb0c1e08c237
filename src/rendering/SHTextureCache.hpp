#pragma once

#include "rendering/SHImage.hpp"
#include "rendering/SHTexture.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>

// Textures by key, each image file loaded once and then shared. A file name without a folder is
// looked up in the application's resources and their artwork folder; a full path is used as it
// is. The artwork is drawn as SVG: a PNG or JPEG name without such a file is the SVG of the same
// stem, rasterised at its own size in points at the view's points-to-pixels scale. A file that is
// missing, unreadable or corrupt gives one warning and a visible placeholder (a magenta and white
// checkerboard), cached under the same key so the warning is not repeated every frame.
class SHTextureCache {
public:
    static SHTextureCache& shared();

    // PNG, JPEG, or SVG at the drawing's own size.
    std::shared_ptr<SHTexture> addImage(const std::string& fileNameOrPath);
    // An SVG drawing rasterised at this many pixels; each size is cached on its own.
    std::shared_ptr<SHTexture> addSVGImage(const std::string& fileNameOrPath, int pixelsWide, int pixelsHigh);
    // An image made in memory, under a key of the caller's choosing (replacing any earlier one).
    std::shared_ptr<SHTexture> addImage(std::shared_ptr<const SHImage> image, const std::string& key);
    std::shared_ptr<SHTexture> textureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    // Drops the textures that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t count() const { return textures_.size(); }

    std::shared_ptr<SHTexture> placeholderTexture();
    // The placeholder, kept under the key: for a picture that was found but could not be loaded,
    // which has had its warning, so that it is not tried (and warned about) again.
    std::shared_ptr<SHTexture> addPlaceholderForKey(const std::string& key);
    static bool isPlaceholder(const std::shared_ptr<SHTexture>& texture);
    // The full path of a resource file name (or of the SVG artwork that stands for it), or the
    // path itself when it names a folder; none without a name or a resources folder.
    static std::optional<std::string> fullPathForFilename(const std::string& fileNameOrPath);
    // Whether a plain picture name (no folder) has a file, or the SVG artwork that stands for it,
    // in the application's resources.
    static bool resourceExistsForFilename(const std::string& filename);

private:
    SHTextureCache() = default;
    std::shared_ptr<SHTexture> loadOrPlaceholder(const std::string& key, const std::string& fileNameOrPath,
                                                 std::optional<std::pair<int, int>> svgSize);

    std::map<std::string, std::shared_ptr<SHTexture>> textures_;
    std::shared_ptr<SHTexture> placeholder_;
};
