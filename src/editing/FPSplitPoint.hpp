#pragma once

#include "library/geometry/KTVector2.hpp"

// One split marker of the selected room or box: a corner of its outline (plan coordinates) and
// whether the split tool may take the corner away there (the outline runs straight through it).
class FPSplitPoint {
public:
    FPSplitPoint(const KTVector2& position, bool removable) : position_(position), removable_(removable) {}

    const KTVector2& position() const { return position_; }
    bool removable() const { return removable_; }

private:
    KTVector2 position_;
    bool removable_ = false;
};
