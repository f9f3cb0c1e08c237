/*
 * Static helpers for drawing: colours as float arrays, textures loaded through the shared cache,
 * pairs of texture filters and wrap modes, showing or hiding the director's surface, registering
 * an additive-tint shader, and testing a point against a node's content rectangle. Each helper
 * hands its work to a shared singleton or to the object passed in; only addCustomShaders keeps
 * state of its own, a flag that lets it run once.
 */
#include "rendering/KTScenicUtilities.hpp"

#include "rendering/KTVerts.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHNode.hpp"
#include "rendering/SHShaderCache.hpp"
#include "rendering/SHShaderProgram.hpp"
#include "rendering/SHTexture.hpp"
#include "rendering/SHTextureCache.hpp"

namespace {

// The additive tint: the sample's colour plus the uniform colour, the sample's alpha times the
// uniform's alpha.
const char* kAddFragment = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_color;
void main()
{
    vec4 sample = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(sample.rgb + u_color.rgb, sample.a * u_color.a);
}
)";

} // namespace

std::array<float, 4> KTScenicUtilities::colour4FWithKTColour(const KTColour& colour)
{
    // Components 0 to 3 are taken as red, green, blue and alpha.
    QVColour rgba = colour.rgba();
    return {static_cast<float>(rgba[0]), static_cast<float>(rgba[1]), static_cast<float>(rgba[2]),
            static_cast<float>(rgba[3])};
}

std::shared_ptr<SHTexture> KTScenicUtilities::preloadTextureWithFilename(const std::string& filename)
{
    return SHTextureCache::shared().addImage(filename);
}

// One filter for minifying and magnifying, one wrap mode for both directions.
static void setFilterAndWrap(SHTexture& texture, SHTextureFilter filter, SHTextureWrap wrap)
{
    texture.setTexParameters(filter, filter, wrap, wrap);
}

void KTScenicUtilities::setTextureParametersAsLinearRepeating(SHTexture& texture)
{
    setFilterAndWrap(texture, SHTextureFilter::Linear, SHTextureWrap::Repeat);
}

void KTScenicUtilities::setTextureParametersAsMipmappedRepeating(SHTexture& texture)
{
    // Only the minifying filter can use mipmaps; OpenGL's magnifying filter accepts only nearest
    // or linear.
    texture.setTexParameters(SHTextureFilter::LinearMipmapLinear, SHTextureFilter::Linear, SHTextureWrap::Repeat,
                             SHTextureWrap::Repeat);
}

void KTScenicUtilities::setTextureParametersAsLinearClampedToEdge(SHTexture& texture)
{
    setFilterAndWrap(texture, SHTextureFilter::Linear, SHTextureWrap::ClampToEdge);
}

void KTScenicUtilities::setTextureParametersAsLinearMirroredRepeating(SHTexture& texture)
{
    setFilterAndWrap(texture, SHTextureFilter::Linear, SHTextureWrap::MirroredRepeat);
}

void KTScenicUtilities::setTextureParametersAsNearestRepeating(SHTexture& texture)
{
    setFilterAndWrap(texture, SHTextureFilter::Nearest, SHTextureWrap::Repeat);
}

void KTScenicUtilities::setTextureParametersAsNearestClampedToEdge(SHTexture& texture)
{
    setFilterAndWrap(texture, SHTextureFilter::Nearest, SHTextureWrap::ClampToEdge);
}

void KTScenicUtilities::setTextureParametersAsNearestMirroredRepeating(SHTexture& texture)
{
    setFilterAndWrap(texture, SHTextureFilter::Nearest, SHTextureWrap::MirroredRepeat);
}

void KTScenicUtilities::hideDirector() { SHDirector::sharedDirector().hideSurface(); }

void KTScenicUtilities::showDirector() { SHDirector::sharedDirector().showSurface(); }

void KTScenicUtilities::addCustomShaders()
{
    // The function-local flag makes every later call return at once for the life of the process.
    static bool added = false;
    if (added)
        return;
    added = true;
    // The shared position-texture vertex source is paired with the additive fragment, and its two
    // attribute names are bound to the fixed position and texture-coordinate indices.
    auto program = std::make_shared<SHShaderProgram>(
        SHShaderCache::positionTextureVertexSource(), kAddFragment,
        std::vector<std::pair<std::string, unsigned int>>{{"a_position", SHShaderProgram::kVertexAttribPosition},
                                                          {"a_texCoord", SHShaderProgram::kVertexAttribTexCoords}});
    // The program is stored under kKTCustomShaderAddKey, the key to look it up by.
    SHShaderCache::shared().addProgram(program, kKTCustomShaderAddKey);
}

bool KTScenicUtilities::node(const SHNode& node, CGPoint point)
{
    // The point is moved into the node's own space, so the node's position, scale and anchor are
    // all taken into account.
    CGPoint local = node.convertParentPointToNodeSpace(point);
    CGSize size = node.contentSize();
    // For content 100 x 50, local (0, 0) is inside and (100, 10) is outside.
    return local.x >= 0 && local.y >= 0 && local.x < size.width && local.y < size.height;
}
