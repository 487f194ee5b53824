// The parent's side of a kill test: runs a child program that kills itself at a chosen file
// operation (KillingStorage.h), reads the count of operations an uninterrupted run reports, and
// chooses the operations to kill at.
#pragma once

#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tevra::testing {

struct KillChildRun {
    bool killed = false;
    int exitCode = -1;
    std::string output; // standard output and error together
};

// Runs the shell command `command` (its standard error joined to its output).
inline KillChildRun runKillChild(const std::string& command)
{
    KillChildRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    // The shell popen runs reports a child killed by a signal as 128 + the signal.
    if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
        run.killed = run.exitCode == 128 + SIGKILL;
    } else if (WIFSIGNALED(status)) {
        run.killed = WTERMSIG(status) == SIGKILL;
    }
    return run;
}

inline std::string shellQuoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// What an uninterrupted child reports: "operations N opening M" (M of the N before the part under
// test began), then one letter per operation.
struct KillChildOperations {
    long operations = 0;
    long opening = 0;
    std::string kinds;
};

inline KillChildOperations parseKillChildOperations(const std::string& output)
{
    KillChildOperations counted;
    std::istringstream report(output);
    std::string word;
    report >> word >> counted.operations >> word >> counted.opening >> counted.kinds;
    return counted;
}

// The operations to kill at, after the opening ones: every rename, removal, directory sync and
// truncation (where the order of a commit lies), and every `stride`-th of the others (creations,
// writes, syncs of staged files and of the journal).
inline std::vector<long> killPoints(const KillChildOperations& counted, long stride)
{
    std::vector<long> points;
    long others = 0;
    for (long k = counted.opening + 1; k <= counted.operations && k <= static_cast<long>(counted.kinds.size()); ++k) {
        const char kind = counted.kinds[static_cast<size_t>(k - 1)];
        const bool ordering = kind == 'r' || kind == 'd' || kind == 'y' || kind == 't';
        if (ordering || others++ % stride == 0)
            points.push_back(k);
    }
    return points;
}

} // namespace tevra::testing
