// The compiled regular expressions give what std::regex gives: replacement of every match, a
// whole-text match, the first match's groups, every match in order, and nothing where none is.
#include "tools/testsupport/TextPatterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevra::testing {
namespace {

TEST(TextPatternsTest, ReplacesEveryMatch)
{
    EXPECT_EQ(replaceMatches("a\nscheme 12\nb\nscheme 3", "\nscheme [0-9]+", "\nscheme 77"),
              "a\nscheme 77\nb\nscheme 77");
    EXPECT_EQ(replaceMatches("no match", "[0-9]+", "x"), "no match");
}

TEST(TextPatternsTest, MatchesOnlyTheWholeText)
{
    EXPECT_TRUE(matchesWhole("ТК-12", "ТК-[0-9]+"));
    EXPECT_FALSE(matchesWhole("ТК-12 ", "ТК-[0-9]+"));
    EXPECT_FALSE(matchesWhole("Кам-", "Кам-[0-9]+"));
}

TEST(TextPatternsTest, FirstMatchGivesItsGroups)
{
    EXPECT_EQ(firstMatch("Title: x\nPages:          14\nPages: 2\n", "Pages:\\s+(\\d+)"),
              (std::vector<std::string>{"Pages:          14", "14"}));
    EXPECT_TRUE(firstMatch("Title: x\n", "Pages:\\s+(\\d+)").empty());
}

TEST(TextPatternsTest, AllMatchesInOrder)
{
    const auto matches = allMatches(R"(<w x="1.5">a</w><w x="2">b</w>)", R"re(<w x="([\d.]+)">([^<]*)</w>)re");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0], (std::vector<std::string>{R"(<w x="1.5">a</w>)", "1.5", "a"}));
    EXPECT_EQ(matches[1], (std::vector<std::string>{R"(<w x="2">b</w>)", "2", "b"}));
    EXPECT_TRUE(allMatches("", "a").empty());
}

} // namespace
} // namespace tevra::testing
