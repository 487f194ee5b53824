// The region netcalc's small blocks come from: blocks front to back, each
// aligned and apart from the others, none for a large block or once the
// region is used up (the caller then asks the C library).
#include "engine/run/small_block_region.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace netcalc {
namespace {

constexpr std::size_t kAlign = SmallBlockRegion::kAlignment;

TEST(SmallBlockRegion, BlocksFollowOneAnotherAlignedAndApart)
{
    alignas(kAlign) static std::array<char, 1024> bytes;
    SmallBlockRegion region(bytes.data(), bytes.size());
    struct Case {
        std::size_t size, room; // the block asked for, the room it takes
    };
    const Case cases[] = {{1, kAlign}, {kAlign, kAlign}, {kAlign + 1, 2 * kAlign}, {0, kAlign}, {40, 48}};
    char* expected = bytes.data();
    std::vector<char*> blocks;
    for (const Case& c : cases) {
        char* block = static_cast<char*>(region.take(c.size));
        ASSERT_EQ(block, expected) << c.size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kAlign, 0u);
        EXPECT_TRUE(region.holds(block));
        std::memset(block, static_cast<int>(blocks.size() + 1), c.size);
        blocks.push_back(block);
        expected += c.room;
    }
    EXPECT_EQ(region.used(), static_cast<std::size_t>(expected - bytes.data()));
    // Each block kept what was written into it: none overlaps the next.
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        if (cases[k].size > 0) {
            EXPECT_EQ(blocks[k][cases[k].size - 1], static_cast<char>(k + 1)) << k;
        }
    }
}

TEST(SmallBlockRegion, LargeBlocksAndAFullRegionAreLeftToTheCaller)
{
    alignas(kAlign) static std::array<char, 4 * kAlign> bytes;
    SmallBlockRegion region(bytes.data(), bytes.size());
    EXPECT_EQ(region.take(SmallBlockRegion::kLargestBlock + 1), nullptr);
    EXPECT_NE(region.take(3 * kAlign), nullptr);
    EXPECT_EQ(region.take(kAlign + 1), nullptr); // two units asked, one left
    EXPECT_NE(region.take(kAlign), nullptr);
    EXPECT_EQ(region.take(1), nullptr);
    EXPECT_EQ(region.used(), bytes.size());
    // Blocks of the C library are not the region's.
    std::vector<char> outside(8);
    EXPECT_FALSE(region.holds(outside.data()));
    EXPECT_FALSE(region.holds(bytes.data() + bytes.size()));
    EXPECT_FALSE(region.holds(nullptr));
}

} // namespace
} // namespace netcalc
