// Case-insensitive lookup by path text in a real temporary directory: the path it gives is the
// directory and the names found, joined as std::filesystem::path joins them.
#include "platform/bytes/FileNameLookup.h"

#include <gtest/gtest.h>

#include "tools/testsupport/TempDir.h"

#include <filesystem>

namespace tevra {
namespace {

namespace fs = std::filesystem;

class FileNameLookupTest : public ::testing::Test {
protected:
    testing::TempDir temp_;
    const std::string dir_ = temp_.path().string();
};

TEST_F(FileNameLookupTest, GivesTheDirectoryAndTheNamesFoundJoinedByOneSlash)
{
    temp_.touch("Sub/HEAT.CML");
    struct Case {
        std::string dir;
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {dir_, "sub/heat.cml", dir_ + "/Sub/HEAT.CML"},
        {dir_ + "/", "SUB/Heat.Cml", dir_ + "/Sub/HEAT.CML"}, // no second '/' after one already there
        {dir_ + "//", "sub//heat.cml", dir_ + "//Sub/HEAT.CML"},
        {dir_ + "/./Sub", "HEAT.CML", dir_ + "/./Sub/HEAT.CML"}, // the exact name, the directory as given
        {dir_ + "/Sub/..", "SUB", dir_ + "/Sub/../Sub"},
    };
    for (const auto& [dir, name, expected] : cases) {
        EXPECT_EQ(findFileNameCaseInsensitive(dir, name), expected) << dir << " " << name;
    }
}

TEST_F(FileNameLookupTest, AnEntryOfTheExactNameWinsEvenALinkThatPointsNowhere)
{
    temp_.touch("NET.DBF");
    fs::create_symlink(dir_ + "/nowhere.dbf", dir_ + "/Net.dbf");
    EXPECT_EQ(findFileNameCaseInsensitive(dir_, "Net.dbf"), dir_ + "/Net.dbf");
    EXPECT_EQ(findFileNameCaseInsensitive(dir_, "net.dbf"), dir_ + "/NET.DBF"); // first in byte order
}

TEST_F(FileNameLookupTest, NothingWithoutAMatchAComponentOrAReadableDirectory)
{
    temp_.touch("a.dbf");
    EXPECT_FALSE(findFileNameCaseInsensitive(dir_, "b.dbf").has_value());
    EXPECT_FALSE(findFileNameCaseInsensitive(dir_, "").has_value());
    EXPECT_FALSE(findFileNameCaseInsensitive(dir_, "//").has_value());
    EXPECT_FALSE(findFileNameCaseInsensitive(dir_ + "/nowhere", "a.dbf").has_value());
    EXPECT_FALSE(findFileNameCaseInsensitive(dir_ + "/a.dbf", "x").has_value()); // a file is no directory
}

} // namespace
} // namespace tevra
