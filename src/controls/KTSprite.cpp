/*
 * Builds sprite wrappers on a host sprite: from an image file, from a given sprite, or by copying
 * another wrapper's look and paths. The delayed byMimicking builds the copy first and then delays
 * it by the given duration.
 */
#include "controls/KTSprite.hpp"

#include "rendering/SHSprite.hpp"
#include "rendering/SHTextureCache.hpp"

KTSprite::KTSprite(const std::string& fileNameOrPath) : KTNode(SHSprite::spriteWithFile(fileNameOrPath)) {}

// A null sprite falls back to a sprite on the texture cache's placeholder texture, so this
// constructor still gives the wrapper a host sprite.
KTSprite::KTSprite(std::shared_ptr<SHSprite> sprite)
    : KTNode(sprite ? std::shared_ptr<SHNode>(std::move(sprite))
                    : std::shared_ptr<SHNode>(SHSprite::spriteWithTexture(SHTextureCache::shared().placeholderTexture())))
{
}

std::shared_ptr<KTSprite> KTSprite::byMimicking(const KTSprite& other)
{
    const SHSprite& from = other.hostSprite();
    auto sprite = std::make_shared<KTSprite>(SHSprite::spriteWithTexture(from.texture()));
    SHSprite& to = sprite->hostSprite();
    to.setAnchorPoint(from.anchorPoint());
    to.setPosition(from.position());
    to.setScaleXY(from.scaleX(), from.scaleY());
    to.setRotation(from.rotation());
    sprite->setAlpha(other.alpha());
    // Copies a path with initByCopying's second argument set to true; a null path gives a null
    // pointer. The checks below call it only for paths the other sprite has, so missing paths are
    // never set on the copy.
    auto copy = [](const KTPath* path) {
        return path ? std::make_unique<KTPath>(KTPath::initByCopying(*path, true)) : nullptr;
    };
    if (other.positionPath())
        sprite->setPositionPath(copy(other.positionPath()));
    if (other.scalePath())
        sprite->setScalePath(copy(other.scalePath()));
    if (other.alphaPath())
        sprite->setAlphaPath(copy(other.alphaPath()));
    if (other.rotationPath())
        sprite->setRotationPath(copy(other.rotationPath()));
    if (other.texturePath())
        sprite->setTexturePath(copy(other.texturePath()));
    return sprite;
}

std::shared_ptr<KTSprite> KTSprite::byMimicking(const KTSprite& other, double delayDuration)
{
    auto sprite = byMimicking(other);
    sprite->delayByDuration(delayDuration);
    return sprite;
}

// The cast relies on the host node being an SHSprite, which both constructors supply.
SHSprite& KTSprite::hostSprite() const { return static_cast<SHSprite&>(*node()); }

// The cache's addImage supplies the texture, so sprites using the same file share one texture.
void KTSprite::setTextureWithFilename(const std::string& fileNameOrPath)
{
    hostSprite().setTexture(SHTextureCache::shared().addImage(fileNameOrPath));
}
