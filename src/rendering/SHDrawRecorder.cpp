#include "rendering/SHDrawRecorder.hpp"

#include "rendering/KTScenicUtilities.hpp"
#include "rendering/KTVerts.hpp"
#include "rendering/SHGLContext.hpp"
#include "rendering/SHShaderCache.hpp"
#include "rendering/SHShaderProgram.hpp"
#include "rendering/SHTexture.hpp"
#include "rendering/SHTextureAtlas.hpp"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace {

SHDrawRecorder* activeRecorder = nullptr;

// Cells of the overlap grid, in the recorder's units (plan units for a floor).
constexpr float kCellSide = 1.0f;
// A draw over more cells than this is checked against every later draw instead.
constexpr std::int64_t kMaxCellsOfOneDraw = 4096;
// Boxes closer than this count as overlapping, so that rounding cannot reorder touching draws.
constexpr float kTouching = 1e-3f;

std::uint64_t mix(std::uint64_t hash, std::uint64_t value)
{
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash * 1099511628211ull;
}

std::uint64_t mixBytes(std::uint64_t hash, const void* data, std::size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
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

std::int64_t cellKey(std::int64_t x, std::int64_t y) { return (x << 32) ^ (y & 0xffffffff); }

} // namespace

struct SHDrawRecorder::CellMap {
    std::unordered_map<std::int64_t, std::vector<int>> cells;
};

SHDrawRecorder::SHDrawRecorder(Mode mode)
    : mode_(mode), previous_(activeRecorder),
      atlasGeneration_((SHTextureAtlas::shared().forgetLostContext(), SHTextureAtlas::shared().generation())),
      cells_(std::make_unique<CellMap>())
{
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
    signature_ = mix(signature_, atlasGeneration_);
}

SHDrawRecorder::~SHDrawRecorder()
{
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
    if (draw.count <= 0 || !draw.positions)
        return;
    if (mode_ == Signing)
        sign(draw);
    else
        gather(draw);
}

void SHDrawRecorder::sign(const SHRecordedDraw& draw)
{
    std::uint64_t h = signature_;
    h = mix(h, static_cast<std::uint64_t>(draw.shading) | static_cast<std::uint64_t>(draw.primitive) << 8 |
                   static_cast<std::uint64_t>(draw.positionSize) << 16 |
                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(draw.count)) << 32);
    h = mixBytes(h, draw.blend.data(), sizeof(draw.blend));
    h = mix(h, reinterpret_cast<std::uintptr_t>(draw.texture));
    h = mixBytes(h, draw.colour.data(), sizeof(draw.colour));
    h = mix(h, (draw.colours ? 1u : 0u) | (draw.texCoords ? 2u : 0u));
    const SHMatrix4& m = SHMatrixStack::shared().modelView();
    h = isIdentity(m) ? mix(h, 1) : mixBytes(h, m.m.data(), sizeof(m.m));
    if (draw.contentStamp) {
        h = mix(h, draw.contentStamp);
    } else {
        const auto n = static_cast<std::size_t>(draw.count);
        h = mixBytes(h, draw.positions, n * static_cast<std::size_t>(draw.positionSize) * sizeof(float));
        if (draw.colours)
            h = mixBytes(h, draw.colours, n * 4 * sizeof(float));
        if (draw.texCoords)
            h = mixBytes(h, draw.texCoords, n * 2 * sizeof(float));
    }
    signature_ = h;
}

