/*
 * Keeps the table of registered classes by name; the table is built on first use, so registrations
 * made by static initializers in other files find it ready.
 */
#include "library/storage/KTDictionaryWritableObject.hpp"

#include <map>

namespace KTDictionaryWritableClasses {

namespace {

std::map<std::string, Factory, std::less<>>& table()
{
    static std::map<std::string, Factory, std::less<>> classes;
    return classes;
}

} // namespace

bool registerClass(const std::string& className, Factory factory)
{
    // A later registration of the same name replaces the earlier factory.
    table()[className] = std::move(factory);
    return true;
}

const Factory* factoryForClass(std::string_view className)
{
    auto it = table().find(className);
    return it == table().end() ? nullptr : &it->second;
}

} // namespace KTDictionaryWritableClasses
