// The bytes of a dBASE field, written and read the same way by the table
// engine (field_value.h) and the calculation engine (engine/tables/
// dbf_convert.h), without the process locale and without heap strings:
// - a character field holds its text left-justified, cut or blank-filled to
//   the field's width;
// - a number is written right-justified with exactly the asked decimals,
//   rounded to nearest on its exact binary value with ties to even (as
//   std::to_chars rounds); a value that shows only zeros carries no sign;
//   when the text is too wide the zero before the decimal point is dropped,
//   and when it is still too wide the field is all asterisks;
// - the usual text of a number, [-]digits[.digits], is read exactly with one
//   division when its digits and its power of ten are exact in the type.
// What each engine accepts beyond this (blanks inside a number, an implied
// decimal point, exponents, '+', NUL filler) is its own rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace tevra::dbf {

// `text` left-justified in `width` bytes at `out`, cut or blank-filled.
inline void write_character_field(char* out, std::size_t width, std::string_view text)
{
    const std::size_t kept = text.size() < width ? text.size() : width;
    std::memcpy(out, text.data(), kept);
    std::memset(out + kept, ' ', width - kept);
}

// `text` right-justified in `width` characters at `out`, or `width`
// asterisks when it does not fit (a negative width has no characters).
inline void write_right_justified(char* out, std::string_view text, int width)
{
    const std::size_t room = width > 0 ? static_cast<std::size_t>(width) : 0;
    if (text.size() > room) {
        std::memset(out, '*', room);
        return;
    }
    std::memset(out, ' ', room - text.size());
    std::memcpy(out + room - text.size(), text.data(), text.size());
}

// `value` with `decimals` decimals right-justified in `width` characters at
// `out` (exactly `width` characters), or asterisks; a value that is not
// finite gives asterisks. A negative decimal count counts as 0.
void write_fixed_number(char* out, float value, int width, int decimals);
void write_fixed_number(char* out, double value, int width, int decimals);

// `value` as std::to_chars writes it, right-justified in `width` characters
// at `out`, or `width` asterisks when it does not fit.
void write_integer_number(char* out, std::int64_t value, int width);

// A number text in the usual form: an optional minus, digits, and
// optionally a point followed by digits; no blanks, no exponent.
struct PlainDecimal {
    bool negative = false;
    bool has_point = false;
    std::uint64_t digits = 0; // every digit, the point left out
    bool too_many_digits = false;
    std::size_t fraction_digits = 0;
};

// The parts of `number` when it is a plain decimal; empty otherwise.
inline std::optional<PlainDecimal> scan_plain_decimal(std::string_view number)
{
    // Past 19 digits the integer may have wrapped round; such a number is
    // marked and never read exactly.
    constexpr std::size_t kMaxDigits = 19;
    PlainDecimal plain;
    const char* at = number.data();
    const char* const end = at + number.size();
    if (at != end && *at == '-') {
        plain.negative = true;
        ++at;
    }
    const char* const integer_start = at;
    while (at != end && *at >= '0' && *at <= '9')
        plain.digits = plain.digits * 10 + static_cast<std::uint64_t>(*at++ - '0');
    std::size_t digit_count = static_cast<std::size_t>(at - integer_start);
    if (digit_count == 0)
        return std::nullopt;
    if (at != end) {
        if (*at != '.')
            return std::nullopt;
        const char* const fraction_start = ++at;
        while (at != end && *at >= '0' && *at <= '9')
            plain.digits = plain.digits * 10 + static_cast<std::uint64_t>(*at++ - '0');
        plain.has_point = true;
        plain.fraction_digits = static_cast<std::size_t>(at - fraction_start);
        if (plain.fraction_digits == 0 || at != end)
            return std::nullopt;
        digit_count += plain.fraction_digits;
    }
    plain.too_many_digits = digit_count > kMaxDigits;
    return plain;
}

// The value of a plain decimal when its digits and the power of ten of its
// fraction are both exact in `Real`: then one division gives the correctly
// rounded value, the one std::from_chars gives. Empty otherwise.
template <typename Real>
inline std::optional<Real> exact_plain_value(const PlainDecimal& plain)
{
    static_assert(sizeof(Real) == 4 || sizeof(Real) == 8);
    // Every integer up to 2^24 (2^53) is a float (double); so are 10^0 ...
    // 10^10 (10^22).
    constexpr std::uint64_t kMaxExactInteger = sizeof(Real) == 4 ? std::uint64_t{1} << 24 : std::uint64_t{1} << 53;
    static constexpr Real kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::size_t kExactPowers = sizeof(Real) == 4 ? 11 : 23;
    if (plain.too_many_digits || plain.digits > kMaxExactInteger || plain.fraction_digits >= kExactPowers)
        return std::nullopt;
    const Real magnitude = static_cast<Real>(plain.digits) / kPowersOfTen[plain.fraction_digits];
    return plain.negative ? -magnitude : magnitude;
}

} // namespace tevra::dbf
