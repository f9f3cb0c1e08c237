#pragma once

#include "library/geometry/QVVector2.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// Finds, among many indexed points, those within the point tolerance (0.001 per coordinate) of a
// given point, without comparing every pair.
//
// Points go into square cells four times the tolerance wide, so two points within the tolerance
// lie in the same or in neighbouring cells: a query looks at the 3 x 3 cells around its point and
// reports every index stored there (callers apply the exact test). Points that are not finite are
// never stored (they equal nothing), and cells far beyond any plan are clamped so their numbers stay
// representable.
class FPPointHash {
public:
    static constexpr double kCellSize = 0.004;

    void reserve(std::size_t count) { entries_.reserve(count); }
    void add(const QVVector2& point, std::uint32_t index);
    // Sorts the cells; call once after the last add and before the first query.
    void build();

    // Calls visit(index) for every point stored in the cells around the given point (an index may
    // come more than once when several of its points were added).
    template <typename Visit>
    void forEachCandidateNear(const QVVector2& point, Visit&& visit) const;

private:
    using Cell = std::pair<std::int64_t, std::int64_t>;
    struct Entry {
        Cell cell;
        std::uint32_t index;
    };
    static bool cellOf(const QVVector2& point, Cell& cell);

    std::vector<Entry> entries_;
};

template <typename Visit>
void FPPointHash::forEachCandidateNear(const QVVector2& point, Visit&& visit) const
{
    Cell centre;
    if (!cellOf(point, centre))
        return;
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
        // Cells of one column are neighbours in the sorted order: one search per column.
        Cell from {centre.first + dx, centre.second - 1};
        auto it = std::lower_bound(entries_.begin(), entries_.end(), from,
                                   [](const Entry& e, const Cell& c) { return e.cell < c; });
        for (; it != entries_.end() && it->cell.first == from.first && it->cell.second <= centre.second + 1; ++it)
            visit(it->index);
    }
}
