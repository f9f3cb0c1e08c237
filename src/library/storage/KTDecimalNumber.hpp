#pragma once

#include <optional>
#include <string>
#include <string_view>

// An exact decimal number, kept as its digits so that no binary rounding ever touches it.
// Stored in property lists as its plain decimal text ("-12.5", "0.001", "1200").
class KTDecimalNumber {
public:
    KTDecimalNumber() = default;

    // Parses decimal text with an optional sign, fraction and exponent ("1.25e3"); none when the
    // text is not a decimal number.
    static std::optional<KTDecimalNumber> fromString(std::string_view text);

    // The plain decimal text: no exponent, no superfluous zeros, "0" for zero.
    const std::string& stringValue() const { return text_; }

    bool operator==(const KTDecimalNumber&) const = default;

private:
    std::string text_ = "0";
};
