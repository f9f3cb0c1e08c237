#include "library/storage/KTPlistXML.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::filesystem::path fixturesFolder()
{
    const char* fixtures = std::getenv("TESSALY_TEST_FIXTURES");
    if (fixtures)
        return fixtures;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures";
}

std::vector<std::filesystem::path> planFixtures()
{
    std::vector<std::filesystem::path> plans;
    for (const auto& entry : std::filesystem::directory_iterator(fixturesFolder() / "plans"))
        if (entry.path().extension() == ".plist")
            plans.push_back(entry.path());
    std::sort(plans.begin(), plans.end());
    return plans;
}

std::string savedText(const FPBlock& block) { return KTPlistXML::serialize(KTPlistValue(block.dictionaryCopy())); }

std::unique_ptr<FPBlock> loadedFromText(const std::string& text)
{
    auto dictionary = KTPlistXML::parse(text);
    if (!dictionary || !dictionary->asDictionary())
        return nullptr;
    return std::make_unique<FPBlock>(*dictionary->asDictionary(), nullptr);
}

class FPBlockSavingFixture : public TestHome, public ::testing::WithParamInterface<std::filesystem::path> {};

} // namespace

// Loading must give back exactly what was saved: openings are placed on their walls again while
// loading, and the wall depth they take is read in single precision, yet the second save of a plan
// is the first save byte for byte, and so is every later one.
TEST_P(FPBlockSavingFixture, SavingIsAFixedPointFromTheFirstSave)
{
    auto original = KTPlistXML::readFile(GetParam().string());
    ASSERT_TRUE(original && original->asDictionary()) << GetParam();
    FPBlock block(*original->asDictionary(), nullptr);
    const std::string first = savedText(block);
    std::string previous = first;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        auto loaded = loadedFromText(previous);
        ASSERT_TRUE(loaded);
        const std::string again = savedText(*loaded);
        const auto at = static_cast<std::size_t>(
            std::mismatch(again.begin(), again.end(), first.begin(), first.end()).first - again.begin());
        EXPECT_TRUE(again == first) << "cycle " << cycle << " differs from the first save at byte " << at << ":\n"
                                    << first.substr(at > 200 ? at - 200 : 0, 400) << "\n----\n"
                                    << again.substr(at > 200 ? at - 200 : 0, 400);
        previous = again;
    }
}

namespace {

// The saved items ("ClassString" dictionaries) of `now` that are not the node at the same place
// in `before`, by class.
void collectUnsharedItems(const KTPlistValue& now, const KTPlistValue* before, std::vector<std::string>& unshared)
{
    if (const KTPlistDictionary* dictionary = now.asDictionary()) {
        const std::string* itemClass = dictionary->string("ClassString");
        if (itemClass && !(before && now.sharesNodeWith(*before)))
            unshared.push_back(*itemClass);
        const KTPlistDictionary* earlier = before ? before->asDictionary() : nullptr;
        for (const auto& entry : *dictionary)
            collectUnsharedItems(entry.value, earlier ? earlier->find(entry.key) : nullptr, unshared);
    } else if (const KTPlistArray* array = now.asArray()) {
        const KTPlistArray* earlier = before ? before->asArray() : nullptr;
        for (std::size_t i = 0; i < array->size(); ++i)
            collectUnsharedItems((*array)[i], earlier && i < earlier->size() ? &(*earlier)[i] : nullptr, unshared);
    }
}

} // namespace

