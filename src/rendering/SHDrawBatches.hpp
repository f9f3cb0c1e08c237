#pragma once

#include "rendering/SHDrawRecorder.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class SHTexture;

// The draws of one batched picture, in the order they must lie: each batch is one GL draw call
// under the model-view matrix current when it is drawn. Made by a draw cache, which may later
// rewrite a few of its vertices in place.
//
// Once uploaded, the vertices live only in the GL buffer (the cache keeps every draw's own): a
// rewrite is kept until the next upload, and batches whose buffer went with a lost context have
// lost their vertices and must be made again.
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
    std::size_t vertexCount() const { return vertexCount_; }
    // The vertices were let go after an upload and the buffer is gone with its context.
    bool lostVertices() const;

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
    // Takes this many vertices from the writer, which hands them over in order, in pieces, to the
    // function it is given: straight into a new GL buffer when a context is current (nothing is
    // kept), else kept for the first upload. Called once, on new batches.
    void fill(std::size_t vertexCount,
              const std::function<void(const std::function<void(const float*, std::size_t)>&)>& writer);
    // The vertices from `firstVertex` on are rewritten with as many as `vertices` holds.
    void replaceVertices(std::size_t firstVertex, const std::vector<float>& vertices);
    void releaseBuffer();

    // Every vertex until the buffer is first filled; nothing after.
    std::vector<float> vertices_;
    std::size_t vertexCount_ = 0;
    bool verticesReleased_ = false;
    std::vector<Batch> batches_;
    unsigned int buffer_ = 0;
    std::uint64_t bufferGeneration_ = 0;
    // Vertices rewritten since the buffer was filled, by their first float, to upload.
    std::vector<std::pair<std::size_t, std::vector<float>>> changes_;
};
