// Encoding of index key values (see key_encoding.h).
#include "key_encoding.h"

#include "tevra/dbf/field_value.h"

#include <cstdint>
#include <cstring>

namespace tevra::dbf {
namespace {

// Big-endian bytes with the sign bit set for positive values and every bit
// inverted for negative ones: such bytes sort as the numbers do.
std::string encode_double(double value)
{
    if (value == 0)
        value = 0; // no negative zero
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    if (bits & 0x8000000000000000ULL)
        bits = ~bits;
    else
        bits |= 0x8000000000000000ULL;
    std::string out(8, '\0');
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * (7 - i))) & 0xFF);
    return out;
}

// Julian day number of a YYYYMMDD text; 0 for a blank or bad date.
double julian_day(std::string_view text)
{
    if (text.size() < 8)
        return 0;
    int parts[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    std::size_t at = 0;
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < widths[k]; ++i, ++at) {
            char c = text[at];
            if (c < '0' || c > '9')
                return 0;
            parts[k] = parts[k] * 10 + (c - '0');
        }
    }
    int y = parts[0], m = parts[1], d = parts[2];
    int a = (14 - m) / 12;
    int yy = y + 4800 - a;
    int mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

} // namespace

int key_length_of(const Expression& key)
{
    switch (key.type()) {
    case 'N':
    case 'D':
        return 8;
    case 'L':
        return 1;
    default:
        return key.length();
    }
}

std::string key_bytes(const Expression& key, const Record& record)
{
    switch (key.type()) {
    case 'N':
        return encode_double(key.number(record));
    case 'D':
        return encode_double(julian_day(key.evaluate(record).text));
    default:
        return key.text(record);
    }
}

std::string seek_bytes(const Expression& key, std::string_view text)
{
    switch (key.type()) {
    case 'N':
        return encode_double(parse_number(text).value_or(0.0));
    case 'D':
        return encode_double(julian_day(text));
    default:
        return std::string(text.substr(0, static_cast<std::size_t>(key_length_of(key))));
    }
}

} // namespace tevra::dbf
