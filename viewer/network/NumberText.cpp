// Number-to-text helpers (see NumberText.h).
#include "NumberText.h"

#include "platform/bytes/NumberText.h"

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

// Widths and decimals beyond these make no sense for a report cell and would
// only let a bad caller ask for huge texts.
constexpr int kMaxWidth = 255;
constexpr int kMaxDecimals = 20;

} // namespace

std::string FloatToStrWidth(int width, int decimals, double value)
{
    width = std::clamp(width, 0, kMaxWidth);
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // The separator is always '.', also after the GUI toolkit has set the
    // user's locale. "-0.0" reads as a fault to an engineer: a value that
    // rounds to zero carries no sign.
    std::string text = tevra::withoutNegativeZero(tevra::formatNumber(value, tevra::NumberFormat::Fixed, decimals));
    if (static_cast<int>(text.size()) < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

std::string FloatToStrPadded(int width, int decimals, int minLength, double value)
{
    std::string text = value == 0 ? std::string(" ") : FloatToStrWidth(width, decimals, value).substr(0, 25);
    minLength = std::clamp(minLength, 0, kMaxWidth);
    if (static_cast<int>(text.size()) < minLength)
        text.insert(0, minLength - text.size(), ' ');
    return text;
}

std::string FloatToStrTrimmed(int decimals, double value)
{
    std::string text = FloatToStrWidth(15, decimals, value);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace viewer
