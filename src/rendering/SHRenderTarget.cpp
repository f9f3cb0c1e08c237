/*
 * Wraps a GL frame buffer with a colour texture so that nodes can be drawn offscreen. The
 * constructor builds the buffer and clears it. begin saves the bound frame buffer and viewport,
 * then pushes a point-sized orthographic projection and an identity model-view; visit draws a
 * node; end pops both matrices and restores what begin saved. Calls must run begin, visits, end,
 * and the destructor ends an unfinished drawing. Read-back binds the target briefly, flips the
 * rows to top-down and restores the previous binding, and halved draws the target's own sprite
 * into a smaller target.
 */
#include "rendering/SHRenderTarget.hpp"

#include "library/base/KTLog.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHDrawing.hpp"
#include "rendering/SHGLContext.hpp"
#include "rendering/SHMatrixStack.hpp"
#include "rendering/SHNode.hpp"

#include <GLES2/gl2.h>

#include <cmath>

namespace {

// Render targets larger than this on either side are refused (GL limits are smaller anyway).
constexpr int kMaxRenderTargetSide = 16384;

} // namespace

// A zero, negative, NaN or infinite scale falls back to the director's content scale factor.
SHRenderTarget::SHRenderTarget(int pixelsWide, int pixelsHigh, double scale)
    : pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh),
      scale_(std::isfinite(scale) && scale > 0 ? scale : SHDirector::sharedDirector().contentScaleFactor())
{
    // A refused size is stored as 0 by 0, so size() reports zero; framebuffer_ stays 0, which is
    // what isValid tests.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > kMaxRenderTargetSide || pixelsHigh > kMaxRenderTargetSide) {
        KTLog::print("WARNING: Cannot make a render target of " + std::to_string(pixelsWide) + " x " + std::to_string(pixelsHigh) +
                     " pixels.\n");
        pixelsWide_ = pixelsHigh_ = 0;
        return;
    }
    // Without a context the sizes are kept, but no frame buffer exists, so the target stays
    // invalid.
    if (!SHGLContext::isCurrent()) {
        KTLog::print("WARNING: Cannot make a render target without a GL context.\n");
        return;
    }
    texture_ = SHTexture::emptyTextureForRenderTarget(pixelsWide, pixelsHigh, scale_);
    if (!texture_)
        return;
    // The current binding is saved and restored below, so making a target does not change where
    // later drawing goes.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    // The generation is recorded so that the destructor deletes the frame buffer only in the
    // context that made it.
    generation_ = SHGLContext::generation();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->glName(), 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Cleared to transparent while still bound, so a new target starts empty.
    if (complete)
        SHDrawing::clear({0, 0, 0, 0});
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    // On an incomplete buffer everything made so far is released and framebuffer_ is zeroed,
    // leaving the target invalid.
    if (!complete) {
        KTLog::print("WARNING: Cannot make a render target - the frame buffer is incomplete.\n");
        glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
        texture_.reset();
        return;
    }
    // A sprite exists only for a valid target; halved relies on this.
    sprite_ = SHSprite::spriteWithTexture(texture_);
}

std::unique_ptr<SHRenderTarget> SHRenderTarget::renderTargetWithPointSize(double width, double height)
{
    double scale = SHDirector::sharedDirector().contentScaleFactor();
    // Points are truncated before scaling and rounded after: at scale 2, 100.7 points gives 100
    // and then 200 pixels. Zero, negative, non-finite or too large sizes give 0, which the
    // constructor refuses.
    auto pixels = [scale](double points) {
        return std::isfinite(points) && points > 0 && points < kMaxRenderTargetSide ? static_cast<int>(std::lround(std::trunc(points) * scale)) : 0;
    };
    return std::make_unique<SHRenderTarget>(pixels(width), pixels(height), scale);
}

SHRenderTarget::~SHRenderTarget()
{
    // Ending first pops the matrices and restores the binding, so destroying a target mid-drawing
    // leaves the shared stack balanced.
    if (drawing_)
        end();
    // Deleted only while its own context is current; after the context changes, the name is left
    // alone.
    if (framebuffer_ && SHGLContext::isCurrent() && generation_ == SHGLContext::generation())
        glDeleteFramebuffers(1, &framebuffer_);
}

void SHRenderTarget::begin()
{
    // A second begin is ignored so that the stacks are pushed once per end; only an invalid target
    // warns.
    if (!isValid() || drawing_ || !SHGLContext::isCurrent()) {
        if (!isValid())
            KTLog::print("WARNING: Cannot begin drawing into an invalid render target.\n");
        return;
    }
    // Saved for end to restore; one target cannot begin inside its own drawing.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, previousViewport_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, pixelsWide_, pixelsHigh_);
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.matrixMode(SHMatrixStack::Projection);
    stack.push();
    CGSize points = size();
    // The projection spans points, not pixels, so nodes laid out in points fill the target at any
    // scale.
    stack.load(SHMatrix4::orthographic(0, static_cast<float>(points.width), 0, static_cast<float>(points.height)));
    stack.matrixMode(SHMatrixStack::ModelView);
    stack.push();
    stack.loadIdentity();
    drawing_ = true;
}

