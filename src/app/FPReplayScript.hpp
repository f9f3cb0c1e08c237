#pragma once

#include "library/base/CGTypes.hpp"
#include "rendering/SHInputEvent.hpp"

#include <optional>
#include <string>
#include <vector>

// One command of an input script. Points are view points measured from the top left, as a user
// reads them off a screenshot.
struct FPReplayCommand {
    enum class Kind { Tap, DoubleTap, Drag, RightClick, Wheel, Pinch, Key, Text, Drop, Wait, Screenshot, Quit };

    Kind kind = Kind::Quit;
    // The script's line, counted from 1.
    int line = 0;
    // tap, doubletap, rightclick, wheel, pinch and drop: the place; drag: where it starts.
    CGPoint point;
    // drag: where it ends, and in how many moves it gets there.
    CGPoint to;
    int steps = 0;
    // wheel: steps away from the user (fractions allowed); pinch: the scale; wait: seconds.
    double amount = 0;
    // key: the key's name in lower case ("z", "delete", "plus") and the modifiers held.
    std::string key;
    SHKeyModifiers modifiers;
    // text: what is typed; drop: the dropped file; screenshot: the PNG file to write.
    std::string text;
};

// An input script: a text file of one command a line, played through the window's event queue
// (FPReplayPlayer). Blank lines and everything from a '#' outside quotes are ignored. Words are
// separated by blanks; a word in double quotes may hold blanks, \" and \\.
//
//   tap X Y                   doubletap X Y               rightclick X Y
//   drag X1 Y1 X2 Y2 [STEPS]  wheel X Y AMOUNT            pinch X Y SCALE
//   key COMBO                 text "..."                  drop PATH X Y
//   wait SECONDS              screenshot FILE             quit
//
// COMBO is a key name after any of "ctrl+", "shift+" and "alt+": a letter, a digit, return,
// enter, escape, delete, backspace, tab, home, end, left, right, up, down, plus, minus, equals,
// space, kp_enter (the keypad's Enter).
class FPReplayScript {
public:
    static constexpr int kDefaultDragSteps = 10;
    static constexpr int kMaxDragSteps = 1000;
    static constexpr double kMaxPinchScale = 20;
    static constexpr double kMaxWaitSeconds = 3600;

    // The whole script, or none with the first fault in `error` as "NAME:LINE: what is wrong".
    static std::optional<FPReplayScript> parse(const std::string& text, const std::string& name, std::string& error);
    // As parse, for the file at the path (named by the path in errors).
    static std::optional<FPReplayScript> readFromFile(const std::string& path, std::string& error);

    static bool isKnownKeyName(const std::string& name);

    const std::vector<FPReplayCommand>& commands() const { return commands_; }

private:
    std::vector<FPReplayCommand> commands_;
};
