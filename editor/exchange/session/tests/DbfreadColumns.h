// Reading chosen columns of a table with python3-dbfread, the independent reader the tests
// compare with: one line per live record, the trimmed values joined with '|' (UTF-8).
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tevra::exchange::testing {

inline std::vector<std::string> dbfreadColumns(const std::filesystem::path& table, const std::string& columns)
{
    const std::string script = "import sys, dbfread\n"
                               "t = dbfread.DBF(sys.argv[1], encoding=\"cp866\")\n"
                               "names = sys.argv[2].split(\",\")\n"
                               "for r in t:\n"
                               "    print(\"|\".join(str(r[n]).strip() for n in names))\n";
    const std::string command = "/usr/bin/python3 -c '" + script + "' '" + table.string() + "' '" + columns + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::string> lines;
    if (!pipe)
        return lines;
    std::string output;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, got);
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace tevra::exchange::testing
