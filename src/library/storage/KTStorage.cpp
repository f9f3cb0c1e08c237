/*
 * Resolves the app's standard folders and plain file names inside them, and copies and moves items
 * without overwriting. It also reads and writes property-list dictionary files through KTPlistXML,
 * and stores typed values in user defaults and in dictionaries. Folder paths come from KTDevice,
 * and every user-default write goes through storeUserDefault, which synchronizes at once. Readers
 * of typed values fall back to the caller's default when a key is absent or holds another kind;
 * points, sizes and rects are stored as brace text and read back by picking out the numbers. Most
 * failures are reported as a KTLog warning together with a none or false result.
 */
#include "library/storage/KTStorage.hpp"

#include "library/base/KTLog.hpp"
#include "library/device/KTDevice.hpp"
#include "library/storage/KTAtomicFile.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "library/storage/KTUserDefaults.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// User-defaults key holding the next value generateUniqueInteger hands out.
constexpr const char* kUniqueIntegerKey = "KTStorage_UniqueIntegerKey";

void warn(const std::string& text) { KTLog::print(text); }

// Uses lstat, so a symbolic link whose target is missing still exists here, unlike in
// fileExistsAtPath, which follows links.
bool pathExists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The path of a file URL, percent-escapes decoded; none for any other URL.
std::optional<std::string> pathFromFileURL(const std::string& url)
{
    static const std::string scheme = "file://";
    if (url.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    std::string rest = url.substr(scheme.size());
    if (rest.compare(0, 9, "localhost") == 0)
        rest.erase(0, 9);
    if (rest.empty() || rest.front() != '/')
        return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // A '%' without two hex digits after it is kept as a literal character.
        if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
            path += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

// Copies a file or a folder tree; the destination must not exist.
bool copyWithoutOverwriting(const std::string& from, const std::string& to, std::string& error)
{
    // Both checks use lstat, so a link at the destination counts as taken.
    if (!pathExists(from)) {
        error = "No such file or directory";
        return false;
    }
    if (pathExists(to)) {
        error = "File exists";
        return false;
    }
    std::error_code ec;
    // recursive copies folders with their contents, and copy_symlinks copies links as links rather
    // than their targets.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

bool moveWithoutOverwriting(const std::string& from, const std::string& to, std::string& error)
{
    if (!pathExists(from)) {
        error = "No such file or directory";
        return false;
    }
    if (pathExists(to)) {
        error = "File exists";
        return false;
    }
    std::error_code ec;
    fs::rename(from, to, ec);
    // A rename across file systems fails with cross_device_link; the item is then copied and the
    // source removed.
    if (ec == std::errc::cross_device_link) {
        if (!copyWithoutOverwriting(from, to, error))
            return false;
        // An error while removing the source is cleared, so the move reports success once the copy
        // exists.
        fs::remove_all(from, ec);
        ec.clear();
    }
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

// The numbers of a brace text form, in order. Text without numbers gives none.
std::vector<double> numbersInText(const std::string& text)
{
    std::vector<double> numbers;
    const char* p = text.c_str();
    while (*p) {
        char c = *p;
        bool starts = std::isdigit(static_cast<unsigned char>(c)) ||
                      ((c == '-' || c == '+' || c == '.') && (std::isdigit(static_cast<unsigned char>(p[1])) ||
                                                              (p[1] == '.' && std::isdigit(static_cast<unsigned char>(p[2])))));
        if (!starts) {
            ++p;
            continue;
        }
        char* end = nullptr;
        // strtod reads the longest number it can, including an exponent, and scanning resumes
        // after it.
        double value = std::strtod(p, &end);
        if (end == p) {
            ++p;
            continue;
        }
        numbers.push_back(value);
        p = end;
    }
    return numbers;
}

std::string shortestReal(double value)
{
    char buffer[64];
    // General format without a precision gives the shortest text that reads back as the same
    // double: 0.1 gives "0.1", 2.0 gives "2".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    return std::string(buffer, end);
}

} // namespace

// ---- Directories and paths -------------------------------------------------------------------

std::optional<std::string> KTStorage::pathOfDirectory(KTStorageDirectory directory)
{
    switch (directory) {
    case KTStorageDirectoryAppBundle:
        // The bundle's path is taken from KTDevice::resourcesDirectoryPath by the callers that
        // need it.
        warn("WARNING: Cannot get path of the app bundle.\n");
        return std::nullopt;
    case KTStorageDirectoryDocuments:
        return KTDevice::documentsDirectoryPath();
    case KTStorageDirectoryPrivateDocuments: {
        // Created on every call. A creation failure is warned about, but the path is still
        // returned.
        std::string path = KTDevice::libraryDirectoryPath() + "/Private Documents";
        std::error_code ec;
        fs::create_directories(path, ec);
        if (ec)
            warn("WARNING: Error creating directory " + path + " - " + ec.message());
        return path;
    }
    case KTStorageDirectoryTemporary:
        return KTDevice::temporaryDirectoryPath();
    }
    // Reached only for a value outside the enum's cases.
    warn("WARNING: Cannot get path - unknown KTStorageDirectory enum value.\n");
    return std::nullopt;
}

std::optional<std::string> KTStorage::pathOfDirectory(KTStorageDirectory directory,
                                                      const std::string& subDirectoryString)
{
    auto path = pathOfDirectory(directory);
    if (!path)
        return std::nullopt;
    // An empty subfolder gives the folder itself. The subfolder text is joined as given, without
    // the file-name check.
    return subDirectoryString.empty() ? *path : *path + "/" + subDirectoryString;
}

bool KTStorage::isSafeFilename(const std::string& filename)
{
    // Refuses the empty name, ".", "..", any slash and any embedded null. Names such as "..x"
    // pass.
    return !filename.empty() && filename != "." && filename != ".." && filename.find('/') == std::string::npos &&
           filename.find('\0') == std::string::npos;
}

std::optional<std::string> KTStorage::pathOfFilename(const std::string& filename, KTStorageDirectory directory)
{
    if (!isSafeFilename(filename)) {
        warn("WARNING: Refusing file name '" + filename + "' - it must be a plain name inside its folder.\n");
        return std::nullopt;
    }
    // For the bundle, only an existing file gives a path; the other folders give the path whether
    // or not the file exists.
    if (directory == KTStorageDirectoryAppBundle) {
        auto resources = KTDevice::resourcesDirectoryPath();
        if (!resources)
            return std::nullopt;
        std::string path = *resources + "/" + filename;
        return fileExistsAtPath(path) ? std::optional<std::string>(path) : std::nullopt;
    }
    auto folder = pathOfDirectory(directory);
    if (!folder)
        return std::nullopt;
    return *folder + "/" + filename;
}

std::optional<std::string> KTStorage::pathOfFilename(const std::string& filename, KTStorageDirectory directory,
                                                     const std::string& subDirectoryString)
{
    if (!isSafeFilename(filename)) {
        warn("WARNING: Refusing file name '" + filename + "' - it must be a plain name inside its folder.\n");
        return std::nullopt;
    }
    auto folder = pathOfDirectory(directory, subDirectoryString);
    if (!folder)
        return std::nullopt;
    return *folder + "/" + filename;
}

bool KTStorage::createDirectoryAtPath(const std::string& path)
{
    std::error_code ec;
    // An already existing directory is not an error.
    fs::create_directories(path, ec);
    if (ec) {
        warn("WARNING: Error creating directory at path " + path + " - " + ec.message());
        return false;
    }
    return true;
}

std::optional<std::string> KTStorage::pathOfFileInAnyDirectoryItExistsWithFilename(const std::string& filename)
{
    if (!isSafeFilename(filename))
        return pathOfFilename(filename, KTStorageDirectoryDocuments); // prints the refusal, answers none
    // Searches the bundle, Documents, Private Documents and Temporary, in that order, and the
    // first existing file wins. Resolving Private Documents creates that folder if it is missing.
    if (auto bundled = pathOfFilename(filename, KTStorageDirectoryAppBundle))
        return bundled;
    for (KTStorageDirectory directory :
         {KTStorageDirectoryDocuments, KTStorageDirectoryPrivateDocuments, KTStorageDirectoryTemporary}) {
        auto path = pathOfFilename(filename, directory);
        if (path && fileExistsAtPath(*path))
            return path;
    }
    return std::nullopt;
}

// Looks in the resources folder, then Documents. A candidate must resolve, through realpath, to a
// regular file inside the resolved folder, so a link that leads outside is skipped.
std::optional<std::string> KTStorage::pathOfPlanFileWithFilename(const std::string& filename)
{
    if (!isSafeFilename(filename))
        return std::nullopt;
    std::vector<std::string> folders;
    if (auto resources = KTDevice::resourcesDirectoryPath())
        folders.push_back(*resources);
    folders.push_back(KTDevice::documentsDirectoryPath());
    for (const std::string& folder : folders) {
        std::string path = folder + "/" + filename;
        char realFolder[PATH_MAX], realFile[PATH_MAX];
        struct stat st {};
        if (!pathExists(path) || !::realpath(folder.c_str(), realFolder) || !::realpath(path.c_str(), realFile) ||
            ::stat(realFile, &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // The trailing slash stops a file under "/docs2" from passing as inside "/docs". A root
        // folder already ends in a slash.
        std::string inside = std::string(realFolder) + (std::string(realFolder) == "/" ? "" : "/");
        if (std::string_view(realFile).starts_with(inside))
            return std::string(realFile);
    }
    return std::nullopt;
}

bool KTStorage::fileExistsAtAnyPathWithFilename(const std::string& filename)
{
    return pathOfFileInAnyDirectoryItExistsWithFilename(filename).has_value();
}

// stat follows links, so a link to a missing target does not exist here.
bool KTStorage::fileExistsAtPath(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool KTStorage::fileExistsWithFilename(const std::string& filename, KTStorageDirectory directory)
{
    auto path = pathOfFilename(filename, directory);
    return path && fileExistsAtPath(*path);
}

std::optional<std::vector<std::string>> KTStorage::subpathsOfDirectoryAtPath(const std::string& path)
{
    std::error_code ec;
    std::vector<std::string> subpaths;
    fs::recursive_directory_iterator it(path, ec), end;
    // Stops at the first error, including one from fs::relative. The result lists folders as well
    // as files, relative to path.
    for (; !ec && it != end; it.increment(ec))
        subpaths.push_back(fs::relative(it->path(), path, ec).string());
    if (ec) {
        warn("WARNING: Error getting subpaths of directory at path " + path + " - " + ec.message() + "\n");
        return std::nullopt;
    }
    std::sort(subpaths.begin(), subpaths.end());
    return subpaths;
}

std::optional<std::vector<std::string>> KTStorage::subpathsOfDirector(KTStorageDirectory directory)
{
    // The bundle is listed from the resources folder, because pathOfDirectory has no path for it.
    std::optional<std::string> path = directory == KTStorageDirectoryAppBundle ? KTDevice::resourcesDirectoryPath()
                                                                               : pathOfDirectory(directory);
    if (!path)
        return std::nullopt;
    return subpathsOfDirectoryAtPath(*path);
}

// ---- File operations -------------------------------------------------------------------------

bool KTStorage::removeItemAtPath(const std::string& path)
{
    // An absent path gives false without a warning. remove_all deletes folders with everything in
    // them.
    if (!pathExists(path))
        return false;
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        warn("WARNING: Error deleting file at path " + path + " - " + ec.message() + "\n");
        return false;
    }
    return true;
}

bool KTStorage::removeFileWithFilename(const std::string& filename, KTStorageDirectory directory)
{
    auto path = pathOfFilename(filename, directory);
    return path && removeItemAtPath(*path);
}

bool KTStorage::copyItemAtPath(const std::string& fromPath, const std::string& toPath)
{
    std::string error;
    if (copyWithoutOverwriting(fromPath, toPath, error))
        return true;
    warn("WARNING: Error copying item at path (" + fromPath + ") to path (" + toPath + ") - " + error + "\n");
    return false;
}

bool KTStorage::copyItemAtURL(const std::string& fromURL, const std::string& toURL)
{
    auto from = pathFromFileURL(fromURL);
    auto to = pathFromFileURL(toURL);
    // Preset so that a non-file URL reports this; a failed copy replaces it with the copy's
    // reason.
    std::string error = "not a file URL";
    if (from && to && copyWithoutOverwriting(*from, *to, error))
        return true;
    warn("WARNING: Error copying URL - " + error + "\n");
    return false;
}

bool KTStorage::moveItemAtPath(const std::string& fromPath, const std::string& toPath)
{
    std::string error;
    if (moveWithoutOverwriting(fromPath, toPath, error))
        return true;
    warn("WARNING: Error moving item at path (" + fromPath + ") to path (" + toPath + ") - " + error + "\n");
    return false;
}

bool KTStorage::moveItemAtURL(const std::string& fromURL, const std::string& toURL)
{
    auto from = pathFromFileURL(fromURL);
    auto to = pathFromFileURL(toURL);
    std::string error = "not a file URL";
    if (from && to && moveWithoutOverwriting(*from, *to, error))
        return true;
    warn("WARNING: Error moving URL - " + error + "\n");
    return false;
}

// Tries path+ending, then path.2+ending through path.1000+ending. For "plan" and ".bak" that is
// "plan.bak", then "plan.2.bak", and so on.
std::optional<std::string> KTStorage::unusedPathBesidePath(const std::string& path, const std::string& ending)
{
    constexpr int kMostTries = 1000;
    if (!pathExists(path + ending))
        return path + ending;
    for (int n = 2; n <= kMostTries; ++n)
        if (std::string numbered = path + "." + std::to_string(n) + ending; !pathExists(numbered))
            return numbered;
    return std::nullopt;
}

std::optional<std::string> KTStorage::moveItemAsideAtPath(const std::string& path, const std::string& preferredPath,
                                                          const std::string& ending)
{
    std::string error;
    // The preferred path is tried first. If that fails, a numbered name beside the item is used,
    // and the earlier error is overwritten.
    if (!preferredPath.empty() && moveWithoutOverwriting(path, preferredPath, error))
        return preferredPath;
    // Another process may take a free name between the look and the move: the next one is tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto aside = unusedPathBesidePath(path, ending);
        if (!aside) {
            error = "every name beside it is taken";
            break;
        }
        if (moveWithoutOverwriting(path, *aside, error))
            return aside;
        // Only a name clash, recognised by the exact message moveWithoutOverwriting sets, gives
        // another try; any other failure stops.
        if (error != "File exists")
            break;
    }
    warn("WARNING: Error moving item at path (" + path + ") aside - " + error + "\n");
    return std::nullopt;
}

std::size_t KTStorage::removeStaleTemporaryFilesFromApplicationFolders()
{
    // Sums the files removed from three folders: Documents, Library and the folder holding the
    // user-defaults file.
    return KTAtomicFile::removeStaleTemporaryFiles(KTDevice::documentsDirectoryPath(), true) +
           KTAtomicFile::removeStaleTemporaryFiles(KTDevice::libraryDirectoryPath(), true) +
           KTAtomicFile::removeStaleTemporaryFiles(fs::path(KTDevice::userDefaultsFilePath()).parent_path().string(), false);
}

// ---- Property-list files ---------------------------------------------------------------------

std::optional<KTPlistDictionary> KTStorage::readPlistAtFilePath(const std::string& path)
{
    // A root that is not a dictionary gives none, with no warning.
    auto root = KTPlistXML::readFile(path);
    if (!root)
        return std::nullopt;
    if (KTPlistDictionary* dictionary = root->asDictionary())
        return std::move(*dictionary);
    return std::nullopt;
}

std::optional<KTPlistDictionary> KTStorage::readPlistWithFilename(const std::string& filename,
                                                                  KTStorageDirectory directory,
                                                                  bool copyFromAppBundleIfItDoesntExist)
{
    std::optional<std::string> path;
    // The bundle path is built directly rather than through pathOfFilename, which would answer
    // none for a missing file. The missing file then gets the warning below with its path. "."
    // stands in when there is no resources folder.
    if (directory == KTStorageDirectoryAppBundle && isSafeFilename(filename))
        path = KTDevice::resourcesDirectoryPath().value_or(".") + "/" + filename;
    else
        path = pathOfFilename(filename, directory);
    if (!path)
        return std::nullopt;
    if (!fileExistsAtPath(*path)) {
        bool copied = false;
        // Copy on first read: the bundled template is written to the target path, and that written
        // file is read back below.
        if (directory != KTStorageDirectoryAppBundle && copyFromAppBundleIfItDoesntExist) {
            if (auto bundled = pathOfFilename(filename, KTStorageDirectoryAppBundle))
                if (auto templateDictionary = readPlistAtFilePath(*bundled))
                    copied = writePlistToFilePath(*path, *templateDictionary);
        }
        if (!copied) {
            warn("WARNING: Cannot read plist at path '" + *path + "' - file does not exist.\n");
            return std::nullopt;
        }
    }
    auto dictionary = readPlistAtFilePath(*path);
    if (!dictionary)
        warn("WARNING: Cannot read plist at path '" + *path + "' - failed to retrieve dictionary from disk.\n");
    return dictionary;
}

bool KTStorage::writePlistToFilePath(const std::string& path, const KTPlistDictionary& dictionary)
{
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // A failure here is not reported itself; the write that follows then fails and warns.
    if (!parent.empty())
        fs::create_directories(parent, ec);
    std::string error;
    if (KTPlistXML::writeFileAtomically(path, KTPlistValue(dictionary), &error))
        return true;
    warn("WARNING: Error writing plist at path " + path + " - " + error + "\n");
    return false;
}

bool KTStorage::writePlistWithFilename(const std::string& filename, KTStorageDirectory directory,
                                       const KTPlistDictionary& dictionary)
{
    auto path = pathOfFilename(filename, directory);
    return path && writePlistToFilePath(*path, dictionary);
}

// ---- Unique names ----------------------------------------------------------------------------

std::int64_t KTStorage::generateUniqueInteger()
{
    // Returns the stored value and stores one more, so the first call returns 0. Each call writes
    // and synchronizes the defaults.
    std::int64_t value = 0;
    if (const KTPlistValue* stored = KTUserDefaults::standard().valueForKey(kUniqueIntegerKey))
        stored->numberAsInteger(value);
    storeUserDefault(kUniqueIntegerKey, KTPlistValue(value + 1));
    return value;
}

std::string KTStorage::generateUniqueAppFilenameWithPrefix(const std::string& prefix, const std::string& extension)
{
    // For example, prefix "room", counter 7 and extension "plist" give "room_7.plist".
    std::string name = prefix + "_" + std::to_string(generateUniqueInteger());
    if (!extension.empty())
        name += "." + extension;
    return name;
}

std::string KTStorage::generateUniqueAppDirectoryWithPrefix(const std::string& prefix)
{
    return generateUniqueAppFilenameWithPrefix(prefix, "");
}

// ---- User defaults ---------------------------------------------------------------------------

void KTStorage::storeUserDefault(const std::string& key, KTPlistValue value)
{
    KTUserDefaults& defaults = KTUserDefaults::standard();
    defaults.setValue(key, std::move(value));
    // Synchronized after every single write, so each save reaches the defaults store at once.
    defaults.synchronize();
}

const KTPlistDictionary* KTStorage::userDefaultsDictionaryForKey(const std::string& key)
{
    const KTPlistValue* value = KTUserDefaults::standard().valueForKey(key);
    return value ? value->asDictionary() : nullptr;
}

bool KTStorage::loadBoolFromUserDefaultsWithKey(const std::string& key, bool defaultValue)
{
    const KTPlistValue* value = KTUserDefaults::standard().valueForKey(key);
    // An absent key is filled with the default, so later reads find it. A value of another kind
    // gives the default without storing it.
    if (!value) {
        storeUserDefault(key, KTPlistValue(defaultValue));
        return defaultValue;
    }
    return boolFromNumber(value, defaultValue);
}

std::int64_t KTStorage::loadIntegerFromUserDefaultsWithKey(const std::string& key, std::int64_t defaultValue)
{
    const KTPlistValue* value = KTUserDefaults::standard().valueForKey(key);
    if (!value) {
        storeUserDefault(key, KTPlistValue(defaultValue));
        return defaultValue;
    }
    return integerFromNumber(value, defaultValue);
}

float KTStorage::loadFloatFromUserDefaultsWithKey(const std::string& key, float defaultValue)
{
    const KTPlistValue* value = KTUserDefaults::standard().valueForKey(key);
    if (!value) {
        storeUserDefault(key, KTPlistValue(defaultValue));
        return defaultValue;
    }
    // Read through the double conversion and then narrowed to float.
    return static_cast<float>(cgFloatFromNumber(value, defaultValue));
}

double KTStorage::loadDoubleFromUserDefaultsWithKey(const std::string& key, double defaultValue)
{
    const KTPlistValue* value = KTUserDefaults::standard().valueForKey(key);
    if (!value) {
        storeUserDefault(key, KTPlistValue(defaultValue));
        return defaultValue;
    }
    return cgFloatFromNumber(value, defaultValue);
}

std::string KTStorage::loadStringFromUserDefaultsWithKey(const std::string& key, const std::string& defaultValue)
{
    const KTPlistValue* value = KTUserDefaults::standard().valueForKey(key);
    if (!value) {
        storeUserDefault(key, KTPlistValue(defaultValue));
        return defaultValue;
    }
    return stringFromString(value, defaultValue);
}

void KTStorage::saveBoolValue(bool value, const std::string& key) { storeUserDefault(key, KTPlistValue(value)); }
void KTStorage::saveIntegerValue(std::int64_t value, const std::string& key) { storeUserDefault(key, KTPlistValue(value)); }
void KTStorage::saveFloatValue(float value, const std::string& key) { storeUserDefault(key, KTPlistValue(value)); }
void KTStorage::saveDoubleValue(double value, const std::string& key) { storeUserDefault(key, KTPlistValue(value)); }
void KTStorage::saveString(const std::string& value, const std::string& key) { storeUserDefault(key, KTPlistValue(value)); }

void KTStorage::saveKTDictionaryWritableObject(const KTDictionaryWritableObject& object, const std::string& key)
{
    storeUserDefault(key, KTPlistValue(object.dictionaryCopy()));
}

// ---- Dictionary values -----------------------------------------------------------------------
// A value of another kind than the reader expects reads as the default, like an absent key.

void KTStorage::saveCGFloat(double value, KTPlistDictionary& dictionary, const std::string& key)
{
    dictionary.set(key, KTPlistValue(value));
}

double KTStorage::loadCGFloatFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                            double defaultValue)
{
    return cgFloatFromNumber(dictionary ? dictionary->find(key) : nullptr, defaultValue);
}

double KTStorage::cgFloatFromNumber(const KTPlistValue* number, double defaultValue)
{
    double value = defaultValue;
    if (number && number->numberAsDouble(value))
        return value;
    return defaultValue;
}

void KTStorage::saveBool(bool value, KTPlistDictionary& dictionary, const std::string& key)
{
    dictionary.set(key, KTPlistValue(value));
}

bool KTStorage::loadBoolFromDictionary(const KTPlistDictionary* dictionary, const std::string& key, bool defaultValue)
{
    return boolFromNumber(dictionary ? dictionary->find(key) : nullptr, defaultValue);
}

bool KTStorage::boolFromNumber(const KTPlistValue* number, bool defaultValue)
{
    // Any nonzero number is true, 0.5 included.
    double value = 0;
    if (number && number->numberAsDouble(value))
        return value != 0;
    return defaultValue;
}

void KTStorage::saveBoolAsStringToDictionary(bool value, KTPlistDictionary& dictionary, const std::string& key)
{
    dictionary.set(key, KTPlistValue(value ? "yes" : "no"));
}

bool KTStorage::loadBoolAsStringFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                               bool defaultValue)
{
    return boolFromString(dictionary ? dictionary->find(key) : nullptr, defaultValue);
}

bool KTStorage::boolFromString(const KTPlistValue* string, bool defaultValue)
{
    const std::string* text = string ? string->asString() : nullptr;
    if (!text)
        return defaultValue;
    // Compared case-insensitively against yes, true, no and false; any other text gives the
    // default.
    std::string lower(*text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "yes" || lower == "true")
        return true;
    if (lower == "no" || lower == "false")
        return false;
    return defaultValue;
}

void KTStorage::saveInteger(std::int64_t value, KTPlistDictionary& dictionary, const std::string& key)
{
    dictionary.set(key, KTPlistValue(value));
}

std::int64_t KTStorage::loadIntegerFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                                  std::int64_t defaultValue)
{
    return integerFromNumber(dictionary ? dictionary->find(key) : nullptr, defaultValue);
}

std::int64_t KTStorage::integerFromNumber(const KTPlistValue* number, std::int64_t defaultValue)
{
    std::int64_t value = defaultValue;
    if (number && number->numberAsInteger(value))
        return value;
    return defaultValue;
}

void KTStorage::saveUnsignedInteger(std::uint64_t value, KTPlistDictionary& dictionary, const std::string& key)
{
    // Property-list integers are 64 bits; values above the signed range keep their bit pattern.
    dictionary.set(key, KTPlistValue(static_cast<std::int64_t>(value)));
}

std::uint64_t KTStorage::loadUnsignedIntegerFromDictionary(const KTPlistDictionary* dictionary,
                                                           const std::string& key, std::uint64_t defaultValue)
{
    return unsignedIntegerFromNumber(dictionary ? dictionary->find(key) : nullptr, defaultValue);
}

std::uint64_t KTStorage::unsignedIntegerFromNumber(const KTPlistValue* number, std::uint64_t defaultValue)
{
    std::int64_t value = 0;
    // The cast restores the bit pattern saveUnsignedInteger kept, so a stored -1 reads as 2^64 -
    // 1.
    if (number && number->numberAsInteger(value))
        return static_cast<std::uint64_t>(value);
    return defaultValue;
}

void KTStorage::saveString(const std::string& value, KTPlistDictionary& dictionary, const std::string& key)
{
    dictionary.set(key, KTPlistValue(value));
}

std::string KTStorage::loadStringFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                                const std::string& defaultValue)
{
    return stringFromString(dictionary ? dictionary->find(key) : nullptr, defaultValue);
}

