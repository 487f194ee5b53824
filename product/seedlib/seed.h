// Seed files: the contents the generator writes into the product tables.
// A ".rows" file holds a catalogue's records in columns separated by '|';
// a ".record" file holds one record as "FIELD = value" lines (the first
// record of a template). Texts are UTF-8; '#' at a line's start is a comment.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tevra::seed {

// One record: field names (upper case) with their values (UTF-8, trimmed),
// and the line it came from.
struct SeedRecord {
    std::vector<std::pair<std::string, std::string>> values;
    int line = 0;
};

struct Seed {
    std::string source;
    std::vector<SeedRecord> records;
};

class SeedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Seed parse_rows(std::string_view text, const std::string& source);
Seed parse_record(std::string_view text, const std::string& source);
// Chooses the format by the file's extension.
Seed read_seed_file(const std::string& path);

} // namespace tevra::seed
