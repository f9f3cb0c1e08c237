#pragma once

#include "controls/KTNode.hpp"

#include <memory>
#include <string>

class SHSprite;

// A node that shows a picture. The host sprite shares its texture with the texture cache.
class KTSprite : public KTNode {
public:
    // An image file of the resources, or a full path.
    explicit KTSprite(const std::string& fileNameOrPath);
    explicit KTSprite(std::shared_ptr<SHSprite> sprite);

    // A new sprite on the same texture, placed, scaled, turned and faded like the other, with a
    // restarted copy of each of its paths.
    static std::shared_ptr<KTSprite> byMimicking(const KTSprite& other);
    static std::shared_ptr<KTSprite> byMimicking(const KTSprite& other, double delayDuration);

    SHSprite& hostSprite() const;
    // The texture becomes the cached texture of the image file.
    void setTextureWithFilename(const std::string& fileNameOrPath);
};