std::string KTStorage::stringFromString(const KTPlistValue* string, const std::string& defaultValue)
{
    const std::string* text = string ? string->asString() : nullptr;
    return text ? *text : defaultValue;
}

std::string KTStorage::stringFromCGPoint(CGPoint point)
{
    // For example, (1.5, 2) gives "{1.5, 2}".
    return "{" + shortestReal(point.x) + ", " + shortestReal(point.y) + "}";
}

std::string KTStorage::stringFromCGSize(CGSize size)
{
    return "{" + shortestReal(size.width) + ", " + shortestReal(size.height) + "}";
}

std::string KTStorage::stringFromCGRect(CGRect rect)
{
    // For example, "{{0, 0}, {10, 20}}": the point and the size, each in its own braces.
    return "{" + stringFromCGPoint(rect.origin) + ", " + stringFromCGSize(rect.size) + "}";
}

void KTStorage::saveCGPoint(CGPoint value, KTPlistDictionary& dictionary, const std::string& key)
{
    dictionary.set(key, KTPlistValue(stringFromCGPoint(value)));
}

// A stored text that does not parse reads as zeros; only an absent key (or a value that is not
// text) gives the default.
CGPoint KTStorage::loadCGPointFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                             CGPoint defaultValue)
{
    const std::string* text = dictionary ? dictionary->string(key) : nullptr;
    if (!text)
        return defaultValue;
    auto n = numbersInText(*text);
    // Only the first two numbers are used, and any extra ones are ignored.
    return n.size() >= 2 ? CGPoint{n[0], n[1]} : CGPoint{};
}

