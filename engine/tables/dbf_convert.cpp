// Locale-free number conversions of dBASE field text.
#include "engine/tables/dbf_convert.h"

#include "engine/tables/fp_guard.h"
#include "platform/bytes/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace netcalc {
namespace {

std::string withoutBlanks(std::string_view text)
{
    std::string kept;
    for (char c : text)
        if (c != ' ')
            kept += c;
    return kept;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text)
{
    for (char c : text)
        if (!isDigit(c))
            return false;
    return true;
}

std::string fitted(std::string text, int width)
{
    if (static_cast<int>(text.size()) > width)
        return std::string(static_cast<size_t>(width), '*');
    return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

// Fixed notation; a minus sign on a number that shows only zeros is dropped
// ("-0.00" -> "0.00").
std::string fixedText(double value, int decimals)
{
    return tevra::withoutNegativeZero(tevra::formatNumber(value, tevra::NumberFormat::Fixed, decimals));
}

} // namespace

std::optional<int32_t> parseIntegerField(std::string_view text)
{
    const std::string kept = withoutBlanks(text);
    if (kept.empty())
        return 0;
    std::string_view digits = kept;
    bool negative = false;
    if (digits[0] == '+' || digits[0] == '-') {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || !allDigits(digits))
        return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > int64_t{INT32_MAX} + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<float> parseFixedField(std::string_view text, int decimals)
{
    const std::string kept = withoutBlanks(text);
    if (kept.empty())
        return 0.0f;
    size_t at = 0;
    std::string sign;
    if (kept[at] == '+' || kept[at] == '-')
        sign = kept[at++] == '-' ? "-" : "";
    // Mantissa: digits with at most one decimal point.
    std::string integerDigits, fractionDigits;
    bool hasPoint = false;
    while (at < kept.size() && (isDigit(kept[at]) || kept[at] == '.')) {
        if (kept[at] == '.') {
            if (hasPoint)
                return std::nullopt;
            hasPoint = true;
        } else {
            (hasPoint ? fractionDigits : integerDigits) += kept[at];
        }
        ++at;
    }
    if (integerDigits.empty() && fractionDigits.empty())
        return std::nullopt;
    // Exponent: a letter E or D with an optional sign, or a sign alone.
    std::string exponent = "0";
    if (at < kept.size()) {
        const char c = kept[at];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd')
            ++at;
        else if (c != '+' && c != '-')
            return std::nullopt;
        std::string expSign;
        if (at < kept.size() && (kept[at] == '+' || kept[at] == '-'))
            expSign = kept[at++] == '-' ? "-" : "";
        const std::string_view expDigits = std::string_view(kept).substr(at);
        if (expDigits.empty() || expDigits.size() > 4 || !allDigits(expDigits))
            return std::nullopt;
        exponent = expSign + std::string(expDigits);
    }
    // Without a decimal point the last `decimals` digits are the fraction.
    if (!hasPoint && decimals > 0) {
        const size_t fractionLength = static_cast<size_t>(decimals);
        if (integerDigits.size() < fractionLength)
            integerDigits.insert(0, fractionLength - integerDigits.size(), '0');
        fractionDigits = integerDigits.substr(integerDigits.size() - fractionLength);
        integerDigits.resize(integerDigits.size() - fractionLength);
    }
    const std::string normal = sign + (integerDigits.empty() ? "0" : integerDigits) + "." +
                               (fractionDigits.empty() ? "0" : fractionDigits) + "e" + exponent;
    float value = 0.0f;
    std::errc status;
    {
        FloatingPointTrapsPaused paused;
        status = std::from_chars(normal.data(), normal.data() + normal.size(), value).ec;
    }
    if (status == std::errc::result_out_of_range) {
        // A value too small for a float reads as zero; one too large is no number.
        if (exponent[0] == '-')
            return sign == "-" ? -0.0f : 0.0f;
        return std::nullopt;
    }
    if (status != std::errc())
        return std::nullopt;
    return value;
}

std::string formatIntegerField(int64_t value, int width)
{
    return fitted(std::to_string(value), width);
}

std::string formatIntegerAsFixed(int64_t value, int width, int decimals)
{
    std::string text = std::to_string(value);
    if (decimals > 0)
        text += "." + std::string(static_cast<size_t>(decimals), '0');
    return fitted(text, width);
}

std::string formatFixedField(float value, int width, int decimals)
{
    if (!std::isfinite(value))
        return std::string(static_cast<size_t>(width), '*');
    std::string text = fixedText(static_cast<double>(value), decimals);
    // The zero before the decimal point is optional when the width is tight.
    if (static_cast<int>(text.size()) > width && decimals > 0) {
        const size_t zero = text[0] == '-' ? 1 : 0;
        if (text.compare(zero, 2, "0.") == 0)
            text.erase(zero, 1);
    }
    return fitted(text, width);
}

std::string formatTruncatedField(float value, int width)
{
    if (!std::isfinite(value))
        return std::string(static_cast<size_t>(width), '*');
    return fitted(fixedText(std::trunc(static_cast<double>(value)), 0), width);
}

} // namespace netcalc
