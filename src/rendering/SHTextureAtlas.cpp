/*
 * Packs small, plain textures into a few large shared GL pages, so that many pictures can be drawn
 * from one bound texture. place() finds a texture's page and normalized rectangle in one of three
 * ways. It takes it from entries_ when the same texture was placed before, or from copied_ when an
 * equal picture is already on a page. Otherwise it copies the picture in, trying freed places,
 * then shelf space, then a new page. Each copy carries a one-pixel border that repeats its edge,
 * so linear filtering at the rectangle's edge does not pull in neighbouring pictures. The
 * recording flags keep pages from being emptied while draws already point into them.
 */
#include "rendering/SHTextureAtlas.hpp"

#include "rendering/SHGLContext.hpp"
#include "rendering/SHTexture.hpp"

#include <GLES2/gl2.h>

#include <algorithm>

SHTextureAtlas& SHTextureAtlas::shared()
{
    static SHTextureAtlas atlas;
    return atlas;
}

bool SHTextureAtlas::canHold(const SHTexture& texture) const
{
    // A page has one set of parameters for all its pictures, so only textures with top-down rows,
    // at most kMaxSide a side, and the page's own Linear and ClampToEdge settings qualify. An
    // image that is held must also match the recorded size.
    return texture.hasPicture() && !texture.rowsRunFromBottom() && texture.pixelsWide() > 0 && texture.pixelsHigh() > 0 &&
           texture.pixelsWide() <= kMaxSide && texture.pixelsHigh() <= kMaxSide &&
           texture.minFilter() == SHTextureFilter::Linear && texture.magFilter() == SHTextureFilter::Linear &&
           texture.wrapS() == SHTextureWrap::ClampToEdge && texture.wrapT() == SHTextureWrap::ClampToEdge &&
           (!texture.image() || (texture.image()->pixelsWide() == texture.pixelsWide() &&
                                 texture.image()->pixelsHigh() == texture.pixelsHigh()));
}

void SHTextureAtlas::forgetLostContext()
{
    // The first page's generation stands for all pages, because pages are dropped together once
    // the context changes.
    if (SHGLContext::isCurrent() && !pages_.empty() && pages_.front().contextGeneration != SHGLContext::generation()) {
        for (Page& page : pages_)
            page.name = 0; // went with the context
        empty();
    }
}

std::optional<SHTextureAtlas::Placement> SHTextureAtlas::placementOf(SHTexture& texture)
{
    std::optional<Placement> placement = place(texture);
    // Once a placement has been returned here, the flag stays set.
    placedDuringRecording_ = placedDuringRecording_ || placement.has_value();
    return placement;
}