void SHDrawRecorder::gather(const SHRecordedDraw& draw)
{
    const bool lines = draw.primitive == SHPrimitive::Lines || draw.primitive == SHPrimitive::LineStrip;
    const auto n = static_cast<std::size_t>(draw.count);

    // The picture: in the atlas when it fits there and the draw reads no more than the picture.
    std::shared_ptr<SHTexture> texture;
    std::optional<SHTextureAtlas::Placement> placement;
    if (draw.shading != SHBatchShading::Colour) {
        if (!draw.texture || !draw.texCoords)
            return;
        texture = draw.texture->weak_from_this().lock();
        bool withinPicture = SHTextureAtlas::shared().canHold(*draw.texture);
        for (std::size_t i = 0; withinPicture && i < n * 2; ++i)
            withinPicture = draw.texCoords[i] >= 0 && draw.texCoords[i] <= 1;
        if (withinPicture)
            placement = SHTextureAtlas::shared().placementOf(*draw.texture);
        if (texture)
            textures_.push_back(texture);
    }

    // The group: program, blend and picture.
    GroupKey key{draw.shading, draw.blend, placement ? nullptr : draw.texture, placement ? placement->page : -1, lines};
    int group = -1;
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i] == key) {
            group = static_cast<int>(i);
            break;
        }
    if (group < 0) {
        group = static_cast<int>(groups_.size());
        groups_.push_back(key);
        groupTextures_.push_back(placement ? nullptr : texture);
    }

    // The vertices, as separate triangles (or line segments), moved by the model-view matrix.
    const SHMatrix4& m = SHMatrixStack::shared().modelView();
    const bool moved = !isIdentity(m);
    std::size_t emitted = 0;
    switch (draw.primitive) {
    case SHPrimitive::Triangles:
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
    if (emitted == 0)
        return;
    std::vector<float>& vertices = scratch_;
    vertices.resize(emitted * SHDrawBatches::kFloatsPerVertex);
    float* out = vertices.data();
    Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    auto emit = [&](std::size_t i) {
        const float* p = draw.positions + i * static_cast<std::size_t>(draw.positionSize);
        float x = p[0], y = p[1];
        if (moved) {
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
                u = placement->u0 + u * placement->uScale;
                v = placement->v0 + v * placement->vScale;
            }
        }
        out[0] = x;
        out[1] = y;
        out[2] = c[0];
        out[3] = c[1];
        out[4] = c[2];
        out[5] = c[3];
        out[6] = u;
        out[7] = v;
        out += SHDrawBatches::kFloatsPerVertex;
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
        for (std::size_t i = 1; i < n; ++i) {
            emit(i - 1);
            emit(i);
        }
        break;
    }
    const int level = levelFor(box, group);
    place(box, group, level);
    if (levels_.size() <= static_cast<std::size_t>(level))
        levels_.resize(static_cast<std::size_t>(level) + 1);
    auto& groupsOfLevel = levels_[static_cast<std::size_t>(level)];
    if (groupsOfLevel.size() <= static_cast<std::size_t>(group))
        groupsOfLevel.resize(static_cast<std::size_t>(group) + 1);
    auto& target = groupsOfLevel[static_cast<std::size_t>(group)];
    target.insert(target.end(), vertices.begin(), vertices.end());
}

namespace {

struct CellRange {
    std::int64_t x0, x1, y0, y1;
};

// The grid cells a box covers, widened by the margin; none for a box that is not finite or
// covers more cells than one draw may (such a draw is compared with every other).
std::optional<CellRange> cellsOf(float minX, float minY, float maxX, float maxY, float margin)
{
    const double x0 = std::floor((double(minX) - margin) / kCellSide), x1 = std::floor((double(maxX) + margin) / kCellSide);
    const double y0 = std::floor((double(minY) - margin) / kCellSide), y1 = std::floor((double(maxY) + margin) / kCellSide);
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1) ||
        (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsOfOneDraw)
        return std::nullopt;
    return CellRange{std::int64_t(x0), std::int64_t(x1), std::int64_t(y0), std::int64_t(y1)};
}

} // namespace

int SHDrawRecorder::levelFor(const Box& box, int group) const
{
    int level = 0;
    auto consider = [&](int index) {
        const Placed& other = placed_[static_cast<std::size_t>(index)];
        if (other.box.minX > box.maxX + kTouching || box.minX > other.box.maxX + kTouching ||
            other.box.minY > box.maxY + kTouching || box.minY > other.box.maxY + kTouching)
            return;
        // Over a draw of its own group it can follow in the same batch; over any other it must
        // lie a level higher.
        level = std::max(level, other.level + (other.group == group ? 0 : 1));
    };
    for (int index : big_)
        consider(index);
    const auto cells = cellsOf(box.minX, box.minY, box.maxX, box.maxY, kTouching);
    if (!cells) {
        for (std::size_t i = 0; i < placed_.size(); ++i)
            consider(static_cast<int>(i));
        return level;
    }
    for (std::int64_t x = cells->x0; x <= cells->x1; ++x)
        for (std::int64_t y = cells->y0; y <= cells->y1; ++y) {
            auto found = cells_->cells.find(cellKey(x, y));
            if (found != cells_->cells.end())
                for (int index : found->second)
                    consider(index);
        }
    return level;
}

