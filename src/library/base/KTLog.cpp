/*
 * Writes diagnostic text through stdio, flushing after each write. print picks its stream on every
 * call from one static flag that setWarningsGoToStandardError sets, so a switch affects only later
 * prints. debug always writes to standard error.
 */
#include "library/base/KTLog.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace KTLog {

namespace {

bool& toStandardError()
{
    static bool flag = false;
    return flag;
}

} // namespace

void print(std::string_view text)
{
    std::FILE* out = toStandardError() ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

bool debugLinesAreShown()
{
#ifdef NDEBUG
    // In release builds the environment is read once, on the first call, and cached; changing
    // TESSALY_LOG later in the run has no effect.
    static const bool shown = [] {
        const char* setting = std::getenv("TESSALY_LOG");
        return setting && std::strcmp(setting, "debug") == 0;
    }();
    return shown;
#else
    return true;
#endif
}

void debug(std::string_view text)
{
    if (!debugLinesAreShown())
        return;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void setWarningsGoToStandardError(bool flag) { toStandardError() = flag; }

} // namespace KTLog
