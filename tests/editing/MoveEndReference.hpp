#pragma once

#include "library/base/KTLog.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPWall.hpp"

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

// What the end of a room's move does to the floor, written the straightforward way, for comparing
// the fast forms with in tests and benchmarks: the T-junction pass (every other room of the floor,
// every wall, every corner) and the removal of redundant vertices (every vertex of the group counted
// for each candidate).
namespace MoveEndReference {

inline bool polygonVertexExistsAndIsUnique(const QVVector2& vertex, const FPFloor::RoomGroup& group)
{
    int count = 0;
    for (const auto& room : group)
        for (const KTVector2& v : room->polygon().polygonVertices())
            if (v.equalToPoint(vertex) && ++count > 1)
                return false;
    return count == 1;
}

inline void removeAllRedundantPolygonVerticesFromGroup(const FPFloor::RoomGroup& group)
{
    for (const auto& room : group) {
        std::size_t i = 0;
        while (i < room->walls().size()) {
            const auto& walls = room->walls();
            const FPWall& first = *walls[i];
            const FPWall& next = *walls[(i + 1) % walls.size()];
            ++i;
            if (first.visible() != next.visible() || !first.wallLine().parallelWithLine(next.wallLine()))
                continue;
            if (!first.wallLine().point2().equalToPoint(next.wallLine().point1()))
                return;
            if (room->polygon().numberOfSides() <= 3)
                continue;
            const QVVector2 vertex = first.wallLine().point2().vector2();
            if (!polygonVertexExistsAndIsUnique(vertex, group))
                continue;
            if (!room->attemptToRemoveVertexAtPoint(vertex))
                return;
            room->generateFPPolygonVerts();
            i = 0;
        }
    }
}

inline void addRequiredVerticesToParentLand(FPRoom& room)
{
    FPFloor* floor = room.parentFloor();
    if (!floor)
        return;
    for (const auto& other : floor->rooms()) {
        if (other.get() == &room)
            continue;
        std::size_t w = 0;
        while (w < other->walls().size()) {
            const KTPointLine line = other->walls()[w]->wallLine();
            bool inserted = false;
            for (const KTVector2& corner : room.polygon().polygonVertices()) {
                if (!line.segmentPassesThroughPoint(corner, false))
                    continue;
                if (other->attemptToInsertVertexAtPoint(corner)) {
                    other->generateFPPolygonVerts();
                    inserted = true;
                    break;
                }
                KTLog::print("WARNING: Additional vertex not created...");
            }
            w = inserted ? 0 : w + 1;
        }
    }
    for (const auto& other : floor->rooms()) {
        if (other.get() == &room)
            continue;
        for (const KTVector2& corner : other->polygon().polygonVertices()) {
            std::size_t w = 0;
            while (w < room.walls().size()) {
                if (room.walls()[w]->wallLine().segmentPassesThroughPoint(corner, false)) {
                    if (room.attemptToInsertVertexAtPoint(corner)) {
                        room.generateFPPolygonVerts();
                        w = 0;
                        continue;
                    }
                    KTLog::print("WARNING: Additional vertex not created...");
                }
                ++w;
            }
        }
    }
}

// Rows of rooms (2.5 to 5 m) whose columns are cut differently in every row, so that corners of
// one row lie inside the walls of the next: a floor full of T-junctions.
inline void fillFloorWithStaggeredRows(FPFloor& floor, int rooms, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(5, 10);
    const int columns = static_cast<int>(std::ceil(std::sqrt(rooms)));
    double y = 0;
    int made = 0;
    while (made < rooms) {
        const double height = step(random) * 0.5;
        // Every row spans the same width, cut at its own places.
        std::vector<double> cuts {0};
        for (int i = 0; i < columns; ++i)
            cuts.push_back(cuts.back() + step(random) * 0.5);
        const double scale = (columns * 3.75) / cuts.back();
        for (int i = 0; i < columns && made < rooms; ++i, ++made) {
            const double x0 = std::round(cuts[i] * scale * 4) / 4, x1 = std::round(cuts[i + 1] * scale * 4) / 4;
            floor.rooms().push_back(std::make_shared<FPRoom>(CGRect {{x0, y}, {x1 - x0, height}}, &floor,
                                                             "ROOM " + std::to_string(made + 1)));
        }
        y += height;
    }
}

} // namespace MoveEndReference
