// A small reader of metafile bytes for the tests, written from the public record layout and
// sharing no code with the writer: it splits a file into records and checks that the record
// sizes add up to the header's byte count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tevra::emf::testing {

struct DecodedRecord {
    uint32_t type = 0;
    uint32_t size = 0;
    size_t offset = 0; // of the record in the file
};

struct DecodedFile {
    std::vector<DecodedRecord> records;
    std::vector<std::string> problems; // empty when the file is sound
    std::string bytes;

    uint32_t u32(size_t offset) const;
    int32_t i32(size_t offset) const;
    uint16_t u16(size_t offset) const;
    // A field of a record, counted from the record's start.
    uint32_t field(const DecodedRecord& record, size_t at) const { return u32(record.offset + at); }
    int32_t signedField(const DecodedRecord& record, size_t at) const { return i32(record.offset + at); }
    // UTF-16 units read from a record as UTF-8.
    std::string utf16Text(const DecodedRecord& record, size_t at, size_t units) const;

    std::vector<DecodedRecord> ofType(uint32_t type) const;
    size_t count(uint32_t type) const { return ofType(type).size(); }
};

DecodedFile decodeEmf(const std::string& bytes);

} // namespace tevra::emf::testing
