/*
 * Converts between XML property-list text and KTPlistValue trees. Reading parses the whole buffer
 * in place with pugixml. Reader::convert then walks the elements depth-first, building values and
 * detaching each converted element from the document. Element text is cleaned by the same
 * appendText rule the writer uses, so reading and writing agree on what text can hold. Writing
 * goes through Writer, which appends one element per line into one string; serialize wraps that
 * string in the declaration, DOCTYPE and plist root. The file functions apply kMaxFileBytes on
 * both sides, so nothing is written that the reader would refuse.
 */
#include "library/storage/KTPlistXML.hpp"

#include "library/storage/KTAtomicFile.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace KTPlistXML {

namespace {

// Declared ahead because cleanText in the reading section reuses the writer's cleaning.
void appendText(std::string& out, std::string_view text, bool escapeMarkup);

// ---------------------------------------------------------------------------------------------
// Reading

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Strips only the four XML whitespace characters from both ends. Any other control character
// stays, so a number padded with one fails to parse.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isXmlSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isXmlSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// All character data of an element, CDATA sections included, in document order. The parser keeps
// an element's first text as the element's own value (a node fewer for every key and number), and
// any later text and CDATA as children.
std::string textOf(const pugi::xml_node& node)
{
    std::string text = node.value();
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    return text;
}

// The character data of a leaf element. Without comments and processing instructions in the
// tree (they are not parsed), a leaf is text alone, CDATA alone, or a mixture.
std::string_view rawTextOf(const pugi::xml_node& node, std::string& scratch)
{
    // Returns a view into the parsed buffer whenever no joining is needed. Only mixed content is
    // copied, into the caller's scratch, and that view is valid only until scratch is next
    // assigned.
    pugi::xml_node first = node.first_child();
    // No children: all the text is the embedded value, which is empty for an empty element.
    if (!first)
        return node.value();
    // A lone CDATA child with no embedded text before it is also returned without copying.
    if (!*node.value() && !first.next_sibling() && first.type() == pugi::node_cdata)
        return first.value();
    scratch = textOf(node);
    return scratch;
}

// Element names compared without calling into the C library: they are short and known.
template <std::size_t N>
bool nameIs(const char* name, const char (&expected)[N])
{
    // Compares N characters including the terminating null of expected, so the match is exact:
    // "dictionary" fails at index 4, where "dict" has its null. A shorter name differs at its own
    // null, so reading never runs past it.
    for (std::size_t i = 0; i < N; ++i)
        if (name[i] != expected[i])
            return false;
    return true;
}

// Accepts optional whitespace, an optional '+', an optional '-', and decimal digits or 0x/0X hex
// digits. The digits must fill the rest of the text.
bool parseInteger(std::string_view text, std::int64_t& out)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    int base = 10;
    // Requires more than two characters, so "0x" alone stays base 10; from_chars then reads only
    // the "0", and the end check refuses it.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty())
        return false;
    std::uint64_t magnitude = 0;
    // Unsigned from_chars refuses a second sign, and it reports a magnitude above 64 bits as an
    // error, which is refused below.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (ec != std::errc() || end != digits.data() + digits.size())
        return false;
    if (negative) {
        // Allows a magnitude of exactly 2^63, so "-9223372036854775808" reads as the minimum
        // int64. One more is refused.
        if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1)
            return false;
        // Negates in unsigned arithmetic, which wraps, and converts with C++20's modular rule.
        // This avoids negating an int64 that cannot hold 2^63.
        out = static_cast<std::int64_t>(0 - magnitude);
    } else {
        // Unsigned values above the signed range keep their bits, as they were written.
        out = static_cast<std::int64_t>(magnitude);
    }
    return true;
}

