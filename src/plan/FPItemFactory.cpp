#include "plan/FPItemFactory.hpp"

#include "plan/FPRoom.hpp"
#include "plan/FPRoomGarage.hpp"

namespace FPItemFactory {

const std::map<std::string, Constructor, std::less<>>& classTable()
{
    // Each item class adds its row here as it joins the plan model.
    static const std::map<std::string, Constructor, std::less<>> table = {
        {"FPRoom", [](const KTPlistDictionary& d, FPFloor* f) { return std::make_shared<FPRoom>(d, f); }},
        {"FPRoomGarage", [](const KTPlistDictionary& d, FPFloor* f) { return std::make_shared<FPRoomGarage>(d, f); }},
    };
    return table;
}

std::shared_ptr<FPPolygon> loadFPObjectFromDictionary(const KTPlistDictionary* dictionary, FPFloor* parentFloor)
{
    if (!dictionary)
        return nullptr;
    const std::string* className = dictionary->string("ClassString");
    if (!className)
        return nullptr;
    const auto& table = classTable();
    auto row = table.find(*className);
    if (row == table.end())
        return nullptr;
    // Too many corners are refused before the item is built (and its outline triangulated).
    const KTPlistDictionary* polygon = dictionary->dictionary("Polygon");
    const KTPlistArray* vertices = polygon ? polygon->array("PolygonVertices") : nullptr;
    if (vertices && vertices->size() > FPPolygon::kMaximumNumberOfVertices)
        return nullptr;
    // An outline that cannot be plan geometry (too few points, not finite) cannot be made.
    auto item = row->second(*dictionary, parentFloor);
    return item && item->hasUsableGeometry() ? item : nullptr;
}

} // namespace FPItemFactory
