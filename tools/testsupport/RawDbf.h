// A dBASE file read from its header's counts alone, with no table engine of ours: the records as
// raw bytes (deletion mark first) and the field descriptors' names, offsets and lengths. For
// tests that compare tables after a kill with what they held before.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tevra::testing {

namespace rawdbf {

inline uint32_t littleEndian(const std::string& bytes, size_t at, size_t size)
{
    uint32_t value = 0;
    for (size_t i = 0; i < size && at + i < bytes.size(); ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

} // namespace rawdbf

// The records of a dBASE file as raw bytes, deletion mark included; the whole file when it is not
// a table, and a note where the counted records are cut short.
inline std::vector<std::string> rawDbfRecords(const std::string& bytes)
{
    if (bytes.size() < 32)
        return {"not a table: " + bytes};
    const uint32_t count = rawdbf::littleEndian(bytes, 4, 4);
    const uint32_t headerLength = rawdbf::littleEndian(bytes, 8, 2);
    const uint32_t recordLength = rawdbf::littleEndian(bytes, 10, 2);
    std::vector<std::string> records;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = headerLength + static_cast<size_t>(i) * recordLength;
        if (at + recordLength > bytes.size())
            return {"cut short at record " + std::to_string(i)};
        records.push_back(bytes.substr(at, recordLength));
    }
    return records;
}

// One field descriptor: its name, its offset within a record (the deletion mark is byte 0) and
// its length.
struct RawDbfField {
    std::string name;
    size_t offset = 0;
    size_t length = 0;
};

// The field descriptors of the header (32 bytes each from byte 32 up to the 0x0D ending them).
inline std::vector<RawDbfField> rawDbfFields(const std::string& bytes)
{
    std::vector<RawDbfField> fields;
    size_t offset = 1;
    for (size_t at = 32; at + 32 <= bytes.size() && bytes[at] != '\x0D'; at += 32) {
        const std::string name = bytes.substr(at, 11);
        RawDbfField field{name.substr(0, name.find('\0')), offset, static_cast<unsigned char>(bytes[at + 16])};
        offset += field.length;
        fields.push_back(field);
    }
    return fields;
}

// Each record as its fields' bytes by name, with "*" for its deletion mark.
inline std::vector<std::map<std::string, std::string>> rawDbfValues(const std::string& bytes)
{
    const std::vector<RawDbfField> fields = rawDbfFields(bytes);
    std::vector<std::map<std::string, std::string>> values;
    for (const std::string& record : rawDbfRecords(bytes)) {
        std::map<std::string, std::string> named{{"*", record.substr(0, 1)}};
        for (const RawDbfField& field : fields)
            named[field.name] = field.offset <= record.size() ? record.substr(field.offset, field.length) : "";
        values.push_back(named);
    }
    return values;
}

} // namespace tevra::testing
