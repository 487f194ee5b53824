// Where things lie in a dBASE III table header, decoded the one way every
// reader of ours decodes them: the 32-byte fixed part (record count, header
// length, record length, version and language driver) and the 32-byte field
// descriptors after it, up to the terminator 0x0D. Nothing here trusts or
// refuses anything: what a reader accepts (versions, names, widths, how the
// header length must agree with the descriptors) is its own rule, in
// structure.cpp for the table engine and in engine/tables/dbf_header.cpp for
// the calculation engine. The caller makes sure the bytes it hands in are
// there.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tevra::dbf {

constexpr int kHeaderFixedLength = 32;
constexpr int kDescriptorLength = 32;
constexpr int kRecordCountOffset = 4;
constexpr char kHeaderTerminator = 0x0D;
// A stored field name: bytes 0 to 10 of a descriptor, NUL after the name.
constexpr std::size_t kStoredNameLength = 11;

inline std::uint32_t read_u32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(u[0]) | (static_cast<std::uint32_t>(u[1]) << 8) |
           (static_cast<std::uint32_t>(u[2]) << 16) | (static_cast<std::uint32_t>(u[3]) << 24);
}

inline std::uint16_t read_u16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(u[0] | (u[1] << 8));
}

void write_u32(char* p, std::uint32_t value);
void write_u16(char* p, std::uint16_t value);

// The fixed part of the header, as stored (little-endian numbers).
struct HeaderPrefix {
    std::uint8_t version = 0;
    std::uint32_t record_count = 0;
    std::uint16_t header_length = 0;
    std::uint16_t record_length = 0;
    std::uint8_t language_driver = 0;
};

// Decodes the first kHeaderFixedLength bytes of a table.
inline HeaderPrefix read_header_prefix(const char* fixed_part)
{
    HeaderPrefix prefix;
    prefix.version = static_cast<std::uint8_t>(fixed_part[0]);
    prefix.record_count = read_u32(fixed_part + kRecordCountOffset);
    prefix.header_length = read_u16(fixed_part + 8);
    prefix.record_length = read_u16(fixed_part + 10);
    prefix.language_driver = static_cast<std::uint8_t>(fixed_part[29]);
    return prefix;
}

// File offset of field descriptor k (0-based).
constexpr std::size_t descriptor_offset(std::size_t k)
{
    return kHeaderFixedLength + k * kDescriptorLength;
}

// Whether the descriptors end here: the byte where the next descriptor would
// start is the terminator.
inline bool ends_descriptors(const char* descriptor)
{
    return descriptor[0] == kHeaderTerminator;
}

// One field descriptor as stored.
struct RawDescriptor {
    // The name bytes before the first NUL; all kStoredNameLength bytes when
    // there is no NUL among them (a reader decides what it takes of them).
    std::string_view name;
    char type = ' '; // the type letter as stored
    std::uint8_t width = 0;
    std::uint8_t decimals = 0;
};

// How many of the name bytes at `descriptor` come before the first NUL (all
// kStoredNameLength when none is NUL). The calculation engine reads every
// descriptor of ten tables at each start, so the first eight bytes are
// tested at once: in `word - 0x01..01` a byte borrows (its top bit set while
// it was below 0x80) first at the lowest zero byte.
inline std::size_t stored_name_length(const char* descriptor)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t word = 0;
        std::memcpy(&word, descriptor, sizeof word);
        const std::uint64_t zeros = (word - 0x0101010101010101u) & ~word & 0x8080808080808080u;
        if (zeros != 0)
            return static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
        std::size_t length = sizeof word;
        while (length < kStoredNameLength && descriptor[length] != '\0')
            ++length;
        return length;
    } else {
        std::size_t length = 0;
        while (length < kStoredNameLength && descriptor[length] != '\0')
            ++length;
        return length;
    }
}

// Decodes the kDescriptorLength bytes of one descriptor.
inline RawDescriptor read_descriptor(const char* descriptor)
{
    const std::size_t name_length = stored_name_length(descriptor);
    RawDescriptor raw;
    raw.name = std::string_view(descriptor, name_length);
    raw.type = descriptor[11];
    raw.width = static_cast<std::uint8_t>(descriptor[16]);
    raw.decimals = static_cast<std::uint8_t>(descriptor[17]);
    return raw;
}

} // namespace tevra::dbf
