#pragma once

// The sanitizer options every test program runs with (through the runtime's default-options
// hooks, however the program is started); the end-to-end tests hand them to the program they start.
namespace SanitizerOptions {

// For ASAN_OPTIONS.
const char* address();
// For LSAN_OPTIONS.
const char* leak();

} // namespace SanitizerOptions
