// Small tables on disk for the table-access tests: made from field lists and record texts,
// read back as bytes, and read by an independent reader (python3-dbfread).
#pragma once

#include "tevra/dbf/table.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tevra::storage::testing {

// One record: texts by field name (fields not named stay blank), and its deletion mark.
struct Row {
    std::vector<std::pair<std::string, std::string>> values;
    bool deleted = false;
};

// Creates `path` (no extension) with the fields, the rows and the tags (none: no index).
inline void writeTable(const std::string& path, const std::vector<dbf::FieldSpec>& fields, const std::vector<Row>& rows,
                       const std::vector<dbf::TagInfo>& tags = {})
{
    dbf::ErrorCode error = dbf::ErrorCode::Ok;
    auto table = dbf::Table::create(path, fields, tags, &error);
    ASSERT_TRUE(table) << path << ": " << dbf::error_text(error);
    for (const Row& row : rows) {
        dbf::Record record = table->blank_record();
        for (const auto& [name, text] : row.values) {
            const int field = table->field_index(name);
            ASSERT_GE(field, 0) << name;
            ASSERT_EQ(record.set_text(field, text), dbf::ErrorCode::Ok) << name << "=" << text;
        }
        record.set_deleted(row.deleted);
        ASSERT_EQ(table->append(record), dbf::ErrorCode::Ok);
    }
}

inline std::string fileBytes(const std::filesystem::path& path)
{
    return tevra::testing::readWholeFile(path);
}

inline std::vector<std::string> directoryListing(const std::filesystem::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What python3-dbfread reads from a table: its field descriptions ("NAME C 20 0") and the raw
// bytes of every live and every deleted record, fields joined with '|'.
struct DbfreadView {
    std::vector<std::string> fields;
    std::vector<std::string> records;
    std::vector<std::string> deleted;
};

inline DbfreadView readWithDbfread(const std::filesystem::path& path)
{
    // Double quotes only: the script travels in single quotes through the shell.
    const std::string script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], raw=True)\n"
        "out = sys.stdout.buffer\n"
        "for f in t.fields:\n"
        "    out.write((\"F %s %s %d %d\\n\" % (f.name, f.type, f.length, f.decimal_count)).encode())\n"
        "for tag, rows in ((b\"R \", t.records), (b\"D \", t.deleted)):\n"
        "    for r in rows:\n"
        "        out.write(tag + b\"|\".join(r.values()) + b\"\\n\")\n";
    const std::string command = "/usr/bin/python3 -c '" + script + "' '" + path.string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    DbfreadView view;
    if (!pipe)
        return view;
    std::string output;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, got);
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("F "))
            view.fields.push_back(line.substr(2));
        else if (line.starts_with("R "))
            view.records.push_back(line.substr(2));
        else if (line.starts_with("D "))
            view.deleted.push_back(line.substr(2));
    }
    return view;
}

// The bytes of a field of `width`: the text left-aligned and blank-padded.
inline std::string padRight(const std::string& text, size_t width)
{
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

// Right-aligned (numbers).
inline std::string padLeft(const std::string& text, size_t width)
{
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

} // namespace tevra::storage::testing
