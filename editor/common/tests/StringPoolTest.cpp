// The shared pool of upper-case texts.
#include "editor/common/CommonState.h"

#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <utility>

namespace tevra {
namespace {

class StringPoolTest : public ::testing::Test {
protected:
    // The test's own pool, empty at its start, as a run's is.
    CommonState common_;
    ProgramCommonState::Scope commonScope_{common_};
};

TEST_F(StringPoolTest, FirstUseAddsTheUpperCaseTextLaterUsesShareIt)
{
    std::string text = "Arial";
    std::string result;
    PoolString(text, result);
    EXPECT_EQ(result, "ARIAL");
    EXPECT_EQ(text, "Arial"); // the caller's text stays on first use

    std::string again = "arial";
    std::string shared;
    PoolString(again, shared);
    EXPECT_EQ(shared, "ARIAL");
    EXPECT_TRUE(again.empty());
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
}

// A text the pool already holds is emptied and shared; a new one stays with its caller.
TEST_F(StringPoolTest, DifferentTextsAreKeptApart)
{
    const std::pair<const char*, bool> cases[] = {
        {"Times", false}, {"Arial", false},  {"Courier", false},   {"arial", true},
        {"TIMES", true},  {"courier", true}, {"Helvetica", false},
    };
    for (const auto& [name, pooled] : cases) {
        std::string text = name;
        std::string result;
        PoolString(text, result);
        EXPECT_EQ(text.empty(), pooled) << name;
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(result, upper) << name;
    }
}

} // namespace
} // namespace tevra
