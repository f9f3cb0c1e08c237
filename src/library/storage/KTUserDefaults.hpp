#pragma once

#include "library/storage/KTPlistValue.hpp"

#include <string>
#include <string_view>

// The user defaults: one property-list dictionary kept in memory and written whole, atomically,
// to KTDevice::userDefaultsFilePath() on every flush. The file is read on first use and again
// whenever its path changes (a test pointing TESSALY_HOME elsewhere gets that home's defaults).
class KTUserDefaults {
public:
    static KTUserDefaults& standard();

    // The value under the key, or nullptr.
    const KTPlistValue* valueForKey(std::string_view key);
    void setValue(std::string_view key, KTPlistValue value);
    void removeValueForKey(std::string_view key);

    // Writes the defaults to disk; a failed write prints a warning and keeps the old file.
    bool synchronize();

private:
    KTUserDefaults() = default;
    void loadIfNeeded();

    std::string loadedPath_;
    KTPlistDictionary values_;
};
