#pragma once

#include "rendering/SHImage.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class SHTexture;
struct SHPictureSource;

// Pages of small pictures (labels, symbol artwork) shared by the batched drawing, so that draws of
// different pictures can go in one call. Equal pictures of different textures (the same
// dimensions on many room labels) share one place. A picture is copied in once, with its edge pixels repeated
// one pixel around it, so linear filtering at its edges reads what the picture's own texture,
// clamped to its edge, would read; a picture that can be made again (a label's) then lets its
// pixels go. Only pictures with an image or a source, linear filters, clamped edges and
// at most kMaxSide pixels a side go in. Pictures are copied straight into GL, so placing one needs
// the drawing context; the pages go with a lost context (the generation changes).
//
// A picture keeps its place while any texture that asked for it lives (whoever draws from the
// atlas keeps the textures of what it draws); once they are all gone, its place is given to later
// pictures before another page is opened.
class SHTextureAtlas {
public:
    static constexpr int kPageSide = 2048;
    static constexpr int kMaxSide = 1024;
    static constexpr int kMaxPages = 16;

    static SHTextureAtlas& shared();

    struct Placement {
        int page;
        // Texture coordinates of the picture's (0, 0) and its extent, in the page.
        float u0, v0, uScale, vScale;
    };
    // Where the texture's picture is, copied in on its first request; none when it cannot go in.
    // When the pages are full they are emptied first (the generation changes), but only before the
    // recording's first placement: once its draws point into the pages, a picture that finds no
    // room is none, and is drawn with its own texture.
    std::optional<Placement> placementOf(SHTexture& texture);
    // A recording begins: its placements are counted from here.
    void beginRecording()
    {
        placedDuringRecording_ = false;
        fullDuringRecording_ = false;
    }
    bool canHold(const SHTexture& texture) const;
    // Binds the page to the texture unit; false without a context or when the page is gone.
    bool bindPage(int page, int unit);
    // Changes whenever the pages were emptied: placements given before are void.
    std::uint64_t generation() const { return generation_; }
    std::size_t pageCount() const { return pages_.size(); }
    // Empties the pages when they belong to a lost context.
    void forgetLostContext();

private:
    SHTextureAtlas() = default;
    struct Rect {
        int x, y, width, height;
    };
    struct Page {
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
        unsigned int name = 0;
        std::uint64_t contextGeneration = 0;
        // Places of pictures no longer used, with their border.
        std::vector<Rect> freeRects;
    };
    struct Entry {
        std::weak_ptr<SHTexture> texture;
        Placement placement;
    };
    struct Copied {
        // The picture, or what makes it again (its pixels are then only in the page).
        std::shared_ptr<const SHImage> image;
        std::shared_ptr<const SHPictureSource> source;
        Placement placement;
        // Its place in the page, with the border.
        Rect rect;
        // Every texture that asked for it.
        std::vector<std::weak_ptr<SHTexture>> users;
    };
    bool allocate(Page& page, int width, int height, int& x, int& y);
    bool allocateFromFreed(Page& page, int width, int height, int& x, int& y);
    // Gives back the places of pictures whose textures are all gone; answers whether any was.
    bool releaseUnused();
    // Whether the copied picture is the image (made from the source, when it has one).
    static bool holdsPicture(const Copied& copy, const SHPictureSource* source, const SHImage& image);
    void copyIn(const Page& page, const SHImage& image, int x, int y);
    void empty();
    std::optional<Placement> place(SHTexture& texture);

    std::vector<Page> pages_;
    std::unordered_map<const SHTexture*, Entry> entries_;
    // The pictures copied in, by a sum of their pixels.
    std::unordered_map<std::uint64_t, std::vector<Copied>> copied_;
    std::uint64_t generation_ = 1;
    bool placedDuringRecording_ = false;
    bool fullDuringRecording_ = false;
    std::vector<SHPixel> scratch_;
};
