// Converting values to and from the bytes of one field.
//
// Numbers are printed and parsed without the locale, with '.' as separator.
// A number is printed right-aligned with exactly the decimals asked for,
// rounded to nearest (ties to even on the exact binary value); when it does
// not fit the width it becomes that many asterisks.
#pragma once

#include "tevra/dbf/errors.h"
#include "tevra/dbf/structure.h"

#include <optional>
#include <string>
#include <string_view>

namespace tevra::dbf {

// `value` printed in `width` characters with `decimals` decimals, or asterisks.
std::string format_number(double value, int width, int decimals);

// The number in a numeric field's text: blanks around it are ignored, all
// blanks read as 0. Nothing when the text is not a number (asterisks too).
std::optional<double> parse_number(std::string_view text);

// Writes `text` into the field's bytes at `dest` (exactly `field.length` bytes):
// C and others left-aligned and blank-filled (cut when longer); N and F parsed
// and printed with the field's decimals (blank text gives blanks); L as
// T, F or blank; D as 8 characters. FieldType when an N/F text is not a number.
ErrorCode assign_text(const FieldInfo& field, char* dest, std::string_view text);

// Writes a number into an N or F field (FieldType for other types).
ErrorCode assign_number(const FieldInfo& field, char* dest, double value);

// Logical value of an L field's byte: T, t, Y, y are true.
bool logical_true(char byte);

} // namespace tevra::dbf
