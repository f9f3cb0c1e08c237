/*
 * Turns a frame's recorded draws into an SHDrawBatches that uses few draw calls yet keeps the
 * visible order. A recording is beginRecording, then one knowsNext, knowsNextByContents or
 * gatherNext per draw, then finishRecording. Each draw becomes a slot index in recorded_, and
 * gathering stores the draw's vertices already moved by the model-view matrix, with its box and
 * group. finishRecording keeps the batches if the slot sequence is unchanged, patches a few
 * same-sized changes into the buffer, or else rebuilds: each draw gets a level above the
 * overlapping draws of other groups, found through a cell grid, and each level and group becomes
 * one batch.
 */
#include "rendering/SHDrawCache.hpp"

#include "rendering/SHDrawBatches.hpp"
#include "rendering/SHMatrixStack.hpp"
#include "rendering/SHTexture.hpp"
#include "rendering/SHTextureAtlas.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Cells of the overlap grid, in the recording's units (plan units for a floor), at the least.
constexpr float kCellSide = 1.0f;
// The grid is made coarser rather than bigger than this.
constexpr std::int64_t kMaxGridCells = 1 << 18;
// A draw over more cells than this is checked against every other draw instead.
constexpr std::int64_t kMaxCellsOfOneDraw = 4096;
// Boxes closer than this count as overlapping, so that rounding cannot reorder touching draws.
constexpr float kTouching = 1e-3f;
// More changed draws than this are not worth patching in place.
constexpr std::size_t kMaxPatchedDraws = 256;

// Compared entry by entry with a default-built matrix, so that an unmoved draw skips the multiply.
bool isIdentity(const SHMatrix4& m)
{
    static const SHMatrix4 identity;
    return m.m == identity.m;
}

} // namespace

struct SHDrawCache::Grid {
    // Cell (0,0) starts at the origin. side grows past kCellSide when that is needed to keep the
    // count within kMaxGridCells.
    double originX = 0, originY = 0, side = kCellSide;
    std::int64_t width = 0, height = 0;
    // Each cell lists, in ascending order, the recording positions whose box covers it; big lists
    // the positions whose box has no cell range.
    std::vector<std::vector<int>> cells;
    std::vector<int> big;

    struct Range {
        std::int64_t x0, x1, y0, y1;
    };
    // The cells a box covers, widened by the margin; none for a box that is not finite, that
    // leaves the grid or that covers more cells than one draw may.
    std::optional<Range> cellsOf(const Box& box, float margin) const
    {
        // Cell indices are the floor of the offset divided by the side. With origin -0.002, side
        // 1, margin 0 and a box spanning x 3.5..4.2, the range is columns 3 and 4.
        const double x0 = std::floor((box.minX - margin - originX) / side), x1 = std::floor((box.maxX + margin - originX) / side);
        const double y0 = std::floor((box.minY - margin - originY) / side), y1 = std::floor((box.maxY + margin - originY) / side);
        // The NaN and infinity checks come first, so the casts below only see finite values inside
        // the grid; a range of more than 4096 cells is refused too.
        if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1) || x0 < 0 || y0 < 0 ||
            x1 >= double(width) || y1 >= double(height) || (x1 - x0 + 1) * (y1 - y0 + 1) > double(kMaxCellsOfOneDraw))
            return std::nullopt;
        return Range{std::int64_t(x0), std::int64_t(x1), std::int64_t(y0), std::int64_t(y1)};
    }
    // Row-major: row y starts at y * width.
    std::vector<int>& cell(std::int64_t x, std::int64_t y) { return cells[static_cast<std::size_t>(y * width + x)]; }
    const std::vector<int>& cell(std::int64_t x, std::int64_t y) const
    {
        return cells[static_cast<std::size_t>(y * width + x)];
    }
    // Laid over the boxes, which every later box of a patch must fit in.
    void reset(const Box& bounds)
    {
        // The lists are emptied, but the cell vector keeps its size until the resize below.
        for (auto& c : cells)
            c.clear();
        big.clear();
        // With no finite box at all, bounds stay at +inf..-inf. A zero-sized grid then makes every
        // cellsOf fail, so overlaps fall back to full scans.
        if (!(bounds.minX <= bounds.maxX) || !std::isfinite(bounds.minX) || !std::isfinite(bounds.maxX) ||
            !std::isfinite(bounds.minY) || !std::isfinite(bounds.maxY)) {
            width = height = 0;
            return;
        }
        // The margin on every side keeps edge boxes, even when widened by kTouching, inside the
        // grid.
        const double margin = 2 * kTouching;
        originX = double(bounds.minX) - margin;
        originY = double(bounds.minY) - margin;
        const double w = double(bounds.maxX) + margin - originX, h = double(bounds.maxY) + margin - originY;
        // Counted in doubles: a long thin box (a far-off point beside the plan) would overflow
        // whole numbers at the side its area gives.
        const double cells0 = double(kMaxGridCells);
        // The side starts at the least value that could fit the area into kMaxGridCells. For
        // bounds of 0..100 by 0..50, w is 100.004 and h is 50.004; the square root term is about
        // 0.14, so side is 1 and the grid is 101 by 51 cells.
        side = std::max({double(kCellSide), std::sqrt(w * h / cells0), w / cells0, h / cells0});
        auto across = [&](double length) { return std::floor(length / side) + 1; };
        // The +1 in each count can still push the product over the limit, so the side grows by a
        // quarter until it fits.
        while (across(w) * across(h) > cells0)
            side *= 1.25;
        width = std::int64_t(across(w));
        height = std::int64_t(across(h));
        cells.resize(static_cast<std::size_t>(width * height));
    }
};

