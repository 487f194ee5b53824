// DSortList.FirstFree and the list utilities.
#include "editor/common/SortList.h"

#include <gtest/gtest.h>

namespace tevra {
namespace {

// The numbers are added in the order given, unsorted.
DSortList listOf(std::initializer_list<int32_t> numbers)
{
    DSortList list;
    for (int32_t n : numbers) {
        list.Add(n);
    }
    return list;
}

// Each list is sorted before the search; the cases put the first gap at the start, in the middle
// or after a full run, and 1..7, 9, 10, 12 gives 8, the first gap, not 11.
TEST(SortList, FirstFree)
{
    struct Case {
        std::vector<int32_t> numbers;
        int32_t expected;
    };
    const Case cases[] = {
        {{1, 2, 4}, 3},
        {{2, 3}, 1},
        {{1, 2, 3}, 4},
        {{}, 1},
        {{1}, 2},
        {{5}, 1},
        {{1, 3, 4, 5, 6, 7, 8}, 2},
        {{1, 2, 3, 4, 5, 6, 8}, 7},
        {{1, 2, 3, 4, 5, 6, 7, 9, 10, 12}, 8},
        // Duplicates and non-positive numbers never yield a used number.
        {{1, 1, 2}, 3},
        {{0, -4, 1, 2}, 3},
        {{2, 2, 3, 3}, 1},
    };
    for (const auto& c : cases) {
        DSortList list;
        for (int32_t n : c.numbers) {
            list.Add(n);
        }
        list.SortNumbers();
        EXPECT_EQ(list.FirstFree(), c.expected) << ::testing::PrintToString(c.numbers);
    }
}

TEST(SortList, SortNumbersSortsAscending)
{
    DSortList list = listOf({10, 2, 7, 2});
    list.SortNumbers();
    // Sorting keeps duplicates: 2 appears twice and the count stays 4.
    EXPECT_EQ(list.Items(), (std::vector<int32_t>{2, 2, 7, 10}));
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.Item(3), 10);
}

// Bit n-1 of the mask means that n is in the list, so the 1024 masks cover every subset of 1..10,
// each already in ascending order.
TEST(SortList, FirstFreeAgreesWithALinearSearch)
{
    // Every subset of 1..10.
    for (int mask = 0; mask < 1024; ++mask) {
        DSortList list;
        for (int n = 1; n <= 10; ++n) {
            if (mask & (1 << (n - 1))) {
                list.Add(n);
            }
        }
        int32_t expected = 1;
        // The plain linear answer is the first number whose bit is clear, or 11 when all ten are
        // present.
        while (expected <= 10 && (mask & (1 << (expected - 1)))) {
            ++expected;
        }
        EXPECT_EQ(list.FirstFree(), expected) << mask;
    }
}

} // namespace
} // namespace tevra
