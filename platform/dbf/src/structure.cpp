// Reading, validating and writing the dBASE III table header.
#include "tevra/dbf/structure.h"

#include "platform/bytes/AsciiCase.h"

#include <ctime>

namespace tevra::dbf {

namespace {

// Only spaces are trimmed; tabs and NULs stay.
std::string_view trim_blanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

bool known_version(std::uint8_t v)
{
    // dBASE III/IV/5 and FoxPro variants keep 3 in the low bits; Visual FoxPro uses 0x30..0x32.
    return (v & 0x07) == 0x03 || v == 0x30 || v == 0x31 || v == 0x32;
}

bool name_char(char c)
{
    // Field names may hold only ASCII letters, digits and underscore.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether `stored` is `wanted` with its ASCII letters upper-cased (made without a copy: every
// field named in an expression is looked up so).
bool is_upper_cased(std::string_view stored, std::string_view wanted)
{
    // Stored names are already upper-cased by parse_header, so the upper-cased wanted name must
    // match byte for byte. "NAME" matches "name" and "Name".
    if (stored.size() != wanted.size())
        return false;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (stored[i] != asciiToUpper(wanted[i]))
            return false;
    return true;
}

} // namespace

int Structure::find(std::string_view name) const
{
    // Surrounding blanks in the name asked for are ignored. The result is the first matching
    // index, or -1.
    const std::string_view wanted = trim_blanks(name);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (is_upper_cased(fields[i].name, wanted))
            return static_cast<int>(i);
    return -1;
}

ErrorCode parse_header(std::string_view bytes, std::uint64_t file_size, Structure& out)
{
    if (bytes.size() < kHeaderFixedLength || file_size < kHeaderFixedLength)
        return ErrorCode::NotDataFile;
    const char* p = bytes.data();
    const HeaderPrefix prefix = read_header_prefix(p);
    Structure s;
    s.version = prefix.version;
    if (!known_version(s.version))
        return ErrorCode::NotDataFile;
    s.record_count = prefix.record_count;
    s.header_length = prefix.header_length;
    s.record_length = prefix.record_length;
    s.language_driver = prefix.language_driver;
    // The header must hold the fixed part, at least one descriptor and the terminator byte.
    if (s.header_length < kHeaderFixedLength + kDescriptorLength + 1)
        return ErrorCode::NotDataFile;
    if (static_cast<std::uint64_t>(s.header_length) > file_size)
        return ErrorCode::NotDataFile;
    // The bytes read must cover the whole header length the prefix claims.
    if (bytes.size() < static_cast<std::size_t>(s.header_length))
        return ErrorCode::NotDataFile;
    // At least 2 bytes are needed: the deletion flag and one field byte.
    if (s.record_length < 2)
        return ErrorCode::NotDataFile;
    // Records must all lie inside the file (a trailing end-of-file byte is optional).
    std::uint64_t needed = static_cast<std::uint64_t>(s.header_length) +
                           static_cast<std::uint64_t>(s.record_count) * static_cast<std::uint64_t>(s.record_length);
    // For example, a header of 97 bytes with 10 records of 20 needs 297 bytes. A file of 296 is
    // refused, and 297 or 298 is accepted.
    if (needed > file_size)
        return ErrorCode::NotDataFile;

    // Field offsets start at 1 because byte 0 is the deletion flag.
    int offset = 1;
    s.fields.reserve(static_cast<std::size_t>((s.header_length - kHeaderFixedLength) / kDescriptorLength));
    // The loop stops at the terminator or when no whole descriptor fits before header_length.
    for (int pos = kHeaderFixedLength; pos + kDescriptorLength <= s.header_length; pos += kDescriptorLength) {
        const char* d = p + pos;
        if (ends_descriptors(d))
            break;
        const RawDescriptor raw = read_descriptor(d);
        // A name must end with a NUL inside its eleven bytes.
        if (raw.name.empty() || raw.name.size() == kStoredNameLength)
            return ErrorCode::NotDataFile;
        const std::string_view name = trim_blanks(raw.name);
        // A name made only of blanks is refused.
        if (name.empty())
            return ErrorCode::NotDataFile;
        // Made in place, ASCII letters upper-cased as they are copied: every table of a scheme is
        // read at each opening.
        FieldInfo& f = s.fields.emplace_back();
        f.name.assign(name);
        for (char& c : f.name)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        f.type = static_cast<char>(asciiToUpper(raw.type));
        f.length = raw.width;
        f.decimals = raw.decimals;
        if (f.type == 'C') {
            // FoxPro keeps character widths above 255 in the decimals byte.
            f.length += f.decimals * 256;
            f.decimals = 0;
        }
        if (f.length == 0)
            return ErrorCode::NotDataFile;
        f.offset = offset;
        offset += f.length;
        // Fields that together run past record_length are refused.
        if (offset > s.record_length)
            return ErrorCode::NotDataFile;
    }
    // A header with no fields is refused.
    if (s.fields.empty())
        return ErrorCode::NotDataFile;
    out = std::move(s);
    return ErrorCode::Ok;
}

ErrorCode check_field_specs(const std::vector<FieldSpec>& specs)
{
    // The list must hold between 1 and kMaxFields specs.
    if (specs.empty() || specs.size() > static_cast<std::size_t>(kMaxFields))
        return ErrorCode::BadFieldList;
    int record_length = 1;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const FieldSpec& f = specs[i];
        char type = asciiToUpper(f.type);
        // Memo-like types get their own error code.
        if (type == 'M' || type == 'B' || type == 'G' || type == 'X')
            return ErrorCode::MemoRefused;
        // Names are 1 to 10 characters, so that the stored name keeps its ending NUL.
        if (f.name.empty() || f.name.size() > 10)
            return ErrorCode::BadFieldList;
        for (char c : f.name)
            if (!name_char(c))
                return ErrorCode::BadFieldList;
        // Duplicates are compared without letter case against every earlier spec.
        for (std::size_t j = 0; j < i; ++j)
            if (asciiToUpper(specs[j].name) == asciiToUpper(f.name))
                return ErrorCode::BadFieldList;
        switch (type) {
        case 'C':
            if (f.length < 1 || f.length > 254 || f.decimals != 0)
                return ErrorCode::BadFieldList;
            break;
        case 'N':
        case 'F':
            // Decimals must leave room for the point and a digit. Width 8 allows 6 decimals and
            // refuses 7.
            if (f.length < 1 || f.length > 20 || f.decimals < 0 || (f.decimals > 0 && f.decimals > f.length - 2))
                return ErrorCode::BadFieldList;
            break;
        case 'L':
            if (f.length != 1 || f.decimals != 0)
                return ErrorCode::BadFieldList;
            break;
        case 'D':
            if (f.length != 8 || f.decimals != 0)
                return ErrorCode::BadFieldList;
            break;
        default:
            return ErrorCode::BadFieldList;
        }
        record_length += f.length;
    }
    // The header stores the record length in 16 bits.
    if (record_length > 65535)
        return ErrorCode::BadFieldList;
    return ErrorCode::Ok;
}

Structure structure_from_specs(const std::vector<FieldSpec>& specs)
{
    // The version, record count and language driver keep Structure's defaults, and the specs are
    // assumed to have passed check_field_specs.
    Structure s;
    int offset = 1;
    for (const FieldSpec& spec : specs) {
        FieldInfo f;
        f.name = asciiToUpper(spec.name);
        f.type = asciiToUpper(spec.type);
        f.length = spec.length;
        f.decimals = spec.decimals;
        f.offset = offset;
        offset += f.length;
        s.fields.push_back(f);
    }
    s.record_length = offset;
    // The header length is the fixed part, one descriptor per field and one terminator byte.
    s.header_length = kHeaderFixedLength + kDescriptorLength * static_cast<int>(specs.size()) + 1;
    return s;
}

void stamp_today(char* three_bytes)
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // tm_year counts years since 1900 and is stored modulo 256.
    three_bytes[0] = static_cast<char>(parts.tm_year % 256);
    three_bytes[1] = static_cast<char>(parts.tm_mon + 1);
    three_bytes[2] = static_cast<char>(parts.tm_mday);
}

