// Number printing and parsing, and assignment of values into field bytes.
#include "tevra/dbf/field_value.h"

#include "platform/bytes/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tevra::dbf {

std::string format_number(double value, int width, int decimals)
{
    if (width <= 0)
        return "";
    if (decimals < 0)
        decimals = 0;
    if (!std::isfinite(value))
        return std::string(static_cast<std::size_t>(width), '*');
    // A value that rounds to zero prints without a minus sign.
    std::string text = withoutNegativeZero(formatNumber(value, NumberFormat::Fixed, decimals));
    if (static_cast<int>(text.size()) > width) {
        // dBASE drops the leading zero of a fraction when that makes it fit.
        if (text.rfind("0.", 0) == 0)
            text.erase(0, 1);
        else if (text.rfind("-0.", 0) == 0)
            text.erase(1, 1);
    }
    if (static_cast<int>(text.size()) > width)
        return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::optional<double> parse_number(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\0'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    if (text.empty())
        return 0.0;
    if (text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0;
    // from_chars does not take a bare leading '.', dBASE does.
    std::string normal(text);
    if (normal[0] == '.')
        normal.insert(0, "0");
    else if (normal.size() > 1 && normal[0] == '-' && normal[1] == '.')
        normal.insert(1, "0");
    auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value, std::chars_format::fixed);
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
        if (text.find_first_not_of(" ") == std::string_view::npos) {
            std::memset(dest, ' ', length);
            return ErrorCode::Ok;
        }
        return assign_number(field, dest, *value);
    }
    case 'L': {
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
    default: {
        std::size_t n = std::min(length, text.size());
        std::memcpy(dest, text.data(), n);
        std::memset(dest + n, ' ', length - n);
        return ErrorCode::Ok;
    }
    }
}

} // namespace tevra::dbf
