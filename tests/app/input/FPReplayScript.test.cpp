/*
 * Tests for FPReplayScript, which turns replay script text into a list of FPReplayCommand values,
 * or into no script and a "file:line: message" error. Table-driven tests feed one line per row to
 * parse, checking every command field for good lines and the exact message for bad ones. Other
 * tests check which line numbers commands get past comments, blank lines and CRLF endings, and how
 * readFromFile handles real, broken, unreadable and oversized files. The last test checks how
 * messages show control bytes, backslashes, UTF-8 and over-long words from the script.
 */
#include "app/input/FPReplayScript.hpp"

#include "app/AppTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace {

using Kind = FPReplayCommand::Kind;

// The one command of a script of that line.
FPReplayCommand onlyCommand(const std::string& line)
{
    std::string error;
    auto script = FPReplayScript::parse(line, "demo.txt", error);
    EXPECT_TRUE(script) << error;
    // A default command is returned on failure so the table loop keeps going and reports every bad
    // row, not just the first.
    if (!script || script->commands().size() != 1) {
        ADD_FAILURE() << "one command expected from: " << line;
        return {};
    }
    return script->commands()[0];
}

TEST(FPReplayScriptTest, GoodLinesGiveTheirCommands)
{
    // The three flags follow the field order of SHKeyModifiers; from the checks below, ctrl sets
    // only the second (control), ctrlShift the first two and alt only the third.
    const SHKeyModifiers none{}, ctrl{false, true, false}, ctrlShift{true, true, false}, alt{false, false, true};
    // Every row fills every field; fields a command does not use hold zero or empty, and the
    // checks require the parser to leave them so.
    struct Row {
        const char* name;
        const char* line;
        Kind kind;
        CGPoint point;
        CGPoint to;
        int steps;
        double amount;
        const char* key;
        SHKeyModifiers modifiers;
        const char* text;
    } rows[] = {
        {"Tap", "tap 10 20", Kind::Tap, {10, 20}, {}, 0, 0, "", none, ""},
        {"IndentedWithComment", "   doubletap 1.5 2   # twice", Kind::DoubleTap, {1.5, 2}, {}, 0, 0, "", none, ""},
        {"DragDefaultSteps", "drag 1 2 3 4", Kind::Drag, {1, 2}, {3, 4}, 10, 0, "", none, ""},
        {"DragWithSteps", "drag 1 2 300 400 25", Kind::Drag, {1, 2}, {300, 400}, 25, 0, "", none, ""},
        {"RightClick", "rightclick 5 6", Kind::RightClick, {5, 6}, {}, 0, 0, "", none, ""},
        {"WheelPreciseOut", "wheel 100 200 -1.5", Kind::Wheel, {100, 200}, {}, 0, -1.5, "", none, ""},
        {"Pinch", "pinch 300 300 0.5", Kind::Pinch, {300, 300}, {}, 0, 0.5, "", none, ""},
        {"KeyRedo", "key ctrl+shift+z", Kind::Key, {}, {}, 0, 0, "z", ctrlShift, ""},
        {"KeyNamesAnyCase", "key Delete", Kind::Key, {}, {}, 0, 0, "delete", none, ""},
        {"KeyPlusAfterCtrl", "key ctrl+plus", Kind::Key, {}, {}, 0, 0, "plus", ctrl, ""},
        {"KeyAltDigit", "key alt+0", Kind::Key, {}, {}, 0, 0, "0", alt, ""},
        {"TextWithEscapes", R"(text "say \"hi\" \\ there # not a comment")", Kind::Text, {}, {}, 0, 0, "", none,
         R"(say "hi" \ there # not a comment)"},
        {"DropQuotedPath", R"(drop "/tmp/my plan.png" 10 20)", Kind::Drop, {10, 20}, {}, 0, 0, "", none, "/tmp/my plan.png"},
        {"Wait", "wait 0.5", Kind::Wait, {}, {}, 0, 0.5, "", none, ""},
        {"Screenshot", "screenshot shots/out.png", Kind::Screenshot, {}, {}, 0, 0, "", none, "shots/out.png"},
        {"Buttons", "buttons \"shots/room menu.txt\"", Kind::Buttons, {}, {}, 0, 0, "", none, "shots/room menu.txt"},
        {"Quit", "quit", Kind::Quit, {}, {}, 0, 0, "", none, ""},
    };
    for (const Row& row : rows) {
        // SCOPED_TRACE adds the row name to any failure in this pass, so a failed check points to
        // its table row.
        SCOPED_TRACE(row.name);
        FPReplayCommand c = onlyCommand(row.line);
        EXPECT_EQ(c.kind, row.kind);
        // Each parsed text is a single line, so every command is numbered 1.
        EXPECT_EQ(c.line, 1);
        EXPECT_EQ(c.point, row.point);
        EXPECT_EQ(c.to, row.to);
        EXPECT_EQ(c.steps, row.steps);
        // An exact comparison works because each amount here (-1.5, 0.5) can be stored exactly as
        // a double.
        EXPECT_EQ(c.amount, row.amount);
        EXPECT_EQ(c.key, row.key);
        // The flags are checked one by one so a failure names the flag that differs.
        EXPECT_EQ(c.modifiers.control, row.modifiers.control);
        EXPECT_EQ(c.modifiers.shift, row.modifiers.shift);
        EXPECT_EQ(c.modifiers.alt, row.modifiers.alt);
        EXPECT_EQ(c.text, row.text);
    }
}

