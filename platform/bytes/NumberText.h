// Parsing and printing decimal numbers without the process locale: the
// separator is always '.', also after the GUI toolkit has set the user's
// locale. Every module that turns a real into text goes through
// `formatNumber` (std::to_chars), with the format its output needs.
#pragma once

#include <string>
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

// How `formatNumber` prints a value.
enum class NumberFormat {
    Shortest,      // the shortest text that reads back to the same value ("0.1", "1e+20")
    ShortestFixed, // the same without an exponent ("100000000000000000000")
    Fixed,         // `precision` decimals, like printf "%.*f"
    Scientific,    // d.ddde+xx with `precision` decimals, like printf "%.*e"
    General,       // `precision` significant digits, like printf "%.*g"
};

// The value as text in the given format; `precision` counts for Fixed,
// Scientific and General only. A float prints as a float (its shortest text
// is "0.1", not the double's "0.10000000149011612").
std::string formatNumber(double value, NumberFormat format = NumberFormat::Shortest, int precision = 0);
std::string formatNumber(float value, NumberFormat format = NumberFormat::Shortest, int precision = 0);

// A number text that shows no nonzero digit loses its minus sign:
// "-0.00" -> "0.00" (a value that rounds to zero carries no sign).
std::string withoutNegativeZero(std::string text);

} // namespace tevra
