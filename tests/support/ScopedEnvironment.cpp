/*
 * Records each variable's original value, or its absence, on its first change, then puts all of
 * them back on restore or destruction.
 */
#include "ScopedEnvironment.hpp"

#include <algorithm>
#include <cstdlib>

void ScopedEnvironment::set(const std::string& name, const std::string& value)
{
    remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnvironment::unset(const std::string& name)
{
    remember(name);
    ::unsetenv(name.c_str());
}

void ScopedEnvironment::restore()
{
    // Walks in reverse order of first change, then forgets everything, so a second restore changes
    // nothing.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second)
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
    saved_.clear();
}

void ScopedEnvironment::remember(const std::string& name)
{
    // Only the first change is recorded, so later sets never replace the original value.
    if (std::any_of(saved_.begin(), saved_.end(), [&](const auto& entry) { return entry.first == name; }))
        return;
    const char* value = std::getenv(name.c_str());
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}
