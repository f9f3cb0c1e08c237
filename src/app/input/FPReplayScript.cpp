/*
 * Parses an input script into FPReplayCommand values, one line per command, and reads a script
 * file. splitLine cuts a line into words, honouring double quotes and comments; kUsages names each
 * command and bounds its argument count; readArguments then checks and stores each kind's
 * arguments. Every fault stops parsing and reports the file name and line number. textForMessage
 * makes any text from the script or a path printable in those messages.
 */
#include "app/input/FPReplayScript.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Word {
    std::string text;
    bool quoted = false;
};

// Splits a line into words; answers false with the fault in `error`.
bool splitLine(const std::string& line, std::vector<Word>& words, std::string& error)
{
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // Spaces, tabs and carriage returns separate words, so lines with CRLF endings split the
        // same as plain ones.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A comment starts only where a word would; a '#' inside an unquoted word is part of it.
        if (c == '#')
            return true;
        Word word;
        if (c != '"') {
            // An unquoted word runs to the next blank, quotes included.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word.text += line[i++];
            words.push_back(std::move(word));
            continue;
        }
        // A quoted word keeps its quoted mark so commands can insist on or refuse quotes; "" gives
        // an empty quoted word.
        word.quoted = true;
        ++i;
        bool closed = false;
        while (i < line.size()) {
            char q = line[i++];
            if (q == '"') {
                closed = true;
                break;
            }
            if (q == '\\') {
                if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                    error = "only \\\" and \\\\ may follow a backslash";
                    return false;
                }
                q = line[i++];
            }
            word.text += q;
        }
        if (!closed) {
            error = "a quoted text has no closing quote";
            return false;
        }
        // The closing quote must be followed by a blank or the end of the line, so a"b" and "a"b
        // are both refused.
        if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            error = "a quoted text must stand alone";
            return false;
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool readNumber(const Word& word, double& value, std::string& error)
{
    const char* start = word.text.c_str();
    char* end = nullptr;
    value = std::strtod(start, &end);
    // The whole word must be taken by strtod, so "1x" fails while anything strtod reads in full,
    // hex included, passes; quoted words, infinities and NaN are refused.
    if (word.quoted || word.text.empty() || end != start + word.text.size() || !std::isfinite(value)) {
        error = "'" + FPReplayScript::textForMessage(word.text) + "' is not a number";
        return false;
    }
    return true;
}

bool readPoint(const Word& x, const Word& y, CGPoint& point, std::string& error)
{
    // y is read only when x succeeded, so the error names the first bad coordinate.
    return readNumber(x, point.x, error) && readNumber(y, point.y, error);
}

struct Usage {
    const char* name;
    FPReplayCommand::Kind kind;
    const char* arguments;
    // least and most bound the words after the command name; arguments is the usage shown when the
    // count is wrong.
    std::size_t least;
    std::size_t most;
};

constexpr Usage kUsages[] = {
    {"tap", FPReplayCommand::Kind::Tap, "X Y", 2, 2},
    {"doubletap", FPReplayCommand::Kind::DoubleTap, "X Y", 2, 2},
    {"drag", FPReplayCommand::Kind::Drag, "X1 Y1 X2 Y2 [STEPS]", 4, 5},
    {"rightclick", FPReplayCommand::Kind::RightClick, "X Y", 2, 2},
    {"wheel", FPReplayCommand::Kind::Wheel, "X Y AMOUNT", 3, 3},
    {"pinch", FPReplayCommand::Kind::Pinch, "X Y SCALE", 3, 3},
    {"key", FPReplayCommand::Kind::Key, "COMBO", 1, 1},
    {"text", FPReplayCommand::Kind::Text, "\"TEXT\"", 1, 1},
    {"drop", FPReplayCommand::Kind::Drop, "PATH X Y", 3, 3},
    {"wait", FPReplayCommand::Kind::Wait, "SECONDS", 1, 1},
    {"screenshot", FPReplayCommand::Kind::Screenshot, "FILE", 1, 1},
    {"buttons", FPReplayCommand::Kind::Buttons, "FILE", 1, 1},
    {"quit", FPReplayCommand::Kind::Quit, "nothing more", 0, 0},
};

