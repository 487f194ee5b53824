// The child's side of a kill test run in one program start: every line of standard input holds the
// arguments of one run, separated by tabs; each run goes in a process forked for it, which kills
// itself at its chosen file operation (KillingStorage.h) or ends. After each run its end follows
// its output on a line of its own, which the parent reads (runKillChildren in KillChild.h). One
// start for all runs: a start under the sanitizers, loading the program's libraries, cost as much
// as the run itself.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tevra::testing {

// The line that ends a run's output, before its end: "killed", "exit N" or "signal N".
inline constexpr const char* kKillRunEnd = "\x1f"
                                           "kill-run-end ";

inline std::vector<std::string> splitKillRunLine(const std::string& line)
{
    std::vector<std::string> arguments;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');)
        arguments.push_back(field);
    return arguments;
}

// A run's own arguments (all but the last field of its line) and the operation it kills itself at
// (the last field; 0 for none).
using KillRun = std::function<int(const std::vector<std::string>& arguments, long killAt)>;

// Runs `run` once per line of standard input, each time in a fork of this process; a line that
// does not hold `argumentCount` arguments and the operation to kill at ends with `usage` (the
// arguments' names) and code 2 in its place. Returns 0, or 2 when a fork fails. The whole input is
// read before the first fork: a child's exit would otherwise move the shared position of a
// standard input redirected from a file.
inline int ServeKillRuns(size_t argumentCount, const char* usage, const KillRun& run)
{
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::istringstream lines(input);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            continue;
        std::cout.flush();
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0) {
            std::cerr << "fork failed\n";
            return 2;
        }
        if (child == 0) {
            std::vector<std::string> arguments = splitKillRunLine(line);
            int code = 2;
            if (arguments.size() == argumentCount + 1) {
                const long killAt = std::strtol(arguments.back().c_str(), nullptr, 10);
                arguments.pop_back();
                code = run(arguments, killAt);
            } else {
                std::cerr << "a run takes: " << usage << " <killAt>\n";
            }
            std::cout.flush();
            std::exit(code);
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        std::string end = "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        if (WIFSIGNALED(status))
            end = WTERMSIG(status) == SIGKILL ? "killed" : "signal " + std::to_string(WTERMSIG(status));
        std::cout << "\n" << kKillRunEnd << end << "\n" << std::flush;
    }
    return 0;
}

} // namespace tevra::testing