// Saving again what did not change makes nothing new: every item answers the very node it saved
// last, which the undo history's snapshots share. An item that changed saves afresh, alone.
TEST_P(FPBlockSavingFixture, AnUnchangedItemSavesAsItsLastNode)
{
    auto original = KTPlistXML::readFile(GetParam().string());
    ASSERT_TRUE(original && original->asDictionary()) << GetParam();
    FPBlock block(*original->asDictionary(), nullptr);
    const KTPlistValue first(block.dictionaryCopy());
    std::vector<std::string> unshared;
    collectUnsharedItems(KTPlistValue(block.dictionaryCopy()), &first, unshared);
    EXPECT_TRUE(unshared.empty()) << unshared.size() << " items saved afresh, the first a " << unshared.front();

    FPRoom* moved = nullptr;
    for (FPFloor* floor : block.allFloorsInBlockIncludingEmptyFloors())
        if (!moved && !floor->rooms().empty())
            moved = floor->rooms().front().get();
    if (!moved)
        return;
    moved->moveFPPolygon(QVVector2 {0.5, 0});
    const std::string movedClass = moved->classString();
    unshared.clear();
    const KTPlistValue afterMove(block.dictionaryCopy());
    collectUnsharedItems(afterMove, &first, unshared);
    EXPECT_NE(std::find(unshared.begin(), unshared.end(), movedClass), unshared.end());
    // What is saved is what a block loaded from it saves.
    auto loaded = loadedFromText(KTPlistXML::serialize(afterMove));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(savedText(*loaded), KTPlistXML::serialize(afterMove));
}

namespace {

std::size_t savedItemsIn(const KTPlistValue& value)
{
    std::size_t items = 0;
    if (const KTPlistDictionary* dictionary = value.asDictionary()) {
        items += dictionary->contains("ClassString") ? 1 : 0;
        for (const auto& entry : *dictionary)
            items += savedItemsIn(entry.value);
    } else if (const KTPlistArray* array = value.asArray()) {
        for (const KTPlistValue& entry : *array)
            items += savedItemsIn(entry);
    }
    return items;
}

} // namespace

// A plan handed over to the block loads as the same plan, and its items' entries are given up as
// the items are made; a tree shared with another holder (an undo snapshot) is left as it was.
TEST_P(FPBlockSavingFixture, AHandedOverPlanLoadsTheSameAndGivesUpItsItems)
{
    auto original = KTPlistXML::readFile(GetParam().string());
    ASSERT_TRUE(original && original->asDictionary()) << GetParam();
    // Saved once, so that every item has the identity it keeps from then on.
    const std::string saved = savedText(FPBlock(*original->asDictionary(), nullptr));

    KTPlistValue handedOver = *KTPlistXML::parse(saved);
    FPBlock fromOwn(std::move(*handedOver.asDictionary()), nullptr);
    EXPECT_TRUE(savedText(fromOwn) == saved);
    EXPECT_EQ(savedItemsIn(handedOver), 0u);

    const KTPlistValue shared = *KTPlistXML::parse(saved);
    KTPlistValue sharing = shared;
    FPBlock fromShared(std::move(*sharing.asDictionary()), nullptr);
    EXPECT_TRUE(savedText(fromShared) == saved);
    EXPECT_TRUE(KTPlistXML::serialize(shared) == saved);
    EXPECT_EQ(savedItemsIn(sharing), 0u);
}

INSTANTIATE_TEST_SUITE_P(PlanFixtures, FPBlockSavingFixture, ::testing::ValuesIn(planFixtures()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& info) {
                             std::string name = info.param.stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Drawing sets a room's colour state (selected, moved, plain), and the saved plan holds the state
// last drawn: a room keeps it through loading, so the plan still saves as it was loaded.
TEST(FPBlockSaving, ARoomSavedWhileSelectedLoadsAndSavesUnchanged)
{
    FPBlock block(nullptr);
    FPFloor& floor = *block.floorBeingEdited();
    for (double x : {0.0, 4.0})
        floor.rooms().push_back(std::make_shared<FPRoom>(CGRect {{x, 0}, {4, 3}}, &floor, "ROOM"));
    floor.generateAllWallVerts();
    floor.rooms()[0]->selectObject();
    for (const auto& room : floor.rooms())
        room->setColourEnumsFromState();
    const std::string first = savedText(block);
    auto loaded = loadedFromText(first);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(savedText(*loaded), first);
    EXPECT_EQ(loaded->floorBeingEdited()->rooms()[0]->currentPrimaryColourEnum(), FPColourSelectedFill);
}