// The sign is removed here because from_chars does not accept a leading '+'. The value is negated
// at the end. from_chars also accepts "inf", "infinity" and "nan", so formatReal's "+infinity",
// "-infinity" and "nan" read back.
bool parseReal(std::string_view text, double& out)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The number must use the whole text: "1.5x" is refused.
    if (end != text.data() + text.size())
        return false;
    if (ec == std::errc::result_out_of_range) {
        // Too large becomes infinity, too small becomes zero, as strtod would answer.
        out = std::strtod(std::string(text).c_str(), nullptr);
    } else if (ec != std::errc()) {
        return false;
    }
    if (negative)
        out = -out;
    return true;
}

// True when every byte is ASCII printable, tab, newline or carriage return. Such text passes
// through appendText without escaping unchanged, which lets cleanText skip the copy.
bool isPlainText(std::string_view text)
{
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r'))
            return false;
    }
    return true;
}

// Text as the tree keeps it: unchanged when plain, else cleaned as the writer would write it.
std::string cleanText(std::string_view text)
{
    if (isPlainText(text))
        return std::string(text);
    std::string out;
    // Each replaced byte becomes three, so the cleaned text can outgrow its input; the extra room
    // only delays a reallocation.
    out.reserve(text.size() + 8);
    appendText(out, text, false);
    return out;
}

// Counts element children only, skipping whitespace text. The result sizes reserves: the full
// count for an array, half of it for a dictionary's key and value pairs.
std::size_t countElements(const pugi::xml_node& node)
{
    std::size_t count = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        count += child.type() == pugi::node_element;
    return count;
}

// Holds the first failure reason and a scratch string shared by every leaf conversion of one
// document.
struct Reader {
    std::string error;
    std::string scratch;

    // Keeps the first reason only. It always returns false, so a caller can write return
    // fail(...).
    bool fail(std::string why)
    {
        if (error.empty())
            error = std::move(why);
        return false;
    }

    // A converted element leaves the document: the parser's nodes are allocated in document order,
    // so the memory of what has been converted goes back for the tree being built.
    static void release(pugi::xml_node node) { node.parent().remove_child(node); }

    // Dispatches on the first letter, then on the whole name. Depth is 1 at the root, so with
    // kMaxDepth 200 an element at level 201 fails.
    bool convert(const pugi::xml_node& node, int depth, KTPlistValue& out)
    {
        if (depth > kMaxDepth)
            return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        const char* name = node.name();
        switch (name[0]) {
        case 'd':
            if (nameIs(name, "dict"))
                return convertDictionary(node, depth, out);
            if (nameIs(name, "date")) {
                // Dates are trimmed here. Integers and reals are trimmed inside their parsers, and
                // base64 skips whitespace anywhere.
                auto date = parseDate(trimmed(rawTextOf(node, scratch)));
                if (!date)
                    return fail("malformed date");
                out = KTPlistValue(*date);
                return true;
            }
            if (nameIs(name, "data")) {
                auto data = decodeBase64(rawTextOf(node, scratch));
                if (!data)
                    return fail("malformed base64 data");
                out = KTPlistValue(std::move(*data));
                return true;
            }
            break;
        case 'a':
            if (nameIs(name, "array")) {
                KTPlistArray array;
                array.reserve(countElements(node));
                // next is taken before converting because release removes child from the sibling
                // list.
                for (pugi::xml_node child = node.first_child(); child;) {
                    pugi::xml_node next = child.next_sibling();
                    if (child.type() == pugi::node_element) {
                        array.emplace_back();
                        if (!convert(child, depth + 1, array.back()))
                            return false;
                        // Released only after a successful conversion; on failure the whole
                        // document is discarded anyway.
                        release(child);
                    }
                    child = next;
                }
                out = KTPlistValue(std::move(array));
                return true;
            }
            break;
        case 's':
            if (nameIs(name, "string")) {
                // String text is not trimmed. Its only change is cleanText's replacement of bytes
                // that XML text cannot carry.
                out = KTPlistValue(cleanText(rawTextOf(node, scratch)));
                return true;
            }
            break;
        case 'i':
            if (nameIs(name, "integer")) {
                std::int64_t value = 0;
                if (!parseInteger(rawTextOf(node, scratch), value))
                    return fail("malformed integer");
                out = KTPlistValue(value);
                return true;
            }
            break;
        case 'r':
            if (nameIs(name, "real")) {
                double value = 0;
                if (!parseReal(rawTextOf(node, scratch), value))
                    return fail("malformed real");
                out = KTPlistValue(value);
                return true;
            }
            break;
        case 't':
            if (nameIs(name, "true")) {
                out = KTPlistValue(true);
                return true;
            }
            break;
        case 'f':
            if (nameIs(name, "false")) {
                out = KTPlistValue(false);
                return true;
            }
            break;
        default:
            break;
        }
        // Any other name fails, including key outside a dictionary and a nested plist.
        return fail(std::string("unknown element <") + name + ">");
    }

