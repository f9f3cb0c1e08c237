#pragma once

#include "library/storage/KTPlistValue.hpp"

#include <optional>
#include <string>
#include <string_view>

// XML property lists in the published form: the XML declaration and DOCTYPE, a <plist> root, one
// element a line (written without indentation; any is read), reals with 17 significant digits,
// ISO 8601 dates in UTC and base64 data.
//
// Plan files are outside input, so reading is bounded: files above kMaxFileBytes and trees nested
// deeper than kMaxDepth are refused as unreadable rather than parsed.
namespace KTPlistXML {

// A furnished room takes about 14 KB of plan file, so 64 MB holds some 4,500 of them, far more
// than the plan of a building has; loading costs up to about 25 times the file in memory (a
// wall and its outline are kept whole for every corner), so a larger cap let a crafted file of a
// quarter of a gigabyte take over 6 GB.
constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;
constexpr int kMaxDepth = 200;

// Parses a document; none (with a reason in `error`) when it is not a well-formed property list.
std::optional<KTPlistValue> parse(std::string_view xml, std::string* error = nullptr);
// Parses in place: the buffer is modified and must stay alive only for the duration of the call.
std::optional<KTPlistValue> parseInPlace(std::string& buffer, std::string* error = nullptr);

// Serialises a tree. Text that is not valid UTF-8, or holds characters XML cannot carry, is
// written with U+FFFD in their place, so the file always reads back.
std::string serialize(const KTPlistValue& root);

std::optional<KTPlistValue> readFile(const std::string& path, std::string* error = nullptr);
// Refuses (writing nothing) a document larger than kMaxFileBytes: it could not be read back.
bool writeFileAtomically(const std::string& path, const KTPlistValue& root, std::string* error = nullptr);

// The date text of the published form ("2026-12-16T07:51:28Z"), whole seconds in UTC.
std::string formatDate(KTPlistDate date);
std::optional<KTPlistDate> parseDate(std::string_view text);

std::string encodeBase64(const KTPlistData& data);
std::optional<KTPlistData> decodeBase64(std::string_view text);

// Writes a real as the published form does: general notation, 17 significant digits.
std::string formatReal(double value);

} // namespace KTPlistXML
