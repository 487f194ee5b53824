// The thread's read calls counted by the kernel: each pread of a file is one.
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/ThreadReads.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace tevra::testing {
namespace {

TEST(ThreadReads, CountsEachReadCallOfTheThread)
{
    TempDir dir;
    dir.write("f", std::string(4096, 'x'));
    const std::string path = dir.file("f");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char byte = 0;
    const std::int64_t before = threadReadCalls();
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(::pread(fd, &byte, 1, i), 1);
    const std::int64_t reads = threadReadCalls() - before;
    ::close(fd);
    EXPECT_GE(reads, 100);
    EXPECT_LE(reads, 102) << "the count's own read of the kernel's file";
}

} // namespace
} // namespace tevra::testing
