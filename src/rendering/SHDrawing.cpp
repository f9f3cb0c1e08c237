/*
 * Draws one-colour shapes and textured quads, either into the active draw recorder or straight
 * through GL ES 2. Each draw first asks for an active recorder; if there is one, the draw is
 * stored as a record with the full four-factor blend and no GL call is made. Otherwise it needs a
 * current context and a program from the shader cache. It then sets blending, uniforms and vertex
 * attribute arrays, counts the call and draws from client-side arrays.
 */
#include "rendering/SHDrawing.hpp"

#include "rendering/SHDrawRecorder.hpp"
#include "rendering/SHGLContext.hpp"
#include "rendering/SHShaderCache.hpp"
#include "rendering/SHTexture.hpp"

#include <GLES2/gl2.h>

namespace SHDrawing {

void setBlendFunc(SHBlendFunc blend)
{
    glEnable(GL_BLEND);
    // The colour factors come from the caller, but the alpha factors are always ONE and
    // ONE_MINUS_SRC_ALPHA; the recorded draws copy the same pair, so recorded and immediate draws
    // treat target alpha alike.
    glBlendFuncSeparate(blend.src, blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void clear(SHColour colour)
{
    if (!SHGLContext::isCurrent())
        return;
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void finish()
{
    if (SHGLContext::isCurrent())
        glFinish();
}

void drawShape(const std::vector<float>& xy, SHPrimitive primitive, SHColour colour, SHBlendFunc blend)
{
    // The recorder path does not check for a context, so draws are recorded even in tests without
    // a window.
    if (SHDrawRecorder* recorder = SHDrawRecorder::active()) {
        SHRecordedDraw draw;
        draw.blend = {blend.src, blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        draw.primitive = primitive;
        // One vertex per xy pair; an odd trailing float is dropped, so 7 floats give 3 vertices.
        draw.count = static_cast<std::int32_t>(xy.size() / 2);
        // This is a pointer into xy's storage, not a copy of the coordinates.
        draw.positions = xy.data();
        draw.colour = {colour.r, colour.g, colour.b, colour.a};
        // Fewer than 4 floats (under two vertices) records nothing, the same limit the immediate
        // path checks below.
        if (xy.size() >= 4)
            recorder->record(draw);
        return;
    }
    if (!SHGLContext::isCurrent() || xy.size() < 4)
        return;
    auto program = SHShaderCache::shared().programForKey(SHShaderKey::Position_uColor);
    if (!program || !program->use())
        return;
    setBlendFunc(blend);
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(program->uniformLocation("u_color"), colour.r, colour.g, colour.b, colour.a);
    // The colour and texture-coordinate arrays are switched off so that array state left by
    // another draw, such as a textured quad, does not feed this program.
    glDisableVertexAttribArray(SHShaderProgram::kVertexAttribColor);
    glDisableVertexAttribArray(SHShaderProgram::kVertexAttribTexCoords);
    glEnableVertexAttribArray(SHShaderProgram::kVertexAttribPosition);
    glVertexAttribPointer(SHShaderProgram::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, xy.data());
    noteDrawCall();
    // SHPrimitive values equal the GL enumerations, so the cast needs no table.
    glDrawArrays(static_cast<GLenum>(primitive), 0, static_cast<GLsizei>(xy.size() / 2));
}

void drawTexturedQuad(SHTexture& texture, const float positions[8], const float texCoords[8], SHColour colour, SHBlendFunc blend)
{
    if (SHDrawRecorder* recorder = SHDrawRecorder::active()) {
        SHRecordedDraw draw;
        draw.shading = SHBatchShading::TextureTimesColour;
        draw.blend = {blend.src, blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
        draw.texture = &texture;
        draw.primitive = SHPrimitive::TriangleStrip;
        draw.count = 4;
        draw.positions = positions;
        draw.texCoords = texCoords;
        draw.colour = {colour.r, colour.g, colour.b, colour.a};
        recorder->record(draw);
        return;
    }
    if (!SHGLContext::isCurrent())
        return;
    auto program = SHShaderCache::shared().programForKey(SHShaderKey::PositionTexture_uColor);
    // The texture is bound to unit 0, which is the unit given to u_texture below.
    if (!program || !program->use() || !texture.bind(0))
        return;
    setBlendFunc(blend);
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(program->uniformLocation("u_color"), colour.r, colour.g, colour.b, colour.a);
    program->setUniformLocationWith1i(program->uniformLocation("u_texture"), 0);
    glDisableVertexAttribArray(SHShaderProgram::kVertexAttribColor);
    glEnableVertexAttribArray(SHShaderProgram::kVertexAttribPosition);
    glEnableVertexAttribArray(SHShaderProgram::kVertexAttribTexCoords);
    glVertexAttribPointer(SHShaderProgram::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(SHShaderProgram::kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    noteDrawCall();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace SHDrawing

namespace {
// Main thread only, like all drawing.
std::uint64_t drawCalls = 0;
} // namespace

// Called just before each glDrawArrays in this file.
void SHDrawing::noteDrawCall() { ++drawCalls; }

std::uint64_t SHDrawing::drawCallCount() { return drawCalls; }
