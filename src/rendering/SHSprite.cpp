/*
 * Draws a texture, or a rectangle of it, as one quad covering the node's content size. Setting the
 * texture or its rectangle sets the content size. draw() turns the rectangle into texture
 * coordinates, correcting first for textures whose rows run from the bottom and then for the flip
 * flags. It hands the quad, the tint with the opacity folded into alpha, and the blend function to
 * SHDrawing.
 */
#include "rendering/SHSprite.hpp"

#include "rendering/SHDrawing.hpp"
#include "rendering/SHTextureCache.hpp"

SHSprite::SHSprite(std::shared_ptr<SHTexture> texture)
{
    setAnchorPoint({0.5, 0.5});
    // A null texture is swapped for the cache's placeholder, because setTexture ignores null.
    setTexture(texture ? std::move(texture) : SHTextureCache::shared().placeholderTexture());
}

std::shared_ptr<SHSprite> SHSprite::spriteWithFile(const std::string& fileNameOrPath)
{
    return std::make_shared<SHSprite>(SHTextureCache::shared().addImage(fileNameOrPath));
}

std::shared_ptr<SHSprite> SHSprite::spriteWithImage(std::shared_ptr<const SHImage> image, const std::string& key)
{
    return std::make_shared<SHSprite>(SHTextureCache::shared().addImage(std::move(image), key));
}

std::shared_ptr<SHSprite> SHSprite::spriteWithTexture(std::shared_ptr<SHTexture> texture)
{
    return std::make_shared<SHSprite>(std::move(texture));
}

void SHSprite::setTexture(std::shared_ptr<SHTexture> texture)
{
    // With null, the sprite keeps its old texture, rectangle and content size.
    if (!texture)
        return;
    texture_ = std::move(texture);
    // Resets the rectangle to the whole texture in points. For example, a 200x100 pixel image at
    // scale 2 gives a 100x50 rectangle and content size.
    setTextureRect({{0, 0}, texture_->contentSize()});
}

void SHSprite::setTextureRect(CGRect rect)
{
    textureRect_ = rect;
    setContentSize(rect.size);
}

void SHSprite::setFlipX(bool flip)
{
    flipX_ = flip;
    setNeedsRedraw();
}

void SHSprite::setFlipY(bool flip)
{
    flipY_ = flip;
    setNeedsRedraw();
}

void SHSprite::setColour(SHColour colour)
{
    colour_ = colour;
    setNeedsRedraw();
}

void SHSprite::setBlendFunc(SHBlendFunc blendFunc)
{
    blendFunc_ = blendFunc;
    setNeedsRedraw();
}

void SHSprite::draw()
{
    if (!texture_)
        return;
    CGSize textureSize = texture_->contentSize();
    // A zero-size texture is not drawn, since the coordinates below divide by its size.
    if (textureSize.width <= 0 || textureSize.height <= 0)
        return;
    float w = static_cast<float>(contentSize().width), h = static_cast<float>(contentSize().height);
    // Corners in node space: (0,0), (w,0), (0,h), (w,h). texCoords lists the same corners in the
    // same order.
    const float positions[8] = {0, 0, w, 0, 0, h, w, h};
    // Texture coordinates: u across, v down the image's rows (rows from the top for decoded
    // pictures, from the bottom for render targets).
    float left = static_cast<float>(textureRect_.origin.x / textureSize.width);
    // Example: a rectangle at x 25 with width 50 on a 100-point-wide texture gives left 0.25 and
    // right 0.75.
    float right = static_cast<float>((textureRect_.origin.x + textureRect_.size.width) / textureSize.width);
    float top = static_cast<float>(textureRect_.origin.y / textureSize.height);
    float bottom = static_cast<float>((textureRect_.origin.y + textureRect_.size.height) / textureSize.height);
    // Render target rows start at the bottom, so v is mirrored; a top of 0.2 becomes 0.8.
    if (texture_->rowsRunFromBottom()) {
        top = 1 - top;
        bottom = 1 - bottom;
    }
    // The flips are applied after the row correction, so flipY mirrors the picture as it is shown,
    // whatever its row order.
    if (flipX_)
        std::swap(left, right);
    if (flipY_)
        std::swap(top, bottom);
    // The first two corners lie at y 0, the quad's bottom, so they take the bottom v.
    const float texCoords[8] = {left, bottom, right, bottom, left, top, right, top};
    SHColour c = colour_;
    // Opacity scales only alpha; the tint's colour channels are left as they are.
    c.a *= static_cast<float>(displayedOpacity());
    SHDrawing::drawTexturedQuad(*texture_, positions, texCoords, c, blendFunc_);
}
