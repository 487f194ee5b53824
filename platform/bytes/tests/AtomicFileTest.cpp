// Atomic replacement: new content on success, old content and no temporary on
// failure.
#include "platform/bytes/AtomicFile.h"
#include "tools/testsupport/AsNobody.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace tevra {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path)
{
    return tevra::testing::readWholeFile(path);
}

class AtomicFileTest : public ::testing::Test {
protected:
    void TearDown() override { fs::permissions(dir_, fs::perms::owner_all); }
    size_t entryCount() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    testing::TempDir temp_;
    const fs::path dir_ = temp_.path();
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
    if (testing::permissionsAreIgnored()) {
        testing::expectThisTestPassesAsNobody();
        return;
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

// Every byte comes back, whatever the size (empty, odd, beyond any first read), NULs and line ends
// included; what is no regular file gives nothing.
TEST_F(AtomicFileTest, ReadsWholeFilesAndNothingElse)
{
    std::string large(200000, '\0');
    for (size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>(i * 7 % 251);
    }
    for (const std::string& bytes : {std::string(), std::string("a\0b\r\n", 5), large}) {
        const fs::path file = dir_ / "scheme.wgrf";
        std::string error;
        ASSERT_TRUE(writeFileAtomically(file, bytes, error)) << error;
        const std::optional<std::string> read = readWholeFile(file);
        ASSERT_TRUE(read.has_value()) << bytes.size();
        EXPECT_EQ(*read, bytes) << bytes.size();
    }
    fs::create_directory(dir_ / "sub");
    EXPECT_FALSE(readWholeFile(dir_ / "sub").has_value());
    EXPECT_FALSE(readWholeFile(dir_ / "missing.wgrf").has_value());
}

} // namespace
} // namespace tevra
