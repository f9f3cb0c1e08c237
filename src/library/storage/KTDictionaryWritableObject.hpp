#pragma once

#include "library/storage/KTPlistValue.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// An object that saves itself as a property-list dictionary and is rebuilt from one.
//
// Each implementation also has a constructor `T(const KTPlistDictionary* dictionary, void* parentObject)`:
// a missing dictionary or missing keys give the class's defaults; the parent is a non-owning back
// reference to the object that owns the new one (most classes ignore it).
class KTDictionaryWritableObject {
public:
    virtual ~KTDictionaryWritableObject() = default;

    // A new dictionary that fully describes the object: constructing from it gives an equal object.
    virtual KTPlistDictionary dictionaryCopy() const = 0;
    // The class's name, stored under "ClassString" in arrays of mixed classes.
    virtual std::string className() const = 0;
};

// The classes that arrays of mixed classes can hold, by name. A class joins the table with
// KT_REGISTER_DICTIONARY_WRITABLE_CLASS in its source file.
namespace KTDictionaryWritableClasses {

using Factory = std::function<std::unique_ptr<KTDictionaryWritableObject>(const KTPlistDictionary*, void*)>;

bool registerClass(const std::string& className, Factory factory);
// The factory of a registered class, or nullptr.
const Factory* factoryForClass(std::string_view className);

template <typename T>
bool registerClass(const std::string& className)
{
    return registerClass(className, [](const KTPlistDictionary* dictionary, void* parent) {
        return std::unique_ptr<KTDictionaryWritableObject>(std::make_unique<T>(dictionary, parent));
    });
}

} // namespace KTDictionaryWritableClasses

#define KT_REGISTER_DICTIONARY_WRITABLE_CLASS(T)                                                                    \
    namespace {                                                                                                     \
    [[maybe_unused]] const bool kRegistered_##T = KTDictionaryWritableClasses::registerClass<T>(#T);                \
    }
