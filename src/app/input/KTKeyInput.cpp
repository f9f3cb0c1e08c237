/*
 * Keeps the text being typed while the keyboard shows. The window feeds keys through insertText
 * and deleteBackward, and both do nothing until showKeyboardAndLoadText has run. Each accepted
 * change sends the whole text to the delegate, and hiding sends the final text through
 * keyboardWillDismiss.
 */
#include "app/input/KTKeyInput.hpp"

#include "library/strings/KTStringUtilities.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHGLView.hpp"

#include <algorithm>
#include <vector>

void KTKeyInput::showKeyboardAndLoadText(const std::string& text, bool hideKeyboardWithReturnKey, bool clearPlaceholder)
{
    // No legal-character set, so every character is accepted.
    showKeyboardAndLoadText(text, hideKeyboardWithReturnKey, clearPlaceholder, std::nullopt);
}

void KTKeyInput::showKeyboardAndLoadText(const std::string& text, bool hideKeyboardWithReturnKey, bool clearPlaceholder,
                                         std::optional<std::string> legalCharacters)
{
    text_ = text;
    hideKeyboardWithReturnKey_ = hideKeyboardWithReturnKey;
    clearPlaceholderPending_ = clearPlaceholder;
    legalCharacters_ = std::move(legalCharacters);
    // Text input starts only when the keyboard goes from hidden to showing; a reload while showing
    // only replaces the text and the settings.
    if (!showing_) {
        showing_ = true;
        if (SHGLView* view = SHDirector::sharedDirector().view())
            view->startTextInput();
    }
}

bool KTKeyInput::hideKeyboardIfShowing()
{
    if (!showing_)
        return false;
    hideKeyboard();
    return true;
}

void KTKeyInput::hideKeyboard()
{
    showing_ = false;
    if (SHGLView* view = SHDirector::sharedDirector().view())
        view->stopTextInput();
    if (delegate_)
        delegate_->keyboardWillDismiss(text_);
}

bool KTKeyInput::isLegal(const std::string& typed) const
{
    if (!legalCharacters_)
        return true;
    // Comparison is by whole UTF-8 characters, not bytes, so a multibyte character is legal only
    // if it appears whole in the legal set.
    std::vector<std::string> legal = KTStringUtilities::charactersOfUTF8String(*legalCharacters_);
    for (const std::string& ch : KTStringUtilities::charactersOfUTF8String(typed))
        if (std::find(legal.begin(), legal.end(), ch) == legal.end())
            return false;
    return true;
}

void KTKeyInput::clearPlaceholderIfPending()
{
    if (clearPlaceholderPending_) {
        text_.clear();
        clearPlaceholderPending_ = false;
    }
}

void KTKeyInput::insertText(const std::string& typed)
{
    if (!showing_ || typed.empty())
        return;
    const bool hasLineBreak = typed.find_first_of("\r\n") != std::string::npos;
    const bool onlyLineBreaks = typed.find_first_not_of("\r\n") == std::string::npos;
    // Example: "ab\ncd\r\n" becomes "ab cd", with the empty piece between \r and \n skipped. The
    // joined text has no line break left, so the recursive call checks it for legality. A text
    // made only of line breaks falls through to the return-key handling.
    if (hideKeyboardWithReturnKey_ && hasLineBreak && !onlyLineBreaks) {
        // Pasted lines into a one-line text: they join with spaces, and the typing goes on.
        std::string joined;
        std::size_t start = 0;
        while (start < typed.size()) {
            std::size_t end = std::min(typed.find_first_of("\r\n", start), typed.size());
            if (end > start)
                joined += (joined.empty() ? "" : " ") + typed.substr(start, end - start);
            start = end + 1;
        }
        insertText(joined);
        return;
    }
    // Without hideKeyboardWithReturnKey, text holding a line break is added without the legality
    // check.
    if (typed.find('\n') != std::string::npos || typed.find('\r') != std::string::npos) {
        if (hideKeyboardWithReturnKey_) {
            hideKeyboard();
            if (delegate_)
                delegate_->keyboardReturnKeyWasPressed();
            return;
        }
        if (delegate_)
            delegate_->keyboardReturnKeyWasPressed();
    } else if (!isLegal(typed)) {
        return;
    }
    // The placeholder is cleared only once input is accepted, so refused text leaves the loaded
    // text selected.
    clearPlaceholderIfPending();
    text_ += typed;
    if (delegate_)
        delegate_->keyboardTextHasChanged(text_);
}

void KTKeyInput::deleteBackward()
{
    if (!showing_)
        return;
    clearPlaceholderIfPending();
    if (!text_.empty()) {
        std::vector<std::string> chars = KTStringUtilities::charactersOfUTF8String(text_);
        // The bytes of the last UTF-8 character are removed. Example: "aé" (3 bytes) becomes "a".
        text_.resize(text_.size() - chars.back().size());
    }
    // The delegate is told even when the text was already empty.
    if (delegate_)
        delegate_->keyboardTextHasChanged(text_);
}
