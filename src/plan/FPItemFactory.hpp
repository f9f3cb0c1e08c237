#pragma once

#include "library/geometry/KTVector2.hpp"
#include "library/storage/KTPlistValue.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class FPPolygon;
class FPFloor;
class KTPolygon;

// Builds plan items from their saved dictionaries by the class name stored under "ClassString".
// The names are part of the plan file format and never change. Floors and rooms load their items
// through here.
namespace FPItemFactory {

using Constructor = std::function<std::shared_ptr<FPPolygon>(const KTPlistDictionary& dictionary, FPFloor* parentFloor)>;

// The class-name table: one row for each item class of the plan.
const std::map<std::string, Constructor, std::less<>>& classTable();

// A new item of the named class built from the dictionary and the floor, or none when the
// dictionary is missing, names no item class, or holds an outline that is not usable plan geometry
// (fewer than three points or more than FPPolygon::kMaximumNumberOfVertices, coordinates that are
// not finite or lie farther than FPPolygon::kMaximumDistanceFromOrigin from the origin). Nothing is printed: the reason is answered in whyDropped, for the caller to report
// with the place of the item.
std::shared_ptr<FPPolygon> loadFPObjectFromDictionary(const KTPlistDictionary* dictionary, FPFloor* parentFloor,
                                                      std::string* whyDropped = nullptr);
// The same with the class given, whatever the dictionary names (a floor's sketches are sketches).
std::shared_ptr<FPPolygon> loadFPObjectFromDictionaryAsClass(const KTPlistDictionary* dictionary,
                                                             std::string_view className, FPFloor* parentFloor,
                                                             std::string* whyDropped = nullptr);

// A text from a file cut short enough for one line of a message.
std::string shortenedForMessage(std::string_view text);

// Why an outline read from a file cannot be plan geometry ("1200 corners, more than the 700
// allowed"), or none when it can.
std::optional<std::string> unusableOutlineReason(std::span<const KTVector2> vertices, std::size_t minimumCorners);

// Loading rebuilds some outlines from the item's settings (a text's rectangle about its centre, an
// opening placed on its wall again, at a wall depth the file keeps in single precision). Where that
// moves no corner by more than this, only rounding moved it: the item keeps the outline it was
// saved with, so that a plan loaded and saved again is the plan saved, byte for byte.
constexpr double kReloadedOutlineTolerance = 1e-6;
void keepSavedOutlineIfOnlyRounded(FPPolygon& item, const KTPolygon& savedOutline);

} // namespace FPItemFactory
