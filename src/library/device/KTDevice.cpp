/*
 * Answers the device questions from environment variables, the filesystem and build-time macros,
 * reading the environment again on every call. Paths are built by joining strings, taken from
 * TESSALY_HOME, else the XDG variables, else HOME, else /tmp. The resources folder is found by
 * testing a fixed list of candidate folders relative to the running executable. The locale helpers
 * cut the territory out of a locale name and treat all but three territories as metric.
 */
#include "library/device/KTDevice.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace KTDevice {

namespace {

std::optional<std::string> environment(const char* name)
{
    // An unset variable and an empty one are both treated as absent, so an empty HOME falls back
    // just like an unset one.
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

std::string homeFolder()
{
    if (auto home = environment("HOME"))
        return *home;
    // Without HOME, every path built from HOME ends up under /tmp.
    return "/tmp";
}

std::string dataHome()
{
    if (auto xdg = environment("XDG_DATA_HOME"))
        return *xdg + "/tessaly";
    return homeFolder() + "/.local/share/tessaly";
}

std::string configHome()
{
    if (auto xdg = environment("XDG_CONFIG_HOME"))
        return *xdg + "/tessaly";
    return homeFolder() + "/.config/tessaly";
}

std::optional<std::string> executableFolder()
{
    std::error_code ec;
    // Reads the /proc link to the running executable. If it cannot be read, the search relative to
    // the executable is skipped.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::nullopt;
    return exe.parent_path().string();
}

bool isFolder(const fs::path& path)
{
    std::error_code ec;
    // The error_code overload turns a missing or unreadable path into false instead of throwing.
    return fs::is_directory(path, ec);
}

} // namespace

std::string documentsDirectoryPath()
{
    // TESSALY_HOME takes precedence over XDG_DATA_HOME.
    if (auto home = environment("TESSALY_HOME"))
        return *home + "/Documents";
    return dataHome() + "/Documents";
}

std::string libraryDirectoryPath()
{
    if (auto home = environment("TESSALY_HOME"))
        return *home + "/Library";
    return dataHome() + "/Library";
}

std::string temporaryDirectoryPath()
{
    if (auto home = environment("TESSALY_HOME"))
        return *home + "/tmp";
    // TMPDIR is returned as it is, with no tessaly subfolder added.
    if (auto tmp = environment("TMPDIR"))
        return *tmp;
    return "/tmp";
}

std::string userDefaultsFilePath()
{
    if (auto home = environment("TESSALY_HOME"))
        return *home + "/UserDefaults.plist";
    return configHome() + "/UserDefaults.plist";
}

std::optional<std::string> resourcesDirectoryPath()
{
    if (auto configured = environment("TESSALY_RESOURCES"))
        return configured;
    if (auto folder = executableFolder()) {
        fs::path exe(*folder);
        // The candidates are tested in order: beside the executable, beside its parent folder,
        // then the installed share layout. The first folder that exists wins, and its path is
        // normalised lexically without resolving links.
        for (const fs::path& candidate : {exe / "resources", exe.parent_path() / "resources",
                                          exe.parent_path() / "share" / "tessaly" / "resources"})
            if (isFolder(candidate))
                return candidate.lexically_normal().string();
    }
#ifdef TESSALY_SOURCE_RESOURCES
    // A folder fixed at build time is the last fallback before giving up.
    if (isFolder(TESSALY_SOURCE_RESOURCES))
        return std::string(TESSALY_SOURCE_RESOURCES);
#endif
    return std::nullopt;
}

std::string applicationDisplayName() { return "Tessaly"; }
std::string bundleIdentifier() { return "app.tessaly.Tessaly"; }

std::string shortVersionString()
{
#ifdef TESSALY_VERSION_STRING
    return TESSALY_VERSION_STRING;
#else
    return "0.0.0";
#endif
}

std::string buildVersionString()
{
#ifdef TESSALY_BUILD_VERSION_STRING
    return TESSALY_BUILD_VERSION_STRING;
#else
    return "0";
#endif
}

KTDeviceIdiom idiom()
{
    auto device = environment("TESSALY_DEVICE");
    // Any value other than exactly "phone", and also an unset variable, gives the tablet idiom.
    return device && *device == "phone" ? KTDeviceIdiom::Phone : KTDeviceIdiom::Tablet;
}

bool isPhone() { return idiom() == KTDeviceIdiom::Phone; }

bool localeNameUsesMetricSystem(const std::string& localeName)
{
    // language[_territory][.codeset][@modifier]
    auto underscore = localeName.find('_');
    // A name with no territory, such as C or POSIX, counts as metric.
    if (underscore == std::string::npos)
        return true;
    // Example: en_US.UTF-8 is cut at the dot to US, which is not metric; de_DE@euro is cut at the
    // @ to DE, which is metric.
    std::string territory = localeName.substr(underscore + 1);
    auto end = territory.find_first_of(".@");
    if (end != std::string::npos)
        territory.resize(end);
    return territory != "US" && territory != "LR" && territory != "MM";
}

bool localeUsesMetricSystem()
{
    // The first variable that is set decides, even if its name has no territory. If none is set,
    // the locale counts as metric.
    for (const char* name : {"LC_ALL", "LC_MEASUREMENT", "LANG"})
        if (auto value = environment(name))
            return localeNameUsesMetricSystem(*value);
    return true;
}

} // namespace KTDevice
