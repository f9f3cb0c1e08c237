/*
 * Formats one number for the vector outputs with std::to_chars, which ignores the locale.
 */
#include "export/FPVectorNumbers.hpp"

#include <charconv>

std::string FPVectorNumbers::decimal(double value, int decimals)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return "0";
    std::string text(buffer, end);
    // Zeros are trimmed only after a dot, so 1.500 becomes "1.5" and 2.000 becomes "2", while 100
    // keeps its zeros; -0.0001 at three decimals trims to "-0", then becomes "0".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text;
}
