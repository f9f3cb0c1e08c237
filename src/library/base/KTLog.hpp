#pragma once

#include <string_view>

// The one place that prints the system's diagnostic lines. Warnings go to standard output
// exactly as given (the caller decides whether the text ends with a line break), and are
// flushed at once so that they interleave correctly with anything else the program prints.
namespace KTLog {

void print(std::string_view text);

// Lines that trace the program's inner workings for its developers (the pairing of undo steps):
// on standard error, and only in debug builds or when the setting TESSALY_LOG is "debug".
void debug(std::string_view text);
bool debugLinesAreShown();

// Command-line tools that write their results to standard output send the warnings to standard
// error instead, so the results stay clean for scripts.
void setWarningsGoToStandardError(bool toStandardError);

} // namespace KTLog
