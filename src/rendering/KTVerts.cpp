/*
 * Builds vertex arrays for flat 2D shapes (thick lines with round caps, spline fans and regions,
 * polygons, triangle lists, rectangles, rectangle rings, circles, rings and ellipses) and draws
 * them with OpenGL ES 2, or hands them to an active draw recorder instead. Every generator first
 * calls prepare, which sets the shader type, the uniform colour, the primitive and the vertex
 * count, and sizes the position, colour and texture-coordinate buffers; the generator then writes
 * the vertices straight into those buffers. Any change goes through contentsChanged, which flags
 * the GL buffers for upload and takes a fresh content stamp. drawVerts turns the shader type into
 * a set of attribute flags, and drawWithAttributes checks the arrays, binds the program, blend
 * state, attributes, uniforms and texture, and uploads the buffers once per change and once per
 * context generation. A texture can be given as a deferred source, which runs on the first call to
 * texture().
 */
#include "rendering/KTVerts.hpp"

#include "rendering/SHDrawing.hpp"
#include "rendering/SHDrawRecorder.hpp"

#include "library/base/KTLog.hpp"
#include "library/geometry/KTRandom.hpp"
#include "rendering/KTScenicUtilities.hpp"
#include "rendering/SHGLContext.hpp"
#include "rendering/SHShaderCache.hpp"
#include "rendering/SHShaderProgram.hpp"
#include "rendering/SHTexture.hpp"
#include "rendering/SHTextureCache.hpp"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

