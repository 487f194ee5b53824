// The parent's side of a kill test: runs a child program that kills itself at a chosen file
// operation (KillingStorage.h), once for many runs (KillRunServer.h), reads the count of
// operations an uninterrupted run reports, and chooses the operations to kill at.
#pragma once

#include "tools/testsupport/KillRunServer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tevra::testing {

struct KillChildRun {
    bool killed = false;
    int exitCode = -1;
    std::string output; // standard output and error together
};

inline std::string shellQuoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// Runs `program` once for all `runs` (KillRunServer.h): the arguments of each run go on a line of
// the list it reads, written into `workDirectory`; each run's output and end come back in order.
// Fewer results than runs when the program stopped early (its last output is then the last one's).
inline std::vector<KillChildRun> runKillChildren(const std::string& program,
                                                 const std::vector<std::vector<std::string>>& runs,
                                                 const std::filesystem::path& workDirectory)
{
    const std::filesystem::path list = workDirectory / "kill-runs.txt";
    {
        std::ofstream out(list, std::ios::binary);
        for (const std::vector<std::string>& arguments : runs) {
            for (size_t i = 0; i < arguments.size(); ++i)
                out << (i > 0 ? "\t" : "") << arguments[i];
            out << "\n";
        }
    }
    std::string output;
    if (FILE* pipe = popen((shellQuoted(program) + " < " + shellQuoted(list) + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        pclose(pipe);
    }
    std::vector<KillChildRun> results;
    size_t start = 0;
    for (size_t end; (end = output.find(std::string("\n") + kKillRunEnd, start)) != std::string::npos;) {
        KillChildRun run;
        run.output = output.substr(start, end - start);
        const size_t word = end + 1 + std::string(kKillRunEnd).size();
        const size_t lineEnd = output.find('\n', word);
        const std::string how = output.substr(word, lineEnd - word);
        run.killed = how == "killed";
        if (how.starts_with("exit "))
            run.exitCode = std::stoi(how.substr(5));
        results.push_back(run);
        start = lineEnd == std::string::npos ? output.size() : lineEnd + 1;
    }
    if (results.size() < runs.size())
        results.push_back({false, -1, output.substr(start)});
    return results;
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
// truncation (where the order of a commit lies), every `stride`-th of the others (creations,
// writes, syncs of staged files and of the journal), and the first and the last of each kind: a
// kind whose operations come all in one run, as the syncs of the staged files, which the stride
// may step over, is still killed at.
inline std::vector<long> killPoints(const KillChildOperations& counted, long stride)
{
    const long first = counted.opening + 1;
    const long last = std::min(counted.operations, static_cast<long>(counted.kinds.size()));
    const auto kindAt = [&](long k) { return counted.kinds[static_cast<size_t>(k - 1)]; };
    std::map<char, std::pair<long, long>> ends; // of each kind, its first and its last operation
    for (long k = first; k <= last; ++k)
        ends.try_emplace(kindAt(k), k, k).first->second.second = k;
    std::vector<long> points;
    long others = 0;
    for (long k = first; k <= last; ++k) {
        const char kind = kindAt(k);
        const bool ordering = kind == 'r' || kind == 'd' || kind == 'y' || kind == 't';
        const bool end = ends[kind].first == k || ends[kind].second == k;
        if (ordering || others++ % stride == 0 || end)
            points.push_back(k);
    }
    return points;
}

// How many of the kill points fall on each kind of operation, by the letters of `kinds` (the
// uninterrupted run's). A kill test shows with them that its kills cut the files' writes,
// truncations and syncs, the moments a crash-safe save must survive, and not only the creations
// and renames between them: a storage that stopped counting the files' operations would leave
// those moments untried and the test still passing.
inline std::map<char, long> killPointsByKind(const std::string& kinds, const std::vector<long>& points)
{
    std::map<char, long> counts;
    for (long k : points)
        if (k >= 1 && k <= static_cast<long>(kinds.size()))
            ++counts[kinds[static_cast<size_t>(k - 1)]];
    return counts;
}

// The counts of killPointsByKind as text, for a failure's message: "c 2, w 14, s 3".
inline std::string killPointsByKindText(const std::map<char, long>& counts)
{
    std::string text;
    for (const auto& [kind, count] : counts)
        text += (text.empty() ? "" : ", ") + std::string(1, kind) + " " + std::to_string(count);
    return text;
}

} // namespace tevra::testing
