// Moving the consumer branches behind the regular ones, and copying branch
// arrays between areas of different capacity.
#include "engine/run/network_arrays.h"

#include <gtest/gtest.h>

#include <vector>

namespace netcalc {
namespace {

TEST(NetworkArrays, ConsumerBranchesFollowTheClosureBranchInBothHalves)
{
    // Capacity 8 (NBALL): room for 5 regular branches (NB), 3 made (the last
    // is the closure branch), 2 consumer branches appended at 6 and 7.
    std::vector<int16_t> ends = {1, 3, 2, 0, 0, 11, 13, 0, //
                                 2, 5, 0, 0, 0, 12, 14, 0};
    moveConsumerBranches(ends, 8, 5, 3, 2);
    EXPECT_EQ(ends[3], 11);
    EXPECT_EQ(ends[4], 13);
    EXPECT_EQ(ends[8 + 3], 12);
    EXPECT_EQ(ends[8 + 4], 14);
    EXPECT_EQ(ends[0], 1); // regular branches stay
    EXPECT_EQ(ends[8 + 2], 0);
}

TEST(NetworkArrays, CopiesKeepEachHalfAtItsOwnCapacity)
{
    std::vector<int16_t> fromEnds = {1, 3, 5, 0, 2, 4, 6, 0}; // capacity 4, 3 branches
    std::vector<int16_t> toEnds(6, -9);                       // capacity 3
    std::vector<int16_t> element = {7, 8, 9}, elementCopy(3, 0);
    std::vector<int16_t> none;
    std::vector<float> c1 = {1.5f, 2.5f, 3.5f}, c1Copy(3, 0.0f), c2 = {0, 0, 0}, c2Copy(3, 0.0f);
    const BranchArrays from{fromEnds, 4, element, element, element, none, none, c1, c2, c2};
    const BranchArrays to{toEnds, 3, elementCopy, elementCopy, elementCopy, none, none, c1Copy, c2Copy, c2Copy};
    copyBranchArrays(from, to, 2, 3);
    EXPECT_EQ(toEnds, (std::vector<int16_t>{1, 3, 5, 2, 4, 6}));
    EXPECT_EQ(elementCopy, (std::vector<int16_t>{7, 8, 0})); // only the regular branches
    EXPECT_EQ(c1Copy, (std::vector<float>{1.5f, 2.5f, 0.0f}));
}

} // namespace
} // namespace netcalc