    // Walks element children as key and value pairs, skipping the whitespace text between them. An
    // empty dict gives an empty dictionary.
    bool convertDictionary(const pugi::xml_node& node, int depth, KTPlistValue& out)
    {
        KTPlistDictionary dictionary;
        dictionary.reserve(countElements(node) / 2);
        pugi::xml_node child = node.first_child();
        auto nextElement = [](pugi::xml_node n) {
            while (n && n.type() != pugi::node_element)
                n = n.next_sibling();
            return n;
        };
        for (child = nextElement(child); child; child = nextElement(child)) {
            // Fails on two values in a row, or on a value with no key before it.
            if (!nameIs(child.name(), "key"))
                return fail("dictionary entry without a key");
            std::string mixedKey; // used only when the key's text is split into several parts
            // The key has its own scratch because converting the value reuses reader.scratch,
            // which would overwrite a key held there.
            std::string_view key = rawTextOf(child, mixedKey);
            pugi::xml_node valueNode = nextElement(child.next_sibling());
            // A key followed by another key, or by nothing, fails.
            if (!valueNode || nameIs(valueNode.name(), "key"))
                return fail("key '" + std::string(key) + "' without a value");
            KTPlistValue value;
            if (!convert(valueNode, depth + 1, value))
                return false;
            // A key with uncarriable bytes is cleaned. Two keys that differ only in such bytes
            // become the same key.
            if (isPlainText(key))
                dictionary.set(key, std::move(value));
            else
                dictionary.set(cleanText(key), std::move(value));
            // Taken before the pair is released, for the same reason as in the array loop.
            pugi::xml_node next = valueNode.next_sibling();
            release(child);
            release(valueNode);
            child = next;
        }
        out = KTPlistValue(std::move(dictionary));
        return true;
    }
};

