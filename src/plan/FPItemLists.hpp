#pragma once

#include "library/storage/KTPlistValue.hpp"
#include "plan/FPItemFactory.hpp"

#include <algorithm>
#include <memory>
#include <vector>

// The lists of items that floors and rooms own: saving, loading and taking out.
namespace FPItemLists {

// Each item's dictionary, in list order.
template <typename Item>
KTPlistArray dictionaryCopiesOf(const std::vector<std::shared_ptr<Item>>& items)
{
    KTPlistArray array;
    array.reserve(items.size());
    for (const auto& item : items)
        array.push_back(item->savedDictionary());
    return array;
}

// The item taken out of the list, or none when it is not there.
template <typename Item>
std::shared_ptr<Item> takeItem(std::vector<std::shared_ptr<Item>>& items, const Item* item)
{
    auto found = std::find_if(items.begin(), items.end(), [item](const auto& entry) { return entry.get() == item; });
    if (!item || found == items.end())
        return nullptr;
    std::shared_ptr<Item> taken = std::move(*found);
    items.erase(found);
    return taken;
}

// A saved entry named for a message: its class name (or "item") and its name when it has one,
// "FPRoom 'LAND'".
std::string kindOfEntry(const KTPlistDictionary* entry);

// Tells the floor (when there is one) that an entry was left out while loading, and why.
void noteDropped(FPFloor* floor, const KTPlistDictionary* entry, std::string reason);

// An item of the list's kind from a saved entry, or none when the entry makes no such item (the
// floor is told why).
template <typename Item>
std::shared_ptr<Item> loadItem(const KTPlistValue& entry, FPFloor* floor)
{
    std::string whyDropped;
    auto item = FPItemFactory::loadFPObjectFromDictionary(entry.asDictionary(), floor, &whyDropped);
    if (!item) {
        noteDropped(floor, entry.asDictionary(), whyDropped);
        return nullptr;
    }
    auto ofKind = std::dynamic_pointer_cast<Item>(item);
    if (!ofKind)
        noteDropped(floor, entry.asDictionary(), "not a kind of item this list holds");
    return ofKind;
}

// Appends the items of the list's kind made from a saved array, in its order; other entries are
// left out.
template <typename Item>
void appendLoadedItems(const KTPlistArray* entries, FPFloor* floor, std::vector<std::shared_ptr<Item>>& items)
{
    if (!entries)
        return;
    for (const KTPlistValue& entry : *entries)
        if (auto item = loadItem<Item>(entry, floor))
            items.push_back(std::move(item));
}

} // namespace FPItemLists