namespace {

// Angles throughout are in radians, so a full turn is 2 * kPi.
constexpr double kPi = std::numbers::pi;

// Returns nullopt for a value outside the listed cases; setShaderType then logs a warning and
// leaves the array without a program, so drawing it does nothing.
std::optional<const char*> programKeyForShaderType(KTVertsShaderType type)
{
    switch (type) {
    case KTVertsShaderTypePositionTexture:
        return SHShaderKey::PositionTexture;
    case KTVertsShaderTypePositionColor:
        return SHShaderKey::PositionColor;
    case KTVertsShaderTypePosition_uColor:
        return SHShaderKey::Position_uColor;
    case KTVertsShaderTypePositionTexture_uColor:
        return SHShaderKey::PositionTexture_uColor;
    case KTVertsShaderTypePositionTextureColor:
        return SHShaderKey::PositionTextureColor;
    case KTVertsShaderTypeCustomShaderAdd_PositionTexture_uColor:
        // Runs before the key is returned, because setShaderType looks this key up in the shader
        // cache straight afterwards.
        KTScenicUtilities::addCustomShaders();
        return kKTCustomShaderAddKey;
    default:
        return std::nullopt;
    }
}

// Narrows double coordinates to the float vectors that the GL buffers hold.
GLKVector2 glk(const QVVector2& v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }
GLKVector2 glk(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// Goes through the shared colour conversion so that per-vertex colours match those that
// setUniformColour produces.
GLKVector4 glkColour(const KTColour& colour)
{
    auto c = KTScenicUtilities::colour4FWithKTColour(colour);
    return {c[0], c[1], c[2], c[3]};
}

// Sampling counts below one are taken as one.
std::int64_t atLeastOne(std::int64_t steps) { return steps < 1 ? 1 : steps; }

// A straight curve from start to end.
KTBezier straightBezier(const QVVector2& start, const QVVector2& end)
{
    return KTBezier::withStartPoint(start, end);
}

// The four corners of a rectangle in the order the rectangle generators use.
std::array<GLKVector2, 4> rectCorners(const CGRect& r)
{
    // Corner order is (x, y), (x, y+h), (x+w, y+h), (x+w, y), which walks the perimeter so that a
    // triangle fan fills it; e.g. origin (0,0), size (2,1) gives (0,0), (0,1), (2,1), (2,0). The
    // four-colour generateWithRect assigns bottom-left, top-left, top-right and bottom-right
    // colours in this same order.
    double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    return {glk(x, y), glk(x, y + h), glk(x + w, y + h), glk(x + w, y)};
}

} // namespace

namespace {
// Stamps are unique for the life of the process, so an array's stamp tells its contents apart from
// those of any other array, even one made later at the same address.
std::uint64_t nextContentStamp()
{
    // Pre-increment means the first stamp handed out is 1.
    static std::uint64_t stamp = 0;
    return ++stamp;
}
} // namespace

// Each new array starts with its own stamp, so two empty arrays are still told apart.
KTVerts::KTVerts() : contentStamp_(nextContentStamp()) {}

// Frees the GL buffer names this array generated, subject to the context check in releaseBuffers.
KTVerts::~KTVerts() { releaseBuffers(); }

void KTVerts::contentsChanged()
{
    // The next GL draw re-uploads every present buffer in full.
    buffersNeedUpload_ = true;
    // A new stamp on every change lets a recorder tell apart two states of the same array.
    contentStamp_ = nextContentStamp();
}

void KTVerts::releaseBuffers()
{
    // Buffers of a lost context are gone with it; only live ones are deleted.
    if (SHGLContext::isCurrent() && bufferGeneration_ == SHGLContext::generation()) {
        for (unsigned int& name : bufferNames_)
            if (name)
                glDeleteBuffers(1, &name);
    }
    // Names are zeroed even when they were not deleted, so the next draw generates new ones
    // instead of reusing names from a lost context.
    bufferNames_ = {0, 0, 0};
    buffersNeedUpload_ = true;
}

void KTVerts::setShaderType(KTVertsShaderType shaderType)
{
    // Setting the same type again keeps the current program and does no cache lookup.
    if (shaderType == shaderType_)
        return;
    shaderType_ = shaderType;
    // Cleared first so that an unknown type leaves no stale program behind; drawWithAttributes
    // skips drawing when there is no program.
    shaderProgram_.reset();
    auto key = programKeyForShaderType(shaderType);
    if (!key) {
        KTLog::print("WARNING: Unknown shader type - cannot get shader program key.");
        return;
    }
    shaderProgram_ = SHShaderCache::shared().programForKey(*key);
}

void KTVerts::setNumberOfVerts(std::int32_t numberOfVerts)
{
    // Negative counts are clamped, e.g. -5 becomes 0, which makes every draw and record path
    // return early.
    numberOfVerts_ = numberOfVerts < 0 ? 0 : numberOfVerts;
    contentsChanged();
}

void KTVerts::setUniformColour(const KTColour& colour)
{
    // Stored as four floats so that drawing needs no conversion.
    setUniformColourGL(KTScenicUtilities::colour4FWithKTColour(colour));
}

void KTVerts::setUniformColourGL(const std::array<float, 4>& colour)
{
    uniformColourGL_ = colour;
    // The location of "u_color" is resolved in the program that draws, at draw time, so that
    // setting a colour needs no GL context.
}

const std::shared_ptr<SHTexture>& KTVerts::texture() const
{
    // The source runs at most once: it is cleared after the call even if it returned no texture,
    // in which case texture_ stays empty from then on. This assigns members inside a const method.
    if (textureSource_) {
        texture_ = textureSource_();
        textureSource_ = nullptr;
    }
    return texture_;
}

void KTVerts::setTexture(std::shared_ptr<SHTexture> texture)
{
    // Dropping any pending source makes the given texture win over a filename set earlier.
    texture_ = std::move(texture);
    textureSource_ = nullptr;
}

void KTVerts::setTextureWithFilename(const std::optional<std::string>& filename)
{
    // An absent or empty name leaves the current texture and any pending source as they were.
    if (!filename || filename->empty())
        return;
    // The name is captured by copy and the image is only loaded through the texture cache when
    // texture() is first called, at draw time or when a generator asks for the texture size.
    setTextureSource([name = *filename] { return SHTextureCache::shared().addImage(name); });
}

void KTVerts::setTextureSource(std::function<std::shared_ptr<SHTexture>()> source)
{
    // The old texture is dropped at once, so texture() can only return what the new source makes.
    texture_.reset();
    textureSource_ = std::move(source);
}

void KTVerts::prepareTextureWhenMade(std::function<void(SHTexture& texture)> prepare)
{
    // With no pending source the callback runs now on the current texture, or not at all if there
    // is none.
    if (!textureSource_) {
        if (texture_)
            prepare(*texture_);
        return;
    }
    // Wraps the pending source so the callback runs on the texture once it is made; repeated calls
    // nest, so the callbacks run in the order they were added.
    textureSource_ = [source = std::move(textureSource_), prepare = std::move(prepare)] {
        std::shared_ptr<SHTexture> texture = source();
        if (texture)
            prepare(*texture);
        return texture;
    };
}

KTGLFloatData* KTVerts::positionGLVertData()
{
    // Handing out a writable pointer counts as a change, since the caller may write through it.
    // The result is null when the buffer is not required.
    contentsChanged();
    return positionGLVertData_.get();
}

KTGLFloatData* KTVerts::colorGLVertData()
{
    contentsChanged();
    return colorGLVertData_.get();
}

KTGLFloatData* KTVerts::textureGLVertData()
{
    contentsChanged();
    return textureGLVertData_.get();
}

void KTVerts::setRequiredGLVertDataForPosition(bool position, bool color, bool texture)
{
    // A buffer that is still required is kept with its data; one that is missing is created empty,
    // and one no longer required is freed.
    auto require = [](std::unique_ptr<KTGLFloatData>& data, bool required) {
        if (required && !data)
            data = std::make_unique<KTGLFloatData>();
        else if (!required)
            data.reset();
    };
    require(positionGLVertData_, position);
    require(colorGLVertData_, color);
    require(textureGLVertData_, texture);
    contentsChanged();
}

void KTVerts::flipXTextureCoords()
{
    // Only two-component texture data is flipped; absent or other-sized data leaves the array
    // untouched.
    if (!textureGLVertData_ || textureGLVertData_->vertSize() != 2)
        return;
    GLKVector2* uv = textureGLVertData_->texCoordData();
    // Bounded by both the vertex count and the allocation, so a count larger than the buffer does
    // not write past it.
    std::int32_t count = std::min(numberOfVerts_, textureGLVertData_->numberOfAllocatedVerts());
    for (std::int32_t i = 0; i < count; ++i)
        uv[i].x = 1.0f - uv[i].x;
    contentsChanged();
}

void KTVerts::flipYTextureCoords()
{
    if (!textureGLVertData_ || textureGLVertData_->vertSize() != 2)
        return;
    GLKVector2* uv = textureGLVertData_->texCoordData();
    std::int32_t count = std::min(numberOfVerts_, textureGLVertData_->numberOfAllocatedVerts());
    for (std::int32_t i = 0; i < count; ++i)
        uv[i].y = 1.0f - uv[i].y;
    contentsChanged();
}

// ---- Drawing ----------------------------------------------------------------------------------

void KTVerts::drawVerts()
{
    // Each case passes (per-vertex colour, texture, uniform colour) flags that must match the
    // attributes and uniforms the chosen shader program reads.
    switch (shaderType_) {
    case KTVertsShaderTypePositionTexture:
        drawWithAttributes(false, true, false); // drawVerts_PositionTexture
        return;
    case KTVertsShaderTypePositionColor:
        drawWithAttributes(true, false, false); // drawVerts_PositionColor
        return;
    case KTVertsShaderTypePosition_uColor:
        drawWithAttributes(false, false, true); // drawVerts_Position_uColor
        return;
    case KTVertsShaderTypePositionTexture_uColor:
        drawWithAttributes(false, true, true); // drawVerts_PositionTexture_uColor
        return;
    case KTVertsShaderTypePositionTextureColor:
        drawWithAttributes(true, true, false); // drawVerts_PositionTextureColor
        return;
    case KTVertsShaderTypeCustomShaderAdd_PositionTexture_uColor:
        // Feeds the same attributes as PositionTexture_uColor; the difference lies in the program
        // fetched for this type and, when recording, in the TextureAddColour shading.
        drawWithAttributes(false, true, true); // the additive tint
        return;
    default:
        KTLog::print("WARNING: Unknown shader (" + std::to_string(static_cast<long>(shaderType_)) +
                     ") - verts were not drawn.\n");
        return;
    }
}

void KTVerts::drawWithAttributes(bool color, bool texture, bool uniformColour)
{
    // While a recorder is active the draw is only recorded, and no GL state is touched even if a
    // context is current.
    if (SHDrawRecorder* recorder = SHDrawRecorder::active()) {
        record(*recorder, color, texture, uniformColour);
        return;
    }
    // Without a current context, a program, at least one vertex or position data there is nothing
    // to draw, so it returns silently.
    if (!SHGLContext::isCurrent() || !shaderProgram_ || numberOfVerts_ <= 0 || !positionGLVertData_)
        return;
    // Calling texture() here runs any deferred texture source, so an image given by filename is
    // loaded on the first draw that needs it.
    if ((color && !colorGLVertData_) || (texture && (!textureGLVertData_ || !this->texture())))
        return;
    // Every buffer must hold the vertices drawn.
    auto holds = [&](const std::unique_ptr<KTGLFloatData>& data) {
        return !data || data->numberOfAllocatedVerts() >= numberOfVerts_;
    };
    if (!holds(positionGLVertData_) || (color && !holds(colorGLVertData_)) || (texture && !holds(textureGLVertData_)))
        return;
    if (!shaderProgram_->use())
        return;

    // 1. Blend: colour factors as asked, alpha factors one and one.
    glEnable(GL_BLEND);
    // Colour uses the array's own factors, while alpha adds source and destination alpha at full
    // weight.
    glBlendFuncSeparate(blendFunc_.src, blendFunc_.dst, GL_ONE, GL_ONE);
    // 2. Exactly the attribute arrays this variant feeds.
    glEnableVertexAttribArray(SHShaderProgram::kVertexAttribPosition);
    // Arrays this variant does not feed are disabled so that attribute state left enabled by an
    // earlier draw is not read.
    if (color)
        glEnableVertexAttribArray(SHShaderProgram::kVertexAttribColor);
    else
        glDisableVertexAttribArray(SHShaderProgram::kVertexAttribColor);
    if (texture)
        glEnableVertexAttribArray(SHShaderProgram::kVertexAttribTexCoords);
    else
        glDisableVertexAttribArray(SHShaderProgram::kVertexAttribTexCoords);
    // 3. The matrices of the current stack.
    shaderProgram_->setUniformsForBuiltins();
    // 4. The uniform colour.
    if (uniformColour) {
        // Looked up in the program that is drawing on every draw, so a change of shader type needs
        // no extra bookkeeping.
        colourLocation_ = shaderProgram_->uniformLocation("u_color");
        shaderProgram_->setUniformLocationWith4f(colourLocation_, uniformColourGL_[0], uniformColourGL_[1],
                                                 uniformColourGL_[2], uniformColourGL_[3]);
    }
    // 5. The texture on unit 0.
    if (texture) {
        // texture_ is set at this point because the earlier check called texture() and returned
        // when it was empty.
        texture_->bind(0); // resolved by the check above
        int location = shaderProgram_->uniformLocation("u_texture");
        textureLocation_ = static_cast<std::uint32_t>(location);
        // The sampler reads texture unit 0, the unit bound just above.
        shaderProgram_->setUniformLocationWith1i(location, 0);
    }
    // 6. The buffers, uploaded once after each change.
    if (bufferGeneration_ != SHGLContext::generation()) {
        bufferNames_ = {0, 0, 0};
        bufferGeneration_ = SHGLContext::generation();
        buffersNeedUpload_ = true;
    }
    const KTGLFloatData* data[3] = {positionGLVertData_.get(), colorGLVertData_.get(), textureGLVertData_.get()};
    if (buffersNeedUpload_) {
        for (int i = 0; i < 3; ++i) {
            // Buffers that are absent or hold no bytes are skipped and keep whatever name they
            // had.
            if (!data[i] || !data[i]->bytes())
                continue;
            if (!bufferNames_[static_cast<std::size_t>(i)])
                glGenBuffers(1, &bufferNames_[static_cast<std::size_t>(i)]);
            glBindBuffer(GL_ARRAY_BUFFER, bufferNames_[static_cast<std::size_t>(i)]);
            // The whole allocation is uploaded, which may be more than the vertices drawn.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data[i]->byteCount()), data[i]->bytes(), GL_STATIC_DRAW);
        }
        buffersNeedUpload_ = false;
    }
    // Stride 0 means tightly packed floats, and a null pointer means the data starts at offset 0
    // of the bound buffer.
    auto point = [&](int index, unsigned int slot, int floats) {
        glBindBuffer(GL_ARRAY_BUFFER, bufferNames_[static_cast<std::size_t>(index)]);
        glVertexAttribPointer(slot, floats, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    // Position size comes from the data, which is 2 for every generator in this file, while
    // colours are 4 floats and texture coordinates 2.
    point(0, SHShaderProgram::kVertexAttribPosition, positionGLVertData_->vertSize());
    if (color)
        point(1, SHShaderProgram::kVertexAttribColor, 4);
    if (texture)
        point(2, SHShaderProgram::kVertexAttribTexCoords, 2);
    // 7. Draw.
    SHDrawing::noteDrawCall();
    glDrawArrays(static_cast<GLenum>(primitive_), 0, numberOfVerts_);
    // Unbinding leaves no array buffer bound for later GL calls.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void KTVerts::record(SHDrawRecorder& recorder, bool color, bool texture, bool uniformColour) const
{
    // Applies the same array checks as the GL path but needs no context or program, so an array
    // with an unknown shader type can still be recorded.
    if (numberOfVerts_ <= 0 || !positionGLVertData_ || (color && !colorGLVertData_) ||
        (texture && (!textureGLVertData_ || !this->texture())))
        return;
    auto holds = [&](const std::unique_ptr<KTGLFloatData>& data) {
        return !data || data->numberOfAllocatedVerts() >= numberOfVerts_;
    };
    if (!holds(positionGLVertData_) || (color && !holds(colorGLVertData_)) || (texture && !holds(textureGLVertData_)))
        return;
    SHRecordedDraw draw;
    // Untextured draws use plain colour; textured ones multiply by the colour, except the custom
    // type, which adds it.
    draw.shading = !texture ? SHBatchShading::Colour
                   : shaderType_ == KTVertsShaderTypeCustomShaderAdd_PositionTexture_uColor ? SHBatchShading::TextureAddColour
                                                                                           : SHBatchShading::TextureTimesColour;
    // Matches the GL path: colour factors from the array, alpha factors one and one.
    draw.blend = {blendFunc_.src, blendFunc_.dst, SHBlendFactor::One, SHBlendFactor::One};
    draw.texture = texture ? texture_.get() : nullptr;
    draw.primitive = primitive_;
    draw.count = numberOfVerts_;
    draw.positions = positionGLVertData_->bytes();
    draw.positionSize = positionGLVertData_->vertSize();
    draw.colours = color ? colorGLVertData_->bytes() : nullptr;
    draw.texCoords = texture ? textureGLVertData_->bytes() : nullptr;
    // A textured array without a uniform colour draws its picture as it is.
    draw.colour = uniformColour ? uniformColourGL_ : std::array<float, 4>{1, 1, 1, 1};
    // Because contentsChanged replaces the stamp, an equal stamp means this array's contents have
    // not changed since the last one recorded.
    draw.contentStamp = contentStamp_;
    recorder.record(draw);
}

// ---- Generators -------------------------------------------------------------------------------

void KTVerts::prepare(KTVertsShaderType type, const KTColour* uniformColour, SHPrimitive primitive,
                      std::int64_t numberOfVerts, bool position, bool color, bool texture)
{
    // Every generator calls this before writing; it dereferences positionGLVertData_, so position
    // data must be requested, and every caller in this file passes true.
    setShaderType(type);
    // A null colour keeps the previous uniform colour, which the per-vertex colour shaders do not
    // read anyway.
    if (uniformColour)
        setUniformColour(*uniformColour);
    primitive_ = primitive;
    // The count is stored as 32 bits; the int64 value is narrowed here.
    auto count = static_cast<std::int32_t>(numberOfVerts);
    setNumberOfVerts(count);
    setRequiredGLVertDataForPosition(position, color, texture);
    // Each allocation is sized to the clamped count, so the holds checks at draw time pass for
    // freshly generated arrays.
    positionGLVertData_->allocateVertData2D(count);
    if (color)
        colorGLVertData_->allocateColourData(count);
    if (texture)
        textureGLVertData_->allocateTexCoordData(count);
}

void KTVerts::generateLineWithKTBezier(const KTBezier& bezier, double lineRadius, std::int64_t lineSteps,
                                       bool semiCircleAtFront, bool semiCircleAtBack, std::int64_t semiCircleSteps,
                                       const KTColour& uniformColour)
{
    // Step counts below one are raised to one. Worked count: lineSteps 4 and semiCircleSteps 3
    // with both caps gives capVerts 8 and 8 + 10 + 8 = 26 vertices.
    lineSteps = atLeastOne(lineSteps);
    semiCircleSteps = atLeastOne(semiCircleSteps);
    std::int64_t capVerts = 2 * semiCircleSteps + 2;
    std::int64_t count = (semiCircleAtFront ? capVerts : 0) + 2 * lineSteps + 2 + (semiCircleAtBack ? capVerts : 0);
    prepare(KTVertsShaderTypePosition_uColor, &uniformColour, SHPrimitive::TriangleStrip, count, true, false, false);
    GLKVector2* out = positionGLVertData_->vertData2D();

    // Each cap writes semiCircleSteps + 1 pairs of (centre, rim point), sweeping half a turn from
    // tangent angle plus angleOffset; inside one triangle strip these pairs make a fan of thin
    // triangles round the end point.
    auto cap = [&](double t, double angleOffset) {
        QVVector2 p = bezier.outputAtT(t);
        double a = bezier.tangentAngleAtT(t);
        for (std::int64_t i = 0; i <= semiCircleSteps; ++i) {
            // For the front cap with offset kPi/2 the rim runs from a + kPi/2 to a + 3kPi/2; for
            // the back cap with -kPi/2 it runs from a - kPi/2 to a + kPi/2.
            double b = a + angleOffset + static_cast<double>(i) * kPi / static_cast<double>(semiCircleSteps);
            *out++ = glk(p);
            *out++ = glk(p.x + lineRadius * std::cos(b), p.y + lineRadius * std::sin(b));
        }
    };
    // The front cap sweeps from the left side around the back to the right side.
    if (semiCircleAtFront)
        cap(0, kPi / 2);
    // The body is lineSteps + 1 pairs of normal points at t = j / lineSteps, so the strip's width
    // is set by lineRadius on each side.
    for (std::int64_t j = 0; j <= lineSteps; ++j) {
        QVVector2 left, right;
        bezier.normalPointsAtT(static_cast<double>(j) / static_cast<double>(lineSteps), lineRadius, left, right);
        *out++ = glk(left);
        *out++ = glk(right);
    }
    if (semiCircleAtBack)
        cap(1, -kPi / 2);
}

void KTVerts::generateLineWithStartPoint(const QVVector2& startPoint, const QVVector2& endPoint, double lineRadius,
                                         const KTColour& uniformColour)
{
    // A straight line needs only one step, and with no caps the semicircle step count does not
    // enter the vertex count.
    generateLineWithKTBezier(straightBezier(startPoint, endPoint), lineRadius, 1, false, false, 1, uniformColour);
}

void KTVerts::generateLineWithStartPoint(const QVVector2& startPoint, const QVVector2& endPoint, double lineRadius,
                                         bool semiCircleAtFront, bool semiCircleAtBack, std::int64_t semiCircleSteps,
                                         const KTColour& uniformColour)
{
    generateLineWithKTBezier(straightBezier(startPoint, endPoint), lineRadius, 1, semiCircleAtFront, semiCircleAtBack,
                             semiCircleSteps, uniformColour);
}

void KTVerts::generateLineWithKTBezier(const KTBezier& bezier, double lineRadius, std::int64_t lineSteps,
                                       const KTColour& uniformColour)
{
    generateLineWithKTBezier(bezier, lineRadius, lineSteps, false, false, 1, uniformColour);
}

void KTVerts::generateLineWithKTSpline(const KTSpline& spline, double lineRadius, std::int64_t stepsPerBezier,
                                       const KTColour& uniformColour)
{
    // Sampling runs across the whole spline with stepsPerBezier steps per curve, e.g. 3 curves and
    // 4 steps give n = 12 and 26 vertices. A spline with no curves yields zero vertices and
    // nothing is written.
    std::int64_t n = atLeastOne(stepsPerBezier) * spline.numberOfBeziers();
    prepare(KTVertsShaderTypePosition_uColor, &uniformColour, SHPrimitive::TriangleStrip, n > 0 ? 2 * n + 2 : 0,
            true, false, false);
    if (n <= 0)
        return;
    GLKVector2* out = positionGLVertData_->vertData2D();
    for (std::int64_t i = 0; i <= n; ++i) {
        QVVector2 left, right;
        // Step i of n along the spline as a whole; i runs to n inclusive, so both ends are
        // sampled.
        spline.interpolatedNormalPointsDiscreteWithStepNumber(i, n, lineRadius, left, right);
        *out++ = glk(left);
        *out++ = glk(right);
    }
}

void KTVerts::generateFanWithKTSpline(const KTSpline& spline, const QVVector2& toPoint, std::int64_t stepsPerBezier,
                                      const KTColour& uniformColour)
{
    std::int64_t n = atLeastOne(stepsPerBezier) * spline.numberOfBeziers();
    // The fan centre comes first, then n + 1 spline points, e.g. n = 12 gives 14 vertices; n of
    // zero yields an empty array.
    prepare(KTVertsShaderTypePosition_uColor, &uniformColour, SHPrimitive::TriangleFan, n > 0 ? n + 2 : 0, true,
            false, false);
    if (n <= 0)
        return;
    GLKVector2* out = positionGLVertData_->vertData2D();
    *out++ = glk(toPoint);
    for (std::int64_t i = 0; i <= n; ++i)
        *out++ = glk(spline.interpolatedValueDiscreteWithStepNumber(i, n));
}

namespace {

// The steps of a region: steps per curve times the larger curve count.
std::int64_t regionSteps(const KTSpline& spline1, const KTSpline& spline2, std::int64_t stepsPerBezier)
{
    // If either spline has no curves the region is empty.
    if (spline1.numberOfBeziers() == 0 || spline2.numberOfBeziers() == 0)
        return 0;
    // Both splines are sampled at the same n steps over their whole length, so the spline with
    // fewer curves gets more samples per curve, e.g. 2 and 3 curves at 4 steps give n = 12 for
    // each.
    return atLeastOne(stepsPerBezier) * std::max(spline1.numberOfBeziers(), spline2.numberOfBeziers());
}

} // namespace

void KTVerts::generateRegionWithKTSpline1(const KTSpline& spline1, const KTSpline& spline2,
                                          std::int64_t stepsPerBezier, const KTColour& uniformColour)
{
    std::int64_t n = regionSteps(spline1, spline2, stepsPerBezier);
    prepare(KTVertsShaderTypePosition_uColor, &uniformColour, SHPrimitive::TriangleStrip, n > 0 ? 2 * n + 2 : 0,
            true, false, false);
    GLKVector2* out = positionGLVertData_->vertData2D();
    // The n > 0 test keeps the loop from writing into empty buffers when regionSteps returned
    // zero.
    for (std::int64_t i = 0; n > 0 && i <= n; ++i) {
        *out++ = glk(spline1.interpolatedValueDiscreteWithStepNumber(i, n));
        *out++ = glk(spline2.interpolatedValueDiscreteWithStepNumber(i, n));
    }
}

void KTVerts::generateRegionWithKTSpline1(const KTSpline& spline1, const KTSpline& spline2, const KTColour& colour1,
                                          const KTColour& colour2, std::int64_t stepsPerBezier)
{
    std::int64_t n = regionSteps(spline1, spline2, stepsPerBezier);
    // Colours alternate with the strip, colour1 on spline1's side and colour2 on spline2's, so the
    // fill blends across the region.
    prepare(KTVertsShaderTypePositionColor, nullptr, SHPrimitive::TriangleStrip, n > 0 ? 2 * n + 2 : 0, true, true,
            false);
    GLKVector2* out = positionGLVertData_->vertData2D();
    GLKVector4* colours = colorGLVertData_->colourData();
    GLKVector4 c1 = glkColour(colour1), c2 = glkColour(colour2);
    for (std::int64_t i = 0; n > 0 && i <= n; ++i) {
        *out++ = glk(spline1.interpolatedValueDiscreteWithStepNumber(i, n));
        *colours++ = c1;
        *out++ = glk(spline2.interpolatedValueDiscreteWithStepNumber(i, n));
        *colours++ = c2;
    }
}

void KTVerts::generateRegionWithKTSpline1(const KTSpline& spline1, const KTSpline& spline2, const KTColour& colour1,
                                          const KTColour& colour2, std::int64_t stepsPerBezier,
                                          const std::string& textureFilename, double textureScale)
{
    std::int64_t n = regionSteps(spline1, spline2, stepsPerBezier);
    // Set before prepare so that texture() below can resolve it and read the texture's size.
    setTextureWithFilename(textureFilename);
    prepare(KTVertsShaderTypePositionTextureColor, nullptr, SHPrimitive::TriangleStrip, n > 0 ? 2 * n + 2 : 0, true,
            true, true);
    GLKVector2* out = positionGLVertData_->vertData2D();
    GLKVector4* colours = colorGLVertData_->colourData();
    GLKVector2* uv = textureGLVertData_->texCoordData();
    GLKVector4 c1 = glkColour(colour1), c2 = glkColour(colour2);
    // Calling texture() here loads the image at generation time; with no texture a 1 by 1 size is
    // used.
    CGSize size = texture() ? texture()->contentSize() : CGSize{1, 1};
    // Texture coordinates are positions divided by the scaled texture size, e.g. width 256 with
    // textureScale 0.5 gives uScale 128, so x = 64 maps to u = 0.5 and the image repeats every 128
    // units.
    double uScale = size.width * textureScale, vScale = size.height * textureScale;
    auto texCoord = [&](const QVVector2& p) {
        // A zero scale maps that axis to 0 instead of dividing by zero.
        return glk(uScale != 0 ? p.x / uScale : 0, vScale != 0 ? p.y / vScale : 0);
    };
    for (std::int64_t i = 0; n > 0 && i <= n; ++i) {
        QVVector2 p1 = spline1.interpolatedValueDiscreteWithStepNumber(i, n);
        QVVector2 p2 = spline2.interpolatedValueDiscreteWithStepNumber(i, n);
        *out++ = glk(p1);
        *colours++ = c1;
        *uv++ = texCoord(p1);
        *out++ = glk(p2);
        *colours++ = c2;
        *uv++ = texCoord(p2);
    }
    // Texture coordinates are computed with y growing upwards and flipped here, as the other
    // textured generators do.
    flipYTextureCoords();
}

void KTVerts::generatePolygonWithConvexPolygon(const KTPolygon& polygon, const KTColour& uniformColour)
{
    generatePolygonWithConvexPolygon(polygon.polygonVertices(), uniformColour);
}

void KTVerts::generatePolygonWithConvexPolygon(std::span<const KTVector2> vertices, const KTColour& uniformColour)
{
    // A fan from the first vertex fills a convex polygon; the vertices are copied in the order
    // given.
    prepare(KTVertsShaderTypePosition_uColor, &uniformColour, SHPrimitive::TriangleFan,
            static_cast<std::int64_t>(vertices.size()), true, false, false);
    GLKVector2* out = positionGLVertData_->vertData2D();
    for (const KTVector2& v : vertices)
        *out++ = glk(v.x(), v.y());
}

void KTVerts::generatePolygonWithNonConvexPolygon(const KTPolygon& polygon, const KTColour& uniformColour)
{
    // Ear triangulation turns the polygon into separate triangles, which suits shapes that a
    // single fan cannot fill.
    generateWithKTTriangleArray(polygon.ears(), uniformColour);
}

void KTVerts::generateWithKTTriangleArray(std::span<const KTTriangle> triangles, const KTColour& uniformColour)
{
    // Three vertices per triangle, none shared, drawn as separate triangles.
    prepare(KTVertsShaderTypePosition_uColor, &uniformColour, SHPrimitive::Triangles,
            3 * static_cast<std::int64_t>(triangles.size()), true, false, false);
    GLKVector2* out = positionGLVertData_->vertData2D();
    for (const KTTriangle& t : triangles)
        for (const KTVector2& v : t.triangleVertices())
            *out++ = glk(v.x(), v.y());
}

void KTVerts::generateWithKTTriangleArray(std::span<const KTTriangle> triangles, double randomColoursWithAlpha)
{
    prepare(KTVertsShaderTypePositionColor, nullptr, SHPrimitive::Triangles,
            3 * static_cast<std::int64_t>(triangles.size()), true, true, false);
    GLKVector2* out = positionGLVertData_->vertData2D();
    GLKVector4* colours = colorGLVertData_->colourData();
    for (const KTTriangle& t : triangles) {
        // One random colour per triangle, with the given alpha, is written to all three of its
        // vertices, so each triangle shows as one flat colour.
        GLKVector4 colour{static_cast<float>(KTRandom::randomUnitValue()), static_cast<float>(KTRandom::randomUnitValue()),
                          static_cast<float>(KTRandom::randomUnitValue()), static_cast<float>(randomColoursWithAlpha)};
        for (const KTVector2& v : t.triangleVertices()) {
            *out++ = glk(v.x(), v.y());
            *colours++ = colour;
        }
    }
}

void KTVerts::generateWithKTTriangleArray(std::span<const KTTriangle> triangles, const std::string& textureFilename,
                                          const KTBoundingRect& textureBoundingRect, bool clipTexture,
                                          const KTColour& uniformColour)
{
    setTextureWithFilename(textureFilename);
    prepare(KTVertsShaderTypePositionTexture_uColor, &uniformColour, SHPrimitive::Triangles,
            3 * static_cast<std::int64_t>(triangles.size()), true, false, true);
    GLKVector2* out = positionGLVertData_->vertData2D();
    GLKVector2* uv = textureGLVertData_->texCoordData();
    for (const KTTriangle& t : triangles)
        for (const KTVector2& v : t.triangleVertices()) {
            *out++ = glk(v.x(), v.y());
            *uv++ = glk(textureBoundingRect.normaliseDenormalisedX(v.x(), clipTexture),
                        textureBoundingRect.normaliseDenormalisedY(v.y(), clipTexture));
        }
    flipYTextureCoords();
}

void KTVerts::generateWithRect(const CGRect& rect, const KTColour& uniformColour)
{
    // Four corners as a fan make two triangles covering the rect.
    prepare(KTVertsShaderTypePosition_uColor, &uniformColour, SHPrimitive::TriangleFan, 4, true, false, false);
    auto corners = rectCorners(rect);
    std::copy(corners.begin(), corners.end(), positionGLVertData_->vertData2D());
}

void KTVerts::generateWithRect(const CGRect& rect, const KTColour& bottomLeftColour, const KTColour& topLeftColour,
                               const KTColour& topRightColour, const KTColour& bottomRightColour)
{
    prepare(KTVertsShaderTypePositionColor, nullptr, SHPrimitive::TriangleFan, 4, true, true, false);
    auto corners = rectCorners(rect);
    std::copy(corners.begin(), corners.end(), positionGLVertData_->vertData2D());
    GLKVector4* colours = colorGLVertData_->colourData();
    // Colours follow rectCorners' order, so each corner gets its named colour and the fill blends
    // between them.
    colours[0] = glkColour(bottomLeftColour);
    colours[1] = glkColour(topLeftColour);
    colours[2] = glkColour(topRightColour);
    colours[3] = glkColour(bottomRightColour);
}

void KTVerts::generateWithRectBottomColourTopColour(const CGRect& rect, const KTColour& bottomColour,
                                                    const KTColour& topColour)
{
    // Bottom corners take bottomColour and top corners topColour, giving a vertical gradient.
    generateWithRect(rect, bottomColour, topColour, topColour, bottomColour);
}

void KTVerts::generateWithRectLeftColourRightColour(const CGRect& rect, const KTColour& leftColour,
                                                    const KTColour& rightColour)
{
    // Left corners take leftColour and right corners rightColour, giving a horizontal gradient.
    generateWithRect(rect, leftColour, leftColour, rightColour, rightColour);
}

void KTVerts::generateWithRect(const CGRect& rect, const std::string& textureFilename, const CGRect& textureRect,
                               const KTColour& uniformColour)
{
    setTextureWithFilename(textureFilename);
    prepare(KTVertsShaderTypePositionTexture_uColor, &uniformColour, SHPrimitive::TriangleFan, 4, true, false, true);
    auto corners = rectCorners(rect);
    std::copy(corners.begin(), corners.end(), positionGLVertData_->vertData2D());
    // textureRect's corners are used directly as UVs in the same corner order, so the full texture
    // (0,0,1,1) maps (0,0), (0,1), (1,1), (1,0) onto the rect's corners; no flip is applied.
    auto uvCorners = rectCorners(textureRect);
    std::copy(uvCorners.begin(), uvCorners.end(), textureGLVertData_->texCoordData());
}

void KTVerts::generateWithRect(const CGRect& rect, const std::string& textureFilename, const KTColour& uniformColour)
{
    generateWithRect(rect, textureFilename, CGRect{{0, 0}, {1, 1}}, uniformColour);
}

namespace {

// Inner and outer corners alternating, closing back on the first pair.
void rectangleRing(const CGRect& r, double e, GLKVector2* out)
{
    double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    // Five inner/outer pairs, with the last pair repeating the first to close the strip; e.g. rect
    // (0,0,10,10) with e = 1 starts with (0,0) and (-1,-1). The border grows outwards from the
    // rect by e on every side.
    const GLKVector2 ring[10] = {glk(x, y),         glk(x - e, y - e),         glk(x, y + h),
                                 glk(x - e, y + h + e), glk(x + w, y + h),     glk(x + w + e, y + h + e),
                                 glk(x + w, y),     glk(x + w + e, y - e),     glk(x, y),
                                 glk(x - e, y - e)};
    std::copy(std::begin(ring), std::end(ring), out);
}

} // namespace

void KTVerts::generateRectangleRingWithRect(const CGRect& rect, double edgeWidth, const KTColour& uniformColour)
{
    prepare(KTVertsShaderTypePosition_uColor, &uniformColour, SHPrimitive::TriangleStrip, 10, true, false, false);
    rectangleRing(rect, edgeWidth, positionGLVertData_->vertData2D());
}

void KTVerts::generateRectangleRingWithRect(const CGRect& rect, double edgeWidth, const KTColour& innerColour,
                                            const KTColour& outerColour)
{
    prepare(KTVertsShaderTypePositionColor, nullptr, SHPrimitive::TriangleStrip, 10, true, true, false);
    rectangleRing(rect, edgeWidth, positionGLVertData_->vertData2D());
    GLKVector4* colours = colorGLVertData_->colourData();
    GLKVector4 inner = glkColour(innerColour), outer = glkColour(outerColour);
    // Even indices are inner corners and odd ones outer, so the colour blends across the border's
    // width.
    for (int i = 0; i < 10; ++i)
        colours[i] = i % 2 == 0 ? inner : outer;
}

void KTVerts::generateTexturedQuadrilateralWithKTVector2Array(std::span<const KTVector2> points,
                                                              const std::string& textureFilename,
                                                              const KTColour& uniformColour)
{
    // With fewer than four points nothing is changed; points past the fourth are ignored.
    if (points.size() < 4) {
        KTLog::print("WARNING: Cannot generate textured quadrilateral - need at least 4 vertices.");
        return;
    }
    setTextureWithFilename(textureFilename);
    prepare(KTVertsShaderTypePositionTexture_uColor, &uniformColour, SHPrimitive::TriangleFan, 4, true, false, true);
    GLKVector2* out = positionGLVertData_->vertData2D();
    for (int i = 0; i < 4; ++i)
        out[i] = glk(points[static_cast<std::size_t>(i)].x(), points[static_cast<std::size_t>(i)].y());
    // Fixed coordinates for the four corners in the order the points are given; flipYTextureCoords
    // is not called for this shape.
    const GLKVector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    std::copy(std::begin(uv), std::end(uv), textureGLVertData_->texCoordData());
}

void KTVerts::generateCircleWithRadius(double radius, const QVVector2& centre, std::int64_t sectors, double startAngle,
                                       double arcAngle, const KTColour& uniformColour)
{
    // The centre and sectors + 1 rim points make sectors + 2 vertices, e.g. 4 sectors over a full
    // turn sample 0, kPi/2, kPi, 3kPi/2 and 2kPi, the last landing on the first to close the fan.
    sectors = atLeastOne(sectors);
    prepare(KTVertsShaderTypePosition_uColor, &uniformColour, SHPrimitive::TriangleFan, sectors + 2, true, false, false);
    GLKVector2* out = positionGLVertData_->vertData2D();
    *out++ = glk(centre);
    for (std::int64_t i = 0; i <= sectors; ++i) {
        double a = startAngle + static_cast<double>(i) / static_cast<double>(sectors) * arcAngle;
        *out++ = glk(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
}

void KTVerts::generateCircleWithRadius(double radius, const QVVector2& centre, std::int64_t sectors,
                                       const KTColour& uniformColour)
{
    generateCircleWithRadius(radius, centre, sectors, 0.0, 2 * kPi, uniformColour);
}

void KTVerts::generateCircleWithRadius(double radius, const QVVector2& centre, std::int64_t sectors,
                                       const KTColour& innerColour, const KTColour& outerColour,
                                       const QVVector2& colourCentreOffset)
{
    sectors = atLeastOne(sectors);
    prepare(KTVertsShaderTypePositionColor, nullptr, SHPrimitive::TriangleFan, sectors + 2, true, true, false);
    GLKVector2* out = positionGLVertData_->vertData2D();
    GLKVector4* colours = colorGLVertData_->colourData();
    GLKVector4 inner = glkColour(innerColour), outer = glkColour(outerColour);
    *out++ = glk(centre.x + colourCentreOffset.x, centre.y + colourCentreOffset.y);
    *colours++ = inner;
    for (std::int64_t i = 0; i <= sectors; ++i) {
        double a = static_cast<double>(i) / static_cast<double>(sectors) * 2 * kPi;
        *out++ = glk(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
        *colours++ = outer;
    }
}

void KTVerts::generateCircleWithRadius(double radius, const QVVector2& centre, std::int64_t sectors,
                                       const KTColour& innerColour, const KTColour& outerColour)
{
    generateCircleWithRadius(radius, centre, sectors, innerColour, outerColour, QVVector2{0, 0});
}

void KTVerts::generateRingWithInnerRadius(double innerRadius, double outerRadius, const QVVector2& centre,
                                          std::int64_t sectors, const KTColour& innerColour,
                                          const KTColour& outerColour, double innerAngleStart, double innerAngleEnd,
                                          double outerAngleStart, double outerAngleEnd)
{
    sectors = atLeastOne(sectors);
    // Each step writes an outer then an inner point, 2 * sectors + 2 in all; inner and outer
    // angles are interpolated separately, so the two edges can span different arcs.
    prepare(KTVertsShaderTypePositionColor, nullptr, SHPrimitive::TriangleStrip, 2 * sectors + 2, true, true, false);
    GLKVector2* out = positionGLVertData_->vertData2D();
    GLKVector4* colours = colorGLVertData_->colourData();
    GLKVector4 inner = glkColour(innerColour), outer = glkColour(outerColour);
    for (std::int64_t i = 0; i <= sectors; ++i) {
        double f = static_cast<double>(i) / static_cast<double>(sectors);
        double outerAngle = outerAngleStart + f * (outerAngleEnd - outerAngleStart);
        double innerAngle = innerAngleStart + f * (innerAngleEnd - innerAngleStart);
        *out++ = glk(centre.x + outerRadius * std::cos(outerAngle), centre.y + outerRadius * std::sin(outerAngle));
        *colours++ = outer;
        *out++ = glk(centre.x + innerRadius * std::cos(innerAngle), centre.y + innerRadius * std::sin(innerAngle));
        *colours++ = inner;
    }
}

void KTVerts::generateRingWithInnerRadius(double innerRadius, double outerRadius, const QVVector2& centre,
                                          std::int64_t sectors, const KTColour& innerColour,
                                          const KTColour& outerColour, double startAngle, double arcAngle)
{
    // Both edges share the same arc, giving a plain ring section.
    generateRingWithInnerRadius(innerRadius, outerRadius, centre, sectors, innerColour, outerColour, startAngle,
                                startAngle + arcAngle, startAngle, startAngle + arcAngle);
}

void KTVerts::generateRingWithInnerRadius(double innerRadius, double outerRadius, const QVVector2& centre,
                                          std::int64_t sectors, const KTColour& innerColour,
                                          const KTColour& outerColour)
{
    // A full turn from angle 0.
    generateRingWithInnerRadius(innerRadius, outerRadius, centre, sectors, innerColour, outerColour, 0.0, 2 * kPi);
}

void KTVerts::generateWithEllipse(const KTEllipse& ellipse, std::int64_t sectors, double startAngle, double arcAngle,
                                  const KTColour& uniformColour)
{
    sectors = atLeastOne(sectors);
    // Fan from the ellipse's centre with sectors + 1 points on its outline, as in the circle
    // generator.
    prepare(KTVertsShaderTypePosition_uColor, &uniformColour, SHPrimitive::TriangleFan, sectors + 2, true, false, false);
    GLKVector2* out = positionGLVertData_->vertData2D();
    *out++ = glk(ellipse.centre().x(), ellipse.centre().y());
    for (std::int64_t i = 0; i <= sectors; ++i) {
        // Angles are spaced evenly and passed to the ellipse, which gives the point on its outline
        // for each.
        KTVector2 p = ellipse.ellipsePointAtAngle(startAngle + static_cast<double>(i) / static_cast<double>(sectors) * arcAngle);
        *out++ = glk(p.x(), p.y());
    }
}

void KTVerts::generateWithEllipse(const KTEllipse& ellipse, std::int64_t sectors, const KTColour& uniformColour)
{
    // A full turn from angle 0.
    generateWithEllipse(ellipse, sectors, 0.0, 2 * kPi, uniformColour);
}
