// Locale-free decimal number parsing and printing.
#include "platform/bytes/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace tevra {

bool parseDecimalNumber(std::string_view text, DecimalSeparator separator, double& value)
{
    std::string normalized(text);
    if (separator == DecimalSeparator::DotOrComma) {
        for (char& c : normalized) {
            if (c == ',') {
                c = '.';
            }
        }
    }
    std::string_view digits = normalized;
    // from_chars takes a leading '-' but not '+'.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') {
            return false;
        }
    }
    if (digits.empty()) {
        return false;
    }
    double parsed = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), parsed, std::chars_format::general);
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

namespace {

// Room for every format of a double (309 integer digits, or 324 decimals of
// the smallest subnormal in ShortestFixed) besides the asked decimals.
constexpr size_t kRoom = 400;

template <typename Real>
std::string formatReal(Real value, NumberFormat format, int precision)
{
    std::string text(kRoom + static_cast<size_t>(precision > 0 ? precision : 0), '\0');
    char* first = text.data();
    char* last = text.data() + text.size();
    std::to_chars_result result{};
    switch (format) {
    case NumberFormat::Shortest:
        result = std::to_chars(first, last, value);
        break;
    case NumberFormat::ShortestFixed:
        result = std::to_chars(first, last, value, std::chars_format::fixed);
        break;
    case NumberFormat::Fixed:
        result = std::to_chars(first, last, value, std::chars_format::fixed, precision);
        break;
    case NumberFormat::Scientific:
        result = std::to_chars(first, last, value, std::chars_format::scientific, precision);
        break;
    case NumberFormat::General:
        result = std::to_chars(first, last, value, std::chars_format::general, precision);
        break;
    }
    text.resize(result.ec == std::errc() ? static_cast<size_t>(result.ptr - first) : 0);
    return text;
}

} // namespace

std::string formatNumber(double value, NumberFormat format, int precision)
{
    return formatReal(value, format, precision);
}

std::string formatNumber(float value, NumberFormat format, int precision)
{
    return formatReal(value, format, precision);
}

std::string withoutNegativeZero(std::string text)
{
    if (!text.empty() && text[0] == '-' && text.find_first_of("123456789") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

} // namespace tevra
