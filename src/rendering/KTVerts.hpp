#pragma once

#include "library/base/CGTypes.hpp"
#include "library/colour/KTColour.hpp"
#include "library/geometry/KTBezier.hpp"
#include "library/geometry/KTBoundingRect.hpp"
#include "library/geometry/KTEllipse.hpp"
#include "library/geometry/KTPolygon.hpp"
#include "library/geometry/KTSpline.hpp"
#include "library/geometry/KTTriangle.hpp"
#include "rendering/KTGLFloatData.hpp"
#include "rendering/SHColour.hpp"
#include "rendering/SHDrawing.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

class SHDrawRecorder;
class SHShaderProgram;
class SHTexture;

enum KTVertsShaderType : std::int64_t {
    KTVertsShaderTypeNone = 0,
    KTVertsShaderTypePositionTexture = 1,
    KTVertsShaderTypePositionColor = 2,
    KTVertsShaderTypePosition_uColor = 3,
    KTVertsShaderTypePositionTexture_uColor = 4,
    KTVertsShaderTypePositionTextureColor = 5,
    KTVertsShaderTypeCustomShaderAdd_PositionTexture_uColor = 6,
};

// The key of the system's own additive program: the texture's colour offset by the uniform
// colour, its alpha scaled by the uniform's alpha (fitout symbols tinted by their colour).
inline constexpr const char* kKTCustomShaderAddKey = "KTCustomShaderAdd_PositionTexture_uColor";

// One vertex array with its shader program, primitive, blend function and uniform colour: filled
// once by a generator and drawn every frame until its source changes.
//
// Generation needs no GL context: programs and textures come from the scene host's caches, which
// make their GL objects on first use, and a texture's size is that of its decoded image. The
// arrays go to GPU buffer objects on their first draw after a change and stay there, since they
// are built once and drawn many times.
class KTVerts {
public:
    KTVerts();
    ~KTVerts();
    KTVerts(const KTVerts&) = delete;
    KTVerts& operator=(const KTVerts&) = delete;

    // ---- Fields -----------------------------------------------------------------------------
    KTVertsShaderType shaderType() const { return shaderType_; }
    // Nothing when unchanged; else stores the type and takes its program from the shader cache.
    void setShaderType(KTVertsShaderType shaderType);
    const std::shared_ptr<SHShaderProgram>& shaderProgram() const { return shaderProgram_; }
    SHBlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(SHBlendFunc blendFunc) { blendFunc_ = blendFunc; }
    SHPrimitive primitive() const { return primitive_; }
    void setPrimitive(SHPrimitive primitive) { primitive_ = primitive; }
    std::int32_t numberOfVerts() const { return numberOfVerts_; }
    void setNumberOfVerts(std::int32_t numberOfVerts);
    const std::array<float, 4>& uniformColourGL() const { return uniformColourGL_; }
    void setUniformColour(const KTColour& colour);
    void setUniformColourGL(const std::array<float, 4>& colour);
    std::int32_t colourLocation() const { return colourLocation_; }
    // Resolved from its source when first asked for (to be drawn, or by a caller), so a picture
    // that is never drawn is never decoded.
    const std::shared_ptr<SHTexture>& texture() const;
    void setTexture(std::shared_ptr<SHTexture> texture);
    // Nothing for no name; else the picture through the texture cache (loaded once, then shared).
    void setTextureWithFilename(const std::optional<std::string>& filename);
    // A texture made by the caller when first asked for.
    void setTextureSource(std::function<std::shared_ptr<SHTexture>()> source);
    // Sets up the texture (its filters and wrapping) once it is made: a picture nothing draws is
    // never decoded for it. Call it after the texture or its source is set.
    void prepareTextureWhenMade(std::function<void(SHTexture& texture)> prepare);
    std::uint32_t textureLocation() const { return textureLocation_; }
    // The data, present only while required. Asking for a buffer to change it marks the array
    // for upload before its next draw.
    const KTGLFloatData* positionGLVertData() const { return positionGLVertData_.get(); }
    const KTGLFloatData* colorGLVertData() const { return colorGLVertData_.get(); }
    const KTGLFloatData* textureGLVertData() const { return textureGLVertData_.get(); }
    KTGLFloatData* positionGLVertData();
    KTGLFloatData* colorGLVertData();
    KTGLFloatData* textureGLVertData();

