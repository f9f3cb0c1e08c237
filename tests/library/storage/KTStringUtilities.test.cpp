/*
 * Checks how names are numbered: the table sets which last words count as a number to raise and
 * which get " 2" appended instead, and a unique name, when its base is taken, takes the lowest
 * free number counting up from 2.
 */
#include "library/strings/KTStringUtilities.hpp"

#include <gtest/gtest.h>

TEST(KTStringUtilities, IncrementTrailingNumber)
{
    struct Row {
        const char* name;
        const char* next;
    } rows[] = {
        {"Kitchen", "Kitchen 2"},
        {"Kitchen 2", "Kitchen 3"},
        {"Kitchen plan 9", "Kitchen plan 10"},
        {"Flat 0", "Flat 0 2"},
        {"Unit 4b", "Unit 5"},
        {"Bed 2.5", "Bed 4"},      // 2.5 rounds away from zero to 3
        {"Room -3", "Room -3 2"},  // not positive
        {"Room  2", "Room  3"},    // words are split at single spaces
        {"7", "7 2"},              // one word only
        {"", " 2"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(KTStringUtilities::incrementTrailingNumberInString(row.name), row.next) << row.name;
}

TEST(KTStringUtilities, UniqueNames)
{
    EXPECT_EQ(KTStringUtilities::createNewUniqueNameBasedOnName("Bedroom", {"Kitchen"}), "Bedroom");
    // "Bedroom" and "Bedroom 2" are taken and "Bedroom 3" is not, so the search stops at 3 before
    // it reaches the taken 4.
    EXPECT_EQ(KTStringUtilities::createNewUniqueNameBasedOnName("Bedroom", {"Bedroom", "Bedroom 2", "Bedroom 4"}),
              "Bedroom 3");
}
