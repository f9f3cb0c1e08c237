#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Changes environment variables for a while and puts back what was there before (a value, or no
// variable at all) when restored or destroyed, so a test leaves the process as it found it.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() { restore(); }

    void set(const std::string& name, const std::string& value);
    void unset(const std::string& name);
    // Puts every changed variable back as it was before its first change here.
    void restore();

private:
    void remember(const std::string& name);

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
