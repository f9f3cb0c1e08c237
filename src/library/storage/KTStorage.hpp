#pragma once

#include "library/base/CGTypes.hpp"
#include "library/storage/KTDecimalNumber.hpp"
#include "library/storage/KTDictionaryWritableObject.hpp"
#include "library/storage/KTPlistValue.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum KTStorageDirectory : std::int64_t {
    KTStorageDirectoryAppBundle = 100,
    KTStorageDirectoryDocuments = 101,
    KTStorageDirectoryPrivateDocuments = 102,
    KTStorageDirectoryTemporary = 103,
};

// The storage layer: the application's folders, paths, file operations, property-list files,
// unique names, the user defaults and the value encodings of every saved object.
//
// Nothing here throws: a problem prints one "WARNING: ..." line to standard output and the
// operation answers its neutral value (none, false, an empty array or the caller's default).
class KTStorage {
public:
    KTStorage() = delete;

    // ---- Directories and paths --------------------------------------------------------------
    static std::optional<std::string> pathOfDirectory(KTStorageDirectory directory);
    static std::optional<std::string> pathOfDirectory(KTStorageDirectory directory,
                                                      const std::string& subDirectoryString);
    // A file name must be a plain name: one with a path separator, "." or "..", or an empty one is
    // refused with a warning (names come from inside files and must stay inside their folder).
    static std::optional<std::string> pathOfFilename(const std::string& filename, KTStorageDirectory directory);
    static std::optional<std::string> pathOfFilename(const std::string& filename, KTStorageDirectory directory,
                                                     const std::string& subDirectoryString);
    static bool createDirectoryAtPath(const std::string& path);
    static std::optional<std::string> pathOfFileInAnyDirectoryItExistsWithFilename(const std::string& filename);
    static bool fileExistsAtAnyPathWithFilename(const std::string& filename);
    // A file named inside a plan (a sketch's picture), which is outside input: looked up in the
    // application's resources, then in the documents folder, and only there (never in the shared
    // temporary folder). Answers the file's real path when it is a regular file that, with every
    // link followed, still lies inside the folder it was found in; none otherwise.
    static std::optional<std::string> pathOfPlanFileWithFilename(const std::string& filename);
    static bool fileExistsAtPath(const std::string& path);
    static bool fileExistsWithFilename(const std::string& filename, KTStorageDirectory directory);
    static std::optional<std::vector<std::string>> subpathsOfDirectoryAtPath(const std::string& path);
    static std::optional<std::vector<std::string>> subpathsOfDirector(KTStorageDirectory directory);
    static bool isSafeFilename(const std::string& filename);

    // ---- File operations --------------------------------------------------------------------
    static bool removeItemAtPath(const std::string& path);
    static bool removeFileWithFilename(const std::string& filename, KTStorageDirectory directory);
    static bool copyItemAtPath(const std::string& fromPath, const std::string& toPath);
    // URLs are file URLs ("file:///home/..."); any other scheme fails.
    static bool copyItemAtURL(const std::string& fromURL, const std::string& toURL);
    static bool moveItemAtPath(const std::string& fromPath, const std::string& toPath);
    static bool moveItemAtURL(const std::string& fromURL, const std::string& toURL);
    // A path beside the given one that nothing occupies yet: the path with the ending ("x.plist"
    // and ".unreadable" give "x.plist.unreadable"), else with a number before the ending
    // ("x.plist.2.unreadable", then 3, ...); none when even the thousandth is taken.
    static std::optional<std::string> unusedPathBesidePath(const std::string& path, const std::string& ending);
    // Moves the file to the preferred path beside it, or to the next unused one when that is taken
    // (a file put aside is never overwritten); answers where it went, or none (with a warning).
    static std::optional<std::string> moveItemAsideAtPath(const std::string& path, const std::string& preferredPath,
                                                          const std::string& ending);
    // Deletes the temporary files that saves interrupted by a crash or a kill left in the
    // application's own folders (documents, library, the user defaults' folder), and only those of
    // our own naming that no living writer holds. The shared temporary folder is not ours and is
    // left alone. Answers how many were deleted.
    static std::size_t removeStaleTemporaryFilesFromApplicationFolders();

