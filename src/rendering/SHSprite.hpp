#pragma once

#include "rendering/SHColour.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHNode.hpp"
#include "rendering/SHTexture.hpp"

#include <memory>
#include <string>

// A picture on the screen: a texture (or a rectangle of it) drawn over the content size, tinted by
// a colour and faded by the opacity. The anchor starts at the centre. The sprite shares its
// texture with the texture cache and with other sprites; the texture lives as long as any of them.
class SHSprite : public SHNode {
public:
    explicit SHSprite(std::shared_ptr<SHTexture> texture);

    // An image file of the resources or a full path, through the texture cache. A missing or
    // corrupt file gives a warning and the placeholder picture.
    static std::shared_ptr<SHSprite> spriteWithFile(const std::string& fileNameOrPath);
    // An image made in memory, cached under the key.
    static std::shared_ptr<SHSprite> spriteWithImage(std::shared_ptr<const SHImage> image, const std::string& key);
    static std::shared_ptr<SHSprite> spriteWithTexture(std::shared_ptr<SHTexture> texture);

    const std::shared_ptr<SHTexture>& texture() const { return texture_; }
    // Shows the whole of the new texture; the content size follows it.
    void setTexture(std::shared_ptr<SHTexture> texture);
    // The part of the texture shown, in points from the texture's top-left corner; the content
    // size becomes the rectangle's size.
    void setTextureRect(CGRect rect);
    CGRect textureRect() const { return textureRect_; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void setFlipX(bool flip);
    void setFlipY(bool flip);
    SHColour colour() const { return colour_; }
    void setColour(SHColour colour);
    SHBlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(SHBlendFunc blendFunc);

    void draw() override;

private:
    std::shared_ptr<SHTexture> texture_;
    CGRect textureRect_;
    bool flipX_ = false;
    bool flipY_ = false;
    SHColour colour_ = SHColour::white();
    SHBlendFunc blendFunc_;
};
