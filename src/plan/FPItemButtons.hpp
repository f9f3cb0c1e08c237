#pragma once

#include <cstdint>
#include <string>

// The editor's buttons as a selected item sees them: an item shows its settings on the buttons of
// its menu (texts, which buttons are offered) without knowing the controls. The button manager
// implements it; IDs are those of FPButtonIDs.hpp, and an ID without a button is ignored.
class FPItemButtons {
public:
    virtual ~FPItemButtons() = default;

    virtual bool buttonIsSelectedWithID(std::int64_t buttonID) const = 0;
    // The button's alternate text ("SNAP OFF") or its own ("SNAP ON").
    virtual void showAlternateTextOfButtonWithID(std::int64_t buttonID, bool alternate) = 0;
    virtual void setLabelTextOfButtonWithID(std::int64_t buttonID, const std::string& text) = 0;
    // Offers the button in its menu, or takes it away.
    virtual void setActivatedOfButtonWithID(std::int64_t buttonID, bool activated) = 0;
    // Lays the menu out again after buttons were offered or taken away.
    virtual void distributeChildrenOfButtonWithID(std::int64_t buttonID) = 0;
};
