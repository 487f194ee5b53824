// Number-to-text helpers (see NumberText.h).
#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <charconv>

namespace viewer {

namespace {

// Widths and decimals beyond these make no sense for a report cell and would
// only let a bad caller ask for huge texts.
constexpr int kMaxWidth = 255;
constexpr int kMaxDecimals = 20;

bool HasNonZeroDigit(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; });
}

} // namespace

double PowerOfDouble(double exponent, double base) {
    return base > 0 ? std::pow(base, exponent) : 0.0;
}

std::string FloatToStrWidth(int width, int decimals, double value) {
    width = std::clamp(width, 0, kMaxWidth);
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // to_chars never looks at the process locale: the separator is always
    // '.', also after the GUI toolkit has set the user's locale.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
    // "-0.0" reads as a fault to an engineer: a value that rounds to zero
    // carries no sign.
    if (!text.empty() && text[0] == '-' && !HasNonZeroDigit(text)) text.erase(0, 1);
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string FloatToStrPadded(int width, int decimals, int minLength, double value) {
    std::string text = value == 0 ? std::string(" ") : FloatToStrWidth(width, decimals, value).substr(0, 25);
    minLength = std::clamp(minLength, 0, kMaxWidth);
    if (static_cast<int>(text.size()) < minLength) text.insert(0, minLength - text.size(), ' ');
    return text;
}

std::string FloatToStrTrimmed(int decimals, double value) {
    std::string text = FloatToStrWidth(15, decimals, value);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace viewer
