// Locale-free number texts of the editor's windows.
#include "editor/app/main/NumberText.h"

#include <charconv>
#include <cmath>

namespace tevra::app {

std::string DecimalText(double value)
{
    // NaN and both infinities are shown as "0".
    if (!std::isfinite(value)) {
        return "0";
    }
    if (value == 0.0) {
        // -0.0 compares equal to 0.0, so this assignment turns a negative zero into a positive
        // one.
        value = 0.0; // no "-0"
    }
    char buffer[64];
    // Fixed notation with no precision gives the shortest digits that read back to the same value,
    // and to_chars ignores the locale: 2.5 gives "2.5".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string MousePositionText(double xMetres, double yMetres)
{
    return "(" + DecimalText(xMetres) + " м, " + DecimalText(yMetres) + " м)";
}

} // namespace tevra::app