SHDrawCache::SHDrawCache() : grid_(std::make_unique<Grid>()) {}

SHDrawCache::~SHDrawCache() = default;

// Forgets every slot, key, build and the batches, so the next finishRecording rebuilds from
// scratch.
void SHDrawCache::clear()
{
    slots_.clear();
    freeSlots_.clear();
    byKey_.clear();
    built_.clear();
    builtKeys_.clear();
    groupOf_.clear();
    levelOf_.clear();
    firstVertexOf_.clear();
    groups_.clear();
    batches_.reset();
}

void SHDrawCache::beginRecording(std::uint64_t atlasGeneration)
{
    // Gathered draws point into the atlas's pages; once emptied, those places are void.
    if (atlasGeneration != atlasGeneration_) {
        clear();
        atlasGeneration_ = atlasGeneration;
    }
    // The slots of earlier recordings stay, so unchanged draws can still be found by key.
    recorded_.clear();
    recordedKeys_.clear();
    gathered_ = 0;
    updateSeconds_ = 0;
}

void SHDrawCache::useSlot(int slot, std::uint64_t key)
{
    recorded_.push_back(slot);
    recordedKeys_.push_back(key);
}

bool SHDrawCache::knowsNext(std::uint64_t key)
{
    // Mostly the same draw as at this position last time.
    const std::size_t position = recorded_.size();
    // For example, a draw at position 5 with the same key as position 5 of the last build reuses
    // that slot with no map lookup.
    if (position < builtKeys_.size() && builtKeys_[position] == key) {
        useSlot(built_[position], key);
        return true;
    }
    // Otherwise any slot with that key is used, whatever position it had before.
    auto found = byKey_.find(key);
    if (found == byKey_.end())
        return false;
    useSlot(found->second, key);
    return true;
}

bool SHDrawCache::knowsNextByContents(std::uint64_t key, std::uint64_t contentKey)
{
    auto found = byKey_.find(contentKey);
    if (found == byKey_.end())
        return false;
    // The same contents under a new stamp (an array made again as it was): known by both from now on.
    const int slot = found->second;
    byKey_.emplace(key, slot);
    // The slot records the new key too, so dropUnusedSlots erases it along with the slot.
    slots_[static_cast<std::size_t>(slot)].keys.push_back(key);
    useSlot(slot, key);
    return true;
}