TEST(FPReplayScriptTest, ABadLineFailsTheWholeScriptNamingFileAndLine)
{
    struct Row {
        const char* name;
        const char* line;
        const char* message;
    } rows[] = {
        {"UnknownCommand", "jump 1 2", "unknown command 'jump'"},
        {"QuotedCommand", "\"tap\" 1 2", "unknown command 'tap'"},
        {"TooFewNumbers", "tap 1", "tap takes X Y"},
        {"TooManyNumbers", "tap 1 2 3", "tap takes X Y"},
        {"NotANumber", "tap one 2", "'one' is not a number"},
        {"NotFinite", "rightclick 1 inf", "'inf' is not a number"},
        {"NumberWithTail", "wheel 1 2 3x", "'3x' is not a number"},
        {"NoSteps", "drag 1 2 3 4 0", "the steps of a drag are a whole number from 1 to 1000"},
        {"FractionOfSteps", "drag 1 2 3 4 2.5", "the steps of a drag are a whole number from 1 to 1000"},
        {"WheelOfNothing", "wheel 1 2 0", "a wheel amount of 0 does nothing"},
        {"PinchToNothing", "pinch 1 2 0", "a pinch scale is above 0 and at most 20"},
        {"PinchInsideOut", "pinch 1 2 -1", "a pinch scale is above 0 and at most 20"},
        {"KeyWithoutKey", "key ctrl+", "'' in 'ctrl+' is not a key name"},
        {"UnknownModifier", "key hyper+z", "'hyper' in 'hyper+z' is not a modifier (ctrl, shift, alt), or comes twice"},
        {"ModifierTwice", "key ctrl+ctrl+z", "'ctrl' in 'ctrl+ctrl+z' is not a modifier (ctrl, shift, alt), or comes twice"},
        {"UnknownKey", "key f13", "'f13' in 'f13' is not a key name"},
        {"TextUnquoted", "text hello", "the text goes in double quotes"},
        {"TextTwoWords", "text hello there", "text takes \"TEXT\""},
        {"TextUnclosed", "text \"hello", "a quoted text has no closing quote"},
        {"TextBadEscape", R"(text "a\nb")", "only \\\" and \\\\ may follow a backslash"},
        {"QuoteGluedToWord", R"(text "a"b)", "a quoted text must stand alone"},
        {"DropWithoutPlace", "drop /tmp/a.png", "drop takes PATH X Y"},
        {"WaitBackwards", "wait -1", "a wait is from 0 to 3600 seconds"},
        {"ScreenshotNameless", "screenshot \"\"", "a screenshot needs a file name"},
        {"QuitWithWords", "quit now", "quit takes nothing more"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        // Good lines, a comment and a blank line before it: the fault is on line 4.
        std::string text = std::string("tap 1 1\n# a comment\n\n") + row.line + "\nquit\n";
        // A failed parse returns a false script and prefixes its message with the name passed in
        // and the line number.
        EXPECT_FALSE(FPReplayScript::parse(text, "demo.txt", error));
        EXPECT_EQ(error, std::string("demo.txt:4: ") + row.message);
    }
}

TEST(FPReplayScriptTest, CommentsAndBlankLinesAreSkippedAndTheCommandsKeepTheirLines)
{
    std::string error;
    auto script = FPReplayScript::parse("# start\r\n\r\ntap 1 2\r\n   \n\t# indented comment\nkey escape # close\nquit", "s", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands().size(), 3u);
    EXPECT_EQ(script->commands()[0].line, 3);
    EXPECT_EQ(script->commands()[1].line, 6);
    EXPECT_EQ(script->commands()[1].key, "escape");
    EXPECT_EQ(script->commands()[2].line, 7);
}

// TestHome supplies home() as a folder to write test files into.
class FPReplayScriptFileTest : public TestHome {};

TEST_F(FPReplayScriptFileTest, FilesAreReadWholeAndMissingOnesNamed)
{
    std::string path = home() + "/script.txt";
    writeText(path, "tap 1 2\nwait 1\n");
    std::string error;
    auto script = FPReplayScript::readFromFile(path, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->commands().size(), 2u);

    // The same path is rewritten, and the error names the file by the path that was read.
    writeText(path, "tap 1 2\nwait soon\n");
    EXPECT_FALSE(FPReplayScript::readFromFile(path, error));
    EXPECT_EQ(error, path + ":2: 'soon' is not a number");

    // A FIFO is refused at once (no writer ever comes), like a folder and a missing file.
    const std::string fifo = home() + "/fifo";
    // mode 0600 lets only the owner read and write the FIFO; the test stops here if it cannot be
    // created.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A missing file, a folder and a FIFO all give the same message with no line number.
    for (const std::string& unreadable : {home() + "/missing.txt", home(), fifo}) {
        EXPECT_FALSE(FPReplayScript::readFromFile(unreadable, error));
        EXPECT_EQ(error, unreadable + ": cannot read the script");
    }

    // One byte over the limit, and all "#", so the text would parse as a single comment; only the
    // size check can refuse it.
    writeText(path, std::string(FPReplayScript::kMaxScriptBytes + 1, '#'));
    EXPECT_FALSE(FPReplayScript::readFromFile(path, error));
    EXPECT_EQ(error, path + ": the script is larger than " + std::to_string(FPReplayScript::kMaxScriptBytes) + " bytes");
}

// What a message repeats of a script reaches a terminal: no escape sequence gets through whole,
// and a long word is cut.
TEST(FPReplayScriptTest, ErrorsRepeatTheScriptCutAndEscaped)
{
    struct Row {
        const char* name;
        std::string line;
        std::string error;
    } rows[] = {
        {"an escape sequence", "\x1b]0;owned\x07 1 2", "demo.txt:1: unknown command '\\x1B]0;owned\\x07'"},
        {"an 8-bit CSI and a lone byte", "wait 9\xC2\x9B" "2J\xFF", "demo.txt:1: '9\\xC2\\x9B2J\\xFF' is not a number"},
        {"a backslash and UTF-8 letters", "key ctrl+\xC3\xA9\\", "demo.txt:1: 'é\\\\' in 'ctrl+é\\\\' is not a key name"},
        {"a long word", "tap " + std::string(500, 'x') + " 2",
         "demo.txt:1: '" + std::string(FPReplayScript::kLongestEchoedText, 'x') + "...' is not a number"},
    };
    for (const Row& row : rows) {
        std::string error;
        // There is no SCOPED_TRACE in this loop, so the row name is streamed into each check.
        EXPECT_FALSE(FPReplayScript::parse(row.line, "demo.txt", error)) << row.name;
        EXPECT_EQ(error, row.error) << row.name;
    }
}

} // namespace
