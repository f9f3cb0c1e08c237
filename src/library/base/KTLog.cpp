#include "library/base/KTLog.hpp"

#include <cstdio>

namespace KTLog {

void print(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

} // namespace KTLog
