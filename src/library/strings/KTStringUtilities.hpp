#pragma once

#include <string>
#include <vector>

class KTStringUtilities {
public:
    KTStringUtilities() = delete;

    // The trailing-number rule for new names: "Kitchen" gives "Kitchen 2", "Kitchen 2" gives
    // "Kitchen 3", "Unit 4b" gives "Unit 5" (the last word's leading number, rounded), and
    // "Flat 0" gives "Flat 0 2" (a number of zero or less is part of the name).
    static std::string incrementTrailingNumberInString(const std::string& string);

    // Applies the trailing-number rule until the name equals none of the existing names; a name
    // that is already unique is answered unchanged.
    static std::string createNewUniqueNameBasedOnName(const std::string& name,
                                                      const std::vector<std::string>& existingNames);

    // The characters of UTF-8 text, each as its bytes (a malformed byte counts as one character).
    static std::vector<std::string> charactersOfUTF8String(const std::string& text);
};
