// Case-insensitive lookup in a real temporary directory; Windows path
// conversion.
#include "platform/bytes/FileLookup.h"

#include <gtest/gtest.h>

#include "tools/testsupport/TempDir.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;

class FileLookupTest : public ::testing::Test {
protected:
    testing::TempDir temp_;
    const fs::path dir_ = temp_.path();
};

TEST_F(FileLookupTest, FindsNamesInAnyLetterCase)
{
    temp_.touch("HEAT.CML");
    temp_.touch("Project/ABCDE/abcde.DBF");
    const std::pair<const char*, fs::path> cases[] = {
        {"HEAT.CML", "HEAT.CML"},
        {"heat.cml", "HEAT.CML"},
        {"Heat.Cml", "HEAT.CML"},
        {"PROJECT/abcde/ABCDE.dbf", "Project/ABCDE/abcde.DBF"},
    };
    for (const auto& [name, expected] : cases) {
        auto found = findFileCaseInsensitive(dir_, name);
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(*found, dir_ / expected) << name;
    }
}

TEST_F(FileLookupTest, ExactMatchIsPreferredAndTiesAreStable)
{
    temp_.touch("net.dbf");
    temp_.touch("NET.DBF");
    temp_.touch("Net.Dbf");
    EXPECT_EQ(findFileCaseInsensitive(dir_, "Net.Dbf"), dir_ / "Net.Dbf");
    EXPECT_EQ(findFileCaseInsensitive(dir_, "net.dbf"), dir_ / "net.dbf");
    // No exact match: the first in byte order.
    EXPECT_EQ(findFileCaseInsensitive(dir_, "nET.dBF"), dir_ / "NET.DBF");
}

TEST_F(FileLookupTest, MissingNamesAndDirectoriesGiveNothing)
{
    temp_.touch("a.dbf");
    EXPECT_FALSE(findFileCaseInsensitive(dir_, "b.dbf").has_value());
    EXPECT_FALSE(findFileCaseInsensitive(dir_, "").has_value());
    EXPECT_FALSE(findFileCaseInsensitive(dir_ / "nowhere", "a.dbf").has_value());
    EXPECT_FALSE(findFileCaseInsensitive(dir_, "nowhere/a.dbf").has_value());
    // Cyrillic bytes are compared exactly: no folding outside ASCII.
    temp_.touch("\xD1\xE5\xF2\xFC.wgrf");
    EXPECT_FALSE(findFileCaseInsensitive(dir_, "\xF1\xE5\xF2\xFC.wgrf").has_value());
}

TEST(WindowsPathToLinux, ConvertsSeparatorsAndDropsTheDrive)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\data\\Net.wgrf", "/data/Net.wgrf"},
        {"d:\\s\\", "/s/"},
        {"Project\\ABCDE\\ABCDE.wgrf", "Project/ABCDE/ABCDE.wgrf"},
        {"C:Net.wgrf", "Net.wgrf"},
        {"/already/linux", "/already/linux"},
        {"", ""},
        {"1:\\x", "1:/x"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(windowsPathToLinux(input), expected) << input;
    }
}

} // namespace
} // namespace tevra
