#pragma once

#include "library/geometry/KTPolygon.hpp"
#include "library/storage/KTPlistValue.hpp"

#include <initializer_list>
#include <string_view>
#include <utility>

// The item base classes take some settings of a new item (texture size, selection ring, the stretch
// flags, a width value outside the slider's range) only from a saved dictionary. Items that need
// them start from a dictionary that holds them; their exact outline is set once built, since a
// dictionary keeps reals in single precision.
namespace FPItemSettingsDictionary {

// The dictionary with the entries set (replacing entries of the same key).
inline KTPlistDictionary withEntries(KTPlistDictionary dictionary,
                                     std::initializer_list<std::pair<std::string_view, KTPlistValue>> entries)
{
    for (const auto& [key, value] : entries)
        dictionary.set(key, value);
    return dictionary;
}

// A new item's settings: its outline and fill flag, then the entries. No "ReferenceID", so the
// item gets a new identity.
inline KTPlistDictionary newItem(const KTPolygon& polygon, bool shouldDrawPolygon,
                                 std::initializer_list<std::pair<std::string_view, KTPlistValue>> entries)
{
    KTPlistDictionary dictionary;
    dictionary.set("Polygon", polygon.dictionaryCopy());
    dictionary.set("ShouldDrawPolygon", shouldDrawPolygon);
    return withEntries(std::move(dictionary), entries);
}

} // namespace FPItemSettingsDictionary
