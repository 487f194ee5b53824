// ASCII-only case folding leaves Cyrillic bytes alone.
#include "platform/bytes/AsciiCase.h"

#include <gtest/gtest.h>

namespace tevra {
namespace {

TEST(AsciiCase, FoldsOnlyAsciiLetters)
{
    EXPECT_EQ(asciiToUpper("heat.cml \xE0\x80"), "HEAT.CML \xE0\x80");
    EXPECT_EQ(asciiToLower("Lumisol.INI"), "lumisol.ini");
    EXPECT_TRUE(equalsIgnoreAsciiCase("Common", "COMMON"));
    EXPECT_FALSE(equalsIgnoreAsciiCase("Common", "Commons"));
    EXPECT_FALSE(equalsIgnoreAsciiCase("\xE0", "\xC0")); // а and А in CP1251 are different bytes
    EXPECT_LT(compareIgnoreAsciiCase("abc", "ABD"), 0);
    EXPECT_GT(compareIgnoreAsciiCase("b", "A"), 0);
    EXPECT_LT(compareIgnoreAsciiCase("ab", "ABC"), 0);
    EXPECT_EQ(compareIgnoreAsciiCase("aBc", "AbC"), 0);
}

} // namespace
} // namespace tevra
