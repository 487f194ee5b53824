// Many runs of one command-line program in one process, for tests that would otherwise start a
// (sanitized, slow to start) process per run. The driver reads one run per line of standard input:
// the file that takes the run's standard error, then the run's arguments, TAB-separated. For each
// run it writes "begin <n>" on standard output, runs the command with standard output sent to
// /dev/null and standard error into that file (at the descriptor level, so C stdio, iostreams and
// a sanitizer's report all land there), then writes "end <n> <status>". A run that ends the
// whole process (a crash, a fatal error that exits at once) leaves its "begin" without an "end":
// the process's exit status is that run's, and the caller starts a new batch after it
// (tools/testsupport/command_batch.py does all of that).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace tevra::testing {

// One run's arguments: the command's own, without a program name.
using BatchCommand = std::function<int(const std::vector<std::string>& arguments)>;

namespace command_batch_detail {

inline std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, '\t')) {
        parts.push_back(part);
    }
    return parts;
}

inline void flushAll()
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

// Points a descriptor elsewhere while it lives; the original comes back afterwards.
class Redirection {
public:
    Redirection(int descriptor, const std::string& target) : descriptor_(descriptor), saved_(::dup(descriptor))
    {
        const int opened = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (saved_ < 0 || opened < 0 || ::dup2(opened, descriptor) < 0) {
            std::perror(target.c_str());
            std::_Exit(125);
        }
        ::close(opened);
    }
    ~Redirection()
    {
        ::dup2(saved_, descriptor_);
        ::close(saved_);
    }
    Redirection(const Redirection&) = delete;
    Redirection& operator=(const Redirection&) = delete;

private:
    int descriptor_;
    int saved_;
};

} // namespace command_batch_detail

// Runs every line of `in` through `command`; returns 0, or 2 on a line without arguments.
inline int runCommandBatch(std::istream& in, const BatchCommand& command)
{
    using namespace command_batch_detail;
    std::string line;
    for (int number = 0; std::getline(in, line); ++number) {
        std::vector<std::string> parts = splitTabs(line);
        if (parts.size() < 2) {
            std::cerr << "command batch: line " << number << " names no stderr file and arguments\n";
            return 2;
        }
        std::cout << "begin " << number << std::endl;
        int status = 0;
        {
            flushAll();
            Redirection output(STDOUT_FILENO, "/dev/null");
            Redirection errors(STDERR_FILENO, parts[0]);
            status = command(std::vector<std::string>(parts.begin() + 1, parts.end()));
            flushAll();
        }
        std::cout << "end " << number << ' ' << status << std::endl;
    }
    return 0;
}

} // namespace tevra::testing