    // ---- Property-list files ----------------------------------------------------------------
    static std::optional<KTPlistDictionary> readPlistAtFilePath(const std::string& path);
    static std::optional<KTPlistDictionary> readPlistWithFilename(const std::string& filename,
                                                                  KTStorageDirectory directory,
                                                                  bool copyFromAppBundleIfItDoesntExist = false);
    // Writes atomically; a failure keeps the old file whole, prints a warning and answers false.
    static bool writePlistToFilePath(const std::string& path, const KTPlistDictionary& dictionary);
    static bool writePlistWithFilename(const std::string& filename, KTStorageDirectory directory,
                                       const KTPlistDictionary& dictionary);

    // ---- Unique names -----------------------------------------------------------------------
    static std::int64_t generateUniqueInteger();
    static std::string generateUniqueAppFilenameWithPrefix(const std::string& prefix, const std::string& extension);
    static std::string generateUniqueAppDirectoryWithPrefix(const std::string& prefix);

    // ---- User defaults (every write is flushed to disk at once) -----------------------------
    static bool loadBoolFromUserDefaultsWithKey(const std::string& key, bool defaultValue);
    static std::int64_t loadIntegerFromUserDefaultsWithKey(const std::string& key, std::int64_t defaultValue);
    static float loadFloatFromUserDefaultsWithKey(const std::string& key, float defaultValue);
    static double loadDoubleFromUserDefaultsWithKey(const std::string& key, double defaultValue);
    static std::string loadStringFromUserDefaultsWithKey(const std::string& key, const std::string& defaultValue);
    static void saveBoolValue(bool value, const std::string& key);
    static void saveIntegerValue(std::int64_t value, const std::string& key);
    static void saveFloatValue(float value, const std::string& key);
    static void saveDoubleValue(double value, const std::string& key);
    static void saveString(const std::string& value, const std::string& key);
    template <typename T>
    static std::shared_ptr<T> loadKTDictionaryWritableObjectOfClass(const std::string& key,
                                                                    std::shared_ptr<T> defaultObject);
    static void saveKTDictionaryWritableObject(const KTDictionaryWritableObject& object, const std::string& key);

