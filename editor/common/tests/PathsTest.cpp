// Path texts with Linux rules.
#include "editor/common/Paths.h"
#include "editor/common/ProgramDir.h"

#include <gtest/gtest.h>

namespace tevra {
namespace {

// Every test of the fixture sees /opt/tevra as the program directory; the empty path in TearDown
// puts the default back.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override { SetProgramDir("/opt/tevra"); }
    void TearDown() override { SetProgramDir({}); }
};

// A dot in a folder name is not taken for an extension, a name that starts with a dot gives an
// empty text, b.c.d gives b.c and x.wgrf.wgrf gives x.
TEST_F(PathsTest, FileNameWithoutExt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/data/Net.wgrf", "Net"}, {"x.wgrf.wgrf", "x"}, {"/data/README", "README"}, {"Net", "Net"},
        {"/dir.v2/Net", "Net"},    {"/a/b.c.d", "b.c"},  {"/a/.hidden", ""},         {"", ""},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(FileNameWithoutExt(path), expected) << path;
    }
}

// A bare file name is placed in the program directory; any other path keeps its text up to and
// including the last slash, so a relative path stays relative and a path that ends in a slash is
// returned whole.
TEST_F(PathsTest, GetFileDirAndGetExeDir)
{
    EXPECT_EQ(GetExeDir(), "/opt/tevra/");
    const std::pair<const char*, const char*> cases[] = {
        {"Net.wgrf", "/opt/tevra/"},
        {"/s/Net.wgrf", "/s/"},
        {"/Net.wgrf", "/"},
        {"Project/ABCDE/ABCDE.wgrf", "Project/ABCDE/"},
        {"/s/", "/s/"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(GetFileDir(path), expected) << path;
    }
}

// The last extension is replaced, or appended when the name has none; a dot in a folder name is
// not taken for an extension.
TEST_F(PathsTest, ChangeExt)
{
    EXPECT_EQ(ChangeExtToWgrf("/s/Net.grf"), "/s/Net.wgrf");
    EXPECT_EQ(ChangeExtToWgrf("/s/Net"), "/s/Net.wgrf");
    EXPECT_EQ(ChangeExtToWgrf("/dir.v2/Net"), "/dir.v2/Net.wgrf");
    EXPECT_EQ(ChangeExtToDxf("/s/Net.wgrf"), "/s/Net.dxf");
    EXPECT_EQ(ChangeExtToDxf("a.b.wgrf"), "a.b.dxf");
}

// With an empty program directory GetExeDir falls back to a folder that exists and ends in a
// slash.
TEST(ProgramDir, DefaultsToTheExecutablesDirectory)
{
    SetProgramDir({});
    const std::string dir = GetExeDir();
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

} // namespace
} // namespace tevra
