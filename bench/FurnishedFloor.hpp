#pragma once

#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"

#include <memory>
#include <string>

// Rooms 4 x 3.5 m in a grid of so many columns and rows on the floor, sharing their walls. Each
// room has a door in its south wall (10 cm from the corner), a window in its east wall, a queen
// bed against its west wall and an armchair in its north-east corner; a door or window in a
// shared wall belongs to whichever room comes first. False when an item could not be placed.
inline bool furnishFloorWithRooms(FPFloor& floor, int columns, int rows)
{
    constexpr double kRoomWidth = 4.0;
    constexpr double kRoomDepth = 3.5;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            CGRect rect{{column * kRoomWidth, row * kRoomDepth}, {kRoomWidth, kRoomDepth}};
            auto name = "ROOM " + std::to_string(row * columns + column + 1);
            floor.rooms().push_back(std::make_shared<FPRoom>(rect, &floor, name));
        }
    floor.generateAllWallVerts();
    bool placed = true;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            double x = column * kRoomWidth, y = row * kRoomDepth;
            auto door = std::make_shared<FPOpening>(QVVector2{x + 0.1 + 0.41, y}, 0.82, CGSize{0.82, 1.64}, &floor,
                                                    "door-single.png", FPOpeningTypeScaled);
            auto window = std::make_shared<FPOpening>(QVVector2{x + kRoomWidth, y + kRoomDepth / 2}, 1.0,
                                                      CGSize{1.0, 0.5}, &floor, "window-single.png",
                                                      FPOpeningTypeScaled);
            auto bed = std::make_shared<FPFitout>(CGRect{{x + 0.05, y + 1.0}, {2.08, 1.58}}, &floor,
                                                  "bedroom-queenBed.png");
            auto chair = std::make_shared<FPFitout>(CGRect{{x + 2.9, y + 2.4}, {0.96, 0.98}}, &floor,
                                                    "living-armchair.png");
            placed = floor.attemptToInsertOpeningIntoAnyRoom(door) && floor.attemptToInsertOpeningIntoAnyRoom(window) &&
                     floor.attemptToInsertFitoutIntoFloor(bed) && floor.attemptToInsertFitoutIntoFloor(chair) && placed;
        }
    floor.sourceBoundingRectsHaveChanged();
    return placed;
}