std::optional<SHTextureAtlas::Placement> SHTextureAtlas::place(SHTexture& texture)
{
    if (!SHGLContext::isCurrent() || !canHold(texture))
        return std::nullopt;
    forgetLostContext();
    // Keyed by address. A hit whose owner is still this texture returns the earlier placement
    // without touching any pixels.
    auto found = entries_.find(&texture);
    if (found != entries_.end()) {
        // The same address may hold a newer texture once the older one is gone.
        if (found->second.texture.lock().get() == &texture)
            return found->second.placement;
        entries_.erase(found);
    }
    std::weak_ptr<SHTexture> owner = texture.weak_from_this();
    if (owner.expired())
        return std::nullopt; // not shared: it could not be told apart from a later one
    // This may make the pixels again for a texture that let them go.
    const std::shared_ptr<const SHImage> image = texture.picture();
    if (!image)
        return std::nullopt;
    const std::vector<SHPixel>& pixels = image->pixels();
    // A 64-bit sum over the size and the four channels of each pixel. It serves only as a bucket
    // key into copied_; a match is confirmed by holdsPicture before a copy is shared.
    std::uint64_t sum = 1469598103934665603ull ^ static_cast<std::uint64_t>(image->pixelsWide()) << 32 ^
                        static_cast<std::uint64_t>(image->pixelsHigh());
    for (const SHPixel& p : pixels)
        sum = (sum ^ (static_cast<std::uint64_t>(p.r) | p.g << 8 | p.b << 16 | static_cast<std::uint64_t>(p.a) << 24)) *
              1099511628211ull;
    // An equal picture already on a page is shared, and the texture becomes one more user, so the
    // copy stays while any user lives. Sizes include the border, so a 30x20 picture matches a
    // 32x22 copy.
    if (auto known = copied_.find(sum); known != copied_.end())
        for (Copied& copy : known->second)
            if (copy.rect.width == image->pixelsWide() + 2 && copy.rect.height == image->pixelsHigh() + 2 &&
                holdsPicture(copy, texture.source().get(), *image)) {
                entries_[&texture] = {owner, copy.placement};
                copy.users.push_back(owner);
                texture.releasePixels();
                return copy.placement;
            }
    // Each side gains one border pixel at both ends: a 30x20 picture takes 32x22 on the page.
    const int width = texture.pixelsWide() + 2, height = texture.pixelsHigh() + 2;
    int x = 0, y = 0, page = -1;
    // Tries the pages in order, freed places before fresh shelf space, and stops at the first that
    // fits, leaving page, x and y set.
    auto findPlace = [&] {
        for (std::size_t i = 0; i < pages_.size() && page < 0; ++i)
            if (allocateFromFreed(pages_[i], width, height, x, y) || allocate(pages_[i], width, height, x, y))
                page = static_cast<int>(i);
    };
    findPlace();
    // Once full for this recording, the search for places no longer used is not made again for
    // every picture that follows.
    if (page < 0 && !fullDuringRecording_ && releaseUnused())
        findPlace();
    if (page < 0) {
        if (pages_.size() >= static_cast<std::size_t>(kMaxPages)) {
            // Emptied pages would void the places this recording's draws already point at.
            if (placedDuringRecording_) {
                fullDuringRecording_ = true;
                return std::nullopt;
            }
            // At the page limit, with nothing placed yet in this recording, everything is dropped
            // and the atlas starts again.
            empty();
        }
        // A new page is an uninitialised square of kPageSide with Linear filtering and edge
        // clamping, the settings canHold demands of its pictures.
        Page& added = pages_.emplace_back();
        added.contextGeneration = SHGLContext::generation();
        glGenTextures(1, &added.name);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, added.name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPageSide, kPageSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        page = static_cast<int>(pages_.size() - 1);
        allocate(pages_.back(), width, height, x, y);
    }
    copyIn(pages_[static_cast<std::size_t>(page)], *image, x, y);
    // The coordinates skip the border. On a page of side S, a 30-pixel-wide picture copied at x 0
    // gets u 1/S and width 30/S.
    Placement placement{page, static_cast<float>(x + 1) / kPageSide, static_cast<float>(y + 1) / kPageSide,
                        static_cast<float>(texture.pixelsWide()) / kPageSide,
                        static_cast<float>(texture.pixelsHigh()) / kPageSide};
    entries_[&texture] = {owner, placement};
    // A picture that can be made again is not kept: equal ones are found by their source.
    if (texture.source())
        copied_[sum].push_back({nullptr, texture.source(), placement, {x, y, width, height}, {owner}});
    else
        copied_[sum].push_back({image, nullptr, placement, {x, y, width, height}, {owner}});
    // Once its pixels are on the page, a texture with a source can let its own pixels go.
    texture.releasePixels();
    return placement;
}

bool SHTextureAtlas::holdsPicture(const Copied& copy, const SHPictureSource* source, const SHImage& image)
{
    // A kept image is compared pixel by pixel.
    if (copy.image)
        return copy.image->pixels() == image.pixels();
    // Equal source keys promise equal pixels, so nothing has to be made.
    if (source && source->key == copy.source->key)
        return true;
    // Different sources may still make equal pixels; the sum matched, so this is rare.
    const std::shared_ptr<const SHImage> made = copy.source->make();
    return made && made->pixels() == image.pixels();
}

bool SHTextureAtlas::allocateFromFreed(Page& page, int width, int height, int& x, int& y)
{
    // The smallest freed place that holds the picture; what is left of it to the right and above
    // stays free.
    std::size_t best = page.freeRects.size();
    // Picks the smallest area that fits. Areas are computed in 64 bits so that the product of two
    // sides cannot overflow int.
    for (std::size_t i = 0; i < page.freeRects.size(); ++i) {
        const Rect& r = page.freeRects[i];
        if (r.width >= width && r.height >= height &&
            (best == page.freeRects.size() ||
             std::int64_t(r.width) * r.height < std::int64_t(page.freeRects[best].width) * page.freeRects[best].height))
            best = i;
    }
    if (best == page.freeRects.size())
        return false;
    const Rect r = page.freeRects[best];
    page.freeRects.erase(page.freeRects.begin() + static_cast<std::ptrdiff_t>(best));
    // Splits off the leftover space. Placing 32x22 at (0,0) in a 100x50 place frees 68x22 at
    // (32,0) and 100x28 at (0,22).
    if (r.width > width)
        page.freeRects.push_back({r.x + width, r.y, r.width - width, height});
    if (r.height > height)
        page.freeRects.push_back({r.x, r.y + height, r.width, r.height - height});
    x = r.x;
    y = r.y;
    return true;
}

