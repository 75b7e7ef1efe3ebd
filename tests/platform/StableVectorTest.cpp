/*
 * Checks that StableVector keeps each element at the address it had when emplaced, however many
 * follow, and that clear and destruction run each element's destructor exactly once.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/StableVector.h"

namespace {

TEST(StableVector, ElementsStayInPlaceAsItGrows) {
    StableVector<std::string> items;
    std::vector<const std::string*> addresses;
    for (int i = 0; i < 1000; ++i)
        addresses.push_back(&items.emplace_back("item " + std::to_string(i)));
    ASSERT_EQ(items.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(&items[i], addresses[i]) << i;
        EXPECT_EQ(items[i], "item " + std::to_string(i));
    }
}

TEST(StableVector, ClearDestroysEveryElementOnce) {
    // Counted tracks how many instances exist through the shared counter, so a missing or doubled
    // destructor call shows as a nonzero live count.
    struct Counted {
        explicit Counted(int& live) : live(live) { ++live; }
        ~Counted() { --live; }
        int& live;
    };
    int live = 0;
    {
        StableVector<Counted> items;
        for (int i = 0; i < 100; ++i) items.emplace_back(live);
        EXPECT_EQ(live, 100);
        items.clear();
        EXPECT_EQ(live, 0);
        EXPECT_TRUE(items.empty());
        for (int i = 0; i < 9; ++i) items.emplace_back(live);
        EXPECT_EQ(live, 9);
    }
    EXPECT_EQ(live, 0);
}

}  // namespace
