#pragma once

#include "rendering/SHColour.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHSprite.hpp"
#include "rendering/SHTexture.hpp"

#include <memory>
#include <string>

class SHNode;

// An offscreen picture to draw nodes into: begin, visit nodes (or draw anything), end; then show
// it through its sprite, read it back as an image, or save it as a PNG file. Between begin and end
// the projection maps its size in points (pixels over the scale) with the origin at the bottom
// left, as the screen does. Needs a GL context: made without one it is invalid, and each operation
// answers its neutral value with a warning.
class SHRenderTarget {
public:
    // The size in pixels; the scale turns it into points (the view's scale by default).
    SHRenderTarget(int pixelsWide, int pixelsHigh, double scale = 0);
    // A target of this many points, each truncated to whole points, at the view's scale.
    static std::unique_ptr<SHRenderTarget> renderTargetWithPointSize(double width, double height);
    ~SHRenderTarget();
    SHRenderTarget(const SHRenderTarget&) = delete;
    SHRenderTarget& operator=(const SHRenderTarget&) = delete;

    bool isValid() const { return framebuffer_ != 0; }
    int pixelsWide() const { return pixelsWide_; }
    int pixelsHigh() const { return pixelsHigh_; }
    CGSize size() const { return {pixelsWide_ / scale_, pixelsHigh_ / scale_}; }

    // Starts drawing into the target, keeping what it held.
    void begin();
    // Starts drawing into the target after clearing it to the colour.
    void beginWithClear(SHColour colour);
    // Draws a node (and its children) into the target; only between begin and end.
    void visit(SHNode& node);
    void end();

    // A sprite showing the target, blending as its blend function says (settable on the sprite).
    const std::shared_ptr<SHSprite>& sprite() const { return sprite_; }
    // A target of half the pixels on each side and the same size in points, each of its pixels
    // the average of the four it covers (drawn with linear filtering, sampled at their shared
    // corner); none when a side is odd or the target cannot be read.
    std::unique_ptr<SHRenderTarget> halved();
    // The target's pixels, rows from the top, or none.
    std::shared_ptr<SHImage> newImage();
    // Writes the picture as a PNG file at the full path; false, with a warning, on failure.
    bool saveToFile(const std::string& fullPath);

    // Reads the bound frame buffer's pixels (rows from the top) over the given pixel size.
    static std::shared_ptr<SHImage> readPixelsOfBoundFramebuffer(int pixelsWide, int pixelsHigh, double scale);

private:
    int pixelsWide_;
    int pixelsHigh_;
    double scale_;
    std::shared_ptr<SHTexture> texture_;
    std::shared_ptr<SHSprite> sprite_;
    unsigned int framebuffer_ = 0;
    unsigned long long generation_ = 0;
    int previousFramebuffer_ = 0;
    int previousViewport_[4] = {0, 0, 0, 0};
    bool drawing_ = false;
};
