#pragma once

#include "rendering/SHColour.hpp"
#include "rendering/SHDrawing.hpp"
#include "rendering/SHMatrix4.hpp"
#include "rendering/SHMatrixStack.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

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
    // When not 0 it names the vertex data (a vertex array's stamp), which then is not read to sign it.
    std::uint64_t contentStamp = 0;
};

// The draws of one batched picture, in the order they must lie: each batch is one GL draw call
// under the model-view matrix current when it is drawn. Made by a gathering recorder.
class SHDrawBatches {
public:
    SHDrawBatches() = default;
    ~SHDrawBatches();
    SHDrawBatches(const SHDrawBatches&) = delete;
    SHDrawBatches& operator=(const SHDrawBatches&) = delete;

    void draw();
    std::size_t batchCount() const { return batches_.size(); }
    std::size_t vertexCount() const { return vertices_.size() / kFloatsPerVertex; }

private:
    friend class SHDrawRecorder;
    // x, y, red, green, blue, alpha, u, v.
    static constexpr int kFloatsPerVertex = 8;
    struct Batch {
        SHBatchShading shading;
        std::array<std::uint32_t, 4> blend;
        std::shared_ptr<SHTexture> texture;
        int atlasPage = -1;
        bool lines = false;
        std::int32_t first = 0;
        std::int32_t count = 0;
    };
    void releaseBuffer();

    std::vector<float> vertices_;
    std::vector<Batch> batches_;
    // Every texture the recorded draws used, kept alive so that a texture seen again at the same
    // address is the same texture.
    std::vector<std::shared_ptr<SHTexture>> textures_;
    unsigned int buffer_ = 0;
    std::uint64_t bufferGeneration_ = 0;
};

// While it lives, every draw of the scene host (vertex arrays, shapes, textured quads) is handed
// to it instead of to GL. It records in the space of the model-view matrix current when it was
// made: that matrix moves to the projection for its life, so what the drawing code asks of the
// matrices (a label measuring its pixels) is answered as when drawing, while the recorded
// positions do not depend on it (a camera pan changes nothing recorded).
//
// Signing only sums up what would be drawn, cheaply, to tell whether anything changed since the
// last gathering. Gathering turns the draws into batches: triangles in shared vertex data, colours
// in the vertices, pictures that fit in the shared atlas moved into it. Draws are grouped by
// program, blend and texture but keep their order wherever they overlap: a draw goes one level
// above every earlier draw of another group that it overlaps, and the levels are drawn in order.
class SHDrawRecorder {
public:
    enum Mode { Signing, Gathering };
    explicit SHDrawRecorder(Mode mode);
    ~SHDrawRecorder();
    SHDrawRecorder(const SHDrawRecorder&) = delete;
    SHDrawRecorder& operator=(const SHDrawRecorder&) = delete;

    // The recorder draws go to, if any.
    static SHDrawRecorder* active();

    void record(const SHRecordedDraw& draw);
    // What was recorded, summed up (the same draws give the same signature).
    std::uint64_t signature() const { return signature_; }
    // Gathering: the batches of what was recorded.
    std::unique_ptr<SHDrawBatches> takeBatches();
    // Whether the shared atlas was emptied while gathering, so that the batches point into
    // pictures that are gone: gather again.
    bool atlasWasEmptied() const;

private:
    struct Box {
        float minX, minY, maxX, maxY;
    };
    struct Placed {
        Box box;
        int group;
        int level;
    };
    struct GroupKey {
        SHBatchShading shading;
        std::array<std::uint32_t, 4> blend;
        SHTexture* texture;
        int atlasPage;
        bool lines;
        bool operator==(const GroupKey&) const = default;
    };
    void sign(const SHRecordedDraw& draw);
    void gather(const SHRecordedDraw& draw);
    int levelFor(const Box& box, int group) const;
    void place(const Box& box, int group, int level);

    Mode mode_;
    SHDrawRecorder* previous_;
    SHMatrixStack::Mode savedMode_;
    std::uint64_t atlasGeneration_;
    std::uint64_t signature_ = 1469598103934665603ull;

    std::vector<GroupKey> groups_;
    std::vector<std::shared_ptr<SHTexture>> groupTextures_;
    std::vector<std::shared_ptr<SHTexture>> textures_;
    // Vertices of each (level, group), in recording order.
    std::vector<std::vector<std::vector<float>>> levels_;
    std::vector<Placed> placed_;
    // Cells of one unit, each with the draws placed over it; draws too big for cells are kept apart.
    struct CellMap;
    std::unique_ptr<CellMap> cells_;
    std::vector<int> big_;
    std::vector<float> scratch_;
};
