/*
 * Brings decimal text to its plain form: blanks, tabs and one sign are taken off, and the digits
 * are gathered with an exponent that counts the fraction digits and adds any exponent suffix.
 * Leading zeros and trailing fraction zeros are then dropped, and the point is placed by the
 * exponent.
 */
#include "library/storage/KTDecimalNumber.hpp"

#include <charconv>
#include <cstdint>

std::optional<KTDecimalNumber> KTDecimalNumber::fromString(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::string digits;
    std::int64_t exponent = 0; // value = digits * 10^exponent
    bool seenPoint = false, seenDigit = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            seenDigit = true;
            if (seenPoint)
                --exponent;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    // Text with no digit, such as "", "-" or ".", is not a number.
    if (!seenDigit)
        return std::nullopt;
    // Only an exponent may follow the digits, so "1.2x" gives none; "1e" gives none too, since
    // from_chars fails on the empty rest.
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E')
            return std::nullopt;
        std::string_view rest = text.substr(i + 1);
        if (!rest.empty() && rest.front() == '+')
            rest.remove_prefix(1);
        int e = 0;
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), e);
        if (ec != std::errc() || end != rest.data() + rest.size() || e > 400 || e < -400)
            return std::nullopt;
        exponent += e;
    }
    std::size_t firstNonZero = digits.find_first_not_of('0');
    // All zeros with any sign, as in "-0.00", give the default "0" with no sign.
    if (firstNonZero == std::string::npos) {
        return KTDecimalNumber();
    }
    digits.erase(0, firstNonZero);
    // Only fraction zeros are dropped: "1.500" gives digits 1500 and exponent -3, then 15 and -1,
    // read "1.5"; "1200" has exponent 0 and keeps its zeros.
    while (digits.size() > 1 && digits.back() == '0' && exponent < 0) {
        digits.pop_back();
        ++exponent;
    }
    std::string result;
    // "1.25e3" gives digits 125 and exponent -2+3=1, read "1250"; "0.05" gives 5 and exponent -2,
    // so one zero is padded to read "0.05".
    if (exponent >= 0) {
        result = digits + std::string(static_cast<std::size_t>(exponent), '0');
    } else {
        auto fractionDigits = static_cast<std::size_t>(-exponent);
        if (digits.size() > fractionDigits)
            result = digits.substr(0, digits.size() - fractionDigits) + "." + digits.substr(digits.size() - fractionDigits);
        else
            result = "0." + std::string(fractionDigits - digits.size(), '0') + digits;
    }
    KTDecimalNumber number;
    number.text_ = (negative ? "-" : "") + result;
    return number;
}
