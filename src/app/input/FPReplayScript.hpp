#pragma once

#include "library/base/CGTypes.hpp"
#include "rendering/SHInputEvent.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One command of an input script. Points are view points measured from the top left, as a user
// reads them off a screenshot.
struct FPReplayCommand {
    enum class Kind { Tap, DoubleTap, Drag, RightClick, Wheel, Pinch, Key, Text, Drop, Wait, Screenshot, Buttons, Quit };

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
    // text: what is typed; drop: the dropped file; screenshot: the PNG file to write; buttons: the
    // text file to write.
    std::string text;
};

// An input script: a text file of one command a line, played through the window's event queue
// (FPReplayPlayer). Blank lines and everything from a '#' outside quotes are ignored. Words are
// separated by blanks; a word in double quotes may hold blanks, \" and \\.
//
//   tap X Y                   doubletap X Y               rightclick X Y
//   drag X1 Y1 X2 Y2 [STEPS]  wheel X Y AMOUNT            pinch X Y SCALE
//   key COMBO                 text "..."                  drop PATH X Y
//   wait SECONDS              screenshot FILE             buttons FILE
//   quit
//
// buttons writes the buttons on offer, one a line: "ID STATE X Y TEXT", STATE 1 shown and 2
// selected, X and Y where the button comes to rest (view points from the top left), TEXT the
// shown text with its line breaks as blanks.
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
    // A longer file is refused unread: scripts are a few thousand lines at most.
    static constexpr std::size_t kMaxScriptBytes = 4u * 1024u * 1024u;
    // How much of a word of the script an error message repeats.
    static constexpr std::size_t kLongestEchoedText = 60;

    // The whole script, or none with the first fault in `error` as "NAME:LINE: what is wrong".
    static std::optional<FPReplayScript> parse(const std::string& text, const std::string& name, std::string& error);
    // As parse, for the file at the path (named by the path in errors).
    static std::optional<FPReplayScript> readFromFile(const std::string& path, std::string& error);

    static bool isKnownKeyName(const std::string& name);
    // Text from a script or the command line as a message may repeat it to a terminal: control
    // characters, escape sequences and bytes that are not UTF-8 written as \xNN (and a backslash as
    // \\), and anything beyond the limit cut off with "...".
    static std::string textForMessage(const std::string& text, std::size_t limit = kLongestEchoedText);

    const std::vector<FPReplayCommand>& commands() const { return commands_; }

private:
    std::vector<FPReplayCommand> commands_;
};