// Reports pugixml's own description for malformed XML. A plist root is stepped into, to its first
// element child, and any later siblings are ignored. A document whose root is not plist is
// converted from that root, so a bare dict also reads.
std::optional<KTPlistValue> convertDocument(pugi::xml_document& doc, const pugi::xml_parse_result& result,
                                            std::string* error)
{
    if (!result) {
        if (error)
            *error = std::string("not well-formed XML: ") + result.description();
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    if (root && std::strcmp(root.name(), "plist") == 0) {
        root = root.first_child();
        while (root && root.type() != pugi::node_element)
            root = root.next_sibling();
    }
    // Reached for an empty plist, or a plist holding only text.
    if (!root) {
        if (error)
            *error = "no property list in the document";
        return std::nullopt;
    }
    Reader reader;
    KTPlistValue value;
    if (!reader.convert(root, 1, value)) {
        if (error)
            *error = reader.error;
        return std::nullopt;
    }
    return value;
}

// parse_embed_pcdata stores an element's first text in the element itself, which is the layout
// textOf and rawTextOf read. parse_ws_pcdata_single keeps whitespace-only text that is an
// element's only child, so a string holding one space reads as a space, not as empty.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

// ---------------------------------------------------------------------------------------------
// Writing

// Appends text, replacing invalid UTF-8 and the characters that XML 1.0 cannot carry with U+FFFD;
// with escapeMarkup the markup characters are escaped as XML character data needs. The reader
// cleans text the same way, so that a tree read from any file writes back to a file that reads
// back to the same tree (two keys that differ only in unreadable bytes become one key on reading,
// never on writing).
void appendText(std::string& out, std::string_view text, bool escapeMarkup)
{
    static const char kReplacement[] = "\xEF\xBF\xBD";
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Runs of plain characters are copied at once.
        std::size_t start = i;
        // The run stops at control bytes, at any byte from 0x80 up and, when escaping, at the
        // three markup characters. Each stopped byte is handled on its own below.
        while (i < n && s[i] >= 0x20 && s[i] < 0x80 && (!escapeMarkup || (s[i] != '&' && s[i] != '<' && s[i] != '>')))
            ++i;
        out.append(text.data() + start, i - start);
        if (i >= n)
            break;
        unsigned char c = s[i];
        // Reached only with escapeMarkup; without it, these characters stay inside the plain run.
        if (c == '&') { out += "&amp;"; ++i; continue; }
        if (c == '<') { out += "&lt;"; ++i; continue; }
        if (c == '>') { out += "&gt;"; ++i; continue; }
        if (c < 0x20) {
            // A literal carriage return in content is turned into a newline by XML end-of-line
            // handling, so the writer emits it as a character reference. The reader's cleaning
            // keeps it as it is.
            if (c == '\t' || c == '\n')
                out += static_cast<char>(c);
            else if (c == '\r')
                out += escapeMarkup ? "&#13;" : "\r";
            else
                out += kReplacement;
            ++i;
            continue;
        }
        // A multi-byte sequence: check it is well-formed, shortest-form and not a surrogate.
        std::size_t length = 0;
        std::uint32_t code = 0;
        // C0 and C1 could only start overlong two-byte forms, and leads above F4 exceed U+10FFFF.
        // Continuation bytes used as leads keep length 0 and are invalid.
        if (c >= 0xC2 && c <= 0xDF) { length = 2; code = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { length = 3; code = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { length = 4; code = c & 0x07; }
        // A sequence cut short by the end of the text is invalid.
        bool valid = length > 0 && i + length <= n;
        for (std::size_t k = 1; valid && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (s[i + k] & 0x3F);
        }
        if (valid) {
            // Refuses overlong three- and four-byte forms, values past U+10FFFF, surrogates, and
            // U+FFFE and U+FFFF. For example, ED A0 80 decodes to D800 and is replaced.
            if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
                (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
                valid = false;
        }
        if (!valid) {
            // Only the lead byte is replaced, and scanning resumes at the next byte. E2 82
            // followed by 'A' therefore gives two replacements and then 'A'.
            out += kReplacement;
            ++i;
            continue;
        }
        out.append(text.data() + i, length);
        i += length;
    }
}

void appendEscaped(std::string& out, std::string_view text) { appendText(out, text, true); }

// One element a line, without indentation: a plan's items sit ten levels deep, where the tabs
// alone made up a quarter of the file.
struct Writer {
    // The whole document, built in one string.
    std::string out;

    // Appends the value and a newline. writeInline is the form without the newline, so a container
    // closes its tag after its last child's line.
    void write(const KTPlistValue& value)
    {
        writeInline(value);
        out += '\n';
    }

    void writeInline(const KTPlistValue& value)
    {
        switch (value.kind()) {
        case KTPlistValue::Kind::Dictionary: {
            const KTPlistDictionary& d = *value.asDictionary();
            if (d.empty()) {
                out += "<dict/>";
                return;
            }
            // Each key takes one line, and its value, written through write, takes the following
            // lines.
            out += "<dict>\n";
            for (const auto& entry : d) {
                out += "<key>";
                appendEscaped(out, entry.key);
                out += "</key>\n";
                write(entry.value);
            }
            out += "</dict>";
            return;
        }
        case KTPlistValue::Kind::Array: {
            const KTPlistArray& a = *value.asArray();
            if (a.empty()) {
                out += "<array/>";
                return;
            }
            out += "<array>\n";
            for (const auto& element : a)
                write(element);
            out += "</array>";
            return;
        }
        case KTPlistValue::Kind::String:
            out += "<string>";
            appendEscaped(out, *value.asString());
            out += "</string>";
            return;
        case KTPlistValue::Kind::Integer: {
            char buffer[32];
            // 32 bytes hold the longest int64, the 20 characters of its minimum, so the conversion
            // cannot run out of room.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *value.asInteger());
            out += "<integer>";
            out.append(buffer, end);
            out += "</integer>";
            return;
        }
        case KTPlistValue::Kind::Real:
            out += "<real>";
            out += formatReal(*value.asReal());
            out += "</real>";
            return;
        case KTPlistValue::Kind::Boolean:
            out += *value.asBoolean() ? "<true/>" : "<false/>";
            return;
        case KTPlistValue::Kind::Date:
            out += "<date>";
            out += formatDate(*value.asDate());
            out += "</date>";
            return;
        case KTPlistValue::Kind::Data:
            out += "<data>";
            out += encodeBase64(*value.asData());
            out += "</data>";
            return;
        }
    }
};

// Standard base64 alphabet: 64 characters plus the terminating null, which neither encoder nor
// decoder reads.
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::optional<KTPlistValue> parse(std::string_view xml, std::string* error)
{
    // Copied because in-place parsing rewrites the buffer.
    std::string buffer(xml);
    return parseInPlace(buffer, error);
}

std::optional<KTPlistValue> parseInPlace(std::string& buffer, std::string* error)
{
    // Checked before parsing, so an oversized document never builds a tree.
    if (buffer.size() > kMaxFileBytes) {
        if (error)
            *error = "document is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    pugi::xml_document doc;
    // The document's names and values point into buffer; doc is destroyed at return, before the
    // caller's buffer.
    pugi::xml_parse_result result = doc.load_buffer_inplace(buffer.data(), buffer.size(), kParseOptions);
    return convertDocument(doc, result, error);
}

// Reserves 4096 bytes up front; larger trees grow the string as they go.
std::string serialize(const KTPlistValue& root)
{
    Writer writer;
    writer.out.reserve(4096);
    writer.out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                  "<plist version=\"1.0\">\n";
    writer.write(root);
    writer.out += "</plist>\n";
    return std::move(writer.out);
}

// The bytes read are parsed in place, so the file's text is not copied again.
std::optional<KTPlistValue> readFile(const std::string& path, std::string* error)
{
    std::string buffer;
    if (!KTAtomicFile::read(path, buffer, kMaxFileBytes, error))
        return std::nullopt;
    return parseInPlace(buffer, error);
}

bool writeFileAtomically(const std::string& path, const KTPlistValue& root, std::string* error)
{
    // The whole document is built first, so its size is known before the file is touched.
    std::string document = serialize(root);
    // A file the reader would refuse is never written: the file already there stays whole.
    if (document.size() > kMaxFileBytes) {
        if (error)
            *error = "the document would be " + std::to_string(document.size()) + " bytes, more than the " +
                     std::to_string(kMaxFileBytes) + " that can be read back";
        return false;
    }
    return KTAtomicFile::write(path, document, error);
}

// 17 significant digits are enough for any double to read back as the same value; 0.1 is written
// as 0.10000000000000001. NaN is written without its sign.
std::string formatReal(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "+infinity" : "-infinity";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, end);
}

std::string formatDate(KTPlistDate date)
{
    using namespace std::chrono;
    // Flooring drops any fraction. It also works before the epoch: one second before it floors to
    // the previous day, with time 23:59:59.
    auto seconds = floor<std::chrono::seconds>(date);
    auto days = floor<std::chrono::days>(seconds);
    year_month_day ymd{days};
    hh_mm_ss<std::chrono::seconds> time{seconds - days};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

std::optional<KTPlistDate> parseDate(std::string_view text)
{
    // YYYY-MM-DDTHH:MM:SS, optional fraction, then Z (UTC) or a +HH:MM / -HH:MM offset.
    auto number = [&](std::size_t at, std::size_t digits, int& out) {
        // Fails a field that would run past the end of the text.
        if (at + digits > text.size())
            return false;
        auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + digits, out);
        return ec == std::errc() && end == text.data() + at + digits;
    };
    int year, month, day, hour, minute, second;
    // The separators sit at fixed positions 4, 7, 10, 13 and 16, so every field has its exact
    // width.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) || !number(11, 2, hour) ||
        !number(14, 2, minute) || !number(17, 2, second))
        return std::nullopt;
    using namespace std::chrono;
    year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                       std::chrono::day{static_cast<unsigned>(day)}};
    // A seconds value of 60 is accepted and adds a full minute.
    if (!ymd.ok() || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    std::size_t at = 19;
    nanoseconds fraction{0};
    if (at < text.size() && text[at] == '.') {
        ++at;
        // The first digit counts 10^8 ns. Digits past the ninth add nothing, because scale has
        // reached 0. For example, ".25" gives 200,000,000 + 50,000,000 = 250,000,000 ns. A dot
        // with no digits gives zero.
        std::int64_t scale = 100000000;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            fraction += nanoseconds((text[at] - '0') * scale);
            scale /= 10;
            ++at;
        }
    }
    minutes offset{0};
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int oh, om;
        // Accepts "+05:30" as well as "+0530": the colon, if any, sits three places after the
        // sign.
        bool colon = at + 3 < text.size() && text[at + 3] == ':';
        if (!number(at + 1, 2, oh) || !number(at + (colon ? 4 : 3), 2, om))
            return std::nullopt;
        // The offset is subtracted below, turning local time into UTC: 10:00 at +02:00 becomes
        // 08:00Z.
        offset = minutes(oh * 60 + om) * (text[at] == '-' ? -1 : 1);
        at += colon ? 6 : 5;
    } else {
        return std::nullopt;
    }
    // Trailing characters are refused.
    if (at != text.size())
        return std::nullopt;
    sys_seconds whole = sys_days{ymd} + hours(hour) + minutes(minute) + seconds(second) - offset;
    // The clock counts nanoseconds in 64 bits (the years 1678 to 2261): a date beyond is taken as
    // the nearest one it can hold rather than wrapping round to the other end.
    constexpr sys_seconds earliest = sys_days{std::chrono::year{1678} / 1 / 1};
    constexpr sys_seconds latest = sys_days{std::chrono::year{2261} / 12 / 31};
    if (whole < earliest || whole > latest)
        return time_point_cast<system_clock::duration>(std::clamp(whole, earliest, latest));
    return time_point_cast<system_clock::duration>(whole + fraction);
}

