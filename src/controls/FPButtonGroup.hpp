#pragma once

#include "controls/FPWeakButtonReference.hpp"

#include <cstdint>
#include <memory>
#include <vector>

class FPButton;
class FPButtonManager;

// A named set of buttons by role (all copy tools, all colour tools), so that the editor can ask
// whether any of them is selected. The manager owns the group and outlives it.
class FPButtonGroup {
public:
    explicit FPButtonGroup(FPButtonManager* buttonManager) : buttonManager_(buttonManager) {}

    // A reference to the manager's button with that ID; nothing when there is none.
    void addButtonWithID(std::int64_t buttonID);
    void addAllButtonInOtherGroup(const FPButtonGroup& other);
    bool anyButtonIsSelected() const;
    bool anyButtonIsEnabled() const;
    std::shared_ptr<FPButton> firstSelectedButton() const;
    // INT64_MAX when none is selected.
    std::int64_t firstSelectedButtonID() const;
    bool containsButton(const FPButton* button) const;
    bool containsSelectedButtonWithID(std::int64_t buttonID) const;
    // Changes the buttons, not the group.
    void unselectAnySelectedButtonInGroup() const;

    FPButtonManager* buttonManager() const { return buttonManager_; }
    const std::vector<FPWeakButtonReference>& weakButtonReferences() const { return weakButtonReferences_; }

private:
    FPButtonManager* buttonManager_ = nullptr;
    std::vector<FPWeakButtonReference> weakButtonReferences_;
};
