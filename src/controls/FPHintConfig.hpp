#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The hint to show over the plan. Positions are in the padded safe area of the view.
enum FPHintPosition : std::int64_t {
    FPHintPositionTop = 0,
    FPHintPositionMiddle = 1,
    FPHintPositionBottom = 2,
};

struct FPHintConfig {
    // White text without a backdrop, for hints over the dark mask of an open catalogue.
    bool lightTextColour = false;
    std::optional<std::string> hintText;
    std::int64_t hintPosition = FPHintPositionTop;

    // An absent text counts as the empty string.
    bool isEqualToHintConfig(const FPHintConfig& other) const;
};
