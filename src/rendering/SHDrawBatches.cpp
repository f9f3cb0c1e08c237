/*
 * Keeps one batched picture's vertices in a single interleaved GL buffer and draws them as a
 * sequence of draw calls, each with its own program, texture or atlas page, and blend function.
 * SHDrawCache fills it once and may rewrite vertex ranges later; draw uploads whatever is pending
 * through prepareBuffer before issuing the calls. The buffer is tagged with the context generation
 * it was made in, so a buffer from a lost context is neither used nor deleted.
 */
#include "rendering/SHDrawBatches.hpp"

#include "rendering/SHDrawing.hpp"
#include "rendering/SHGLContext.hpp"
#include "rendering/SHShaderCache.hpp"
#include "rendering/SHShaderProgram.hpp"
#include "rendering/SHTexture.hpp"
#include "rendering/SHTextureAtlas.hpp"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

namespace {

// The fitout symbols' tint with its colour in every vertex: the picture's colour offset by the
// colour, its alpha scaled by the colour's alpha.
const char* kAddVertexColourFragment = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
varying lowp vec4 v_color;
uniform sampler2D u_texture;
void main()
{
    vec4 sample = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(sample.rgb + v_color.rgb, sample.a * v_color.a);
}
)";

// The three programs of batched drawing, by SHBatchShading, found once per context rather than on
// every draw; a program builds itself again in a new context.
struct BatchPrograms {
    std::shared_ptr<SHShaderProgram> program;
    // The u_texture location, valid only for the context generation stored beside it; it is -1
    // until first looked up.
    int textureLocation = -1;
    std::uint64_t generation = 0;
};

BatchPrograms& batchProgram(SHBatchShading shading)
{
    // One entry per SHBatchShading value, indexed by its underlying value, shared by every
    // SHDrawBatches.
    static BatchPrograms programs[3];
    BatchPrograms& entry = programs[static_cast<int>(shading)];
    if (!entry.program) {
        switch (shading) {
        case SHBatchShading::Colour:
            // Colour and TextureTimesColour come from the shader cache. The add-colour program is
            // built here from the shared vertex source and kAddVertexColourFragment, with its
            // attributes bound to the slots that draw uses.
            entry.program = SHShaderCache::shared().programForKey(SHShaderKey::PositionColor);
            break;
        case SHBatchShading::TextureTimesColour:
            entry.program = SHShaderCache::shared().programForKey(SHShaderKey::PositionTextureColor);
            break;
        case SHBatchShading::TextureAddColour:
            entry.program = std::make_shared<SHShaderProgram>(
                SHShaderCache::positionTextureColorVertexSource(), kAddVertexColourFragment,
                std::vector<std::pair<std::string, unsigned int>>{{"a_position", SHShaderProgram::kVertexAttribPosition},
                                                                  {"a_texCoord", SHShaderProgram::kVertexAttribTexCoords},
                                                                  {"a_color", SHShaderProgram::kVertexAttribColor}});
            break;
        }
    }
    return entry;
}

} // namespace

SHDrawBatches::~SHDrawBatches() { releaseBuffer(); }

void SHDrawBatches::releaseBuffer()
{
    // A name from an earlier context generation went with its context, so it is not deleted in the
    // current one.
    if (buffer_ && SHGLContext::isCurrent() && bufferGeneration_ == SHGLContext::generation())
        glDeleteBuffers(1, &buffer_);
    buffer_ = 0;
}

void SHDrawBatches::fill(std::size_t vertexCount,
                         const std::function<void(const std::function<void(const float*, std::size_t)>&)>& writer)
{
    vertexCount_ = vertexCount;
    const std::size_t floats = vertexCount * kFloatsPerVertex;
    // Without a context, or with no vertices, the floats stay in vertices_ for prepareBuffer's
    // first upload. The resize trims or zero-pads them to exactly vertexCount vertices, whatever
    // the writer gave.
    if (!SHGLContext::isCurrent() || floats == 0) {
        vertices_.reserve(floats);
        writer([&](const float* data, std::size_t count) { vertices_.insert(vertices_.end(), data, data + count); });
        vertices_.resize(floats);
        return;
    }
    glGenBuffers(1, &buffer_);
    bufferGeneration_ = SHGLContext::generation();
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Storage is reserved at full size with no data, then written piece by piece.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats * sizeof(float)), nullptr, GL_STATIC_DRAW);
    // Gathered into pieces of about a megabyte, each written at its place.
    constexpr std::size_t kPieceFloats = 1 << 18;
    std::vector<float> piece;
    piece.reserve(std::min(kPieceFloats, floats));
    std::size_t written = 0;
    auto flush = [&] {
        // Never writes past the reserved size: floats beyond vertexCount vertices are dropped.
        const std::size_t count = std::min(piece.size(), floats - written);
        if (count > 0)
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(written * sizeof(float)),
                            static_cast<GLsizeiptr>(count * sizeof(float)), piece.data());
        written += count;
        piece.clear();
    };
    writer([&](const float* data, std::size_t count) {
        // Two writes of 100000 floats each fit in one piece of 200000. A third would reach 300000,
        // over 262144, so the first 200000 are written at offset 0 beforehand.
        if (piece.size() + count > kPieceFloats)
            flush();
        // A single write larger than a piece goes out alone, straight after what was already
        // gathered.
        if (count > kPieceFloats) {
            piece.assign(data, data + count);
            flush();
            return;
        }
        piece.insert(piece.end(), data, data + count);
    });
    flush();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Nothing is kept on the CPU side, so later rewrites must go through changes_.
    verticesReleased_ = true;
}