bool readKeyCombo(const std::string& combo, FPReplayCommand& command, std::string& error)
{
    std::string rest = combo;
    // Lowercasing first lets Ctrl+S match; every part before the last '+' must be a modifier, for
    // example "Ctrl+Shift+S" gives control, shift and the key "s".
    std::transform(rest.begin(), rest.end(), rest.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    while (true) {
        auto plus = rest.find('+');
        if (plus == std::string::npos)
            break;
        std::string modifier = rest.substr(0, plus);
        bool* flag = modifier == "ctrl" || modifier == "control" ? &command.modifiers.control
                     : modifier == "shift"                        ? &command.modifiers.shift
                     : modifier == "alt"                          ? &command.modifiers.alt
                                                                  : nullptr;
        // An empty part, as in "ctrl++", is no modifier, so '+' itself can only be written as
        // "plus".
        if (!flag || *flag) {
            error = "'" + FPReplayScript::textForMessage(modifier) + "' in '" + FPReplayScript::textForMessage(combo) +
                    "' is not a modifier (ctrl, shift, alt), or comes twice";
            return false;
        }
        *flag = true;
        rest.erase(0, plus + 1);
    }
    if (!FPReplayScript::isKnownKeyName(rest)) {
        error = "'" + FPReplayScript::textForMessage(rest) + "' in '" + FPReplayScript::textForMessage(combo) +
                "' is not a key name";
        return false;
    }
    command.key = rest;
    return true;
}

// Fills the command from the words after its name; answers false with the fault in `error`.
bool readArguments(const std::vector<Word>& a, FPReplayCommand& command, std::string& error)
{
    using Kind = FPReplayCommand::Kind;
    // The count check in parse has already run, so every index used here is within the arguments.
    switch (command.kind) {
    case Kind::Tap:
    case Kind::DoubleTap:
    case Kind::RightClick: return readPoint(a[0], a[1], command.point, error);
    case Kind::Drag: {
        if (!readPoint(a[0], a[1], command.point, error) || !readPoint(a[2], a[3], command.to, error))
            return false;
        command.steps = FPReplayScript::kDefaultDragSteps;
        if (a.size() == 5) {
            double steps = 0;
            if (!readNumber(a[4], steps, error))
                return false;
            // Steps must be whole and in range: 2.5 and 0 are refused, and a missing count leaves
            // the default.
            if (steps != std::floor(steps) || steps < 1 || steps > FPReplayScript::kMaxDragSteps) {
                error = "the steps of a drag are a whole number from 1 to " + std::to_string(FPReplayScript::kMaxDragSteps);
                return false;
            }
            command.steps = static_cast<int>(steps);
        }
        return true;
    }
    case Kind::Wheel:
        if (!readPoint(a[0], a[1], command.point, error) || !readNumber(a[2], command.amount, error))
            return false;
        if (command.amount == 0) {
            error = "a wheel amount of 0 does nothing";
            return false;
        }
        return true;
    case Kind::Pinch:
        if (!readPoint(a[0], a[1], command.point, error) || !readNumber(a[2], command.amount, error))
            return false;
        if (command.amount <= 0 || command.amount > FPReplayScript::kMaxPinchScale) {
            error = "a pinch scale is above 0 and at most 20";
            return false;
        }
        return true;
    case Kind::Key: return readKeyCombo(a[0].text, command, error);
    case Kind::Text:
        // Only text asks for quotes; other commands take their words quoted or not, and numbers
        // refuse them.
        if (!a[0].quoted) {
            error = "the text goes in double quotes";
            return false;
        }
        command.text = a[0].text;
        return true;
    case Kind::Drop:
        // The path is stored as written, quoted or not, with no check of its own.
        command.text = a[0].text;
        return readPoint(a[1], a[2], command.point, error);
    case Kind::Wait:
        if (!readNumber(a[0], command.amount, error))
            return false;
        if (command.amount < 0 || command.amount > FPReplayScript::kMaxWaitSeconds) {
            error = "a wait is from 0 to 3600 seconds";
            return false;
        }
        return true;
    case Kind::Screenshot:
    case Kind::Buttons:
        command.text = a[0].text;
        // An empty quoted name is the only way to reach this.
        if (command.text.empty()) {
            error = std::string(command.kind == Kind::Screenshot ? "a screenshot" : "buttons") + " needs a file name";
            return false;
        }
        return true;
    case Kind::Quit: return true;
    }
    // Reached only for a kind value outside the enumeration.
    return true;
}

} // namespace

