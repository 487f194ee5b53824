// A saved scheme table read back by python3-dbfread, an independent reader, for the tests that
// check what the editor wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tevra::app::testing {

// Every live record of `dir`/`table`.dbf: the fields named in `fields` (separated by blanks),
// trimmed, as dbfread reads them (an empty number reads as "None"). The listing is written
// into `dir`.
inline std::vector<std::vector<std::string>> savedTableRows(const std::filesystem::path& dir, const std::string& table,
                                                            const std::string& fields)
{
    const std::filesystem::path listing = dir / (table + ".txt");
    const std::string command = std::string("/usr/bin/python3 ") + TEVRA_SOURCE_DIR +
                                "/editor/app/insertion/tests/dump_fields.py '" + (dir / (table + ".dbf")).string() +
                                "' " + fields + " > '" + listing.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream lines(listing);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> row;
        std::stringstream split(line + "|");
        for (std::string field; std::getline(split, field, '|');)
            row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

} // namespace tevra::app::testing
