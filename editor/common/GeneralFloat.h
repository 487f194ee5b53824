// A real number written the way the editor shows measured values to the user: the general
// format with up to 15 significant digits, trailing zeros dropped, and the decimal separator
// the user's system uses.
#pragma once

#include <string>

namespace tevra {

// Fixed notation while the value has at most 15 digits before the separator and is not
// below 0.00001 in magnitude; otherwise scientific notation ("1.5E20", "1E-7"). Zero is "0".
// Formatting does not depend on the process locale.
std::string FormatGeneralFloat(double value, char decimalSeparator = '.');

} // namespace tevra
