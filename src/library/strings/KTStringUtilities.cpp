/*
 * Derives new names by bumping a trailing number, and splits UTF-8 text into characters.
 * incrementTrailingNumberInString splits on single spaces, reads the last word's leading number
 * and rebuilds the name from the words before it. createNewUniqueNameBasedOnName repeats that
 * until the result matches none of the existing names.
 */
#include "library/strings/KTStringUtilities.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_set>

namespace {

std::vector<std::string> splitAtSingleSpaces(const std::string& text)
{
    std::vector<std::string> words;
    std::string::size_type start = 0;
    while (true) {
        auto space = text.find(' ', start);
        // Without a further space, space is npos and substr takes the rest. Consecutive spaces
        // give empty words: "a  b" gives "a", "", "b".
        words.push_back(text.substr(start, space - start));
        if (space == std::string::npos)
            break;
        start = space + 1;
    }
    return words;
}

// The value of the longest leading floating-point number of a word, 0 when it starts with none.
double leadingNumber(const std::string& word)
{
    const char* begin = word.c_str();
    // Leading white space is skipped, as a number scanner does; hexadecimal, infinity and NaN
    // spellings are not numbers here.
    while (*begin == '\t' || *begin == '\n' || *begin == '\v' || *begin == '\f' || *begin == '\r')
        ++begin;
    const char* p = begin;
    if (*p == '+' || *p == '-')
        ++p;
    // After the optional sign there must be a digit, or a point followed by a digit, so "inf" and
    // "nan" never reach strtod.
    if (!(std::isdigit(static_cast<unsigned char>(*p)) || (*p == '.' && std::isdigit(static_cast<unsigned char>(p[1])))))
        return 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        return 0;
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    return end == begin ? 0 : value;
}

} // namespace

std::string KTStringUtilities::incrementTrailingNumberInString(const std::string& string)
{
    std::vector<std::string> words = splitAtSingleSpaces(string);
    std::string name = string;
    long long number = 0;
    bool hasNumber = false;
    if (words.size() >= 2) {
        // For "Unit 4b", strtod stops at 'b' and gives 4, so the result is "Unit 5". "Room 2.5"
        // rounds to 3, so the result is "Room 4".
        double value = std::round(leadingNumber(words.back())); // halves away from zero
        // The upper bound keeps the conversion and the increment within long long range.
        if (value > 0 && value < static_cast<double>(std::numeric_limits<long long>::max())) {
            hasNumber = true;
            number = static_cast<long long>(value);
            name.clear();
            for (std::size_t i = 0; i + 1 < words.size(); ++i) {
                if (i > 0)
                    name += ' ';
                name += words[i];
            }
        }
    }
    return name + " " + std::to_string(hasNumber ? number + 1 : 2);
}

std::string KTStringUtilities::createNewUniqueNameBasedOnName(const std::string& name,
                                                              const std::vector<std::string>& existingNames)
{
    std::unordered_set<std::string> existing(existingNames.begin(), existingNames.end());
    std::string candidate = name;
    // Each pass changes the trailing number. With "Kitchen" and "Kitchen 2" taken, "Kitchen"
    // becomes "Kitchen 2" and then "Kitchen 3".
    while (existing.count(candidate))
        candidate = incrementTrailingNumberInString(candidate);
    return candidate;
}

std::vector<std::string> KTStringUtilities::charactersOfUTF8String(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length: 0xxxxxxx is one byte, 110xxxxx two,
        // 1110xxxx three and 11110xxx four. A continuation byte or any other byte counts as one.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off at the end of the text keeps only the bytes that remain.
        n = std::min(n, text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}
