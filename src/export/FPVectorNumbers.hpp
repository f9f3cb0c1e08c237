#pragma once

#include <string>

// Numbers as the vector outputs write them: fixed-point with at most the given decimals, trailing
// zeros dropped, a dot whatever the locale, and never "-0".
namespace FPVectorNumbers {

std::string decimal(double value, int decimals = 3);

} // namespace FPVectorNumbers
