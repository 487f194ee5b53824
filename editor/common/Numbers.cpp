// Number helpers.
#include "editor/common/Numbers.h"

#include "platform/bytes/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tevra {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimLeadingBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view trimTrailingBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

int64_t JoinNumbers(int32_t a, int32_t b)
{
    const std::string text = std::to_string(a) + std::to_string(b);
    int32_t joined = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), joined);
    if (error != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    return joined;
}

std::string FormatThousands(int64_t n)
{
    const std::string digits = std::to_string(n);
    const size_t signLength = n < 0 ? 1 : 0;
    std::string out = digits.substr(0, signLength);
    const size_t count = digits.size() - signLength;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) {
            out += ' ';
        }
        out += digits[signLength + i];
    }
    return out;
}

double PowerOf(double base, double exponent)
{
    if (!(base > 0)) {
        return 0;
    }
    return std::exp2(exponent * std::log2(base));
}

double StrToFloatDef(std::string_view text, double fallback)
{
    double value = 0;
    const std::string_view number = trimTrailingBlanks(trimLeadingBlanks(text));
    return parseDecimalNumber(number, DecimalSeparator::DotOrComma, value) ? value : fallback;
}

double StrToFloatDefZero(std::string_view text)
{
    double value = 0;
    return parseDecimalNumber(trimLeadingBlanks(text), DecimalSeparator::Dot, value) ? value : 0.0;
}

} // namespace tevra
