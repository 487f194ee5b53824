// Number helpers as tables of cases.
#include "editor/common/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tevra {
namespace {

// JoinNumbers writes b's digits after a's: 12 and 34 give 1234, and -1 and 5 give -15. A negative
// b, or a result beyond the 32-bit range, gives 0: 214748 and 3647 give 2147483647, but 214748 and
// 3648 give 0, while -214748 and 3648 give exactly -2147483648.
TEST(Numbers, JoinNumbers)
{
    struct Case {
        int32_t a;
        int32_t b;
        int64_t expected;
    };
    const Case cases[] = {
        {12, 34, 1234},
        {0, 7, 7},
        {-1, 5, -15},
        {5, -1, 0},
        {214748, 3647, 2147483647},
        {214748, 3648, 0},
        {-214748, 3648, -2147483648},
        {99999, 99999, 0},
        {0, 0, 0},
        {7, 0, 70},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinNumbers(c.a, c.b), c.expected) << c.a << " " << c.b;
    }
}

// Digits are grouped in threes from the right with a space, and the sign stays in front of the
// first group; the int64 minimum, which has no positive counterpart, is formatted in full.
TEST(Numbers, FormatThousands)
{
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1 000"},
        {1234567, "1 234 567"},
        {-1234, "-1 234"},
        {-999, "-999"},
        {100000, "100 000"},
        {std::numeric_limits<int64_t>::min(), "-9 223 372 036 854 775 808"},
    };
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(FormatThousands(n), expected) << n;
    }
}

} // namespace
} // namespace tevra
