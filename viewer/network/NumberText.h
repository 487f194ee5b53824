// Number-to-text helpers of the graphs and reports: fixed notation with a
// field width, padded forms that show a zero as blanks, and a trimmed form.
// Locale-free: '.' is always the decimal separator.
#pragma once

#include <string>

namespace viewer {

// The value in fixed notation with `decimals` decimals, right-aligned to at
// least `width` characters. A value that rounds to zero never shows a sign.
std::string FloatToStrWidth(int width, int decimals, double value);

// As FloatToStrWidth, cut to 25 characters; exactly 0 gives one blank; then
// blanks in front up to `minLength` characters.
std::string FloatToStrPadded(int width, int decimals, int minLength, double value);

// Fixed notation with width 15; trailing zeros after a '.' removed, then a
// '.' left at the end, then leading and trailing blanks.
std::string FloatToStrTrimmed(int decimals, double value);

} // namespace viewer