void KTStorage::saveCGSize(CGSize value, KTPlistDictionary& dictionary, const std::string& key)
{
    dictionary.set(key, KTPlistValue(stringFromCGSize(value)));
}

CGSize KTStorage::loadCGSizeFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                           CGSize defaultValue)
{
    const std::string* text = dictionary ? dictionary->string(key) : nullptr;
    if (!text)
        return defaultValue;
    auto n = numbersInText(*text);
    return n.size() >= 2 ? CGSize{n[0], n[1]} : CGSize{};
}

void KTStorage::saveCGRect(CGRect value, KTPlistDictionary& dictionary, const std::string& key)
{
    dictionary.set(key, KTPlistValue(stringFromCGRect(value)));
}

CGRect KTStorage::loadCGRectFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                           CGRect defaultValue)
{
    const std::string* text = dictionary ? dictionary->string(key) : nullptr;
    if (!text)
        return defaultValue;
    auto n = numbersInText(*text);
    // Takes origin x, origin y, width and height in that order, from the first four numbers.
    return n.size() >= 4 ? CGRect{{n[0], n[1]}, {n[2], n[3]}} : CGRect{};
}

void KTStorage::saveNSNumber(const KTPlistValue& number, KTPlistDictionary& dictionary, const std::string& key)
{
    // A value that is not a number leaves the dictionary unchanged, without a warning.
    if (number.isNumber())
        dictionary.set(key, number);
}

