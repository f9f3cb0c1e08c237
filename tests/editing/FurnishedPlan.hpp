#pragma once

#include "plan/FPBlock.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Plans of furnished rooms for the undo tests and benchmarks: rooms in rows and columns of
// irregular sizes (2.5 to 5 m, so inner walls are shared), each with a door on its lower wall and a
// bed and a table inside.
namespace FurnishedPlan {

inline void fillFloor(FPFloor& floor, int rooms, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(5, 10);
    const int columns = static_cast<int>(std::ceil(std::sqrt(rooms)));
    const int rows = (rooms + columns - 1) / columns;
    std::vector<double> xs {0}, ys {0};
    for (int i = 0; i < columns; ++i)
        xs.push_back(xs.back() + step(random) * 0.5);
    for (int j = 0; j < rows; ++j)
        ys.push_back(ys.back() + step(random) * 0.5);
    std::vector<CGRect> rects;
    for (int k = 0; k < rooms; ++k) {
        const int i = k % columns, j = k / columns;
        CGRect rect {{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
        rects.push_back(rect);
        floor.rooms().push_back(std::make_shared<FPRoom>(rect, &floor, "ROOM " + std::to_string(k + 1)));
    }
    for (const CGRect& rect : rects) {
        const double x = rect.origin.x, y = rect.origin.y;
        floor.attemptToInsertOpeningIntoAnyRoom(std::make_shared<FPOpening>(
            QVVector2 {x + rect.size.width / 2, y}, 0.8, CGSize {0.8, 0.8}, &floor, "door-single.png",
            FPOpeningTypeScaled));
        floor.attemptToInsertFitoutIntoFloor(
            std::make_shared<FPFitout>(CGRect {{x + 0.5, y + 0.5}, {1.5, 2.0}}, &floor, "bedroom-kingBed.png"));
        floor.attemptToInsertFitoutIntoFloor(
            std::make_shared<FPFitout>(CGRect {{x + 2.1, y + 0.5}, {0.3, 0.3}}, &floor, "bedroom-bedside.png"));
    }
    floor.sourceBoundingRectsHaveChanged();
    floor.generateAllWallVerts();
}

// A block of `floors` building floors of `rooms` furnished rooms each.
inline std::unique_ptr<FPBlock> block(int floors, int rooms)
{
    auto block = std::make_unique<FPBlock>(nullptr);
    for (int f = 0; f < floors; ++f) {
        if (f > 0)
            block->createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(true);
        fillFloor(*block->floorBeingEdited(), rooms, static_cast<unsigned>(f + 1));
    }
    block->editBuildingFloorWithIndex(0);
    return block;
}

} // namespace FurnishedPlan
