#include "library/storage/KTPlistValue.hpp"

#include <gtest/gtest.h>

TEST(KTPlistDictionary, KeepsInsertionOrderAndReplacesInPlace)
{
    KTPlistDictionary d;
    d.set("b", 1);
    d.set("a", 2);
    d.set("c", 3);
    d.set("a", "two");
    std::vector<std::string> keys;
    for (const auto& e : d)
        keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
    ASSERT_NE(d.string("a"), nullptr);
    EXPECT_EQ(*d.string("a"), "two");
    EXPECT_TRUE(d.remove("b"));
    EXPECT_FALSE(d.remove("b"));
    EXPECT_EQ(d.size(), 2u);
}