int SHDrawCache::newSlot()
{
    // Freed slots are reused before the vector grows.
    if (!freeSlots_.empty()) {
        const int slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    slots_.emplace_back();
    return static_cast<int>(slots_.size() - 1);
}

void SHDrawCache::gatherNext(std::uint64_t key, std::uint64_t contentKey, const SHRecordedDraw& draw)
{
    // Timed so that lastUpdateSeconds_ covers gathering as well as finishRecording.
    const auto start = std::chrono::steady_clock::now();
    gather(key, contentKey, draw);
    updateSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SHDrawCache::gather(std::uint64_t key, std::uint64_t contentKey, const SHRecordedDraw& draw)
{
    ++gathered_;
    // slots_ does not grow again in this call, so the reference below stays valid.
    const int slot = newSlot();
    Gathered& gathered = slots_[static_cast<std::size_t>(slot)];
    gathered.live = true;
    gathered.keys = {key};
    // The key now points here even if an older slot had it. dropUnusedSlots erases an entry only
    // while it still points at the slot being freed.
    byKey_[key] = slot;
    if (contentKey) {
        gathered.keys.push_back(contentKey);
        byKey_[contentKey] = slot;
    }
    useSlot(slot, key);

    // Lines and line strips both become separate segments and are drawn as GL_LINES by their
    // batch.
    const bool lines = draw.primitive == SHPrimitive::Lines || draw.primitive == SHPrimitive::LineStrip;
    const auto n = static_cast<std::size_t>(draw.count);

    // The picture: in the atlas when it fits there and the draw reads no more than the picture.
    std::optional<SHTextureAtlas::Placement> placement;
    if (draw.shading != SHBatchShading::Colour) {
        // A textured draw without a texture or coordinates stops here with no vertices, so it
        // joins no group and no batch.
        if (!draw.texture || !draw.texCoords)
            return;
        // A shared owner is taken only when the texture is held by a shared_ptr; otherwise texture
        // stays empty.
        gathered.texture = draw.texture->weak_from_this().lock();
        bool withinPicture = SHTextureAtlas::shared().canHold(*draw.texture);
        // A single coordinate outside 0..1, such as 1.5, keeps the whole draw on its own texture.
        for (std::size_t i = 0; withinPicture && i < n * 2; ++i)
            withinPicture = draw.texCoords[i] >= 0 && draw.texCoords[i] <= 1;
        if (withinPicture)
            placement = SHTextureAtlas::shared().placementOf(*draw.texture);
    }
    // Atlas draws group by page with no texture; the others group by their texture with page -1.
    gathered.group = {draw.shading, draw.blend, placement ? nullptr : draw.texture, placement ? placement->page : -1, lines};

    // The vertices, as separate triangles (or line segments), moved by the model-view matrix.
    const SHMatrix4& m = SHMatrixStack::shared().modelView();
    const bool moved = !isIdentity(m);
    std::size_t emitted = 0;
    switch (draw.primitive) {
    case SHPrimitive::Triangles:
        // Triangles with 7 vertices emit 6. A strip or fan of 4 emits 6 (two triangles), and a
        // line strip of 4 emits 6 (three segments).
        emitted = n / 3 * 3;
        break;
    case SHPrimitive::TriangleStrip:
    case SHPrimitive::TriangleFan:
        emitted = n >= 3 ? (n - 2) * 3 : 0;
        break;
    case SHPrimitive::Lines:
        emitted = n / 2 * 2;
        break;
    case SHPrimitive::LineStrip:
        emitted = n >= 2 ? (n - 1) * 2 : 0;
        break;
    }
    gathered.texCoords = draw.texCoords != nullptr;
    gathered.colourPerVertex = false;
    gathered.colour = draw.colour;
    // When every per-vertex colour equals the first, the colour is stored once; one difference
    // makes every vertex carry its own four floats.
    if (draw.colours && n > 0) {
        std::copy(draw.colours, draw.colours + 4, gathered.colour.begin());
        for (std::size_t i = 1; i < n && !gathered.colourPerVertex; ++i)
            gathered.colourPerVertex = std::memcmp(draw.colours + i * 4, draw.colours, 4 * sizeof(float)) != 0;
    }
    std::vector<float>& vertices = gathered.vertices;
    vertices.resize(emitted * gathered.floatsPerVertex());
    if (emitted == 0)
        return;
    const bool colourPerVertex = gathered.colourPerVertex;
    float* out = vertices.data();
    // The box starts inverted so the first vertex sets every edge.
    Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    auto emit = [&](std::size_t i) {
        const float* p = draw.positions + i * static_cast<std::size_t>(draw.positionSize);
        float x = p[0], y = p[1];
        if (moved) {
            // Only x and y of the result are kept; a third coordinate, when given, still moves
            // them through m[8] and m[9].
            const float z = draw.positionSize > 2 ? p[2] : 0.0f;
            const float mx = m.m[0] * x + m.m[4] * y + m.m[8] * z + m.m[12];
            const float my = m.m[1] * x + m.m[5] * y + m.m[9] * z + m.m[13];
            x = mx;
            y = my;
        }
        box.minX = std::min(box.minX, x);
        box.minY = std::min(box.minY, y);
        box.maxX = std::max(box.maxX, x);
        box.maxY = std::max(box.maxY, y);
        const float* c = draw.colours ? draw.colours + i * 4 : draw.colour.data();
        float u = 0, v = 0;
        if (draw.texCoords) {
            u = draw.texCoords[i * 2];
            v = draw.texCoords[i * 2 + 1];
            if (placement) {
                // With u0 0.5 and uScale 0.25, a u of 1 maps to 0.75, the right edge of the
                // picture's place in its page.
                u = placement->u0 + u * placement->uScale;
                v = placement->v0 + v * placement->vScale;
            }
        }
        *out++ = x;
        *out++ = y;
        if (colourPerVertex)
            out = std::copy(c, c + 4, out);
        if (draw.texCoords) {
            *out++ = u;
            *out++ = v;
        }
    };
    switch (draw.primitive) {
    case SHPrimitive::Triangles:
        for (std::size_t i = 0; i + 3 <= n; i += 3) {
            emit(i);
            emit(i + 1);
            emit(i + 2);
        }
        break;
    case SHPrimitive::TriangleStrip:
        // A strip of 5 gives the triangles (0,1,2), (1,2,3) and (2,3,4), each written out
        // separately.
        for (std::size_t i = 2; i < n; ++i) {
            emit(i - 2);
            emit(i - 1);
            emit(i);
        }
        break;
    case SHPrimitive::TriangleFan:
        for (std::size_t i = 2; i < n; ++i) {
            emit(0);
            emit(i - 1);
            emit(i);
        }
        break;
    case SHPrimitive::Lines:
        for (std::size_t i = 0; i + 2 <= n; i += 2) {
            emit(i);
            emit(i + 1);
        }
        break;
    case SHPrimitive::LineStrip:
        // Each neighbouring pair becomes one segment: a strip of 3 gives (0,1) and (1,2).
        for (std::size_t i = 1; i < n; ++i) {
            emit(i - 1);
            emit(i);
        }
        break;
    }
    // The box covers the moved vertices, and it is what the grid and the levels use.
    gathered.box = box;
}

// Widens each compact vertex (x, y, then colour only when it varies, then u, v only with
// coordinates) to the batches' eight floats, filling in the shared colour or zero coordinates
// where the draw stored none.
void SHDrawCache::Gathered::expandInto(float* out) const
{
    const std::size_t stride = floatsPerVertex();
    for (std::size_t at = 0; at < vertices.size(); at += stride, out += SHDrawBatches::kFloatsPerVertex) {
        const float* in = vertices.data() + at;
        out[0] = in[0];
        out[1] = in[1];
        const float* c = colourPerVertex ? in + 2 : colour.data();
        std::copy(c, c + 4, out + 2);
        // Texture coordinates are the last two floats of the compact vertex, whatever comes before
        // them.
        out[6] = texCoords ? in[stride - 2] : 0.0f;
        out[7] = texCoords ? in[stride - 1] : 0.0f;
    }
}

void SHDrawCache::finishRecording()
{
    const auto start = std::chrono::steady_clock::now();
    lastGathered_ = gathered_;
    lastPatched_ = false;
    // Batches whose vertices went with a lost context are made again from the gathered draws.
    const bool lost = batches_ && batches_->lostVertices();
    // The slot sequence is compared whole: the same slots in the same order mean the buffer
    // already holds this frame.
    lastChanged_ = !batches_ || lost || recorded_ != built_;
    if (lastChanged_) {
        // Patching needs live batches to write into; once the vertices are lost, only a rebuild
        // can restore them.
        lastPatched_ = batches_ && !lost && tryPatchInPlace();
        if (!lastPatched_)
            rebuild();
    }
    // From here on built_ is this recording, and the swap lets the next recording reuse the old
    // vectors' storage.
    built_.swap(recorded_);
    builtKeys_.swap(recordedKeys_);
    recorded_.clear();
    recordedKeys_.clear();
    // Slots are freed only after a change, and only once built_ holds the new sequence.
    if (lastChanged_)
        dropUnusedSlots();
    lastUpdateSeconds_ = updateSeconds_ + std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SHDrawCache::dropUnusedSlots()
{
    std::vector<char> used(slots_.size(), 0);
    for (int slot : built_)
        used[static_cast<std::size_t>(slot)] = 1;
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        Gathered& gathered = slots_[slot];
        // Slots used by the new sequence, or not marked live, are left alone.
        if (used[slot] || !gathered.live)
            continue;
        for (std::uint64_t key : gathered.keys) {
            auto found = byKey_.find(key);
            // A key that a newer slot has taken over keeps its entry.
            if (found != byKey_.end() && found->second == static_cast<int>(slot))
                byKey_.erase(found);
        }
        // Reset to an empty Gathered, which drops its vertices and its hold on the texture.
        gathered = Gathered{};
        freeSlots_.push_back(static_cast<int>(slot));
    }
}

// Finds the least level at which the draw lies above every leveled draw its box touches. A
// same-group neighbour allows an equal level; another group needs one more. For example, A (group
// 0) is at level 0, B (group 1) over A is at level 1, and C (group 0) over B alone is at level 2.
int SHDrawCache::levelFor(int position, const Box& box, int group, bool onlyEarlier) const
{
    int level = 0;
    auto consider = [&](int other) {
        if (other == position || (onlyEarlier && other > position))
            return;
        const int otherLevel = levelOf_[static_cast<std::size_t>(other)];
        // Positions without vertices, or not yet leveled, hold -1 and never count.
        if (otherLevel < 0)
            return;
        const Box& o = slots_[static_cast<std::size_t>(recorded_[static_cast<std::size_t>(other)])].box;
        if (o.minX > box.maxX + kTouching || box.minX > o.maxX + kTouching || o.minY > box.maxY + kTouching ||
            box.minY > o.maxY + kTouching)
            return;
        // Over a draw of its own group it can follow in the same batch; over any other it must
        // lie a level higher.
        level = std::max(level, otherLevel + (groupOf_[static_cast<std::size_t>(other)] == group ? 0 : 1));
    };
    // Draws with no cell range are checked by every draw.
    for (int other : grid_->big)
        consider(other);
    const auto cells = grid_->cellsOf(box, kTouching);
    // A box with no cell range of its own is checked against every position instead.
    if (!cells) {
        for (std::size_t other = 0; other < levelOf_.size(); ++other)
            consider(static_cast<int>(other));
        return level;
    }
    // A pair sharing several cells is considered more than once, which is harmless because max is
    // used.
    for (std::int64_t y = cells->y0; y <= cells->y1; ++y)
        for (std::int64_t x = cells->x0; x <= cells->x1; ++x)
            for (int other : grid_->cell(x, y))
                consider(other);
    return level;
}

// Adds the position to every cell its box covers, with no margin, or to big when there is no
// range; the margin is applied at lookup instead.
void SHDrawCache::placeInGrid(int position)
{
    const Box& box = slots_[static_cast<std::size_t>(recorded_[static_cast<std::size_t>(position)])].box;
    auto insert = [position](std::vector<int>& list) {
        // Lists stay in ascending order; a full build appends.
        if (list.empty() || list.back() < position)
            list.push_back(position);
        else
            list.insert(std::lower_bound(list.begin(), list.end(), position), position);
    };
    const auto cells = grid_->cellsOf(box, 0);
    if (!cells) {
        insert(grid_->big);
        return;
    }
    for (std::int64_t y = cells->y0; y <= cells->y1; ++y)
        for (std::int64_t x = cells->x0; x <= cells->x1; ++x)
            insert(grid_->cell(x, y));
}

// Takes the box the position was placed with, so a patch can remove the old box before placing the
// new one.
void SHDrawCache::removeFromGrid(int position, const Box& box)
{
    auto remove = [position](std::vector<int>& list) {
        // The binary search relies on the ascending order that placeInGrid keeps.
        auto at = std::lower_bound(list.begin(), list.end(), position);
        if (at != list.end() && *at == position)
            list.erase(at);
    };
    const auto cells = grid_->cellsOf(box, 0);
    if (!cells) {
        remove(grid_->big);
        return;
    }
    for (std::int64_t y = cells->y0; y <= cells->y1; ++y)
        for (std::int64_t x = cells->x0; x <= cells->x1; ++x)
            remove(grid_->cell(x, y));
}

// Checks whether the kept level is still valid against every overlapping neighbour. Earlier draws
// must not be higher (and must be lower when in another group); later draws must not be lower (and
// must be higher when in another group).
bool SHDrawCache::levelsStillHold(int position) const
{
    const std::size_t p = static_cast<std::size_t>(position);
    const int level = levelOf_[p];
    const int group = groupOf_[p];
    const Box& box = slots_[static_cast<std::size_t>(recorded_[p])].box;
    bool holds = true;
    auto check = [&](int other) {
        const std::size_t q = static_cast<std::size_t>(other);
        if (!holds || other == position || levelOf_[q] < 0)
            return;
        const Box& o = slots_[static_cast<std::size_t>(recorded_[q])].box;
        if (o.minX > box.maxX + kTouching || box.minX > o.maxX + kTouching || o.minY > box.maxY + kTouching ||
            box.minY > o.maxY + kTouching)
            return;
        const int step = groupOf_[q] == group ? 0 : 1;
        // For example, level 2 over an earlier draw of another group at level 2 fails, since it
        // needs at least 3.
        holds = other < position ? level >= levelOf_[q] + step : levelOf_[q] >= level + step;
    };
    for (int other : grid_->big)
        check(other);
    const auto cells = grid_->cellsOf(box, kTouching);
    if (!cells) {
        for (std::size_t other = 0; other < levelOf_.size() && holds; ++other)
            check(static_cast<int>(other));
        return holds;
    }
    for (std::int64_t y = cells->y0; y <= cells->y1 && holds; ++y)
        for (std::int64_t x = cells->x0; x <= cells->x1 && holds; ++x)
            for (int other : grid_->cell(x, y))
                check(other);
    return holds;
}

// Writes the changed draws' new vertices into the existing buffer at their old places when the
// layout can stay as it is, and answers whether it did; any refusal leaves the caller to rebuild.
bool SHDrawCache::tryPatchInPlace()
{
    // An insertion or removal shifts every later position, so only a recording of equal length can
    // be patched.
    if (recorded_.size() != built_.size())
        return false;
    std::vector<int> changed;
    for (std::size_t p = 0; p < recorded_.size(); ++p) {
        if (recorded_[p] == built_[p])
            continue;
        if (changed.size() == kMaxPatchedDraws)
            return false;
        const Gathered& before = slots_[static_cast<std::size_t>(built_[p])];
        const Gathered& now = slots_[static_cast<std::size_t>(recorded_[p])];
        // Vertex counts must match so each draw fills exactly its old range. The group check below
        // applies only to non-empty draws, since an empty one has groupOf_ -1, and equal counts
        // make both sides empty together.
        if (before.vertexCount() != now.vertexCount())
            return false;
        // Each keeps its place in its batch: the same size and the same group.
        if (!now.vertices.empty() && !(now.group == groups_[static_cast<std::size_t>(groupOf_[p])]))
            return false;
        changed.push_back(static_cast<int>(p));
    }
    // The grid learns the new boxes before any overlap is checked, so that two changed draws are
    // compared as they are now.
    for (int p : changed) {
        const std::size_t position = static_cast<std::size_t>(p);
        if (levelOf_[position] < 0)
            continue;
        removeFromGrid(p, slots_[static_cast<std::size_t>(built_[position])].box);
        placeInGrid(p);
    }
    // Checked only after every box is updated. A failure leaves the grid holding the new boxes,
    // which the rebuild's grid reset replaces.
    for (int p : changed)
        if (levelOf_[static_cast<std::size_t>(p)] >= 0 && !levelsStillHold(p))
            return false;
    for (int p : changed) {
        const std::size_t position = static_cast<std::size_t>(p);
        if (levelOf_[position] < 0)
            continue;
        const Gathered& now = slots_[static_cast<std::size_t>(recorded_[position])];
        std::vector<float> vertices(now.vertexCount() * SHDrawBatches::kFloatsPerVertex);
        now.expandInto(vertices.data());
        // firstVertexOf_ from the last rebuild still marks where the draw's range starts.
        batches_->replaceVertices(firstVertexOf_[position], vertices);
    }
    return true;
}

void SHDrawCache::rebuild()
{
    // Groups, levels, the grid, the batches and each draw's first vertex are all recomputed from
    // recorded_.
    const std::size_t n = recorded_.size();
    groups_.clear();
    std::vector<std::shared_ptr<SHTexture>> groupTextures;
    groupOf_.assign(n, -1);
    levelOf_.assign(n, -1);
    firstVertexOf_.assign(n, 0);

    // Groups by first appearance, and the bounds of every box.
    Box bounds{INFINITY, INFINITY, -INFINITY, -INFINITY};
    int lastGroup = -1;
    for (std::size_t p = 0; p < n; ++p) {
        const Gathered& gathered = slots_[static_cast<std::size_t>(recorded_[p])];
        if (gathered.vertices.empty())
            continue;
        // The previous draw's group is tried first, since neighbouring draws often share one;
        // otherwise a linear search follows.
        int group = lastGroup >= 0 && groups_[static_cast<std::size_t>(lastGroup)] == gathered.group ? lastGroup : -1;
        for (std::size_t g = 0; group < 0 && g < groups_.size(); ++g)
            if (groups_[g] == gathered.group)
                group = static_cast<int>(g);
        if (group < 0) {
            group = static_cast<int>(groups_.size());
            groups_.push_back(gathered.group);
            // Only a group with its own texture keeps one for its batch; atlas groups bind by
            // page.
            groupTextures.push_back(gathered.group.texture ? gathered.texture : nullptr);
        }
        groupOf_[p] = lastGroup = group;
        const Box& box = gathered.box;
        // Non-finite boxes are left out of the bounds and later land in big.
        if (std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) && std::isfinite(box.maxY)) {
            bounds.minX = std::min(bounds.minX, box.minX);
            bounds.minY = std::min(bounds.minY, box.minY);
            bounds.maxX = std::max(bounds.maxX, box.maxX);
            bounds.maxY = std::max(bounds.maxY, box.maxY);
        }
    }

    // Levels, in recording order: each draw above what it overlaps before it.
    grid_->reset(bounds);
    // The grid is reset to the bounds and filled in recording order, so when a draw is leveled the
    // grid holds only earlier draws.
    int levels = 0;
    for (std::size_t p = 0; p < n; ++p) {
        if (groupOf_[p] < 0)
            continue;
        const Box& box = slots_[static_cast<std::size_t>(recorded_[p])].box;
        levelOf_[p] = levelFor(static_cast<int>(p), box, groupOf_[p], true);
        levels = std::max(levels, levelOf_[p] + 1);
        placeInGrid(static_cast<int>(p));
    }

    // One batch per level and group with vertices, in that order; then every draw's vertices copied in.
    const std::size_t groupCount = groups_.size();
    // Buckets are indexed as level * groupCount + group. With 2 groups and 2 levels they are
    // (0,0), (0,1), (1,0), (1,1), drawn in that order.
    std::vector<std::size_t> vertexCounts(static_cast<std::size_t>(levels) * groupCount, 0);
    for (std::size_t p = 0; p < n; ++p)
        if (levelOf_[p] >= 0)
            vertexCounts[static_cast<std::size_t>(levelOf_[p]) * groupCount + static_cast<std::size_t>(groupOf_[p])] +=
                slots_[static_cast<std::size_t>(recorded_[p])].vertexCount();
    auto batches = std::make_unique<SHDrawBatches>();
    std::vector<std::size_t> cursor(vertexCounts.size(), 0);
    std::size_t total = 0;
    for (std::size_t i = 0; i < vertexCounts.size(); ++i) {
        // cursor[i] is the bucket's first vertex; it is set even for empty buckets, which get no
        // batch.
        cursor[i] = total;
        if (vertexCounts[i] == 0)
            continue;
        const std::size_t group = i % groupCount;
        const GroupKey& key = groups_[group];
        batches->batches_.push_back({key.shading, key.blend, groupTextures[group], key.atlasPage, key.lines,
                                     static_cast<std::int32_t>(total), static_cast<std::int32_t>(vertexCounts[i])});
        total += vertexCounts[i];
    }
    // Every draw's place, then its vertices written in the order of the buffer: straight into GL
    // in pieces when a context is current, so that no whole copy is made beside the buffer.
    // A batch's draws lie in it in the order they were drawn, so the buffer's order is the batches'
    // order and, within each, the drawing's: counted out, not sorted.
    std::vector<std::size_t> orderStart(vertexCounts.size() + 1, 0);
    // Counting sort: counts go in at i + 1, and the prefix sums turn them into each bucket's start
    // in inBufferOrder.
    for (std::size_t p = 0; p < n; ++p)
        if (levelOf_[p] >= 0)
            ++orderStart[static_cast<std::size_t>(levelOf_[p]) * groupCount + static_cast<std::size_t>(groupOf_[p]) + 1];
    for (std::size_t i = 1; i < orderStart.size(); ++i)
        orderStart[i] += orderStart[i - 1];
    std::vector<int> inBufferOrder(orderStart.back());
    for (std::size_t p = 0; p < n; ++p) {
        if (levelOf_[p] < 0)
            continue;
        const std::size_t bucket = static_cast<std::size_t>(levelOf_[p]) * groupCount + static_cast<std::size_t>(groupOf_[p]);
        firstVertexOf_[p] = cursor[bucket];
        cursor[bucket] += slots_[static_cast<std::size_t>(recorded_[p])].vertexCount();
        // Filled in recording order, so each bucket keeps the drawing's order.
        inBufferOrder[orderStart[bucket]++] = static_cast<int>(p);
    }
    batches->fill(total, [&](const std::function<void(const float*, std::size_t)>& write) {
        // One piece is reused across draws and resized to each draw's expanded floats.
        std::vector<float> piece;
        for (int p : inBufferOrder) {
            const Gathered& gathered = slots_[static_cast<std::size_t>(recorded_[static_cast<std::size_t>(p)])];
            const std::size_t floats = gathered.vertexCount() * SHDrawBatches::kFloatsPerVertex;
            piece.resize(floats);
            gathered.expandInto(piece.data());
            write(piece.data(), floats);
        }
    });
    // The old batches, with their buffer, are released here.
    batches_ = std::move(batches);
}
