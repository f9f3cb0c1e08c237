#pragma once

#include "controls/KTSprite.hpp"

#include <memory>

class SHLabel;

// A sprite with a text label as its child. Its scale is the fitted scale of the texture times the
// scale asked for, per axis; the label scales with the sprite and fades with it.
class KTSpriteLabelTTF : public KTSprite {
public:
    explicit KTSpriteLabelTTF(const std::string& fileNameOrPath);
    explicit KTSpriteLabelTTF(std::shared_ptr<SHSprite> sprite);

    const std::shared_ptr<SHLabel>& label() const { return label_; }
    // The label becomes the sprite's child (replacing any earlier one).
    void setLabel(std::shared_ptr<SHLabel> label);
    double fittedTextureScaleX() const { return fittedTextureScaleX_; }
    double fittedTextureScaleY() const { return fittedTextureScaleY_; }
    void setFittedTextureScaleX(double scale) { fittedTextureScaleX_ = scale; }
    void setFittedTextureScaleY(double scale) { fittedTextureScaleY_ = scale; }

    void setAlpha(double alpha) override;
    void setScale(double scale) override;
    void setScaleX(double scaleX) override;
    void setScaleY(double scaleY) override;
    using KTNode::setScaleX;

private:
    std::shared_ptr<SHLabel> label_;
    double fittedTextureScaleX_ = 1;
    double fittedTextureScaleY_ = 1;
};