    // ---- Dictionary values ------------------------------------------------------------------
    static void saveCGFloat(double value, KTPlistDictionary& dictionary, const std::string& key);
    static double loadCGFloatFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                            double defaultValue);
    static double cgFloatFromNumber(const KTPlistValue* number, double defaultValue);

    static void saveBool(bool value, KTPlistDictionary& dictionary, const std::string& key);
    static bool loadBoolFromDictionary(const KTPlistDictionary* dictionary, const std::string& key, bool defaultValue);
    static bool boolFromNumber(const KTPlistValue* number, bool defaultValue);

    static void saveBoolAsStringToDictionary(bool value, KTPlistDictionary& dictionary, const std::string& key);
    static bool loadBoolAsStringFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                               bool defaultValue);
    static bool boolFromString(const KTPlistValue* string, bool defaultValue);

    static void saveInteger(std::int64_t value, KTPlistDictionary& dictionary, const std::string& key);
    static std::int64_t loadIntegerFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                                  std::int64_t defaultValue);
    static std::int64_t integerFromNumber(const KTPlistValue* number, std::int64_t defaultValue);

    static void saveUnsignedInteger(std::uint64_t value, KTPlistDictionary& dictionary, const std::string& key);
    static std::uint64_t loadUnsignedIntegerFromDictionary(const KTPlistDictionary* dictionary,
                                                           const std::string& key, std::uint64_t defaultValue);
    static std::uint64_t unsignedIntegerFromNumber(const KTPlistValue* number, std::uint64_t defaultValue);

    static void saveString(const std::string& value, KTPlistDictionary& dictionary, const std::string& key);
    static std::string loadStringFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                                const std::string& defaultValue);
    static std::string stringFromString(const KTPlistValue* string, const std::string& defaultValue);

    static void saveCGPoint(CGPoint value, KTPlistDictionary& dictionary, const std::string& key);
    static CGPoint loadCGPointFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                             CGPoint defaultValue);
    static void saveCGSize(CGSize value, KTPlistDictionary& dictionary, const std::string& key);
    static CGSize loadCGSizeFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                           CGSize defaultValue);
    static void saveCGRect(CGRect value, KTPlistDictionary& dictionary, const std::string& key);
    static CGRect loadCGRectFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                           CGRect defaultValue);
    // The brace text forms: "{x, y}", "{width, height}", "{{x, y}, {width, height}}".
    static std::string stringFromCGPoint(CGPoint point);
    static std::string stringFromCGSize(CGSize size);
    static std::string stringFromCGRect(CGRect rect);

    // A number object (integer, real or boolean) stored as it is; a value that is not a number is
    // not stored.
    static void saveNSNumber(const KTPlistValue& number, KTPlistDictionary& dictionary, const std::string& key);
    static KTPlistValue loadNSNumberFromDictionary(const KTPlistDictionary* dictionary, const std::string& key,
                                                   const KTPlistValue& defaultValue);
    static void saveNSDecimalNumber(const KTDecimalNumber& number, KTPlistDictionary& dictionary,
                                    const std::string& key);
    static KTDecimalNumber loadNSDecimalNumberFromDictionary(const KTPlistDictionary* dictionary,
                                                             const std::string& key,
                                                             const KTDecimalNumber& defaultValue);

    static void saveDictionaryWritableObject(const KTDictionaryWritableObject& object, KTPlistDictionary& dictionary,
                                             const std::string& key);
    template <typename T>
    static T loadDictionaryWritableObjectOfClass(const KTPlistDictionary* dictionary, const std::string& key,
                                                 void* parentObject);

    template <typename Range>
    static void saveArrayOfDictionaryWritableObjects(const Range& objects, KTPlistDictionary& dictionary,
                                                     const std::string& key);
    template <typename T>
    static std::vector<T> loadArrayOfDictionaryWritableObjectsOfClass(const KTPlistDictionary* dictionary,
                                                                      const std::string& key, void* parentObject);

    static void saveArrayOfClassStringStoredDictionaryWritableObjects(
        const std::vector<const KTDictionaryWritableObject*>& objects, KTPlistDictionary& dictionary,
        const std::string& key);
    static std::vector<std::unique_ptr<KTDictionaryWritableObject>>
    loadArrayOfClassStringStoredDictionaryWritableObjectsFromDictionary(const KTPlistDictionary* dictionary,
                                                                        const std::string& key, void* parentObject);

private:
    static const KTPlistDictionary* userDefaultsDictionaryForKey(const std::string& key);
    static void storeUserDefault(const std::string& key, KTPlistValue value);
};

// ---- Templates --------------------------------------------------------------------------------

template <typename T>
std::shared_ptr<T> KTStorage::loadKTDictionaryWritableObjectOfClass(const std::string& key,
                                                                    std::shared_ptr<T> defaultObject)
{
    if (const KTPlistDictionary* stored = userDefaultsDictionaryForKey(key))
        return std::make_shared<T>(stored, nullptr);
    if (defaultObject)
        saveKTDictionaryWritableObject(*defaultObject, key);
    return defaultObject;
}

template <typename T>
T KTStorage::loadDictionaryWritableObjectOfClass(const KTPlistDictionary* dictionary, const std::string& key,
                                                 void* parentObject)
{
    const KTPlistDictionary* nested = dictionary ? dictionary->dictionary(key) : nullptr;
    return T(nested, parentObject);
}

template <typename Range>
void KTStorage::saveArrayOfDictionaryWritableObjects(const Range& objects, KTPlistDictionary& dictionary,
                                                     const std::string& key)
{
    KTPlistArray array;
    for (const auto& object : objects) {
        if constexpr (requires { object->dictionaryCopy(); })
            array.emplace_back(object->dictionaryCopy());
        else
            array.emplace_back(object.dictionaryCopy());
    }
    dictionary.set(key, KTPlistValue(std::move(array)));
}

template <typename T>
std::vector<T> KTStorage::loadArrayOfDictionaryWritableObjectsOfClass(const KTPlistDictionary* dictionary,
                                                                      const std::string& key, void* parentObject)
{
    std::vector<T> objects;
    const KTPlistArray* array = dictionary ? dictionary->array(key) : nullptr;
    if (!array)
        return objects;
    objects.reserve(array->size());
    for (const KTPlistValue& element : *array)
        if (const KTPlistDictionary* d = element.asDictionary())
            objects.emplace_back(d, parentObject);
    return objects;
}
