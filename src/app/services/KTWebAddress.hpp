#pragma once

#include <functional>
#include <string>

// Opening a web address with the user's browser (or mail program for "mailto:").
namespace KTWebAddress {

// Opens http, https and mailto addresses; anything else (a file, a program, a malformed address)
// is refused with a warning, so a link can never start a local program. Answers whether the
// address was handed to the desktop.
bool openWebAddress(const std::string& address);

// Replaces the desktop call that opens an address (tests); an empty function restores it.
void setOpenerForTesting(std::function<bool(const std::string&)> opener);

} // namespace KTWebAddress
