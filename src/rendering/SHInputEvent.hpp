#pragma once

#include "library/base/CGTypes.hpp"

#include <cstdint>
#include <string>

// What the window reports, in the scene host's own terms (no SDL types): window changes, keys,
// typed text, and pointer input. Points are view points with the origin at the bottom left.

enum class SHWindowEvent {
    FocusGained,
    FocusLost,
    Minimised,
    Restored,
    CloseRequested,
    Resized,
    Exposed,
};

enum class SHKey {
    Other,
    Return,
    Backspace,
    Delete,
    Escape,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Z,
    Y,
    S,
    Q,
    Zero,  // the 0 key, also on the keypad
    Plus,  // the =/+ key and the keypad's +
    Minus, // the -/_ key and the keypad's -
    Home,
    F2,
};

struct SHKeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// One pointer event: a mouse button or motion, a wheel step, or a finger on a touch screen.
struct SHPointerEvent {
    enum class Kind { Down, Move, Up, Wheel };
    enum class Source { Mouse, Finger };
    Kind kind = Kind::Move;
    Source source = Source::Mouse;
    CGPoint point;
    // Mouse: 1 left, 2 middle, 3 right. Finger: 0.
    int button = 0;
    // Finger: the touch device and the finger's identity while it is down.
    std::int64_t touchID = 0;
    std::int64_t fingerID = 0;
    // Wheel: precise steps, positive x to the right and positive y away from the user.
    double wheelX = 0;
    double wheelY = 0;
    SHKeyModifiers modifiers;
    double timestampSeconds = 0;
};

// Receives the pointer input of the window. The gesture recognisers of the application implement
// it; the application delegate hands every pointer event to it.
class SHInputListener {
public:
    virtual ~SHInputListener() = default;
    virtual void pointerEvent(const SHPointerEvent& event) = 0;
    // The window stopped hearing the pointer (it lost the focus): the releases of what is held
    // may never come, so gestures in progress end now.
    virtual void inputWasInterrupted() {}
};