void SHRenderTarget::beginWithClear(SHColour colour)
{
    begin();
    // Cleared only when begin really started, so a failed begin never clears whatever frame buffer
    // is bound.
    if (drawing_)
        SHDrawing::clear(colour);
}

void SHRenderTarget::visit(SHNode& node)
{
    // Outside begin and end the node would draw into whatever is bound, under other matrices.
    if (!drawing_) {
        KTLog::print("WARNING: Render target visit outside begin and end - nothing drawn.\n");
        return;
    }
    node.visit();
}

void SHRenderTarget::end()
{
    if (!drawing_)
        return;
    SHMatrixStack& stack = SHMatrixStack::shared();
    // Each stack is popped once, matching the two pushes in begin.
    stack.matrixMode(SHMatrixStack::Projection);
    stack.pop();
    stack.matrixMode(SHMatrixStack::ModelView);
    stack.pop();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_));
    glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2], previousViewport_[3]);
    drawing_ = false;
}

std::shared_ptr<SHImage> SHRenderTarget::readPixelsOfBoundFramebuffer(int pixelsWide, int pixelsHigh, double scale)
{
    if (!SHGLContext::isCurrent() || pixelsWide <= 0 || pixelsHigh <= 0)
        return nullptr;
    // The size is multiplied as size_t so that large targets do not overflow int.
    std::vector<SHPixel> bottomUp(static_cast<std::size_t>(pixelsWide) * pixelsHigh);
    // Rows are read tightly packed, with no padding between them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixelsWide, pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<SHPixel> topDown(bottomUp.size());
    // GL returns the bottom row first, so image row y comes from read row pixelsHigh-1-y: with 4
    // rows, row 0 comes from row 3.
    for (int y = 0; y < pixelsHigh; ++y)
        std::copy_n(&bottomUp[static_cast<std::size_t>(pixelsHigh - 1 - y) * pixelsWide], pixelsWide,
                    &topDown[static_cast<std::size_t>(y) * pixelsWide]);
    return std::make_shared<SHImage>(pixelsWide, pixelsHigh, std::move(topDown), scale);
}

std::unique_ptr<SHRenderTarget> SHRenderTarget::halved()
{
    // Odd sides are refused because each new pixel must cover exactly two by two.
    if (!isValid() || drawing_ || pixelsWide_ % 2 != 0 || pixelsHigh_ % 2 != 0)
        return nullptr;
    // Half the pixels at half the scale keeps the size in points: 200 by 100 pixels at scale 2
    // gives 100 by 50 pixels at scale 1, still 100 by 50 points.
    auto half = std::make_unique<SHRenderTarget>(pixelsWide_ / 2, pixelsHigh_ / 2, scale_ / 2);
    if (!half->isValid())
        return nullptr;
    // Linear filtering makes each sample taken at the shared corner of four texels their average;
    // this setting stays on the texture afterwards.
    texture_->setTexParameters(SHTextureFilter::Linear, SHTextureFilter::Linear, texture_->wrapS(), texture_->wrapT());
    // Copied as they are, alpha and all: nothing below to blend with.
    const SHBlendFunc blend = sprite_->blendFunc();
    const CGPoint anchor = sprite_->anchorPoint();
    const CGPoint position = sprite_->position();
    // The sprite is set to overwrite and to cover the half target from its origin, then restored
    // below so the caller sees it unchanged.
    sprite_->setBlendFunc({SHBlendFactor::One, SHBlendFactor::Zero});
    sprite_->setAnchorPoint({0, 0});
    sprite_->setPosition({0, 0});
    // Cleared first, so the copy replaces everything.
    half->beginWithClear({0, 0, 0, 0});
    half->visit(*sprite_);
    half->end();
    sprite_->setBlendFunc(blend);
    sprite_->setAnchorPoint(anchor);
    sprite_->setPosition(position);
    return half;
}

std::shared_ptr<SHImage> SHRenderTarget::newImage()
{
    // Reading back needs both a frame buffer and a current context.
    if (!isValid() || !SHGLContext::isCurrent()) {
        KTLog::print("WARNING: Cannot read back an invalid render target.\n");
        return nullptr;
    }
    GLint previous = 0;
    // The binding is saved and restored so that reading back during other drawing leaves that
    // drawing alone.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    auto image = readPixelsOfBoundFramebuffer(pixelsWide_, pixelsHigh_, scale_);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return image;
}

bool SHRenderTarget::saveToFile(const std::string& fullPath)
{
    auto image = newImage();
    if (!image) {
        KTLog::print("WARNING: Cannot save render target to path '" + fullPath + "' - nothing to read.\n");
        return false;
    }
    // Nothing is written when the read fails.
    return image->writePNGToFile(fullPath);
}
