#include "plan/FPPointHash.hpp"

#include <algorithm>
#include <cmath>

bool FPPointHash::cellOf(const QVVector2& point, Cell& cell)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    // Far enough beyond any plan that neighbouring cells never overflow.
    constexpr double kLimit = 1e15;
    cell.first = static_cast<std::int64_t>(std::floor(std::clamp(point.x / kCellSize, -kLimit, kLimit)));
    cell.second = static_cast<std::int64_t>(std::floor(std::clamp(point.y / kCellSize, -kLimit, kLimit)));
    return true;
}

void FPPointHash::add(const QVVector2& point, std::uint32_t index)
{
    Cell cell;
    if (cellOf(point, cell))
        entries_.push_back({cell, index});
}

void FPPointHash::build()
{
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.cell < b.cell || (a.cell == b.cell && a.index < b.index);
    });
}
