/*
 * Stands between the drawing code and a draw cache while it lives. Each recorded draw is reduced
 * to a 64-bit key seeded with the atlas generation. The cache is asked whether it already holds
 * that key at the next position, then whether it holds the draw's contents key, and only otherwise
 * gathers it. Recorders nest through `previous_` and must be destroyed in the reverse order of
 * their making.
 */
#include "rendering/SHDrawRecorder.hpp"

#include "rendering/SHDrawCache.hpp"
#include "rendering/SHTexture.hpp"
#include "rendering/SHTextureAtlas.hpp"

#include <cstring>

namespace {

// The innermost live recorder; each constructor pushes onto it and each destructor restores the
// one before.
SHDrawRecorder* activeRecorder = nullptr;

std::uint64_t mix(std::uint64_t hash, std::uint64_t value)
{
    // Folds the value in with shifts of the running hash and then multiplies, so the order of
    // values changes the result.
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash * 1099511628211ull;
}

std::uint64_t mixBytes(std::uint64_t hash, const void* data, std::size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    // Whole 8-byte words are read with memcpy, so unaligned data works; the 0 to 7 remaining bytes
    // go into a zero-padded tail word (12 bytes: one word, then a 4-byte tail).
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        hash = mix(hash, word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, p + i, bytes - i);
    return mix(hash, tail);
}

bool isIdentity(const SHMatrix4& m)
{
    static const SHMatrix4 identity;
    return m.m == identity.m;
}

// A sum of everything that decides how the draw comes out in a batch: its kind, blend, picture
// (with the filters and edges that decide whether it can go in the atlas), colour, matrix and
// vertex data, the last by its stamp unless the contents are asked for.
std::uint64_t keyOf(const SHRecordedDraw& draw, std::uint64_t seed, bool byContents)
{
    std::uint64_t h = seed;
    // Shading in bits 0 to 7, primitive from bit 8, position size from bit 16, count from bit 32,
    // all in one word.
    h = mix(h, static_cast<std::uint64_t>(draw.shading) | static_cast<std::uint64_t>(draw.primitive) << 8 |
                   static_cast<std::uint64_t>(draw.positionSize) << 16 |
                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(draw.count)) << 32);
    h = mixBytes(h, draw.blend.data(), sizeof(draw.blend));
    h = mix(h, reinterpret_cast<std::uintptr_t>(draw.texture));
    if (draw.texture)
        h = mix(h, static_cast<std::uint64_t>(draw.texture->minFilter()) ^
                       static_cast<std::uint64_t>(draw.texture->magFilter()) << 16 ^
                       static_cast<std::uint64_t>(draw.texture->wrapS()) << 32 ^
                       static_cast<std::uint64_t>(draw.texture->wrapT()) << 48);
    h = mixBytes(h, draw.colour.data(), sizeof(draw.colour));
    h = mix(h, (draw.colours ? 1u : 0u) | (draw.texCoords ? 2u : 0u));
    const SHMatrix4& m = SHMatrixStack::shared().modelView();
    // An identity matrix adds a single value instead of its 64 bytes.
    h = isIdentity(m) ? mix(h, 1) : mixBytes(h, m.m.data(), sizeof(m.m));
    // With a stamp the vertex data is not read, unless `byContents` asks for it so that an array
    // made again under a new stamp keys the same.
    if (draw.contentStamp && !byContents)
        return mix(h, draw.contentStamp);
    const auto n = static_cast<std::size_t>(draw.count);
    h = mixBytes(h, draw.positions, n * static_cast<std::size_t>(draw.positionSize) * sizeof(float));
    if (draw.colours)
        h = mixBytes(h, draw.colours, n * 4 * sizeof(float));
    if (draw.texCoords)
        h = mixBytes(h, draw.texCoords, n * 2 * sizeof(float));
    return h;
}

} // namespace

// The generation is read after forgetting a lost context, so whatever that does to it counts as
// before recording.
SHDrawRecorder::SHDrawRecorder(SHDrawCache& cache)
    : cache_(cache), previous_(activeRecorder),
      atlasGeneration_((SHTextureAtlas::shared().forgetLostContext(), SHTextureAtlas::shared().generation()))
{
    // The base model-view is multiplied onto the projection and the model-view is set to identity,
    // so positions are recorded relative to the base.
    SHMatrixStack& stack = SHMatrixStack::shared();
    savedMode_ = stack.mode();
    const SHMatrix4 base = stack.modelView();
    stack.matrixMode(SHMatrixStack::Projection);
    stack.push();
    stack.multiply(base);
    stack.matrixMode(SHMatrixStack::ModelView);
    stack.push();
    stack.loadIdentity();
    activeRecorder = this;
    // Only the outermost recorder starts the atlas's recording.
    if (!previous_)
        SHTextureAtlas::shared().beginRecording();
    cache_.beginRecording(atlasGeneration_);
}

SHDrawRecorder::~SHDrawRecorder()
{
    // Undoes the constructor in reverse order: model-view, then projection, then the saved mode.
    activeRecorder = previous_;
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.matrixMode(SHMatrixStack::ModelView);
    stack.pop();
    stack.matrixMode(SHMatrixStack::Projection);
    stack.pop();
    stack.matrixMode(savedMode_);
}

SHDrawRecorder* SHDrawRecorder::active() { return activeRecorder; }

bool SHDrawRecorder::atlasWasEmptied() const { return SHTextureAtlas::shared().generation() != atlasGeneration_; }

void SHDrawRecorder::record(const SHRecordedDraw& draw)
{
    // Empty or position-less draws, and any draw after `finish`, are dropped.
    if (draw.count <= 0 || !draw.positions || finished_)
        return;
    const std::uint64_t key = keyOf(draw, atlasGeneration_, false);
    if (cache_.knowsNext(key))
        return;
    // An array made again with the same contents (under a new stamp) is found by its contents.
    const std::uint64_t contentKey = draw.contentStamp ? keyOf(draw, atlasGeneration_, true) : 0;
    // A draw without a stamp already keyed its contents, so its content key is 0 and it goes
    // straight to gathering.
    if (!contentKey || !cache_.knowsNextByContents(key, contentKey))
        cache_.gatherNext(key, contentKey, draw);
}

void SHDrawRecorder::finish()
{
    // A second call does nothing.
    if (finished_)
        return;
    finished_ = true;
    cache_.finishRecording();
}
