// The shared pool of upper-case texts.
#include "editor/common/StringPool.h"

#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

namespace tevra {
namespace {

class StringPoolTest : public ::testing::Test {
protected:
    void SetUp() override { ClearStringPool(); }
    void TearDown() override { ClearStringPool(); }
};

TEST_F(StringPoolTest, FirstUseAddsTheUpperCaseTextLaterUsesShareIt)
{
    std::string text = "Arial";
    std::string result;
    PoolString(text, result);
    EXPECT_EQ(result, "ARIAL");
    EXPECT_EQ(text, "Arial"); // the caller's text stays on first use
    EXPECT_EQ(StringPoolSize(), 1u);

    std::string again = "arial";
    std::string shared;
    PoolString(again, shared);
    EXPECT_EQ(shared, "ARIAL");
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(StringPoolSize(), 1u);
}

TEST_F(StringPoolTest, CyrillicNamesCompareIgnoringCase)
{
    std::string first = fromUtf8(CodePage::Ansi1251, "Шрифт");
    std::string second = fromUtf8(CodePage::Ansi1251, "шРИФТ");
    std::string result1;
    std::string result2;
    PoolString(first, result1);
    PoolString(second, result2);
    EXPECT_EQ(result1, fromUtf8(CodePage::Ansi1251, "ШРИФТ"));
    EXPECT_EQ(result2, result1);
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(StringPoolSize(), 1u);
}

TEST_F(StringPoolTest, DifferentTextsAreKeptApart)
{
    for (const char* name : {"Times", "Arial", "Courier", "arial", "TIMES"}) {
        std::string text = name;
        std::string result;
        PoolString(text, result);
    }
    EXPECT_EQ(StringPoolSize(), 3u);
}

} // namespace
} // namespace tevra
