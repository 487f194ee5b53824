// A table's structure: its fields, and the dBASE III header that stores them.
//
// `parse_header` validates everything before it is trusted (header length,
// record length, field widths against the record, record count against the
// file size); `build_header` writes the header of a new table.
#pragma once

#include "tevra/dbf/errors.h"
#include "tevra/dbf/header_layout.h"
#include "platform/bytes/AsciiCase.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tevra::dbf {

// One field. `name` is stored upper case; `offset` counts from the record's
// first byte (the deletion flag), so the first field has offset 1.
struct FieldInfo {
    std::string name;
    char type = 'C'; // C, N, F, L, D (others are read as raw bytes)
    int length = 0;
    int decimals = 0;
    int offset = 0;
};

// What `Table::create` takes: name, type, length, decimals.
struct FieldSpec {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

constexpr std::uint8_t kVersionDbase3 = 0x03;
constexpr std::uint8_t kLanguageDriver866 = 0x65;
constexpr int kMaxFields = 255;
constexpr char kEndOfFile = 0x1A;

struct Structure {
    std::uint8_t version = kVersionDbase3;
    std::uint8_t language_driver = kLanguageDriver866;
    int header_length = 0;
    int record_length = 0;
    std::uint32_t record_count = 0; // as read when the header was parsed
    std::vector<FieldInfo> fields;

    // Index of the field named `name` (ASCII case ignored, blanks trimmed); -1 when none.
    int find(std::string_view name) const;
};

// Parses and validates a header. `bytes` holds at least the header (or the
// whole file start); `file_size` is the size of the file. NotDataFile when
// anything does not hold.
ErrorCode parse_header(std::string_view bytes, std::uint64_t file_size, Structure& out);

// Checks a field list for create: names 1..10 characters of letters, digits
// and '_', no duplicates (case ignored), types C N F L D with sane widths.
ErrorCode check_field_specs(const std::vector<FieldSpec>& specs);

// The structure of a new table from checked specs (names upper-cased).
Structure structure_from_specs(const std::vector<FieldSpec>& specs);

// The header bytes (terminator 0x0D included) with today's date.
std::string build_header(const Structure& structure, std::uint32_t record_count);

// Writes the date of last update (YY MM DD, today) into header bytes 1..3.
void stamp_today(char* three_bytes);

} // namespace tevra::dbf
