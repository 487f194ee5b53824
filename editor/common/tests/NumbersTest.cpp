// Number helpers as tables of cases.
#include "editor/common/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tevra {
namespace {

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

TEST(Numbers, PowerOf)
{
    EXPECT_EQ(PowerOf(0, 2), 0);
    EXPECT_EQ(PowerOf(-8, 1.0 / 3.0), 0);
    EXPECT_EQ(PowerOf(-2, 2), 0); // no negative base, even with an integer exponent
    EXPECT_NEAR(PowerOf(1000, 0.125), 2.371373705661655, 1e-12);
    EXPECT_NEAR(PowerOf(2, 10), 1024, 1e-9);
    EXPECT_NEAR(PowerOf(9, 0.5), 3, 1e-12);
    EXPECT_EQ(PowerOf(std::numeric_limits<double>::quiet_NaN(), 2), 0);
}

TEST(Numbers, Iif)
{
    EXPECT_EQ(IifFloat(true, 1.5, 2.5), 1.5);
    EXPECT_EQ(IifFloat(false, 1.5, 2.5), 2.5);
    EXPECT_EQ(IifStr(true, "a", "b"), "a");
    EXPECT_EQ(IifStr(false, "a", "b"), "b");
}

TEST(Numbers, StrToFloatDef)
{
    const std::pair<const char*, double> cases[] = {
        {"1.5", 1.5}, {"1,5", 1.5}, {"  2.25  ", 2.25}, {"-3", -3},  {"1e3", 1000}, {"", -1},
        {"   ", -1},  {"abc", -1},  {"1.5x", -1},       {"1 5", -1}, {"1.2.3", -1},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(StrToFloatDef(text, -1), expected) << "'" << text << "'";
    }
}

TEST(Numbers, StrToFloatDefZero)
{
    const std::pair<const char*, double> cases[] = {
        {"1.5", 1.5}, {"  1.5", 1.5}, {"-0.5", -0.5}, {"12", 12}, {"1e-2", 0.01},
        {"1,5", 0},   {"1.5 ", 0},    {"", 0},        {"x", 0},   {"1.5kg", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(StrToFloatDefZero(text), expected) << "'" << text << "'";
    }
}

} // namespace
} // namespace tevra
