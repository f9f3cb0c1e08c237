#include "SanitizerOptions.hpp"

namespace SanitizerOptions {

// intercept_tls_get_addr=0: the runtime guesses the size of a loaded library's thread-local block
// from the bytes just before it, a header this glibc does not write; at exit the leak checker then
// now and then scans a garbage range and faults (the GL driver's blocks land on such addresses by
// chance). Without the interception the leak checker reports nothing false and never faults.
const char* address() { return "detect_leaks=1:intercept_tls_get_addr=0"; }

// The GL driver (Mesa) and SDL keep small allocations until exit; tests/lsan.supp names only those
// libraries, so leaks of our own code are still reported.
const char* leak() { return "suppressions=" TESSALY_LSAN_SUPPRESSIONS; }

} // namespace SanitizerOptions

// The runtimes ask the program for its default options at start; the environment's
// ASAN_OPTIONS and LSAN_OPTIONS still override them one by one.
extern "C" const char* __asan_default_options() { return SanitizerOptions::address(); }
extern "C" const char* __lsan_default_options() { return SanitizerOptions::leak(); }