KTPlistValue KTStorage::loadNSNumberFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                                   const KTPlistValue& defaultValue)
{
    const KTPlistValue* value = dictionary ? dictionary->find(key) : nullptr;
    return value && value->isNumber() ? *value : defaultValue;
}

void KTStorage::saveNSDecimalNumber(const KTDecimalNumber& number, KTPlistDictionary& dictionary,
                                    const std::string& key)
{
    dictionary.set(key, KTPlistValue(number.stringValue()));
}

KTDecimalNumber KTStorage::loadNSDecimalNumberFromDictionary(const KTPlistDictionary* dictionary,
                                                             const std::string& key,
                                                             const KTDecimalNumber& defaultValue)
{
    const std::string* text = dictionary ? dictionary->string(key) : nullptr;
    if (!text)
        return defaultValue;
    // Text that does not parse gives a default-constructed number, not defaultValue.
    return KTDecimalNumber::fromString(*text).value_or(KTDecimalNumber());
}

void KTStorage::saveDictionaryWritableObject(const KTDictionaryWritableObject& object, KTPlistDictionary& dictionary,
                                             const std::string& key)
{
    dictionary.set(key, KTPlistValue(object.dictionaryCopy()));
}

void KTStorage::saveArrayOfClassStringStoredDictionaryWritableObjects(
    const std::vector<const KTDictionaryWritableObject*>& objects, KTPlistDictionary& dictionary,
    const std::string& key)
{
    KTPlistArray array;
    array.reserve(objects.size());
    // Null pointers are skipped, so the array can be shorter than objects.
    for (const KTDictionaryWritableObject* object : objects) {
        if (!object)
            continue;
        KTPlistDictionary element = object->dictionaryCopy();
        // The class name is stored with each element so the loader can choose its factory.
        element.set("ClassString", KTPlistValue(object->className()));
        array.emplace_back(std::move(element));
    }
    dictionary.set(key, KTPlistValue(std::move(array)));
}

