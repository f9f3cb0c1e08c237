#pragma once

#include <cstdint>

// The plan's fixed palette. The numbers are stored in plan files ("CurrentPrimaryColourEnum",
// "CurrentSecondaryColourEnum"), so they never change. FPColourCustom has no colour of its own:
// it means the item uses its own custom colour.
enum FPColour : std::int64_t {
    FPColourDefault = 0,
    FPColourCustom = 1,
    FPColourGround = 2,
    FPColourRoomFill = 3,
    FPColourSelectedFill = 4,
    FPColourValidFill = 5,
    FPColourInvalidFill = 6,
    FPColourValidFillSlave = 7,
    FPColourInvalidFillSlave = 8,
    FPColourInvalidOutline = 9,
    FPColourInvalidOutlineSlave = 10,
    FPColourTiledLabelHaze = 11,
    FPColourWall = 12,
    FPColourSelectedWall = 13,
    FPColourValidWall = 14,
    FPColourInvalidWall = 15,
    FPColourValidWallSlave = 16,
    FPColourInvalidWallSlave = 17,
    FPColourSelectionDonut = 18,
    FPColourValidSelectionDonut = 19,
    FPColourInvalidSelectionDonut = 20,
    FPColourSymbol = 21,
    FPColourSplitRed = 22,
    FPColourSplitGreen = 23,
    FPColourVisibilitySymbol = 24,
    FPColourValidStretchSymbol = 25,
    FPColourInvalidStretchSymbol = 26,
    FPColourTranslucentWhite = 27,
    FPColourScaleDivision = 28,
    FPColourGrey = 29,
};
