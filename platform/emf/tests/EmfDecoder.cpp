// The test's own metafile reader: record framing, header counts and the end record.
#include "EmfDecoder.h"

#include <cstring>

namespace tevra::emf::testing {

// Reads a little-endian 32-bit value at an absolute file offset. A read that would run past the
// end gives 0 instead, so checks on a truncated file see 0 rather than bytes outside the string.
uint32_t DecodedFile::u32(size_t offset) const
{
    if (offset + 4 > bytes.size())
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    // The lowest byte comes first, so the bytes 01 02 00 00 give 0x0201, which is 513.
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

int32_t DecodedFile::i32(size_t offset) const
{
    // The same four bytes are taken as two's complement, so 0xFFFFFFAD reads as -83. This is how a
    // negative font height comes back.
    return static_cast<int32_t>(u32(offset));
}

uint16_t DecodedFile::u16(size_t offset) const
{
    if (offset + 2 > bytes.size())
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

// Converts each 16-bit unit on its own into one, two or three UTF-8 bytes, with `at` counted from
// the record's start. For example, U+041A becomes 0xD0 0x9A through the two-byte branch.
std::string DecodedFile::utf16Text(const DecodedRecord& record, size_t at, size_t units) const
{
    std::string out;
    for (size_t i = 0; i < units; ++i) {
        const uint32_t c = u16(record.offset + at + 2 * i);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | c >> 12));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::vector<DecodedRecord> DecodedFile::ofType(uint32_t type) const
{
    // Copies the matching records in file order, so index 0 is the first record of that type.
    std::vector<DecodedRecord> result;
    for (const DecodedRecord& r : records) {
        if (r.type == type)
            result.push_back(r);
    }
    return result;
}

DecodedFile decodeEmf(const std::string& bytes)
{
    DecodedFile file;
    file.bytes = bytes;
    size_t offset = 0;
    // Each record opens with its type and its byte size, so at least eight bytes must remain
    // before another record can be framed.
    while (offset + 8 <= bytes.size()) {
        DecodedRecord record{file.u32(offset), file.u32(offset + 4), offset};
        // A size under eight, a size that is not a multiple of four, or a size that runs past the
        // end stops decoding at once, because the next record's start can no longer be found.
        if (record.size < 8 || record.size % 4 != 0 || offset + record.size > bytes.size()) {
            file.problems.push_back("record at " + std::to_string(offset) + " has a bad size " +
                                    std::to_string(record.size));
            return file;
        }
        file.records.push_back(record);
        offset += record.size;
        // Reading stops after the end-of-file record, and any bytes left after it are reported by
        // the offset check below.
        if (record.type == 14)
            break;
    }
    if (offset != bytes.size())
        file.problems.push_back("records end at " + std::to_string(offset) + " of " + std::to_string(bytes.size()));
    // Without a header first, the header-field checks below would read unrelated bytes, so
    // decoding returns here.
    if (file.records.empty() || file.records.front().type != 1) {
        file.problems.push_back("no header record first");
        return file;
    }
    if (file.records.back().type != 14)
        file.problems.push_back("no end-of-file record last");
    // The header fields sit at fixed file offsets: the signature at 40, the total byte count at
    // 48, the record count at 52 and the 16-bit handle count at 56.
    if (file.u32(40) != 0x464D4520)
        file.problems.push_back("no EMF signature");
    if (file.u32(48) != bytes.size())
        file.problems.push_back("header byte count " + std::to_string(file.u32(48)) + " but file has " +
                                std::to_string(bytes.size()));
    if (file.u32(52) != file.records.size())
        file.problems.push_back("header record count " + std::to_string(file.u32(52)) + " but file has " +
                                std::to_string(file.records.size()));
    // Every object a record names must be inside the header's handle table.
    const uint32_t handles = file.u16(56);
    for (const DecodedRecord& r : file.records) {
        if (r.type == 37 || r.type == 39 || r.type == 40 || r.type == 82 || r.type == 95) {
            const uint32_t handle = file.u32(r.offset + 8);
            // A set high bit marks a stock object, which needs no table entry. Otherwise index 0
            // is reserved and the count includes it, so a count of 3 admits only handles 1 and 2.
            if ((handle & 0x80000000u) == 0 && (handle == 0 || handle >= handles))
                file.problems.push_back("object handle " + std::to_string(handle) + " outside the table of " +
                                        std::to_string(handles));
        }
    }
    return file;
}

} // namespace tevra::emf::testing
