/*
 * Holds the built-in GLSL ES sources and, in a map keyed by string, the programs made from them.
 * Each program pairs a vertex shader with a fragment shader and a list binding its attribute names
 * to fixed slot numbers, so vertex data set up by slot reaches the same attribute in any program.
 * The cache is built on the first call to shared, which creates the default programs.
 * reloadDefaultShaders rebuilds them and drops every other program, and addProgram can replace any
 * entry, built-in included.
 */
#include "rendering/SHShaderCache.hpp"

#include "library/base/KTLog.hpp"

namespace {

// Positions only; the colour comes from the uniform-colour fragment shader.
const char* kPositionOnlyVertex = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
void main() { gl_Position = u_MVPMatrix * a_position; }
)";

// The per-vertex colour is passed on to the fragment shader through v_color.
const char* kPositionColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
void main() { gl_Position = u_MVPMatrix * a_position; v_color = a_color; }
)";

// Texture coordinates are passed on through v_texCoord for sampling in the fragment shader.
const char* kPositionTextureVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() { gl_Position = u_MVPMatrix * a_position; v_texCoord = a_texCoord; }
)";

// Passes on both texture coordinates and a per-vertex colour.
const char* kPositionTextureColorVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
varying lowp vec4 v_color;
void main() { gl_Position = u_MVPMatrix * a_position; v_texCoord = a_texCoord; v_color = a_color; }
)";

// One colour for the whole primitive, set through u_color.
const char* kUniformColourFragment = R"(
precision mediump float;
uniform vec4 u_color;
void main() { gl_FragColor = u_color; }
)";

// Draws the interpolated per-vertex colour.
const char* kVertexColourFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() { gl_FragColor = v_color; }
)";

// Draws the sampled texel as it is.
const char* kTextureFragment = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }
)";

// The texel is tinted by one uniform colour.
const char* kTextureUniformColourFragment = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_color;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * u_color; }
)";

// The texel is multiplied by the per-vertex colour.
const char* kTextureVertexColourFragment = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
varying lowp vec4 v_color;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }
)";

using Slots = std::vector<std::pair<std::string, unsigned int>>;
// The names must match the attributes declared in the vertex sources above; each list names only
// the attributes of the shader it is used with.
const Slots kPosition{{"a_position", SHShaderProgram::kVertexAttribPosition}};
const Slots kPositionColor{{"a_position", SHShaderProgram::kVertexAttribPosition}, {"a_color", SHShaderProgram::kVertexAttribColor}};
const Slots kPositionTexture{{"a_position", SHShaderProgram::kVertexAttribPosition},
                             {"a_texCoord", SHShaderProgram::kVertexAttribTexCoords}};
const Slots kPositionTextureColor{{"a_position", SHShaderProgram::kVertexAttribPosition},
                                  {"a_texCoord", SHShaderProgram::kVertexAttribTexCoords},
                                  {"a_color", SHShaderProgram::kVertexAttribColor}};

} // namespace

SHShaderCache& SHShaderCache::shared()
{
    static SHShaderCache cache;
    return cache;
}

// Building the cache builds the defaults, so they exist from the first call to shared.
SHShaderCache::SHShaderCache() { reloadDefaultShaders(); }

// Returns the same source the default programs use.
const char* SHShaderCache::positionTextureVertexSource() { return kPositionTextureVertex; }

const char* SHShaderCache::positionTextureColorVertexSource() { return kPositionTextureColorVertex; }

void SHShaderCache::reloadDefaultShaders()
{
    // Clearing first discards every program, including ones added through addProgram, which must
    // be added again after a reload.
    programs_.clear();
    programs_[SHShaderKey::PositionTexture] = std::make_shared<SHShaderProgram>(kPositionTextureVertex, kTextureFragment, kPositionTexture);
    programs_[SHShaderKey::PositionColor] = std::make_shared<SHShaderProgram>(kPositionColorVertex, kVertexColourFragment, kPositionColor);
    // Position_uColor pairs the position-only vertex shader with the uniform-colour fragment
    // shader, so it needs only positions and u_color.
    programs_[SHShaderKey::Position_uColor] = std::make_shared<SHShaderProgram>(kPositionOnlyVertex, kUniformColourFragment, kPosition);
    programs_[SHShaderKey::PositionTexture_uColor] =
        std::make_shared<SHShaderProgram>(kPositionTextureVertex, kTextureUniformColourFragment, kPositionTexture);
    programs_[SHShaderKey::PositionTextureColor] =
        std::make_shared<SHShaderProgram>(kPositionTextureColorVertex, kTextureVertexColourFragment, kPositionTextureColor);
}

// An unknown key warns and gives null, so callers must check the result.
std::shared_ptr<SHShaderProgram> SHShaderCache::programForKey(const std::string& key) const
{
    auto found = programs_.find(key);
    if (found == programs_.end()) {
        KTLog::print("WARNING: No shader program for key '" + key + "'.\n");
        return nullptr;
    }
    return found->second;
}

void SHShaderCache::addProgram(std::shared_ptr<SHShaderProgram> program, const std::string& key)
{
    // A null program is refused and any entry under the key is kept; otherwise the key's program,
    // built-in included, is replaced.
    if (!program) {
        KTLog::print("WARNING: Cannot add shader program for key '" + key + "' - no program.\n");
        return;
    }
    programs_[key] = std::move(program);
}
