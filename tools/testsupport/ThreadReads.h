// The read system calls the calling thread has made, as the kernel counts them
// (/proc/thread-self/io, "syscr"): what strace counts of a program's reads, for the tests that
// show a visit of a whole table reads it a block of records at a time where the code under test
// opens its tables on disk itself. Counting the calling thread alone keeps out the reads other
// threads of the test program make meanwhile.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace tevra::testing {

// The thread's read calls so far; a difference of two such counts is the reads made between them
// (give or take the one read each count makes of the kernel's file).
inline std::int64_t threadReadCalls()
{
    const int fd = ::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("/proc/thread-self/io does not open");
    char text[512];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        throw std::runtime_error("/proc/thread-self/io reads nothing");
    const std::string_view io(text, static_cast<std::size_t>(got));
    constexpr std::string_view kReads = "syscr: ";
    const std::size_t at = io.find(kReads);
    if (at == std::string_view::npos)
        throw std::runtime_error("/proc/thread-self/io has no syscr");
    std::int64_t count = 0;
    for (std::size_t i = at + kReads.size(); i < io.size() && io[i] >= '0' && io[i] <= '9'; ++i)
        count = count * 10 + (io[i] - '0');
    return count;
}

} // namespace tevra::testing
