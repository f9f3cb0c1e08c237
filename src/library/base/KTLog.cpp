#include "library/base/KTLog.hpp"

#include <cstdio>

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

void setWarningsGoToStandardError(bool flag) { toStandardError() = flag; }

} // namespace KTLog
