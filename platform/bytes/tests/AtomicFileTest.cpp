// Atomic replacement: new content on success, old content and no temporary on
// failure.
#include "platform/bytes/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tevra {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tevra-atomic-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }
    size_t entryCount() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    fs::path dir_;
};

TEST_F(AtomicFileTest, CreatesAndReplacesFiles)
{
    const fs::path file = dir_ / "Lumisol.ini";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, "first\r\n", error)) << error;
    EXPECT_EQ(readAll(file), "first\r\n");
    ASSERT_TRUE(writeFileAtomically(file, std::string("a\0b", 3), error)) << error;
    EXPECT_EQ(readAll(file), std::string("a\0b", 3));
    EXPECT_EQ(entryCount(), 1u);
}

TEST_F(AtomicFileTest, FailureKeepsTheOldFileAndReportsWhy)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "root ignores directory permissions";
    }
    const fs::path file = dir_ / "reports.ini";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, "old", error));
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(writeFileAtomically(file, "new", error));
    EXPECT_NE(error.find("reports.ini"), std::string::npos) << error;
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(readAll(file), "old");
    EXPECT_EQ(entryCount(), 1u);
}

TEST_F(AtomicFileTest, TargetThatIsADirectoryFailsWithoutLeavingATemporary)
{
    const fs::path target = dir_ / "sub";
    fs::create_directory(target);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(target, "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(entryCount(), 1u);
    EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(AtomicFileTest, MissingDirectoryFails)
{
    std::string error;
    EXPECT_FALSE(writeFileAtomically(dir_ / "no" / "file.ini", "x", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace tevra
