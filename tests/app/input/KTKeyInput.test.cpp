/*
 * Checks how KTKeyInput edits its text and what it tells its delegate in each typing session.
 * RecordingDelegate appends every callback, with the text it was given, to one log. Each KeyRow
 * loads text, applies its keys in order through insertText or deleteBackward, and then compares
 * the log, the final text and whether the keyboard still shows. A last test covers
 * hideKeyboardIfShowing on its own.
 */
#include "app/input/KTKeyInput.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

class RecordingDelegate : public KTKeyInputDelegate {
public:
    void keyboardTextHasChanged(const std::string& text) override { log += "changed:" + text + " "; }
    void keyboardWillDismiss(const std::string& text) override { log += "dismiss:" + text + " "; }
    void keyboardReturnKeyWasPressed() override { log += "return "; }
    std::string log;
};

// One typing session: what is loaded, the flags, the keys ("<" is delete), what the delegate
// hears, and the text and visibility afterwards.
struct KeyRow {
    const char* name;
    const char* loaded;
    // Whether a return dismisses the keyboard instead of being entered into the text.
    bool hideWithReturn;
    // Whether the loaded text is a placeholder that the first accepted key or delete replaces.
    bool clearPlaceholder;
    // Characters allowed in inserted text; with none, the rows accept anything.
    std::optional<std::string> legal;
    std::vector<std::string> keys;
    const char* heard;
    const char* textAfter;
    bool showingAfter;
};

// Makes gtest print a row by its name.
void PrintTo(const KeyRow& row, std::ostream* os) { *os << row.name; }

class KeyInputSemantics : public ::testing::TestWithParam<KeyRow> {};

TEST_P(KeyInputSemantics, DelegateHearsExactlyThis)
{
    const KeyRow& row = GetParam();
    RecordingDelegate delegate;
    KTKeyInput input(&delegate);
    input.showKeyboardAndLoadText(row.loaded, row.hideWithReturn, row.clearPlaceholder, row.legal);
    EXPECT_TRUE(input.isShowing());
    // Each key is one insertText call, so a key of several characters stands for a paste.
    for (const std::string& key : row.keys) {
        if (key == "<")
            input.deleteBackward();
        else
            input.insertText(key);
    }
    EXPECT_EQ(delegate.log, row.heard);
    EXPECT_EQ(input.text(), row.textAfter);
    EXPECT_EQ(input.isShowing(), row.showingAfter);
}

// Illegal input is refused whole: "2a" adds nothing although "2" alone is legal, and a refused key
// leaves the placeholder in place. A delete on empty text still reports, and a delete removes the
// whole two-byte UTF-8 é. With hiding, a return alone, even "\r\n", reports dismiss and then
// return and keeps the text. Inside a longer paste, each run of line breaks becomes one space and
// a final one is dropped.
INSTANTIATE_TEST_SUITE_P(
    Rows, KeyInputSemantics,
    ::testing::Values(KeyRow{"typingAppends", "Bed", false, false, std::nullopt, {"r", "m"}, "changed:Bedr changed:Bedrm ", "Bedrm", true},
                      KeyRow{"deleteRemovesTheLastCharacter", "Hall", false, false, std::nullopt, {"<", "<"}, "changed:Hal changed:Ha ", "Ha", true},
                      KeyRow{"deleteOnEmptyStillReports", "", false, false, std::nullopt, {"<"}, "changed: ", "", true},
                      KeyRow{"deleteRemovesAWholeUTF8Character", "Café", false, false, std::nullopt, {"<"}, "changed:Caf ", "Caf", true},
                      KeyRow{"placeholderClearedByTheFirstKey", "X", false, true, std::nullopt, {"A", "B"}, "changed:A changed:AB ", "AB", true},
                      KeyRow{"placeholderClearedByTheFirstDelete", "Untitled", false, true, std::nullopt, {"<", "<"}, "changed: changed: ", "", true},
                      KeyRow{"illegalTextIsRefusedWhole", "1", false, false, std::string("0123456789."), {"2a", "3", "x"}, "changed:13 ", "13", true},
                      KeyRow{"refusedKeyLeavesThePlaceholder", "0", false, true, std::string("0123456789"), {"a", "5"}, "changed:5 ", "5", true},
                      KeyRow{"returnHidesAndDropsTheText", "Den", true, false, std::nullopt, {"\n"}, "dismiss:Den return ", "Den", false},
                      KeyRow{"returnAloneInAPasteHides", "Den", true, false, std::nullopt, {"\r\n"}, "dismiss:Den return ", "Den", false},
                      KeyRow{"pastedLinesJoinIntoOneLine", "Den", true, false, std::nullopt, {" s\nRoom\r\n\n2\n"}, "changed:Den s Room 2 ", "Den s Room 2", true},
                      KeyRow{"returnWithoutHidingAddsTheText", "Den", false, false, std::nullopt, {"\n"}, "return changed:Den\n ", "Den\n", true},
                      KeyRow{"typingAfterHidingChangesNothing", "Den", true, false, std::nullopt, {"\n", "x", "<"}, "dismiss:Den return ", "Den", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers whether the keyboard was showing, and only the hide that found it showing reports
// dismiss with the current text.
TEST(KTKeyInput, HideKeyboardIfShowingAnswersWhetherItWasShowing)
{
    RecordingDelegate delegate;
    KTKeyInput input(&delegate);
    EXPECT_FALSE(input.hideKeyboardIfShowing());
    EXPECT_EQ(delegate.log, "");
    // Called with three arguments, leaving out the legal set.
    input.showKeyboardAndLoadText("Study", true, false);
    EXPECT_TRUE(input.hideKeyboardIfShowing());
    EXPECT_EQ(delegate.log, "dismiss:Study ");
    EXPECT_FALSE(input.hideKeyboardIfShowing());
}

} // namespace
