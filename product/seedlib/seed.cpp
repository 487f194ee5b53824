// Reads the two seed formats line by line.
#include "seedlib/seed.h"

#include "schemalib/schema.h"

#include "platform/bytes/AsciiCase.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tevra::seed {
namespace {

std::string_view trim(std::string_view text)
{
    // An all-blank line gives an empty view.
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The lines of a text with their numbers, blank and comment lines left out.
std::vector<std::pair<int, std::string_view>> content_lines(std::string_view text)
{
    std::vector<std::pair<int, std::string_view>> lines;
    int number = 0;
    size_t start = 0;
    // The loop stops at the text's end, so a final newline adds no empty line. Numbers count every
    // line, blank ones too, so messages match the file.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++number;
        std::string_view line = trim(text.substr(start, end - start));
        // A line is a comment only when '#' is its first non-blank character; a later '#' stays in
        // the value.
        if (!line.empty() && line[0] != '#')
            lines.push_back({number, line});
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> split_cells(std::string_view line)
{
    // "a | b |" gives "a", "b" and "". A line with no bar is a single cell.
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t bar = line.find('|', start);
        // With npos as the length, substr takes the rest of the line.
        cells.emplace_back(trim(line.substr(start, bar == std::string_view::npos ? bar : bar - start)));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    return cells;
}

[[noreturn]] void fail(const std::string& source, int line, const std::string& message)
{
    throw SeedError(source + ":" + std::to_string(line) + ": " + message);
}

} // namespace

Seed parse_rows(std::string_view text, const std::string& source)
{
    Seed seed{source, {}};
    auto lines = content_lines(text);
    // Empty text gives no records. A header alone also gives none, since only the lines after it
    // become records.
    if (lines.empty())
        return seed;
    std::vector<std::string> header = split_cells(lines[0].second);
    for (std::string& name : header) {
        if (name.empty())
            fail(source, lines[0].first, "empty field name in the header");
        name = tevra::asciiToUpper(name);
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells = split_cells(lines[i].second);
        // "a|b" under a three-cell header fails with "2 cells where the header has 3".
        if (cells.size() != header.size())
            fail(source, lines[i].first,
                 std::to_string(cells.size()) + " cells where the header has " + std::to_string(header.size()));
        SeedRecord record;
        record.line = lines[i].first;
        for (size_t c = 0; c < cells.size(); ++c)
            record.values.push_back({header[c], cells[c]});
        seed.records.push_back(std::move(record));
    }
    return seed;
}

Seed parse_record(std::string_view text, const std::string& source)
{
    Seed seed{source, {}};
    SeedRecord record;
    for (auto [number, line] : content_lines(text)) {
        // Only the first '=' splits the line, so a value may itself contain '='.
        size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            fail(source, number, "expected FIELD = value");
        std::string name = tevra::asciiToUpper(trim(line.substr(0, equals)));
        if (name.empty())
            fail(source, number, "empty field name");
        for (const auto& [known, value] : record.values)
            if (known == name)
                fail(source, number, "field " + name + " given twice");
        if (record.line == 0)
            record.line = number;
        record.values.push_back({name, std::string(trim(line.substr(equals + 1)))});
    }
    seed.records.push_back(std::move(record));
    return seed;
}

Seed read_seed_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw SeedError("cannot open " + path);
    std::ostringstream text;
    text << in.rdbuf();
    // The extension is compared case-sensitively, so ".ROWS" fails. The file is opened first, so a
    // missing file is reported as unopenable whatever its extension.
    std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".rows")
        return parse_rows(text.str(), path);
    if (extension == ".record")
        return parse_record(text.str(), path);
    throw SeedError(path + ": a seed file ends in .rows or .record");
}

} // namespace tevra::seed
