// Parsing decimal numbers from text without the process locale.
#pragma once

#include <string_view>

namespace tevra {

enum class DecimalSeparator {
    Dot,        // '.' only: language-neutral texts
    DotOrComma, // '.' or ',': texts typed or saved on a Russian Windows
};

// The whole text must be one finite decimal number (optional sign, digits,
// separator, exponent); blanks are not skipped here. False otherwise, and
// `value` is left alone.
bool parseDecimalNumber(std::string_view text, DecimalSeparator separator, double& value);

} // namespace tevra
