// A write past the file size limit, in a child process that sets the limit: with the signal
// ignored the write fails with EFBIG and the process goes on; without, the process is killed
// (which shows that the limit is enforced here, so the first case means something).
#include "platform/process/FileSizeSignal.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr rlim_t kLimit = 16;

// In the child: 16 bytes fit, the next write is refused. The exit status says which step differed.
[[noreturn]] void WritePastTheLimit(const std::string& file, bool ignore)
{
    if (ignore)
        tevra::IgnoreFileSizeSignal();
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = kLimit;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        _exit(10);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        _exit(11);
    const char bytes[64] = {};
    if (::write(fd, bytes, sizeof bytes) != static_cast<ssize_t>(kLimit))
        _exit(12);
    if (::write(fd, bytes, sizeof bytes) != -1 || errno != EFBIG)
        _exit(13);
    _exit(0);
}

TEST(FileSizeSignal, AWritePastTheLimitFailsInsteadOfKillingTheProcess)
{
    tevra::testing::TempDir dir;
    struct Case {
        bool ignore;
        bool killed;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.ignore ? "ignored" : "default");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            WritePastTheLimit((dir.path() / "limited").string(), c.ignore);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (c.killed) {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
    }
}

} // namespace
