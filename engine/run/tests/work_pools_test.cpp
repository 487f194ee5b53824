// Clearing a pool's tail: only the positions some slice has reached are set
// again, and the pool comes out as the plain fill to its end leaves it.
#include "engine/run/work_pools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace netcalc {
namespace {

TEST(WorkPools, ClearingATailLeavesThePoolAsAFillToItsEnd)
{
    struct Case {
        Slice written; // filled with 7 through its view
        int64_t from;  // the tail cleared from here
    };
    const Case cases[] = {
        {{1, 0}, 1},                          // nothing reached: nothing to clear
        {{1, 100}, 1},                        // the whole reach
        {{20, 50}, 40},                       // a tail inside the reach
        {{20, 50}, 70},                       // a tail beyond the reach
        {{20, 50}, 1},                        // from the first position
        {{kIromSize - 9, 10}, kIromSize - 4}, // up to the pool's end
        {{5, 10}, kIromSize + 5},             // beyond the pool: nothing
    };
    for (const Case& c : cases) {
        WorkPools pools;
        std::vector<int16_t> plain(pools.IROM);
        for (int16_t& value : pools.ints(c.written))
            value = 7;
        std::fill(plain.begin() + c.written.start, plain.begin() + c.written.end(), int16_t{7});
        // A slice only looked at reaches the pool as well.
        pools.ints({3, 2});
        pools.clearInts(c.from);
        std::fill(plain.begin() + std::min<int64_t>(c.from, static_cast<int64_t>(plain.size())), plain.end(),
                  int16_t{0});
        EXPECT_EQ(pools.IROM, plain) << c.written.start << " " << c.written.count << " " << c.from;
    }
}

TEST(WorkPools, ClearingAllRealsAfterARunLeavesThemZero)
{
    WorkPools pools;
    for (float& value : pools.reals({10, 300}))
        value = 1.5f;
    for (float& value : pools.reals({kRomSize - 1, 2}))
        value = -2.0f;
    pools.clearReals(1);
    EXPECT_TRUE(std::all_of(pools.ROM.begin(), pools.ROM.end(), [](float v) { return v == 0.0f; }));
}

} // namespace
} // namespace netcalc
