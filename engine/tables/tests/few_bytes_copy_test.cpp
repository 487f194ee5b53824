// Copying a field's few bytes inline, against std::memcpy: every count up
// to past the widest inline case, at every alignment, from random bytes,
// and no byte outside the copied ones touched.
#include "engine/tables/few_bytes_copy.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

using namespace netcalc;

TEST(FewBytesCopy, CopiesAsMemcpyAndTouchesNothingElse)
{
    std::mt19937 random(55);
    for (std::size_t count = 0; count <= 40; ++count)
        for (std::size_t at = 0; at < 8; ++at)
            for (int round = 0; round < 20; ++round) {
                std::array<char, 64> from;
                for (char& byte : from)
                    byte = static_cast<char>(random());
                std::array<char, 64> ours;
                ours.fill('#');
                std::array<char, 64> plain = ours;
                copyFewBytes(ours.data() + at, from.data() + 8 - at, count);
                std::memcpy(plain.data() + at, from.data() + 8 - at, count);
                ASSERT_EQ(ours, plain) << count << " bytes at " << at;
            }
}
