#pragma once

#include "rendering/SHColour.hpp"
#include "rendering/SHDrawing.hpp"
#include "rendering/SHMatrix4.hpp"
#include "rendering/SHMatrixStack.hpp"

#include <array>
#include <cstdint>

class SHDrawCache;
class SHTexture;

// How a draw colours its fragments. Batches carry the colour in every vertex, so one program of
// each kind draws any mix of colours: the picture (if any) times the colour, or the picture's
// colour offset by the colour with its alpha scaled (the fitout symbols' tint).
enum class SHBatchShading : std::uint8_t { Colour, TextureTimesColour, TextureAddColour };

// One drawing call as the drawing code made it; the data is borrowed for the length of the call.
struct SHRecordedDraw {
    SHBatchShading shading = SHBatchShading::Colour;
    // Colour factors, then alpha factors.
    std::array<std::uint32_t, 4> blend = {};
    SHTexture* texture = nullptr;
    SHPrimitive primitive = SHPrimitive::Triangles;
    std::int32_t count = 0;
    const float* positions = nullptr;
    int positionSize = 2;
    // Four floats a vertex, or none: every vertex takes `colour`.
    const float* colours = nullptr;
    const float* texCoords = nullptr;
    std::array<float, 4> colour = {1, 1, 1, 1};
    // When not 0 it names the vertex data (a vertex array's stamp), which then is not read to key it.
    std::uint64_t contentStamp = 0;
};

// While it lives, every draw of the scene host (vertex arrays, shapes, textured quads) is handed
// to it instead of to GL. It records in the space of the model-view matrix current when it was
// made: that matrix moves to the projection for its life, so what the drawing code asks of the
// matrices (a label measuring its pixels) is answered as when drawing, while the recorded
// positions do not depend on it (a camera pan changes nothing recorded).
//
// Recording into a draw cache brings the cache's batches to what is drawn, gathering only the
// draws it does not know yet (see SHDrawCache).
class SHDrawRecorder {
public:
    // The cache outlives the recorder; finish() brings its batches up to date.
    explicit SHDrawRecorder(SHDrawCache& cache);
    ~SHDrawRecorder();
    SHDrawRecorder(const SHDrawRecorder&) = delete;
    SHDrawRecorder& operator=(const SHDrawRecorder&) = delete;

    // The recorder draws go to, if any.
    static SHDrawRecorder* active();

    void record(const SHRecordedDraw& draw);
    // Makes the cache's batches match what was recorded. Call once, at the end.
    void finish();
    // Whether the shared atlas was emptied while recording, so that what was gathered points into
    // pictures that are gone: record again.
    bool atlasWasEmptied() const;

private:
    SHDrawCache& cache_;
    SHDrawRecorder* previous_;
    SHMatrixStack::Mode savedMode_;
    std::uint64_t atlasGeneration_;
    bool finished_ = false;
};
