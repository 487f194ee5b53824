// Checking the standard output's writes and its close (see StandardOutput.h).
#include "platform/process/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace tevra {

namespace {

// The first failure met on the standard output: its errno, or 0 while none was met. A failure the
// C library met inside a write (a full buffer flushed) leaves only its error flag, no reason.
bool failed = false;
int failureReason = 0;

void noteFailure(int reason)
{
    if (!failed) {
        failed = true;
        failureReason = reason;
    }
}

// The close of the output's file: a file system that writes on close (NFS) reports a refused
// write only there. A duplicate is closed, so the output itself stays usable to whatever prints
// after the program's end (the sanitizers' reports, a library's exit handler).
void checkClose()
{
    const int duplicate = ::dup(STDOUT_FILENO);
    if (duplicate < 0) {
        // No output at all (started with it closed): a failure only if something was printed,
        // which the flush has seen already.
        return;
    }
    if (::close(duplicate) != 0)
        noteFailure(errno);
}

} // namespace

bool FlushStandardOutput()
{
    // std::cout is kept in step with stdio (no program turns that off), so it has no buffer of its
    // own: whatever it was given lies in stdio's buffer, and a write it had refused left stdio's
    // error flag. Checking stdio alone therefore covers both, and keeps <iostream> and its start-up
    // work out of the programs that print through stdio only (netcalc runs it at every launch).
    if (std::fflush(stdout) != 0)
        noteFailure(errno);
    if (std::ferror(stdout) != 0)
        noteFailure(0);
    return !failed;
}

int FinishStandardOutput(std::string_view program, int status)
{
    FlushStandardOutput();
    checkClose();
    if (!failed)
        return status;
    std::string message = std::string(program) + ": cannot write the standard output";
    if (failureReason != 0)
        message += std::string(": ") + std::strerror(failureReason);
    message += "\n";
    std::fputs(message.c_str(), stderr);
    std::fflush(stderr);
    return status != 0 ? status : kLostOutputStatus;
}

} // namespace tevra
