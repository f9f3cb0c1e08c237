/*
 * Keeps one process-wide property-list dictionary of defaults and loads it lazily from the
 * device's defaults file path. Each accessor calls loadIfNeeded first. That call rereads only when
 * the path differs from the last one loaded, so a path change drops any in-memory edits not yet
 * written. Edits stay in memory until synchronize writes the whole dictionary back to the loaded
 * path.
 */
#include "library/storage/KTUserDefaults.hpp"

#include "library/base/KTLog.hpp"
#include "library/device/KTDevice.hpp"
#include "library/storage/KTPlistXML.hpp"

#include <filesystem>

KTUserDefaults& KTUserDefaults::standard()
{
    static KTUserDefaults defaults;
    return defaults;
}

void KTUserDefaults::loadIfNeeded()
{
    std::string path = KTDevice::userDefaultsFilePath();
    if (path == loadedPath_)
        return;
    loadedPath_ = path;
    // Clearing comes before the existence check, so a new path with no file starts empty rather
    // than keeping the previous path's values.
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    std::string error;
    auto root = KTPlistXML::readFile(path, &error);
    if (root && root->asDictionary())
        values_ = std::move(*root->asDictionary());
    else
        KTLog::print("WARNING: Cannot read the user defaults at path '" + path + "' - starting with none (" +
                     (root ? std::string("not a dictionary") : error) + ").\n");
}

const KTPlistValue* KTUserDefaults::valueForKey(std::string_view key)
{
    loadIfNeeded();
    return values_.find(key);
}

void KTUserDefaults::setValue(std::string_view key, KTPlistValue value)
{
    loadIfNeeded();
    values_.set(key, std::move(value));
}

void KTUserDefaults::removeValueForKey(std::string_view key)
{
    loadIfNeeded();
    values_.remove(key);
}

bool KTUserDefaults::synchronize()
{
    loadIfNeeded();
    std::error_code ec;
    std::filesystem::path path(loadedPath_);
    // Missing parent folders are created first; a failure here is ignored and shows up as a failed
    // write.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    if (KTPlistXML::writeFileAtomically(loadedPath_, KTPlistValue(values_), &error))
        return true;
    KTLog::print("WARNING: Cannot write the user defaults at path '" + loadedPath_ + "' - " + error + "\n");
    return false;
}
