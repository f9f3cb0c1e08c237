#pragma once

#include <memory>

class FPButton;

// A button held without owning it (the button manager owns the buttons).
class FPWeakButtonReference {
public:
    explicit FPWeakButtonReference(std::weak_ptr<FPButton> button) : weakButton_(std::move(button)) {}

    std::shared_ptr<FPButton> weakButton() const { return weakButton_.lock(); }

private:
    std::weak_ptr<FPButton> weakButton_;
};