std::string build_header(const Structure& structure, std::uint32_t record_count)
{
    // The header is zero-filled, so name padding and reserved descriptor bytes are NUL, and byte
    // 10 gives each name its ending NUL.
    std::string header(static_cast<std::size_t>(structure.header_length), '\0');
    char* p = header.data();
    p[0] = static_cast<char>(structure.version);
    stamp_today(p + 1);
    write_u32(p + 4, record_count);
    write_u16(p + 8, static_cast<std::uint16_t>(structure.header_length));
    write_u16(p + 10, static_cast<std::uint16_t>(structure.record_length));
    p[29] = static_cast<char>(structure.language_driver);
    int pos = kHeaderFixedLength;
    for (const FieldInfo& f : structure.fields) {
        char* d = p + pos;
        for (std::size_t i = 0; i < f.name.size() && i < 10; ++i)
            d[i] = f.name[i];
        d[11] = f.type;
        // Only the low byte of the length is written here.
        d[16] = static_cast<char>(f.length & 0xFF);
        d[17] = static_cast<char>(f.decimals & 0xFF);
        pos += kDescriptorLength;
    }
    // For a structure from structure_from_specs, pos is now header_length minus 1, the last header
    // byte.
    p[pos] = kHeaderTerminator;
    return header;
}

} // namespace tevra::dbf
