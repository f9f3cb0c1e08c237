/*
 * Field-by-field equality that lets updateHintConfigLazily skip a hint that has not changed.
 */
#include "controls/FPHintConfig.hpp"

bool FPHintConfig::isEqualToHintConfig(const FPHintConfig& other) const
{
    return hintText.value_or("") == other.hintText.value_or("") && hintPosition == other.hintPosition &&
           lightTextColour == other.lightTextColour;
}
