/*
 * Names saved entries for load messages, and passes the reason an entry was left out on to the
 * floor.
 */
#include "plan/FPItemLists.hpp"

#include "plan/FPFloor.hpp"

namespace FPItemLists {

std::string kindOfEntry(const KTPlistDictionary* entry)
{
    const std::string* className = entry ? entry->string("ClassString") : nullptr;
    const std::string* name = entry ? entry->string("Name") : nullptr;
    std::string kind = className ? FPItemFactory::shortenedForMessage(*className) : "item";
    // Example: ClassString "FPRoom" with Name "LAND" gives FPRoom 'LAND'. A missing dictionary
    // gives "item", and an empty name adds nothing.
    return name && !name->empty() ? kind + " '" + FPItemFactory::shortenedForMessage(*name) + "'" : kind;
}

void noteDropped(FPFloor* floor, const KTPlistDictionary* entry, std::string reason)
{
    if (floor)
        floor->noteItemDroppedWhileLoading(kindOfEntry(entry), std::move(reason));
}

} // namespace FPItemLists
