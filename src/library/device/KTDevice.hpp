#pragma once

#include <optional>
#include <string>

// What the rest of the system asks of the device: where its folders are, who the application is,
// which size class the interface uses and how the locale measures.
//
// Places (XDG base directories; TESSALY_HOME=DIR puts all of them under DIR, for tests and
// portable use):
//   documents          $XDG_DATA_HOME/tessaly/Documents           DIR/Documents
//   library            $XDG_DATA_HOME/tessaly/Library             DIR/Library
//   temporary          $TMPDIR, else /tmp                         DIR/tmp
//   user defaults file $XDG_CONFIG_HOME/tessaly/UserDefaults.plist DIR/UserDefaults.plist
// The environment is read on every call, so a test may point TESSALY_HOME elsewhere at any time.
namespace KTDevice {

enum class KTDeviceIdiom { Tablet, Phone };

std::string documentsDirectoryPath();
std::string libraryDirectoryPath();
std::string temporaryDirectoryPath();
std::string userDefaultsFilePath();
// The application's resources: TESSALY_RESOURCES when set, else the resources/ folder next to the
// executable (the build tree's) or the installed share/tessaly/resources. None when not found.
std::optional<std::string> resourcesDirectoryPath();

std::string applicationDisplayName();
std::string bundleIdentifier();
std::string shortVersionString();
std::string buildVersionString();

// Desktops use the tablet sizes; TESSALY_DEVICE=phone selects the phone idiom.
KTDeviceIdiom idiom();
bool isPhone();

// Whether the user's locale measures in metric units: LC_ALL, else LC_MEASUREMENT, else LANG;
// the territories US, LR (Liberia) and MM (Myanmar) are not metric, every other one is.
bool localeUsesMetricSystem();
bool localeNameUsesMetricSystem(const std::string& localeName);

} // namespace KTDevice
