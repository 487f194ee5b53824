// Atomic replacement: new content on success, old content and no temporary on
// failure.
#include "platform/bytes/AtomicFile.h"
#include "tools/testsupport/AsNobody.h"
#include "tools/testsupport/FileSizeLimit.h"
#include "tools/testsupport/ForeignLink.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// A write refused part-way (a file size limit here, a full disk alike) leaves the old file byte for
// byte and no temporary; the reason names the file and what refused it.
TEST_F(AtomicFileTest, AWriteRefusedPartWayLeavesTheOldFileWhole)
{
    const fs::path file = dir_ / "DEMO.dxf";
    const std::string old(3000, 'o');
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, old, error)) << error;
    {
        const testing::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(writeFileAtomically(file, std::string(5000, 'n'), error));
    }
    EXPECT_NE(error.find("DEMO.dxf"), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_EQ(readAll(file), old);
    EXPECT_EQ(entryCount(), 1u) << "no temporary left behind";
}

// The replaced file keeps its permissions; a new one gets what the umask gives any new file, not a
// fixed mode that would show a private user's file to everyone.
TEST_F(AtomicFileTest, PermissionsAreThoseOfTheOldFileOrTheUmask)
{
    const fs::path kept = dir_ / "QvPv.stg";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(kept, "old", error)) << error;
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeFileAtomically(kept, "new", error)) << error;
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const mode_t umaskBefore = ::umask(077);
    const bool written = writeFileAtomically(dir_ / "new.prn", "text", error);
    ::umask(umaskBefore);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(fs::status(dir_ / "new.prn").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A symbolic link to the file stays a link: the file it names gets the new contents.
TEST_F(AtomicFileTest, ALinkStaysALinkAndItsFileIsReplaced)
{
    fs::create_directory(dir_ / "real");
    const fs::path real = dir_ / "real" / "Tevraed.stg";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(real, "old", error)) << error;
    const fs::path link = dir_ / "Tevraed.stg";
    fs::create_symlink(real, link);
    ASSERT_TRUE(writeFileAtomically(link, "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readAll(real), "new");
    EXPECT_EQ(entryCount(), 2u);
}

// A link in a sticky folder every user may write to (as /tmp) is followed only as the kernel's
// protected-symlinks rule follows one: when it is this user's or the folder owner's. Another
// user's link there, pointing at a file of ours, is refused with the reason and the file keeps its
// bytes, whether the kernel's rule is on or not (the replacement renames over the file the link
// names, which no rule of the kernel sees). Links elsewhere are followed as before.
TEST_F(AtomicFileTest, AnotherUsersLinkInASharedStickyFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link another user's";
    const uid_t nobody = tevra::testing::kNobodyUid;
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    };
    const std::vector<Case> cases = {
        {"another user's link in a sticky folder all may write", 01777, 0, nobody, false},
        {"this user's link there", 01777, 0, 0, true},
        {"the folder owner's link there", 01777, nobody, nobody, true},
        {"another user's link in a folder all may write, not sticky", 0777, 0, nobody, true},
        {"another user's link in a sticky folder only its owner writes", 01755, 0, nobody, true},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path shared = dir_ / ("shared" + std::to_string(++number));
        const fs::path ours = dir_ / ("ours" + std::to_string(number) + ".dxf");
        std::string error;
        ASSERT_TRUE(writeFileAtomically(ours, "our drawing", error)) << error;
        const fs::path link =
            tevra::testing::plantLink(shared, c.folderMode, c.folderOwner, "out.dxf", ours, c.linkOwner, error);
        ASSERT_FALSE(link.empty()) << error;

        error.clear();
        EXPECT_EQ(writeFileAtomically(link, "the export", error), c.followed) << error;
        EXPECT_EQ(readAll(ours), c.followed ? "the export" : "our drawing");
        EXPECT_TRUE(fs::is_symlink(link));
        if (!c.followed) {
            EXPECT_NE(error.find(link.string()), std::string::npos) << error;
            EXPECT_NE(error.find("symbolic link of another user"), std::string::npos) << error;
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1) << "no temporary left";
    }
}

// Only a file is replaced: a pipe (or a device) in the target's place is refused and stays.
TEST_F(AtomicFileTest, WhatIsNoRegularFileIsRefusedAndStays)
{
    const fs::path pipe = dir_ / "out.dxf";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(pipe, "x", error));
    EXPECT_NE(error.find("out.dxf"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(entryCount(), 1u);
}

// A writer that opens the temporary by name (a printer) replaces the target only on commit; given
// up, the temporary goes and the target stays.
TEST_F(AtomicFileTest, AReplacementWrittenByNameLandsOnlyOnCommit)
{
    const fs::path file = dir_ / "print.pdf";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, "old", error)) << error;
    {
        FileReplacement replacement(file);
        ASSERT_TRUE(replacement.opened()) << replacement.error();
        std::ofstream(replacement.temporaryPath(), std::ios::binary | std::ios::trunc) << "given up";
        EXPECT_EQ(readAll(file), "old");
    }
    EXPECT_EQ(readAll(file), "old");
    EXPECT_EQ(entryCount(), 1u);
    FileReplacement replacement(file);
    ASSERT_TRUE(replacement.opened()) << replacement.error();
    std::ofstream(replacement.temporaryPath(), std::ios::binary | std::ios::trunc) << "printed";
    ASSERT_TRUE(replacement.commit()) << replacement.error();
    EXPECT_EQ(readAll(file), "printed");
    EXPECT_EQ(entryCount(), 1u);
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
