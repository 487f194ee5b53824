// Locale-free decimal number parsing.
#include "platform/bytes/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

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

} // namespace tevra