// Each three bytes become four characters. A final single byte gives two characters and "==", and
// a final pair gives three characters and "=". For example, the single byte 0xFF gives "/w==".
std::string encodeBase64(const KTPlistData& data)
{
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += kBase64Alphabet[(v >> 6) & 63];
        out += kBase64Alphabet[v & 63];
    }
    if (i < data.size()) {
        std::uint32_t v = data[i] << 16;
        if (i + 1 < data.size())
            v |= data[i + 1] << 8;
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += i + 1 < data.size() ? kBase64Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<KTPlistData> decodeBase64(std::string_view text)
{
    // Built once; any byte outside the alphabet maps to -1.
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(kBase64Alphabet[i])] = i;
        return t;
    }();
    KTPlistData out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    bool padding = false;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (isXmlSpace(static_cast<char>(c)))
            continue;
        // '=' may appear anywhere, but any alphabet character after it fails. The number of '=' is
        // not checked.
        if (c == '=') {
            padding = true;
            continue;
        }
        if (padding || table[c] < 0)
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(table[c]);
        bits += 6;
        // A byte is emitted whenever eight bits have gathered, and fewer than eight left at the
        // end are dropped. "/w==" gives 12 bits, which yield one byte 0xFF and drop four zero
        // bits.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

} // namespace KTPlistXML