std::vector<std::unique_ptr<KTDictionaryWritableObject>>
KTStorage::loadArrayOfClassStringStoredDictionaryWritableObjectsFromDictionary(const KTPlistDictionary* dictionary,
                                                                               const std::string& key,
                                                                               void* parentObject)
{
    std::vector<std::unique_ptr<KTDictionaryWritableObject>> objects;
    const KTPlistArray* array = dictionary ? dictionary->array(key) : nullptr;
    if (!array)
        return objects;
    for (const KTPlistValue& element : *array) {
        const KTPlistDictionary* elementDictionary = element.asDictionary();
        // An element that is not a dictionary, or that has no ClassString, gives an empty name, a
        // warning and no object.
        std::string className = elementDictionary ? loadStringFromDictionary(elementDictionary, "ClassString", "") : "";
        const auto* factory = KTDictionaryWritableClasses::factoryForClass(className);
        if (!elementDictionary || !factory) {
            warn("WARNING: Class string (" + className +
                 ") represents a class that does not conform to the KTDictionaryWritableObject protocol - cannot "
                 "load object.\n");
            continue;
        }
        // Loaded objects keep the array's order; each factory gets its element's dictionary and
        // the caller's parentObject.
        objects.push_back((*factory)(elementDictionary, parentObject));
    }
    return objects;
}
