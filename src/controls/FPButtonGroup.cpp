/*
 * Keeps weak references to the manager's buttons, looked up by ID, and answers questions about
 * their states. Every query skips buttons that have been destroyed. Only
 * unselectAnySelectedButtonInGroup changes the buttons themselves.
 */
#include "controls/FPButtonGroup.hpp"

#include "controls/FPButton.hpp"
#include "controls/FPButtonManager.hpp"

#include <limits>

void FPButtonGroup::addButtonWithID(std::int64_t buttonID)
{
    // Without a manager, or without a button of that ID, nothing is added; the same ID added twice
    // is held twice.
    if (!buttonManager_)
        return;
    if (FPButton* button = buttonManager_->getButtonWithID(buttonID))
        weakButtonReferences_.emplace_back(button->weak_from_this());
}

void FPButtonGroup::addAllButtonInOtherGroup(const FPButtonGroup& other)
{
    // Copied first, so a group can add itself without inserting from the vector it is growing.
    std::vector<FPWeakButtonReference> copy = other.weakButtonReferences_;
    weakButtonReferences_.insert(weakButtonReferences_.end(), copy.begin(), copy.end());
}

bool FPButtonGroup::anyButtonIsSelected() const { return firstSelectedButton() != nullptr; }

bool FPButtonGroup::anyButtonIsEnabled() const
{
    for (const auto& reference : weakButtonReferences_)
        if (auto button = reference.weakButton(); button && button->state() != FPButtonStateDisabled)
            return true;
    return false;
}

std::shared_ptr<FPButton> FPButtonGroup::firstSelectedButton() const
{
    for (const auto& reference : weakButtonReferences_)
        if (auto button = reference.weakButton(); button && button->state() == FPButtonStateSelected)
            return button;
    return nullptr;
}

std::int64_t FPButtonGroup::firstSelectedButtonID() const
{
    auto button = firstSelectedButton();
    return button ? button->buttonID() : std::numeric_limits<std::int64_t>::max();
}

bool FPButtonGroup::containsButton(const FPButton* button) const
{
    // A null button is never found, even though a dead reference also yields null.
    for (const auto& reference : weakButtonReferences_)
        if (button && reference.weakButton().get() == button)
            return true;
    return false;
}

bool FPButtonGroup::containsSelectedButtonWithID(std::int64_t buttonID) const
{
    for (const auto& reference : weakButtonReferences_)
        if (auto button = reference.weakButton();
            button && button->buttonID() == buttonID && button->state() == FPButtonStateSelected)
            return true;
    return false;
}

void FPButtonGroup::unselectAnySelectedButtonInGroup() const
{
    for (const auto& reference : weakButtonReferences_)
        if (auto button = reference.weakButton())
            button->unselectIfSelected();
}
