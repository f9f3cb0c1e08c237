/*
 * Keeps an optional label centred on the host sprite and in step with its alpha. The scale setters
 * multiply the asked scale by the fitted texture scale per axis before it reaches the host sprite.
 */
#include "controls/KTSpriteLabelTTF.hpp"

#include "rendering/SHLabel.hpp"
#include "rendering/SHSprite.hpp"

#include <algorithm>
#include <cmath>

KTSpriteLabelTTF::KTSpriteLabelTTF(const std::string& fileNameOrPath) : KTSprite(fileNameOrPath) {}

KTSpriteLabelTTF::KTSpriteLabelTTF(std::shared_ptr<SHSprite> sprite) : KTSprite(std::move(sprite)) {}

void KTSpriteLabelTTF::setLabel(std::shared_ptr<SHLabel> label)
{
    if (label_)
        label_->removeFromParent();
    label_ = std::move(label);
    if (!label_)
        return;
    // Centres the label in the sprite's content size: a 100 by 40 sprite puts it at (50, 20).
    CGSize size = hostSprite().contentSize();
    label_->setPosition({size.width / 2, size.height / 2});
    label_->setOpacity(alpha());
    hostSprite().addChild(label_);
}

void KTSpriteLabelTTF::setAlpha(double alpha)
{
    // A NaN alpha changes neither the sprite nor the label.
    if (std::isnan(alpha))
        return;
    KTSprite::setAlpha(alpha);
    if (label_)
        label_->setOpacity(std::clamp(alpha, 0.0, 1.0));
}

void KTSpriteLabelTTF::setScale(double scale)
{
    setScaleX(scale);
    setScaleY(scale);
}

// With a fitted scale of 0.5, setScaleX(2) leaves the host sprite at 1.
void KTSpriteLabelTTF::setScaleX(double scaleX) { hostSprite().setScaleX(fittedTextureScaleX_ * scaleX); }

void KTSpriteLabelTTF::setScaleY(double scaleY) { hostSprite().setScaleY(fittedTextureScaleY_ * scaleY); }
