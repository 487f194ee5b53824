// Number printing and parsing, and assignment of values into field bytes.
#include "tevra/dbf/field_value.h"

#include "tevra/dbf/field_codec.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tevra::dbf {

std::string format_number(double value, int width, int decimals)
{
    // A width of zero or less gives an empty string, so callers copying field.length bytes copy
    // nothing.
    if (width <= 0)
        return "";
    // The string is exactly width characters long. write_fixed_number fills all of it with the
    // right-justified number, or with asterisks when it does not fit. For example, 3.14159 with
    // width 6 and 2 decimals gives "  3.14".
    std::string text(static_cast<std::size_t>(width), ' ');
    write_fixed_number(text.data(), value, width, decimals);
    return text;
}

std::optional<double> parse_number(std::string_view text)
{
    // Blanks and NUL bytes are trimmed from both ends, so an empty or NUL-filled field reads as
    // 0.0 rather than failing.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\0'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    if (text.empty())
        return 0.0;
    if (text.front() == '+')
        text.remove_prefix(1);
    // A lone "+" is rejected.
    if (text.empty())
        return std::nullopt;
    // The exact decimal scan is tried first; from_chars is used only when it gives no result.
    if (const std::optional<PlainDecimal> plain = scan_plain_decimal(text))
        if (const std::optional<double> exact = exact_plain_value<double>(*plain))
            return exact;
    double value = 0;
    // from_chars does not take a bare leading '.', dBASE does.
    const bool negative = text.front() == '-';
    const std::string_view unsigned_part = negative ? text.substr(1) : text;
    // For example, "-.5" becomes "-0.5" and ".25" becomes "0.25".
    std::string normal(negative ? "-" : "");
    if (!unsigned_part.empty() && unsigned_part.front() == '.')
        normal += '0';
    normal += unsigned_part;
    auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value, std::chars_format::fixed);
    // Any unread tail, as in "12abc", makes the whole text invalid.
    if (result.ec != std::errc() || result.ptr != normal.data() + normal.size())
        return std::nullopt;
    return value;
}

bool logical_true(char byte)
{
    return byte == 'T' || byte == 't' || byte == 'Y' || byte == 'y';
}

ErrorCode assign_number(const FieldInfo& field, char* dest, double value)
{
    if (field.type != 'N' && field.type != 'F')
        return ErrorCode::FieldType;
    std::string text = format_number(value, field.length, field.decimals);
    // format_number returns exactly field.length characters, so this copy fills the field
    // completely.
    std::memcpy(dest, text.data(), static_cast<std::size_t>(field.length));
    return ErrorCode::Ok;
}

ErrorCode assign_text(const FieldInfo& field, char* dest, std::string_view text)
{
    const auto length = static_cast<std::size_t>(field.length);
    switch (field.type) {
    case 'N':
    case 'F': {
        std::optional<double> value = parse_number(text);
        if (!value)
            return ErrorCode::FieldType;
        // Text of only spaces parses as 0.0, yet it is stored as a blank field rather than as a
        // written zero.
        if (text.find_first_not_of(" ") == std::string_view::npos) {
            std::memset(dest, ' ', length);
            return ErrorCode::Ok;
        }
        return assign_number(field, dest, *value);
    }
    case 'L': {
        // Only the first non-blank character counts. T/t/Y/y store 'T', F/f/N/n store 'F', blank
        // stores ' ', and anything else stores '?'. Every case returns Ok.
        std::size_t first = text.find_first_not_of(' ');
        char c = first == std::string_view::npos ? ' ' : text[first];
        if (c == ' ')
            dest[0] = ' ';
        else if (logical_true(c))
            dest[0] = 'T';
        else if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
            dest[0] = 'F';
        else
            dest[0] = '?';
        return ErrorCode::Ok;
    }
    default:
        write_character_field(dest, length, text);
        return ErrorCode::Ok;
    }
}

} // namespace tevra::dbf