bool SHTextureAtlas::releaseUnused()
{
    // Entries whose texture is gone are dropped.
    std::erase_if(entries_, [](const auto& entry) { return entry.second.texture.expired(); });
    bool released = false;
    for (auto bucket = copied_.begin(); bucket != copied_.end();) {
        std::erase_if(bucket->second, [&](Copied& copy) {
            // A copy's rectangle goes back to its page's free list only when none of its users is
            // alive; the old pixels stay in GL until they are overwritten.
            std::erase_if(copy.users, [](const std::weak_ptr<SHTexture>& user) { return user.expired(); });
            if (!copy.users.empty())
                return false;
            pages_[static_cast<std::size_t>(copy.placement.page)].freeRects.push_back(copy.rect);
            released = true;
            return true;
        });
        // Empty buckets are removed, so copied_ keeps no sums that are no longer used.
        bucket = bucket->second.empty() ? copied_.erase(bucket) : std::next(bucket);
    }
    return released;
}

bool SHTextureAtlas::allocate(Page& page, int width, int height, int& x, int& y)
{
    // Shelves: left to right along the current shelf, a new shelf above when the row is full.
    if (page.cursorX + width > kPageSide) {
        page.shelfY += page.shelfHeight;
        page.shelfHeight = 0;
        page.cursorX = 0;
    }
    // A width beyond kPageSide could not fit on any shelf, even a fresh one.
    if (page.shelfY + height > kPageSide || width > kPageSide)
        return false;
    x = page.cursorX;
    y = page.shelfY;
    page.cursorX += width;
    // A shelf is as tall as its tallest picture, so the next shelf starts above all of them.
    page.shelfHeight = std::max(page.shelfHeight, height);
    return true;
}

void SHTextureAtlas::copyIn(const Page& page, const SHImage& image, int x, int y)
{
    const int w = image.pixelsWide(), h = image.pixelsHigh();
    const std::vector<SHPixel>& source = image.pixels();
    // The scratch buffer is reused between copies and holds the picture plus its border.
    scratch_.resize(static_cast<std::size_t>(w + 2) * static_cast<std::size_t>(h + 2));
    // Rows and columns of the border repeat the picture's edge.
    for (int row = -1; row <= h; ++row) {
        // Rows -1 and h repeat the first and last rows, and columns 0 and w+1 repeat the edge
        // columns, so each border corner repeats the picture's corner pixel.
        const int sourceRow = std::clamp(row, 0, h - 1);
        SHPixel* target = &scratch_[static_cast<std::size_t>(row + 1) * static_cast<std::size_t>(w + 2)];
        const SHPixel* from = &source[static_cast<std::size_t>(sourceRow) * static_cast<std::size_t>(w)];
        target[0] = from[0];
        std::copy(from, from + w, target + 1);
        target[w + 1] = from[w - 1];
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, page.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w + 2, h + 2, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
}

void SHTextureAtlas::empty()
{
    // Names made in a lost context are not deleted, since they no longer belong to these pages.
    if (SHGLContext::isCurrent())
        for (Page& page : pages_)
            if (page.name && page.contextGeneration == SHGLContext::generation())
                glDeleteTextures(1, &page.name);
    pages_.clear();
    entries_.clear();
    copied_.clear();
    // Changes on every emptying, which marks earlier placements as belonging to a previous set of
    // pages.
    ++generation_;
}

bool SHTextureAtlas::bindPage(int index, int unit)
{
    if (!SHGLContext::isCurrent() || index < 0 || static_cast<std::size_t>(index) >= pages_.size())
        return false;
    const Page& page = pages_[static_cast<std::size_t>(index)];
    // A page from a lost context is never bound.
    if (page.contextGeneration != SHGLContext::generation())
        return false;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, page.name);
    return true;
}
