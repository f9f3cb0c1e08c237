#pragma once

#include "rendering/SHColour.hpp"
#include "rendering/SHFontLibrary.hpp"

#include <string>
#include <vector>

// One stretch of styled text: its own font, size and colour, optionally underlined.
struct SHTextRun {
    std::string text;
    std::string fontName;
    double fontSize = 12;
    SHColour colour = SHColour::black();
    bool underline = false;
};

// Styled text: runs that flow together as one text (line breaks come from the runs' newlines
// and from wrapping), every line placed by one alignment.
struct SHAttributedString {
    std::vector<SHTextRun> runs;
    SHTextAlignment alignment = SHTextAlignment::Center;

    std::string plainText() const
    {
        std::string text;
        for (const SHTextRun& run : runs)
            text += run.text;
        return text;
    }
    bool empty() const { return plainText().empty(); }
};
