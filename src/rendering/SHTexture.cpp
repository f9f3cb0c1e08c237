/*
 * Holds a picture's pixel size, scale and decoded image, and makes the GL texture lazily. bind()
 * and glName() go through ensureUploaded(), which reuses the texture while its context generation
 * matches and otherwise uploads the image again. A texture with a source drops its image after
 * upload, and picture() makes the image again on demand. setTexParameters only records the filter
 * and wrap settings; they reach GL at the next bind through applyParameters, which also makes
 * mipmaps when it may. Render target textures are created in GL with no image, so they cannot be
 * made again after the context is lost.
 */
#include "rendering/SHTexture.hpp"

#include "rendering/SHGLContext.hpp"

#include <GLES2/gl2.h>

SHTexture::SHTexture(std::shared_ptr<const SHImage> image) : image_(std::move(image))
{
    // Without an image the size stays 0x0, so ensureUploaded never uploads it.
    if (image_) {
        pixelsWide_ = image_->pixelsWide();
        pixelsHigh_ = image_->pixelsHigh();
        scale_ = image_->scale();
    }
}

SHTexture::SHTexture(std::shared_ptr<const SHImage> image, std::shared_ptr<const SHPictureSource> source)
    : SHTexture(std::move(image))
{
    // A source is kept only together with an image, because the size that a remade picture must
    // match comes from that image.
    if (image_)
        source_ = std::move(source);
}

std::shared_ptr<const SHImage> SHTexture::picture()
{
    if (!image_ && source_) {
        auto made = source_->make();
        // A source makes the same picture every time; one that does not is not drawn wrongly.
        if (made && made->pixelsWide() == pixelsWide_ && made->pixelsHigh() == pixelsHigh_)
            image_ = std::move(made);
    }
    return image_;
}

void SHTexture::releasePixels()
{
    // Without a source the image is kept, since it could not be made again.
    if (source_)
        image_.reset();
}

SHTexture::~SHTexture()
{
    // Deleted only in the context that made it; in a lost context the name may now belong to
    // another texture.
    if (name_ && SHGLContext::isCurrent() && generation_ == SHGLContext::generation())
        glDeleteTextures(1, &name_);
}

std::shared_ptr<SHTexture> SHTexture::emptyTextureForRenderTarget(int pixelsWide, int pixelsHigh, double scale)
{
    if (!SHGLContext::isCurrent() || pixelsWide <= 0 || pixelsHigh <= 0)
        return nullptr;
    std::shared_ptr<SHTexture> texture(new SHTexture());
    texture->pixelsWide_ = pixelsWide;
    texture->pixelsHigh_ = pixelsHigh;
    // A scale that is not positive becomes 1, so contentSize never divides by zero.
    texture->scale_ = scale > 0 ? scale : 1;
    texture->rowsRunFromBottom_ = true;
    glGenTextures(1, &texture->name_);
    texture->generation_ = SHGLContext::generation();
    glBindTexture(GL_TEXTURE_2D, texture->name_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Runs while this texture is bound, as glTexParameteri acts on the bound texture.
    texture->applyParameters();
    return texture;
}

void SHTexture::setTexParameters(SHTextureFilter minFilter, SHTextureFilter magFilter, SHTextureWrap wrapS, SHTextureWrap wrapT)
{
    minFilter_ = minFilter;
    magFilter_ = magFilter;
    wrapS_ = wrapS;
    wrapT_ = wrapT;
    parametersChanged_ = true;
}

bool SHTexture::ensureUploaded()
{
    if (!SHGLContext::isCurrent())
        return false;
    // Already named in this context, so nothing needs doing.
    if (name_ && generation_ == SHGLContext::generation())
        return true;
    if (pixelsWide_ <= 0 || pixelsHigh_ <= 0)
        return false;
    const std::shared_ptr<const SHImage> image = picture();
    if (!image)
        return false; // a render target's texture from a lost context cannot be made again
    glGenTextures(1, &name_);
    generation_ = SHGLContext::generation();
    glBindTexture(GL_TEXTURE_2D, name_);
    // Alignment 1 tells GL the rows carry no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide_, pixelsHigh_, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels().data());
    // A new GL texture starts with GL's default parameters, so the stored ones are applied at the
    // next bind, and mipmaps are made again.
    parametersChanged_ = true;
    mipmapsMade_ = false;
    // From here a texture with a source holds no pixels until picture() is called.
    releasePixels();
    return true;
}

void SHTexture::applyParameters()
{
    SHTextureFilter minFilter = minFilter_;
    // Mipmaps are made once per upload, for the texture currently bound. A side that is not a
    // power of two, such as 100x64, makes GL use Linear while minFilter_ still reads
    // LinearMipmapLinear.
    if (minFilter == SHTextureFilter::LinearMipmapLinear && !mipmapsMade_) {
        auto powerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
        if (powerOfTwo(pixelsWide_) && powerOfTwo(pixelsHigh_)) {
            glGenerateMipmap(GL_TEXTURE_2D);
            mipmapsMade_ = true;
        } else {
            minFilter = SHTextureFilter::Linear;
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter_));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapS_));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapT_));
    parametersChanged_ = false;
}

bool SHTexture::bind(int unit)
{
    if (!ensureUploaded())
        return false;
    // The unit is added to GL_TEXTURE0, so bind(1) selects GL_TEXTURE1.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, name_);
    if (parametersChanged_)
        applyParameters();
    return true;
}

unsigned int SHTexture::glName() { return ensureUploaded() ? name_ : 0; }
