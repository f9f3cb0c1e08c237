/*
 * Tests KTPlistDictionary's ordered keys and KTPlistDictionary::matching, which writes a new
 * dictionary over an earlier value. The first test checks three things: set appends new keys, set
 * replaces an existing key where it stands, and remove reports whether it removed anything. The
 * second test runs a table of writings twice each, once into a fresh dictionary and once into one
 * made by matching. It checks that the two results are identical, and that the result shares the
 * earlier node only in the rows that mark it so.
 */
#include "library/storage/KTPlistValue.hpp"

#include <gtest/gtest.h>

#include <functional>

TEST(KTPlistDictionary, KeepsInsertionOrderAndReplacesInPlace)
{
    KTPlistDictionary d;
    d.set("b", 1);
    d.set("a", 2);
    d.set("c", 3);
    // Setting "a" again changes both its value and its kind, from integer to string, yet the key
    // keeps its second place, so the order stays b, a, c.
    d.set("a", "two");
    std::vector<std::string> keys;
    for (const auto& e : d)
        keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
    ASSERT_NE(d.string("a"), nullptr);
    EXPECT_EQ(*d.string("a"), "two");
    EXPECT_TRUE(d.remove("b"));
    // The second removal finds nothing and answers false; the remaining size counts only a and c.
    EXPECT_FALSE(d.remove("b"));
    EXPECT_EQ(d.size(), 2u);
}

// Writing over an earlier dictionary gives exactly what writing afresh gives, and is the earlier
// node itself only when every key and value came again in the same order.
TEST(KTPlistDictionary, WrittenOverAnEarlierOneIsThatNodeOnlyWhenTheSame)
{
    KTPlistDictionary inner;
    inner.set("x", "s");
    KTPlistDictionary earlierDictionary;
    earlierDictionary.set("a", 1);
    earlierDictionary.set("b", inner);
    earlierDictionary.set("c", 0.0);
    // earlier holds the node each row's result is tested against with sharesNodeWith; it is never
    // written to.
    const KTPlistValue earlier(earlierDictionary);

    using Writing = std::function<void(KTPlistDictionary&)>;
    const auto same = [&](KTPlistDictionary& d) {
        d.set("a", 1);
        d.set("b", inner);
        d.set("c", 0.0);
    };
    struct Row {
        const char* name;
        Writing write;
        // The expected answer of sharesNodeWith for this row; only the first two rows expect true.
        bool isEarlierNode;
    };
    const Row rows[] = {
        {"the same again", same, true},
        {"the same with room asked for", [&](KTPlistDictionary& d) { d.reserve(40); same(d); }, true},
        {"a value changed in the middle", [&](KTPlistDictionary& d) {
             d.set("a", 1);
             d.set("b", "other");
             d.set("c", 0.0);
         }, false},
        {"minus zero is not zero", [&](KTPlistDictionary& d) {
             d.set("a", 1);
             d.set("b", inner);
             d.set("c", -0.0);
         }, false},
        {"a key fewer", [&](KTPlistDictionary& d) {
             d.set("a", 1);
             d.set("b", inner);
         }, false},
        {"a key more", [&](KTPlistDictionary& d) { same(d); d.set("d", true); }, false},
        {"another order", [&](KTPlistDictionary& d) {
             d.set("b", inner);
             d.set("a", 1);
             d.set("c", 0.0);
         }, false},
        {"a key set again keeps its place", [&](KTPlistDictionary& d) { same(d); d.set("a", 7); }, false},
        {"a key set again to the same value", [&](KTPlistDictionary& d) {
             d.set("a", 1);
             d.set("a", 1);
             d.set("b", inner);
             d.set("c", 0.0);
         }, false},
        {"read while written", [&](KTPlistDictionary& d) {
             d.set("a", 1);
             EXPECT_EQ(d.size(), 1u);
             ASSERT_NE(d.find("a"), nullptr);
             EXPECT_EQ(d.find("b"), nullptr);
             d.set("b", inner);
             d.set("c", 0.0);
         }, false},
        {"a key removed", [&](KTPlistDictionary& d) { same(d); d.remove("b"); }, false},
        {"cleared and written again", [&](KTPlistDictionary& d) { d.set("a", 1); d.clear(); same(d); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KTPlistDictionary afresh;
        row.write(afresh);
        // matching is called afresh for each row, so no row sees what an earlier row wrote.
        KTPlistDictionary over = KTPlistDictionary::matching(earlier);
        row.write(over);
        // Sizes agree whether the dictionary was written over the earlier node or afresh.
        EXPECT_EQ(over.size(), afresh.size());
        // Moved before it becomes a value: the matching goes with it. (Reading its entries, as
        // identicalTo does, would end it.)
        KTPlistDictionary moved = std::move(over);
        const KTPlistValue value(std::move(moved));
        EXPECT_EQ(value.sharesNodeWith(earlier), row.isEarlierNode);
        EXPECT_TRUE(value.identicalTo(KTPlistValue(afresh)));
    }
    // The earlier node is never changed by what was written over it.
    EXPECT_TRUE(earlier.asDictionary()->identicalTo(earlierDictionary));

    // Over a value that holds no dictionary, it is an ordinary dictionary.
    KTPlistDictionary overString = KTPlistDictionary::matching(KTPlistValue("text"));
    same(overString);
    // No node is shared here, yet the writes produce a dictionary identical to one written afresh.
    EXPECT_TRUE(overString.identicalTo(earlierDictionary));
}
