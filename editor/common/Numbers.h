// Number formatting and parsing helpers. Nothing here depends on the process
// locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tevra {

// The integer whose decimal text is the text of a followed by the text of b;
// 0 when that text is not a 32-bit integer (JoinNumbers(12, 34) = 1234,
// JoinNumbers(5, -1) = 0).
int64_t JoinNumbers(int32_t a, int32_t b);

// The integer with its digits grouped by three, separated by a blank as in
// the Russian locale: 1234567 -> "1 234 567".
std::string FormatThousands(int64_t n);

// base raised to exponent as 2^(exponent * log2 base) when base > 0, else 0
// (so no negative base, not even with an integer exponent).
double PowerOf(double base, double exponent);

inline double IifFloat(bool flag, double a, double b)
{
    return flag ? a : b;
}
inline std::string IifStr(bool flag, const std::string& a, const std::string& b)
{
    return flag ? a : b;
}

// A number typed by the user: blanks around it allowed, '.' or ',' as the
// decimal separator. The default on any error; never throws.
double StrToFloatDef(std::string_view text, double fallback);

// A language-neutral number: leading blanks allowed, '.' as the decimal
// separator, nothing after the number. 0 when the text is not a number.
double StrToFloatDefZero(std::string_view text);

} // namespace tevra