void SHDrawRecorder::place(const Box& box, int group, int level)
{
    const int index = static_cast<int>(placed_.size());
    placed_.push_back({box, group, level});
    const auto cells = cellsOf(box.minX, box.minY, box.maxX, box.maxY, 0);
    if (!cells) {
        big_.push_back(index);
        return;
    }
    for (std::int64_t x = cells->x0; x <= cells->x1; ++x)
        for (std::int64_t y = cells->y0; y <= cells->y1; ++y)
            cells_->cells[cellKey(x, y)].push_back(index);
}

std::unique_ptr<SHDrawBatches> SHDrawRecorder::takeBatches()
{
    auto batches = std::make_unique<SHDrawBatches>();
    std::size_t floats = 0;
    for (const auto& level : levels_)
        for (const auto& vertices : level)
            floats += vertices.size();
    batches->vertices_.reserve(floats);
    for (const auto& level : levels_)
        for (std::size_t group = 0; group < level.size(); ++group) {
            const std::vector<float>& vertices = level[group];
            if (vertices.empty())
                continue;
            const GroupKey& key = groups_[group];
            SHDrawBatches::Batch batch{key.shading,
                                       key.blend,
                                       groupTextures_[group],
                                       key.atlasPage,
                                       key.lines,
                                       static_cast<std::int32_t>(batches->vertices_.size() / SHDrawBatches::kFloatsPerVertex),
                                       static_cast<std::int32_t>(vertices.size() / SHDrawBatches::kFloatsPerVertex)};
            batches->vertices_.insert(batches->vertices_.end(), vertices.begin(), vertices.end());
            batches->batches_.push_back(std::move(batch));
        }
    std::sort(textures_.begin(), textures_.end());
    textures_.erase(std::unique(textures_.begin(), textures_.end()), textures_.end());
    batches->textures_ = std::move(textures_);
    return batches;
}

SHDrawBatches::~SHDrawBatches() { releaseBuffer(); }

void SHDrawBatches::releaseBuffer()
{
    if (buffer_ && SHGLContext::isCurrent() && bufferGeneration_ == SHGLContext::generation())
        glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
}

void SHDrawBatches::draw()
{
    if (!SHGLContext::isCurrent() || batches_.empty())
        return;
    if (!buffer_ || bufferGeneration_ != SHGLContext::generation()) {
        buffer_ = 0;
        glGenBuffers(1, &buffer_);
        bufferGeneration_ = SHGLContext::generation();
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                     GL_STATIC_DRAW);
    }
    KTScenicUtilities::addCustomShaders();
    SHShaderCache& cache = SHShaderCache::shared();
    const std::shared_ptr<SHShaderProgram> programs[3] = {cache.programForKey(SHShaderKey::PositionColor),
                                                          cache.programForKey(SHShaderKey::PositionTextureColor),
                                                          cache.programForKey(kKTCustomShaderAddVertexColourKey)};
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnable(GL_BLEND);
    for (const Batch& batch : batches_) {
        const auto& program = programs[static_cast<int>(batch.shading)];
        if (!program || !program->use())
            continue;
        const bool textured = batch.shading != SHBatchShading::Colour;
        if (textured) {
            const bool bound = batch.atlasPage >= 0 ? SHTextureAtlas::shared().bindPage(batch.atlasPage, 0)
                                                    : batch.texture && batch.texture->bind(0);
            if (!bound)
                continue;
            program->setUniformLocationWith1i(program->uniformLocation("u_texture"), 0);
        }
        glBlendFuncSeparate(batch.blend[0], batch.blend[1], batch.blend[2], batch.blend[3]);
        program->setUniformsForBuiltins();
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glEnableVertexAttribArray(SHShaderProgram::kVertexAttribPosition);
        glEnableVertexAttribArray(SHShaderProgram::kVertexAttribColor);
        glVertexAttribPointer(SHShaderProgram::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(SHShaderProgram::kVertexAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(2 * sizeof(float)));
        if (textured) {
            glEnableVertexAttribArray(SHShaderProgram::kVertexAttribTexCoords);
            glVertexAttribPointer(SHShaderProgram::kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(6 * sizeof(float)));
        } else {
            glDisableVertexAttribArray(SHShaderProgram::kVertexAttribTexCoords);
        }
        SHDrawing::noteDrawCall();
        glDrawArrays(batch.lines ? GL_LINES : GL_TRIANGLES, batch.first, batch.count);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
