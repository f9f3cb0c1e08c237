/*
 * Keeps each added point's cell and index in parallel arrays, and build() then links those entries
 * into power-of-two hash buckets through heads_ and next_, which the header's query walks; points
 * added after build() are not linked.
 */
#include "plan/FPPointHash.hpp"

#include <algorithm>
#include <cmath>

bool FPPointHash::cellOf(const QVVector2& point, Cell& cell)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    // Far enough beyond any plan that neighbouring cells never overflow.
    constexpr double kLimit = 1e15;
    // Clamping the quotient before floor keeps the int64 cast in range; for example, x = 1e300
    // gives cell 1e15.
    cell.x = static_cast<std::int64_t>(std::floor(std::clamp(point.x / kCellSize, -kLimit, kLimit)));
    cell.y = static_cast<std::int64_t>(std::floor(std::clamp(point.y / kCellSize, -kLimit, kLimit)));
    return true;
}

std::size_t FPPointHash::bucketOf(const Cell& cell) const
{
    // Each coordinate is multiplied by its own odd constant before the xor, and h >> 29 folds high
    // bits down, since the mask keeps only low bits.
    auto h = static_cast<std::uint64_t>(cell.x) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(cell.y) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(h ^ (h >> 29)) & mask_;
}

void FPPointHash::reserve(std::size_t count)
{
    cells_.reserve(count);
    indices_.reserve(count);
}

void FPPointHash::add(const QVVector2& point, std::uint32_t index)
{
    Cell cell;
    if (!cellOf(point, cell))
        return;
    cells_.push_back(cell);
    indices_.push_back(index);
}

void FPPointHash::build()
{
    std::size_t buckets = 16;
    // Buckets are a power of two and at least twice the entries, so masking picks a bucket; 20
    // entries give 64 buckets.
    while (buckets < 2 * cells_.size())
        buckets *= 2;
    mask_ = buckets - 1;
    heads_.assign(buckets, kEnd);
    next_.assign(cells_.size(), kEnd);
    // Entries are linked in reverse so that each bucket lists them in the order they were added.
    for (std::size_t e = cells_.size(); e-- > 0;) {
        std::size_t bucket = bucketOf(cells_[e]);
        next_[e] = heads_[bucket];
        heads_[bucket] = static_cast<std::uint32_t>(e);
    }
}
