#pragma once

#include "library/base/CGTypes.hpp"
#include "rendering/SHImage.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Filters and wrap modes carry the OpenGL enumeration values, so no GL header is needed here.
// LinearMipmapLinear minifies through mipmaps, made when the texture is uploaded; it needs a size
// of powers of two (OpenGL ES 2) and falls back to Linear otherwise.
enum class SHTextureFilter : std::uint32_t { Nearest = 0x2600, Linear = 0x2601, LinearMipmapLinear = 0x2703 };
enum class SHTextureWrap : std::uint32_t { Repeat = 0x2901, ClampToEdge = 0x812F, MirroredRepeat = 0x8370 };

// How to make a picture again: a key that names everything the picture is made from (equal keys
// make equal pixels) and the maker itself.
struct SHPictureSource {
    std::string key;
    std::function<std::shared_ptr<const SHImage>()> make;
};

// A picture ready to be drawn. It keeps the decoded image and makes its GL texture on first use
// inside a context (again after the context was lost), so textures can be created, measured and
// cached without a window. Render targets make textures that live only in GL; their rows run
// from the bottom.
//
// A picture with a source (a label's text) lets its pixels go once they are in GL, its own texture
// or the shared atlas, and makes them again when they are needed again: thousands of labels would
// otherwise keep a second copy of what the drawing already holds.
class SHTexture : public std::enable_shared_from_this<SHTexture> {
public:
    explicit SHTexture(std::shared_ptr<const SHImage> image);
    // The image was made by the source; its size and scale are kept when its pixels go.
    SHTexture(std::shared_ptr<const SHImage> image, std::shared_ptr<const SHPictureSource> source);
    ~SHTexture();
    SHTexture(const SHTexture&) = delete;
    SHTexture& operator=(const SHTexture&) = delete;

    // An empty GL texture of this many pixels for a render target; none without a context.
    static std::shared_ptr<SHTexture> emptyTextureForRenderTarget(int pixelsWide, int pixelsHigh, double scale);

    int pixelsWide() const { return pixelsWide_; }
    int pixelsHigh() const { return pixelsHigh_; }
    double scale() const { return scale_; }
    // Size in points: pixels over the scale.
    CGSize contentSize() const { return {pixelsWide_ / scale_, pixelsHigh_ / scale_}; }
    // The image in memory: none for a render target, nor while a picture with a source has let its
    // pixels go.
    const std::shared_ptr<const SHImage>& image() const { return image_; }
    const std::shared_ptr<const SHPictureSource>& source() const { return source_; }
    // Whether the texture has a picture to draw (an image, or a source to make it from).
    bool hasPicture() const { return image_ || source_; }
    // The image, made again from the source when its pixels were let go.
    std::shared_ptr<const SHImage> picture();
    // Lets the pixels go when the source can make them again (they are in GL now).
    void releasePixels();
    bool rowsRunFromBottom() const { return rowsRunFromBottom_; }

    void setTexParameters(SHTextureFilter minFilter, SHTextureFilter magFilter, SHTextureWrap wrapS, SHTextureWrap wrapT);
    SHTextureFilter minFilter() const { return minFilter_; }
    SHTextureFilter magFilter() const { return magFilter_; }
    SHTextureWrap wrapS() const { return wrapS_; }
    SHTextureWrap wrapT() const { return wrapT_; }

    // Binds the texture to a texture unit, uploading it first if needed; false without a context.
    bool bind(int unit = 0);
    // The GL name, uploading first if needed; 0 without a context.
    unsigned int glName();

private:
    SHTexture() = default;
    bool ensureUploaded();
    void applyParameters();

    std::shared_ptr<const SHImage> image_;
    std::shared_ptr<const SHPictureSource> source_;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    double scale_ = 1;
    bool rowsRunFromBottom_ = false;
    SHTextureFilter minFilter_ = SHTextureFilter::Linear;
    SHTextureFilter magFilter_ = SHTextureFilter::Linear;
    SHTextureWrap wrapS_ = SHTextureWrap::ClampToEdge;
    SHTextureWrap wrapT_ = SHTextureWrap::ClampToEdge;
    unsigned int name_ = 0;
    std::uint64_t generation_ = 0;
    bool parametersChanged_ = true;
    bool mipmapsMade_ = false;
};
