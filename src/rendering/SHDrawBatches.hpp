#pragma once

#include "rendering/SHDrawRecorder.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class SHTexture;

// The draws of one batched picture, in the order they must lie: each batch is one GL draw call
// under the model-view matrix current when it is drawn. Made by a draw cache (or a gathering
// recorder), which may later rewrite a few of its vertices in place.
class SHDrawBatches {
public:
    // x, y, red, green, blue, alpha, u, v.
    static constexpr int kFloatsPerVertex = 8;

    SHDrawBatches() = default;
    ~SHDrawBatches();
    SHDrawBatches(const SHDrawBatches&) = delete;
    SHDrawBatches& operator=(const SHDrawBatches&) = delete;

    // Uploads what changed since the last upload (everything the first time); nothing without a
    // context. Drawing does it too; it is apart so that its cost can be measured.
    void prepareBuffer();
    void draw();
    std::size_t batchCount() const { return batches_.size(); }
    std::size_t vertexCount() const { return vertices_.size() / kFloatsPerVertex; }

private:
    friend class SHDrawCache;
    struct Batch {
        SHBatchShading shading;
        std::array<std::uint32_t, 4> blend;
        // Held for a picture that is not in the atlas.
        std::shared_ptr<SHTexture> texture;
        int atlasPage = -1;
        bool lines = false;
        std::int32_t first = 0;
        std::int32_t count = 0;
    };
    // The vertices from `firstVertex` on are rewritten with as many as `vertices` holds.
    void replaceVertices(std::size_t firstVertex, const std::vector<float>& vertices);
    void releaseBuffer();

    std::vector<float> vertices_;
    std::vector<Batch> batches_;
    unsigned int buffer_ = 0;
    std::uint64_t bufferGeneration_ = 0;
    // Float ranges [begin, end) rewritten since the buffer was filled.
    std::vector<std::pair<std::size_t, std::size_t>> changedRanges_;
};
