#include "app/services/KTWebAddress.hpp"

#include "library/base/KTLog.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

namespace KTWebAddress {

namespace {

std::function<bool(const std::string&)>& opener()
{
    static std::function<bool(const std::string&)> function;
    return function;
}

bool startsWithScheme(const std::string& address, const std::string& scheme)
{
    if (address.size() <= scheme.size())
        return false;
    return std::equal(scheme.begin(), scheme.end(), address.begin(),
                      [](char fromScheme, char fromAddress) { return fromScheme == std::tolower(static_cast<unsigned char>(fromAddress)); });
}

bool isAcceptable(const std::string& address)
{
    if (std::any_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; }))
        return false;
    return startsWithScheme(address, "https://") || startsWithScheme(address, "http://") || startsWithScheme(address, "mailto:");
}

} // namespace

bool openWebAddress(const std::string& address)
{
    if (!isAcceptable(address)) {
        KTLog::print("WARNING: Cannot open web address '" + address + "' - only http, https and mailto addresses are opened.\n");
        return false;
    }
    bool opened = opener() ? opener()(address) : SDL_OpenURL(address.c_str()) == 0;
    if (!opened)
        KTLog::print("WARNING: Cannot open web address '" + address + "' - the desktop refused it.\n");
    return opened;
}

void setOpenerForTesting(std::function<bool(const std::string&)> function) { opener() = std::move(function); }

} // namespace KTWebAddress
