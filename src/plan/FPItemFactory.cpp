#include "plan/FPItemFactory.hpp"

namespace FPItemFactory {

const std::map<std::string, Constructor, std::less<>>& classTable()
{
    // Each item class adds its row here as it joins the plan model, for example
    //   {"FPRoom", [](const KTPlistDictionary& d, FPFloor* f) { return std::make_shared<FPRoom>(d, f); }},
    // The item classes (rooms, openings, fitouts, freedraws, sketches) are not in the model yet,
    // so the table is empty and every item dictionary loads as none.
    static const std::map<std::string, Constructor, std::less<>> table = {};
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
    return row->second(*dictionary, parentFloor);
}

} // namespace FPItemFactory
