#pragma once

#include "rendering/SHDrawRecorder.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class SHDrawBatches;
class SHTexture;

// The batches of a picture that is drawn again and again (a floor of the plan), kept up to date
// draw by draw. Each draw is gathered once (moved by its matrix, its colour kept once when it has
// one, its picture placed in the shared atlas) and kept under its key, a sum of everything that decides its
// gathered form; a recording finds every draw it already knows by that key and gathers only the
// new ones. When the recording differs from the last one, the batches are made again from the
// gathered draws: in place when only a few draws changed and each keeps its kind, its size and a
// level that still lies above everything it overlaps, by copying every draw's vertices otherwise.
//
// Layering: draws are grouped by program, blend and picture but keep their order wherever they
// overlap. A draw lies on a level at least as high as every earlier draw of its own group that it
// overlaps, and higher than every earlier draw of another group that it overlaps; the levels are
// drawn in order, the groups of a level in order of first appearance, and the draws of a group in
// recording order.
class SHDrawCache {
public:
    SHDrawCache();
    ~SHDrawCache();
    SHDrawCache(const SHDrawCache&) = delete;
    SHDrawCache& operator=(const SHDrawCache&) = delete;

    // The batches of the last finished recording; none before the first.
    SHDrawBatches* batches() const { return batches_.get(); }
    // The draws of the last finished recording, and how many of them had to be gathered.
    std::size_t drawCount() const { return built_.size(); }
    std::size_t lastGatheredCount() const { return lastGathered_; }
    // How long the last finished recording spent in the cache: gathering its new draws and
    // bringing the batches up to date (not walking the drawing, nor uploading).
    double lastUpdateSeconds() const { return lastUpdateSeconds_; }
    // Whether the last finished recording changed the batches, and whether it did so in place.
    bool lastRecordingChangedBatches() const { return lastChanged_; }
    bool lastRecordingPatchedInPlace() const { return lastPatched_; }
    // Forgets every gathered draw (their pictures' places in the atlas are void).
    void clear();

private:
    friend class SHDrawRecorder;
    struct Box {
        float minX, minY, maxX, maxY;
    };
    struct GroupKey {
        SHBatchShading shading;
        std::array<std::uint32_t, 4> blend;
        SHTexture* texture;
        int atlasPage;
        bool lines;
        bool operator==(const GroupKey&) const = default;
    };
    // One draw as it goes into a batch.
    struct Gathered {
        std::vector<std::uint64_t> keys;
        GroupKey group{};
        // Kept alive so that a picture seen again at the same address is the same picture.
        std::shared_ptr<SHTexture> texture;
        Box box{};
        // Per vertex x and y, then its colour unless every vertex has `colour`, then u and v
        // when the draw has texture coordinates: most draws are of one colour and no picture, and
        // a floor's draws are kept as long as it is drawn.
        std::vector<float> vertices;
        std::array<float, 4> colour{};
        bool colourPerVertex = false;
        bool texCoords = false;
        bool live = false;

        std::size_t floatsPerVertex() const { return 2 + (colourPerVertex ? 4 : 0) + (texCoords ? 2 : 0); }
        std::size_t vertexCount() const { return vertices.size() / floatsPerVertex(); }
        // Writes the vertices as the batches take them (SHDrawBatches::kFloatsPerVertex each).
        void expandInto(float* out) const;
    };

    // Recording, called by the recorder in the order of the draws.
    void beginRecording(std::uint64_t atlasGeneration);
    // The draw at the next position: its key, and when that is new, the key of its contents
    // alone (0 when the key is already one of contents) to find an equal draw made afresh.
    bool knowsNext(std::uint64_t key);
    bool knowsNextByContents(std::uint64_t key, std::uint64_t contentKey);
    void gatherNext(std::uint64_t key, std::uint64_t contentKey, const SHRecordedDraw& draw);
    // Brings the batches to the recording.
    void finishRecording();

    void gather(std::uint64_t key, std::uint64_t contentKey, const SHRecordedDraw& draw);
    int newSlot();
    void useSlot(int slot, std::uint64_t key);
    bool tryPatchInPlace();
    void rebuild();
    void dropUnusedSlots();
    int levelFor(int position, const Box& box, int group, bool onlyEarlier) const;
    bool levelsStillHold(int position) const;
    void placeInGrid(int position);
    void removeFromGrid(int position, const Box& box);

    std::vector<Gathered> slots_;
    std::vector<int> freeSlots_;
    std::unordered_map<std::uint64_t, int> byKey_;
    std::uint64_t atlasGeneration_ = 0;

    // The recording under way: each draw's slot and key.
    std::vector<int> recorded_;
    std::vector<std::uint64_t> recordedKeys_;
    std::size_t gathered_ = 0;
    double updateSeconds_ = 0;

    // What the batches were made of: each position's slot and key, its group (by first
    // appearance), its level and its first vertex in the batches.
    std::vector<int> built_;
    std::vector<std::uint64_t> builtKeys_;
    std::vector<int> groupOf_;
    std::vector<int> levelOf_;
    std::vector<std::size_t> firstVertexOf_;
    std::vector<GroupKey> groups_;
    std::unique_ptr<SHDrawBatches> batches_;

    // Positions over the cells of a grid laid over the boxes of the last full build, in ascending
    // order; positions too big for cells are kept apart.
    struct Grid;
    std::unique_ptr<Grid> grid_;

    std::size_t lastGathered_ = 0;
    double lastUpdateSeconds_ = 0;
    bool lastChanged_ = false;
    bool lastPatched_ = false;
};
