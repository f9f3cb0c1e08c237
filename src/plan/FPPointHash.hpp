#pragma once

#include "library/geometry/QVVector2.hpp"

#include <cstdint>
#include <vector>

// Finds, among many indexed points, those within kPointTolerance (per coordinate) of a
// given point, without comparing every pair.
//
// Points go into square cells four times the tolerance wide, so two points within the tolerance
// lie in the same or in neighbouring cells: a query looks at the 3 x 3 cells around its point and
// reports every index stored there, and possibly a few from other cells that share a bucket
// (callers apply the exact test, and must expect an index more than once). Points that are not
// finite are never stored (they equal nothing); cells far beyond any plan are clamped so their
// numbers stay representable.
class FPPointHash {
public:
    static constexpr double kCellSize = 4 * kPointTolerance;

    void reserve(std::size_t count);
    void add(const QVVector2& point, std::uint32_t index);
    // Makes the buckets; call once after the last add and before the first query.
    void build();

    template <typename Visit>
    void forEachCandidateNear(const QVVector2& point, Visit&& visit) const;

private:
    struct Cell {
        std::int64_t x = 0;
        std::int64_t y = 0;
    };
    static constexpr std::uint32_t kEnd = 0xFFFFFFFFu;
    static bool cellOf(const QVVector2& point, Cell& cell);
    std::size_t bucketOf(const Cell& cell) const;

    std::vector<Cell> cells_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> next_;   // the next entry of the same bucket
    std::vector<std::uint32_t> heads_;  // the first entry of each bucket
    std::size_t mask_ = 0;
};

template <typename Visit>
void FPPointHash::forEachCandidateNear(const QVVector2& point, Visit&& visit) const
{
    Cell centre;
    if (heads_.empty() || !cellOf(point, centre))
        return;
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            Cell cell {centre.x + dx, centre.y + dy};
            for (std::uint32_t e = heads_[bucketOf(cell)]; e != kEnd; e = next_[e])
                if (cells_[e].x == cell.x && cells_[e].y == cell.y)
                    visit(indices_[e]);
        }
}
