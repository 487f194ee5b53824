// The general format of a real number with 15 significant digits.
#include "GeneralFloat.h"

#include "platform/bytes/NumberText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace tevra {

namespace {

// Digits kept in all: the scientific text carries kPrecision - 1 digits after the point plus the
// one before it.
constexpr int kPrecision = 15;

// The significant digits (trailing zeros dropped) and the decimal exponent of the first one.
void significantDigits(double magnitude, std::string& digits, int& exponent)
{
    // "d.ddddddddddddddde[+-]xx", rounded to 15 significant digits, whatever the locale.
    const std::string text = formatNumber(magnitude, NumberFormat::Scientific, kPrecision - 1);
    const size_t e = text.find('e');
    // The mantissa without its point: the digit at 0 and everything from 2 up to 'e'. For 1234.5
    // the text "1.23450000000000e+03" gives "123450000000000".
    digits = std::string(1, text[0]) + text.substr(2, e - 2);
    const std::string_view exponentText = std::string_view(text).substr(e + 1);
    // The sign is read on its own and from_chars parses only the digits after it, so "e+03" gives
    // 3 and "e-07" gives -7.
    const bool negative = exponentText.front() == '-';
    std::from_chars(exponentText.data() + 1, exponentText.data() + exponentText.size(), exponent);
    if (negative)
        exponent = -exponent;
    // Trailing zeros are cut, but one digit always stays: "12345" for 1234.5, and "3" for 0.1 +
    // 0.2 once rounded to 15 digits.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

} // namespace

std::string FormatGeneralFloat(double value, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    // Negative zero compares equal here and is written as "0" too.
    if (value == 0.0)
        return "0";

    std::string digits;
    int exponent = 0;
    significantDigits(std::fabs(value), digits, exponent);
    std::string text = value < 0 ? "-" : "";
    const int count = static_cast<int>(digits.size());

    // Scientific from exponent 15 up or below -5: 1.5e20 gives "1.5E20", and 1e-7 gives "1E-7",
    // with no plus sign or padding on the exponent.
    if (exponent >= kPrecision || exponent < -5) {
        text += digits[0];
        if (count > 1)
            text += decimalSeparator + digits.substr(1);
        text += 'E' + std::to_string(exponent);
        return text;
    }
    // Below 1: "0", the separator, -exponent - 1 zeros, then the digits. 0.00012 (digits "12",
    // exponent -4) gives "0.00012".
    if (exponent < 0) {
        text += '0';
        text += decimalSeparator;
        text += std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        return text;
    }
    // Digits before the separator. 1200 (digits "12", exponent 3) is padded to "1200", while
    // 1234.5 splits into "1234" and "5".
    const int whole = exponent + 1;
    if (count <= whole) {
        text += digits + std::string(static_cast<size_t>(whole - count), '0');
    } else {
        text += digits.substr(0, static_cast<size_t>(whole));
        text += decimalSeparator;
        text += digits.substr(static_cast<size_t>(whole));
    }
    return text;
}

} // namespace tevra