bool FPReplayScript::isKnownKeyName(const std::string& name)
{
    // These names are the same ones the replay player turns into key codes.
    static const char* const named[] = {"return", "enter", "escape", "delete", "backspace", "tab", "home", "end", "left",
                                        "right",  "up",    "down",   "plus",   "minus",     "equals", "space", "kp_enter"};
    if (name.size() == 1)
        return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
    return std::find(std::begin(named), std::end(named), name) != std::end(named);
}

std::optional<FPReplayScript> FPReplayScript::parse(const std::string& text, const std::string& name, std::string& error)
{
    FPReplayScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Lines are numbered from 1 for messages, blank and comment-only lines included.
    while (std::getline(lines, line)) {
        ++number;
        auto fail = [&](const std::string& what) {
            // The script name is escaped without a limit, then line number and fault follow, as
            // name:3: fault.
            error = textForMessage(name, std::string::npos) + ":" + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        std::vector<Word> words;
        std::string fault;
        if (!splitLine(line, words, fault))
            return fail(fault);
        if (words.empty())
            continue;
        const Usage* usage = nullptr;
        // The last matching usage wins, which does not matter while the names differ; a quoted
        // first word never names a command.
        for (const Usage& u : kUsages)
            if (!words[0].quoted && words[0].text == u.name)
                usage = &u;
        if (!usage)
            return fail("unknown command '" + textForMessage(words[0].text) + "'");
        std::vector<Word> arguments(words.begin() + 1, words.end());
        if (arguments.size() < usage->least || arguments.size() > usage->most)
            return fail(std::string(usage->name) + " takes " + usage->arguments);
        FPReplayCommand command;
        command.kind = usage->kind;
        command.line = number;
        if (!readArguments(arguments, command, fault))
            return fail(fault);
        script.commands_.push_back(std::move(command));
    }
    return script;
}

std::optional<FPReplayScript> FPReplayScript::readFromFile(const std::string& path, std::string& error)
{
    const std::string name = textForMessage(path, std::string::npos);
    // Opened without waiting (a FIFO must not hang the start), and checked as what was opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat file {};
    if (fd < 0 || ::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        error = name + ": cannot read the script";
        return std::nullopt;
    }
    std::string text;
    // The size is checked before reading and again as text grows, so a file that grows while read
    // is still stopped at the limit.
    bool tooLarge = static_cast<std::uint64_t>(file.st_size) > kMaxScriptBytes;
    bool failed = false;
    char buffer[65536];
    while (!tooLarge && !failed) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            // An interrupted read is retried; any other failure ends the loop.
            failed = errno != EINTR;
            continue;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        tooLarge = text.size() > kMaxScriptBytes;
    }
    ::close(fd);
    if (tooLarge) {
        error = name + ": the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return std::nullopt;
    }
    if (failed) {
        error = name + ": cannot read the script";
        return std::nullopt;
    }
    // The raw path is passed because parse escapes the name itself.
    return parse(text, path, error);
}

std::string FPReplayScript::textForMessage(const std::string& text, std::size_t limit)
{
    // Each well-formed, printable UTF-8 character is kept and every other byte becomes \xHH, so
    // "a\tb" becomes a\x09b.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The length of the well-formed UTF-8 character at i that is not a control character, or 0.
    auto printableCharacter = [&](std::size_t i) -> std::size_t {
        const unsigned char lead = byte(i);
        if (lead >= 0x20 && lead < 0x7F)
            return 1;
        const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4                                ? 4
                                                                                                 : 0;
        // A truncated or malformed sequence is escaped byte by byte, starting with its lead.
        if (length == 0 || i + length > text.size())
            return 0;
        for (std::size_t k = 1; k < length; ++k)
            if ((byte(i + k) & 0xC0) != 0x80)
                return 0;
        // U+0080 to U+009F are control characters too (a lone CSI starts an escape sequence).
        if (lead == 0xC2 && byte(i + 1) < 0xA0)
            return 0;
        return length;
    };
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        // limit counts output characters, an escaped byte counting as one: "abcdef" with a limit
        // of 3 gives abc..., while "abc" stays abc.
        if (characters >= limit)
            return out + "...";
        if (text[i] == '\\') {
            // Doubling the backslash keeps a real backslash apart from the \x escapes.
            out += "\\\\";
            ++i;
        } else if (const std::size_t length = printableCharacter(i)) {
            out.append(text, i, length);
            i += length;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte(i));
            out += escaped;
            ++i;
        }
    }
    return out;
}