bool SHDrawBatches::lostVertices() const
{
    return verticesReleased_ && SHGLContext::isCurrent() && bufferGeneration_ != SHGLContext::generation();
}

void SHDrawBatches::replaceVertices(std::size_t firstVertex, const std::vector<float>& vertices)
{
    const std::size_t begin = firstVertex * kFloatsPerVertex;
    // A rewrite that would run past the last vertex is ignored. For example, firstVertex 10 with
    // 16 floats needs at least 12 vertices.
    if (begin + vertices.size() > vertexCount_ * kFloatsPerVertex)
        return;
    // Before the first upload a change goes into vertices_, which that upload carries; after it,
    // the change waits in changes_.
    if (!verticesReleased_)
        std::copy(vertices.begin(), vertices.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(begin));
    else
        changes_.emplace_back(begin, vertices);
}

void SHDrawBatches::prepareBuffer()
{
    if (!SHGLContext::isCurrent() || vertexCount_ == 0)
        return;
    // No buffer in this context: the first upload is made from vertices_, unless they were already
    // let go.
    if (!buffer_ || bufferGeneration_ != SHGLContext::generation()) {
        if (verticesReleased_)
            return; // gone with the context: the cache makes the batches again
        buffer_ = 0;
        glGenBuffers(1, &buffer_);
        bufferGeneration_ = SHGLContext::generation();
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                     GL_STATIC_DRAW);
        // Swapped with an empty vector so the memory is given back, not just sized to zero.
        std::vector<float>().swap(vertices_);
        verticesReleased_ = true;
        return;
    }
    if (changes_.empty())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    for (const auto& [begin, vertices] : changes_)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(begin * sizeof(float)),
                        static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data());
    changes_.clear();
}

void SHDrawBatches::draw()
{
    if (!SHGLContext::isCurrent() || batches_.empty())
        return;
    prepareBuffer();
    // prepareBuffer may leave no usable buffer when the vertices are lost, and then nothing is
    // drawn.
    if (!buffer_ || bufferGeneration_ != SHGLContext::generation())
        return;
    // Eight floats of four bytes make a 32-byte stride; colour starts at float 2 and texture
    // coordinates at float 6.
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnable(GL_BLEND);
    // Every program takes the same interleaved vertices at the same attribute slots (a colour
    // program reads no texture coordinate).
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(SHShaderProgram::kVertexAttribPosition);
    glEnableVertexAttribArray(SHShaderProgram::kVertexAttribColor);
    glEnableVertexAttribArray(SHShaderProgram::kVertexAttribTexCoords);
    glVertexAttribPointer(SHShaderProgram::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(SHShaderProgram::kVertexAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glVertexAttribPointer(SHShaderProgram::kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    for (const Batch& batch : batches_) {
        BatchPrograms& programs = batchProgram(batch.shading);
        SHShaderProgram* program = programs.program.get();
        // A missing program, or one that fails to bind, skips only its own batch; later batches
        // still draw.
        if (!program || !program->use())
            continue;
        const bool textured = batch.shading != SHBatchShading::Colour;
        if (textured) {
            // Binds either an atlas page by index or the batch's own texture, on unit 0; a batch
            // whose picture cannot be bound is skipped.
            const bool bound = batch.atlasPage >= 0 ? SHTextureAtlas::shared().bindPage(batch.atlasPage, 0)
                                                    : batch.texture && batch.texture->bind(0);
            if (!bound)
                continue;
            // The uniform location is looked up again once per context generation, not on every
            // draw.
            if (programs.generation != SHGLContext::generation()) {
                programs.textureLocation = program->uniformLocation("u_texture");
                programs.generation = SHGLContext::generation();
            }
            program->setUniformLocationWith1i(programs.textureLocation, 0);
        }
        // Source and destination factors for colour, then for alpha, in the order the batch stores
        // them.
        glBlendFuncSeparate(batch.blend[0], batch.blend[1], batch.blend[2], batch.blend[3]);
        program->setUniformsForBuiltins();
        SHDrawing::noteDrawCall();
        glDrawArrays(batch.lines ? GL_LINES : GL_TRIANGLES, batch.first, batch.count);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
