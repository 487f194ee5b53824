// Conversions between the text of a dBASE field and the engine's numbers,
// independent of the process locale:
// - integer fields: an optionally signed decimal integer, blanks ignored;
// - fixed-point fields: an optionally signed decimal number, blanks ignored,
//   with an implied decimal point (the last `decimals` digits are the
//   fraction when the text has no point) and an optional exponent
//   ("1.5E2", "1.5D+2", "1.5+2");
// - writing: right-justified in the field width, asterisks over the whole
//   width when the value does not fit.
// An all-blank field reads as 0; text that is not a number gives no value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace netcalc {

std::optional<int32_t> parseIntegerField(std::string_view text);
std::optional<float> parseFixedField(std::string_view text, int decimals);

// Each format below writes exactly `width` characters. The `...Into`
// forms write them to `out` (room for `width` characters) without a heap
// string; the others return them.

// The value right-justified in `width` characters, or `width` asterisks.
void formatIntegerFieldInto(char* out, int64_t value, int width);
std::string formatIntegerField(int64_t value, int width);
// An integer through a fixed-point field: its digits, then the decimal point
// and `decimals` zeros ("3" in N(4,1) is " 3.0"), right-justified, or asterisks.
void formatIntegerAsFixedInto(char* out, int64_t value, int width, int decimals);
// The value rounded to `decimals` places, right-justified, or asterisks.
void formatFixedFieldInto(char* out, float value, int width, int decimals);
// The value truncated toward zero and written as an integer, or asterisks;
// never passes through an integer conversion, so any size is safe.
void formatTruncatedFieldInto(char* out, float value, int width);

} // namespace netcalc
