// Files opened by name through symbolic links only as the shared folders' rule permits.
#include "platform/bytes/SharedFolderLinks.h"
#include "tools/testsupport/ForeignLink.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace tevra {
namespace {

namespace fs = std::filesystem;

constexpr int kRewrite = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;

// Opens `path` to rewrite it and writes `bytes`; the reason when the open was refused.
std::optional<std::string> rewrite(const fs::path& path, const std::string& bytes)
{
    std::string reason;
    const int descriptor = openFollowingPermittedLinks(path.string(), kRewrite, 0644, reason);
    if (descriptor < 0)
        return reason;
    const bool written = ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(descriptor);
    EXPECT_TRUE(written);
    return std::nullopt;
}

// A chain of this user's links, relative and absolute, is followed to the file it names, which
// is made when missing; the links stay links.
TEST(SharedFolderLinks, ThisUsersLinksAreFollowedToTheFileTheyName)
{
    const testing::TempDir temp;
    fs::create_directory(temp.path() / "real");
    const fs::path file = temp.path() / "real" / "protocol";
    fs::create_symlink("real/protocol", temp.path() / "near");
    fs::create_symlink(temp.path() / "near", temp.path() / "far");

    EXPECT_EQ(rewrite(temp.path() / "far", "first"), std::nullopt);
    EXPECT_EQ(tevra::testing::readWholeFile(file), "first");
    EXPECT_EQ(rewrite(temp.path() / "far", "second"), std::nullopt);
    EXPECT_EQ(tevra::testing::readWholeFile(file), "second");
    EXPECT_TRUE(fs::is_symlink(temp.path() / "far"));
    EXPECT_TRUE(fs::is_symlink(temp.path() / "near"));
    std::string refused;
    EXPECT_EQ(followPermittedLinks((temp.path() / "far").string(), refused), (temp.path() / "real/protocol").string());
    EXPECT_EQ(refused, "");
}

// A link in a sticky folder every user may write to (as /tmp) is followed only as the kernel's
// protected-symlinks rule follows one: when it is this user's or the folder owner's. Another
// user's link there is refused, whether it names a file of ours (which keeps its bytes) or
// nothing yet (which stays nothing), and whether the kernel's rule is on or not. Links elsewhere
// are followed as before.
TEST(SharedFolderLinks, AnotherUsersLinkInASharedStickyFolderIsNotFollowed)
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
    const testing::TempDir temp;
    int number = 0;
    for (const Case& c : cases) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (dangling ? ", naming no file" : ", naming our file"));
            const std::string n = std::to_string(++number);
            const fs::path ours = temp.path() / ("ours" + n);
            if (!dangling) {
                ASSERT_EQ(rewrite(ours, "our file"), std::nullopt);
            }
            std::string error;
            const fs::path link = tevra::testing::plantLink(temp.path() / ("shared" + n), c.folderMode, c.folderOwner,
                                                            "protocol", ours, c.linkOwner, error);
            ASSERT_FALSE(link.empty()) << error;

            errno = 0;
            const std::optional<std::string> refusal = rewrite(link, "the log");
            EXPECT_EQ(!refusal, c.followed) << refusal.value_or("");
            if (c.followed) {
                EXPECT_EQ(tevra::testing::readWholeFile(ours), "the log");
                continue;
            }
            EXPECT_EQ(errno, EACCES);
            EXPECT_EQ(*refusal, refusedLinkError(link.string()));
            EXPECT_NE(refusal->find("symbolic link of another user"), std::string::npos);
            if (dangling) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(ours))) << "a file made where the link points";
            } else {
                EXPECT_EQ(tevra::testing::readWholeFile(ours), "our file");
            }
            EXPECT_TRUE(fs::is_symlink(link));
        }
    }
}

// What the system refuses is said in its own words.
TEST(SharedFolderLinks, AFailedOpenGivesTheSystemsReason)
{
    const testing::TempDir temp;
    std::string reason;
    EXPECT_EQ(openFollowingPermittedLinks((temp.path() / "no" / "protocol").string(), kRewrite, 0644, reason), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(reason, std::strerror(ENOENT));
}

} // namespace
} // namespace tevra
