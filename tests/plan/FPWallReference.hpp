/*
 * Runs wall generation as two passes over a room group. The first pass groups walls by equal(),
 * sets their thicknesses and coincident partners, settles visibility between partners, and then
 * computes every half segment's edge lines. The second pass groups half segments by coincident(),
 * orders each group with compare, finds their outer points, and only then has each wall build its
 * vertices. The thickness pass must run first, because the outer points use the edge lines it
 * computes.
 */
#pragma once

// The wall generation written the straightforward way: every wall compared with every remaining
// wall, every half with every remaining half. The floor's generation must give exactly these walls;
// tests and the benchmark run both.

#include "library/base/KTLog.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPWall.hpp"

#include <algorithm>
#include <memory>
#include <vector>

namespace FPWallReference {

// Finds the owning shared_ptr by scanning the parent room's walls, and returns null if the wall is
// not among them. The wall must have a parent room.
inline std::shared_ptr<FPWall> sharedWall(FPWall* wall)
{
    for (const auto& candidate : wall->parentRoom()->walls())
        if (candidate.get() == wall)
            return candidate;
    return nullptr;
}

inline void calculateWallThicknessesForGroup(const FPFloor::RoomGroup& group, bool forceAllWallsInternal)
{
    std::vector<FPWall*> remaining;
    for (const auto& room : group)
        for (const auto& wall : room->walls())
            remaining.push_back(wall.get());
    std::vector<FPWall*> all = remaining;
    while (!remaining.empty()) {
        // The front wall with every later wall equal to it makes one group.
        FPWall* w = remaining.front();
        std::vector<FPWall*> set {w};
        for (std::size_t j = 1; j < remaining.size(); ++j)
            if (w->equal(*remaining[j]))
                set.push_back(remaining[j]);
        // A wall with no partner is external, unless all walls are forced internal.
        if (set.size() == 1) {
            if (forceAllWallsInternal)
                w->setThicknessesAsInternalWall();
            else
                w->setThicknessesAsExternalWall();
            w->setCoincidentWall(nullptr);
        } else {
            // Only the first two walls are paired. Any further walls are removed from remaining
            // below without being given thicknesses.
            if (set.size() > 2)
                KTLog::print("WARNING: 3 or more coincident walls.");
            FPWall& c = *set[0];
            FPWall& d = *set[1];
            if (c.visible() != d.visible()) {
                // The wall whose room has the strictly smaller time wins. On equal times c takes
                // d's visibility, so the later wall in the list decides.
                if (c.parentRoom()->timeSinceSelected() < d.parentRoom()->timeSinceSelected())
                    d.setVisible(c.visible(), false);
                else
                    c.setVisible(d.visible(), false);
            }
            c.setThicknessesAsInternalWall();
            d.setThicknessesAsInternalWall();
            c.setCoincidentWall(sharedWall(&d));
            d.setCoincidentWall(sharedWall(&c));
        }
        // Removing the whole group handles each wall exactly once.
        std::erase_if(remaining, [&](FPWall* x) { return std::find(set.begin(), set.end(), x) != set.end(); });
    }
    // Edge lines are computed only after all thicknesses are known.
    for (FPWall* wall : all) {
        wall->segment1().calculateEdgeLines();
        wall->segment2().calculateEdgeLines();
    }
}

inline void generateWallVertsForGroup(const FPFloor::RoomGroup& group, bool forceAllWallsInternal)
{
    calculateWallThicknessesForGroup(group, forceAllWallsInternal);
    std::vector<FPWallHalfSegment*> remaining;
    for (const auto& room : group)
        for (const auto& wall : room->walls()) {
            remaining.push_back(&wall->segment1());
            remaining.push_back(&wall->segment2());
        }
    while (!remaining.empty()) {
        FPWallHalfSegment* h = remaining.front();
        std::vector<FPWallHalfSegment*> set {h};
        for (std::size_t j = 1; j < remaining.size(); ++j)
            if (h->coincident(*remaining[j]))
                set.push_back(remaining[j]);
        std::erase_if(remaining, [&](FPWallHalfSegment* x) { return std::find(set.begin(), set.end(), x) != set.end(); });
        // A stable sort keeps list order for halves that compare does not place as Ascending.
        std::stable_sort(set.begin(), set.end(), [](const FPWallHalfSegment* a, const FPWallHalfSegment* b) {
            return a->compare(*b) == FPWallHalfSegment::Ordering::Ascending;
        });
        // Called once per group, including single halves at free ends.
        FPWallHalfSegment::calculateOuterPointsFromArrayOfCoincidentSegments(set);
    }
    for (const auto& room : group)
        for (const auto& wall : room->walls())
            wall->generateWallVertsFromSegments();
}

} // namespace FPWallReference
