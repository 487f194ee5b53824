// Locale-free number texts of the editor's windows.
#include "editor/app/main/windows/NumberText.h"

#include "platform/bytes/NumberText.h"

#include <cmath>

namespace tevra::app {

std::string DecimalText(double value)
{
    // NaN and infinities have no decimal form, so they are shown as "0" rather than passed to the
    // formatter.
    if (!std::isfinite(value)) {
        return "0";
    }
    // Negative zero compares equal to 0.0, so assigning plain zero drops its sign.
    if (value == 0.0) {
        value = 0.0; // no "-0"
    }
    return formatNumber(value, NumberFormat::ShortestFixed);
}

std::string MousePositionText(double xMetres, double yMetres)
{
    return "(" + DecimalText(xMetres) + " м, " + DecimalText(yMetres) + " м)";
}

} // namespace tevra::app
