#pragma once

#include <optional>
#include <string>

// Hears what the user types into the invisible key input.
class KTKeyInputDelegate {
public:
    virtual ~KTKeyInputDelegate() = default;
    virtual void keyboardTextHasChanged(const std::string& text) = 0;
    virtual void keyboardWillDismiss(const std::string& text) = 0;
    virtual void keyboardReturnKeyWasPressed() = 0;
};

// The invisible text entry: while showing it takes the window's text input (SDL text events,
// so input methods work) and keeps the text being typed. Rules:
//   - Typed text containing a newline counts as the return key: the delegate hears
//     keyboardReturnKeyWasPressed. With hideKeyboardWithReturnKey (a one-line text) the keyboard
//     hides first (keyboardWillDismiss with the text) and the typed text is dropped; without, it
//     is added. Into a one-line text, pasted text that holds more than line breaks is added with
//     each line break as a space, so no line break ever reaches it.
//   - Typed text with a character outside the legal characters is refused whole.
//   - With clearPlaceholder, the first accepted key or delete empties the loaded text first.
//   - Delete removes the last character.
//   - Every change sends the whole text to keyboardTextHasChanged.
// Autocorrection does not exist here. Typing while hidden changes nothing.
class KTKeyInput {
public:
    // The delegate owns the key input and outlives it.
    explicit KTKeyInput(KTKeyInputDelegate* delegate) : delegate_(delegate) {}

    // Loads the text and shows the keyboard; every character is legal.
    void showKeyboardAndLoadText(const std::string& text, bool hideKeyboardWithReturnKey, bool clearPlaceholder);
    // As above; legalCharacters (UTF-8, each character allowed) or none for all.
    void showKeyboardAndLoadText(const std::string& text, bool hideKeyboardWithReturnKey, bool clearPlaceholder,
                                 std::optional<std::string> legalCharacters);
    // Hides the keyboard if it shows (the delegate hears keyboardWillDismiss); answers whether it
    // was showing.
    bool hideKeyboardIfShowing();

    // From the window: typed text (a return key arrives as "\n") and the delete key.
    void insertText(const std::string& typed);
    void deleteBackward();

    bool isShowing() const { return showing_; }
    // The loaded text is still whole selected: the first key or delete replaces it.
    bool wholeTextSelected() const { return showing_ && clearPlaceholderPending_; }
    const std::string& text() const { return text_; }

private:
    bool isLegal(const std::string& typed) const;
    void clearPlaceholderIfPending();
    void hideKeyboard();

    KTKeyInputDelegate* delegate_;
    std::string text_;
    bool showing_ = false;
    bool hideKeyboardWithReturnKey_ = false;
    bool clearPlaceholderPending_ = false;
    std::optional<std::string> legalCharacters_;
};
