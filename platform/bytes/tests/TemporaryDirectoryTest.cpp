#include "platform/bytes/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace tevra {
namespace {

namespace fs = std::filesystem;

TEST(TemporaryDirectoryTest, EachIsNewEmptyAndNamedByItsPrefixUnderTheSystemTemporaryDirectory)
{
    TemporaryDirectory first("tevra-unit-");
    TemporaryDirectory second("tevra-unit-");
    for (const TemporaryDirectory* dir : {&first, &second}) {
        ASSERT_TRUE(fs::is_directory(dir->path()));
        EXPECT_TRUE(fs::is_empty(dir->path()));
        EXPECT_EQ(dir->path().parent_path(), fs::temp_directory_path());
        const std::string name = dir->path().filename().string();
        EXPECT_EQ(name.rfind("tevra-unit-", 0), 0u) << name;
        EXPECT_EQ(name.size(), std::string("tevra-unit-").size() + 6) << name;
    }
    EXPECT_NE(first.path(), second.path());
}

TEST(TemporaryDirectoryTest, GoesWithEverythingInIt)
{
    fs::path kept;
    {
        TemporaryDirectory dir("tevra-unit-");
        kept = dir.path();
        fs::create_directories(kept / "a" / "b");
        std::ofstream(kept / "a" / "b" / "file.dbf") << "bytes";
        std::ofstream(kept / "top.txt") << "bytes";
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(TemporaryDirectoryTest, AMissingParentIsAnErrorNotACrash)
{
    const char* saved = std::getenv("TMPDIR");
    const std::string old = saved ? saved : "";
    setenv("TMPDIR", "/nonexistent-tevra-parent", 1);
    bool threw = false;
    try {
        TemporaryDirectory dir("tevra-unit-");
    } catch (const std::exception&) {
        threw = true; // temp_directory_path() or the directory itself refused
    }
    if (saved)
        setenv("TMPDIR", old.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_TRUE(threw);
}

} // namespace
} // namespace tevra