    // Creates each requested buffer that is missing and drops each one not requested.
    void setRequiredGLVertDataForPosition(bool position, bool color, bool texture);
    // u becomes 1 - u (or v becomes 1 - v) for every vertex, when there are 2-float texture coordinates.
    void flipXTextureCoords();
    void flipYTextureCoords();

    // ---- Drawing ----------------------------------------------------------------------------
    // Draws with the shader of its type; an unknown type (0 included) warns and draws nothing.
    void drawVerts();
    // Changes with every change of the vertex data, and differs between any two arrays.
    std::uint64_t contentStamp() const { return contentStamp_; }

    // ---- Generators -------------------------------------------------------------------------
    // Each sets the shader type, the uniform colour where the type has one, the primitive, the
    // count, the required buffers and their contents, replacing whatever the array held.
    void generateLineWithKTBezier(const KTBezier& bezier, double lineRadius, std::int64_t lineSteps,
                                  bool semiCircleAtFront, bool semiCircleAtBack, std::int64_t semiCircleSteps,
                                  const KTColour& uniformColour);
    void generateLineWithStartPoint(const QVVector2& startPoint, const QVVector2& endPoint, double lineRadius,
                                    const KTColour& uniformColour);
    void generateLineWithStartPoint(const QVVector2& startPoint, const QVVector2& endPoint, double lineRadius,
                                    bool semiCircleAtFront, bool semiCircleAtBack, std::int64_t semiCircleSteps,
                                    const KTColour& uniformColour);
    void generateLineWithKTBezier(const KTBezier& bezier, double lineRadius, std::int64_t lineSteps,
                                  const KTColour& uniformColour);
    void generateLineWithKTSpline(const KTSpline& spline, double lineRadius, std::int64_t stepsPerBezier,
                                  const KTColour& uniformColour);
    void generateFanWithKTSpline(const KTSpline& spline, const QVVector2& toPoint, std::int64_t stepsPerBezier,
                                 const KTColour& uniformColour);
    void generateRegionWithKTSpline1(const KTSpline& spline1, const KTSpline& spline2, std::int64_t stepsPerBezier,
                                     const KTColour& uniformColour);
    void generateRegionWithKTSpline1(const KTSpline& spline1, const KTSpline& spline2, const KTColour& colour1,
                                     const KTColour& colour2, std::int64_t stepsPerBezier);
    void generateRegionWithKTSpline1(const KTSpline& spline1, const KTSpline& spline2, const KTColour& colour1,
                                     const KTColour& colour2, std::int64_t stepsPerBezier,
                                     const std::string& textureFilename, double textureScale);
    void generatePolygonWithConvexPolygon(const KTPolygon& polygon, const KTColour& uniformColour);
    // The same fan from the outline's vertices alone.
    void generatePolygonWithConvexPolygon(std::span<const KTVector2> vertices, const KTColour& uniformColour);
    void generatePolygonWithNonConvexPolygon(const KTPolygon& polygon, const KTColour& uniformColour);
    void generateWithKTTriangleArray(std::span<const KTTriangle> triangles, const KTColour& uniformColour);
    void generateWithKTTriangleArray(std::span<const KTTriangle> triangles, double randomColoursWithAlpha);
    void generateWithKTTriangleArray(std::span<const KTTriangle> triangles, const std::string& textureFilename,
                                     const KTBoundingRect& textureBoundingRect, bool clipTexture,
                                     const KTColour& uniformColour);
    void generateWithRect(const CGRect& rect, const KTColour& uniformColour);
    void generateWithRect(const CGRect& rect, const KTColour& bottomLeftColour, const KTColour& topLeftColour,
                          const KTColour& topRightColour, const KTColour& bottomRightColour);
    void generateWithRectBottomColourTopColour(const CGRect& rect, const KTColour& bottomColour,
                                               const KTColour& topColour);
    void generateWithRectLeftColourRightColour(const CGRect& rect, const KTColour& leftColour,
                                               const KTColour& rightColour);
    void generateWithRect(const CGRect& rect, const std::string& textureFilename, const CGRect& textureRect,
                          const KTColour& uniformColour);
    void generateWithRect(const CGRect& rect, const std::string& textureFilename, const KTColour& uniformColour);
    // A band of the edge width just outside the rectangle.
    void generateRectangleRingWithRect(const CGRect& rect, double edgeWidth, const KTColour& uniformColour);
    void generateRectangleRingWithRect(const CGRect& rect, double edgeWidth, const KTColour& innerColour,
                                       const KTColour& outerColour);
    // Needs four points; fewer warn and leave the array as it was.
    void generateTexturedQuadrilateralWithKTVector2Array(std::span<const KTVector2> points,
                                                         const std::string& textureFilename,
                                                         const KTColour& uniformColour);
    void generateCircleWithRadius(double radius, const QVVector2& centre, std::int64_t sectors, double startAngle,
                                  double arcAngle, const KTColour& uniformColour);
    void generateCircleWithRadius(double radius, const QVVector2& centre, std::int64_t sectors,
                                  const KTColour& uniformColour);
    void generateCircleWithRadius(double radius, const QVVector2& centre, std::int64_t sectors,
                                  const KTColour& innerColour, const KTColour& outerColour,
                                  const QVVector2& colourCentreOffset);
    void generateCircleWithRadius(double radius, const QVVector2& centre, std::int64_t sectors,
                                  const KTColour& innerColour, const KTColour& outerColour);
    void generateRingWithInnerRadius(double innerRadius, double outerRadius, const QVVector2& centre,
                                     std::int64_t sectors, const KTColour& innerColour, const KTColour& outerColour,
                                     double innerAngleStart, double innerAngleEnd, double outerAngleStart,
                                     double outerAngleEnd);
    void generateRingWithInnerRadius(double innerRadius, double outerRadius, const QVVector2& centre,
                                     std::int64_t sectors, const KTColour& innerColour, const KTColour& outerColour,
                                     double startAngle, double arcAngle);
    void generateRingWithInnerRadius(double innerRadius, double outerRadius, const QVVector2& centre,
                                     std::int64_t sectors, const KTColour& innerColour, const KTColour& outerColour);
    void generateWithEllipse(const KTEllipse& ellipse, std::int64_t sectors, double startAngle, double arcAngle,
                             const KTColour& uniformColour);
    void generateWithEllipse(const KTEllipse& ellipse, std::int64_t sectors, const KTColour& uniformColour);

private:
    // Sets the type, the uniform colour (when given), primitive, count and buffers for a generator.
    void prepare(KTVertsShaderType type, const KTColour* uniformColour, SHPrimitive primitive,
                 std::int64_t numberOfVerts, bool position, bool color, bool texture);
    void drawWithAttributes(bool color, bool texture, bool uniformColour);
    // Hands the draw to the recorder instead of GL (a floor gathered into batches).
    void record(SHDrawRecorder& recorder, bool color, bool texture, bool uniformColour) const;
    void contentsChanged();
    void releaseBuffers();

    KTVertsShaderType shaderType_ = KTVertsShaderTypeNone;
    std::shared_ptr<SHShaderProgram> shaderProgram_;
    SHBlendFunc blendFunc_;
    SHPrimitive primitive_ = SHPrimitive::Triangles;
    std::int32_t numberOfVerts_ = 0;
    std::array<float, 4> uniformColourGL_ = {0.5f, 0.5f, 0.5f, 0.5f};
    std::int32_t colourLocation_ = 0;
    mutable std::shared_ptr<SHTexture> texture_;
    mutable std::function<std::shared_ptr<SHTexture>()> textureSource_;
    std::uint32_t textureLocation_ = 0;
    std::unique_ptr<KTGLFloatData> positionGLVertData_;
    std::unique_ptr<KTGLFloatData> colorGLVertData_;
    std::unique_ptr<KTGLFloatData> textureGLVertData_;

    // GPU copies of the three buffers, made in the context of `bufferGeneration_`.
    std::array<unsigned int, 3> bufferNames_ = {0, 0, 0};
    std::uint64_t bufferGeneration_ = 0;
    bool buffersNeedUpload_ = true;
    std::uint64_t contentStamp_;
};
