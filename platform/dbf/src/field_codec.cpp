// Writing the bytes of character and numeric fields. Field writes are the
// calculation engine's most frequent operation besides reads, so numbers are
// written from an exact integer straight into the field where they can be,
// with std::to_chars only for the rare rest.
#include "tevra/dbf/field_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>
#include <type_traits>

namespace tevra::dbf {
namespace {

// The characters a field of `width` has (a negative width has none).
std::size_t room_of(int width)
{
    return width > 0 ? static_cast<std::size_t>(width) : 0;
}

// A text built in a buffer on the stack, or on the heap when a caller asks
// for more decimals than any field has (decimals are one header byte).
class TextBuffer {
public:
    explicit TextBuffer(std::size_t room)
    {
        if (room > local_.size()) {
            wide_ = std::make_unique_for_overwrite<char[]>(room);
            room_ = room;
            data_ = wide_.get();
        }
    }
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    char* data() { return data_; }
    std::size_t room() const { return room_; }

private:
    std::array<char, 600> local_;
    std::unique_ptr<char[]> wide_;
    std::size_t room_ = local_.size();
    char* data_ = local_.data();
};

// Room for any double in fixed notation besides its decimals: sign, 309
// integer digits, the point.
constexpr std::size_t kIntegerRoom = 320;

// A number's text inside a TextBuffer: `length` characters at `first`.
struct FixedText {
    char* first = nullptr;
    std::size_t length = 0;
};

// std::to_chars' fixed notation with `decimals` places; a minus sign on a
// number that shows only zeros is dropped ("-0.00" -> "0.00").
FixedText to_chars_fixed(TextBuffer& scratch, double value, int decimals)
{
    char* first = scratch.data();
    const auto [end, error] = std::to_chars(first, first + scratch.room(), value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return {first, 0};
    FixedText text{first, static_cast<std::size_t>(end - first)};
    if (text.first[0] == '-' &&
        std::string_view(text.first, text.length).find_first_of("123456789") == std::string_view::npos) {
        ++text.first;
        --text.length;
    }
    return text;
}

constexpr std::array<std::uint64_t, 10> kPowersOfTen = {1,      10,      100,      1000,      10000,
                                                        100000, 1000000, 10000000, 100000000, 1000000000};

// The stored parts of a float or a double: value = mantissa * 2^exponent.
template <typename Real>
[[gnu::always_inline]] inline void decompose(Real value, std::uint64_t& mantissa, int& exponent)
{
    if constexpr (std::is_same_v<Real, float>) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        const int biased = static_cast<int>((bits >> 23) & 0xFF);
        mantissa = bits & 0x7FFFFF;
        exponent = -149;
        if (biased != 0) {
            mantissa |= 0x800000;
            exponent = biased - 150;
        }
    } else {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        const int biased = static_cast<int>((bits >> 52) & 0x7FF);
        mantissa = bits & 0xFFFFFFFFFFFFFu;
        exponent = -1074;
        if (biased != 0) {
            mantissa |= std::uint64_t{1} << 52;
            exponent = biased - 1075;
        }
    }
}

// The value times 10^decimals rounded to an integer as std::to_chars rounds
// the last place: the exact binary value, ties to even. 64-bit integer
// arithmetic, for up to 9 decimals, a mantissa whose product with the power
// of ten fits 64 bits (every float's does) and results below 2^64; empty
// otherwise.
template <typename Real>
[[gnu::always_inline]] inline std::optional<std::uint64_t> scaled_to_integer(Real value, int decimals)
{
    if (decimals < 0 || decimals >= static_cast<int>(kPowersOfTen.size()))
        return std::nullopt;
    std::uint64_t mantissa = 0;
    int exponent = 0;
    decompose(value, mantissa, exponent);
    if (mantissa == 0)
        return 0;
    // A float's mantissa times 10^9 is below 2^54; a double's fits when its
    // trailing zero bits are dropped first.
    constexpr std::uint64_t kMaxMantissa = std::uint64_t{1} << 34;
    if (mantissa >= kMaxMantissa) {
        const int zeros = std::countr_zero(mantissa);
        mantissa >>= zeros;
        exponent += zeros;
        if (mantissa >= kMaxMantissa)
            return std::nullopt;
    }
    const std::uint64_t scaled = mantissa * kPowersOfTen[static_cast<std::size_t>(decimals)];
    if (exponent >= 0) {
        if (exponent >= 64 || (exponent > 0 && (scaled >> (64 - exponent)) != 0))
            return std::nullopt;
        return scaled << exponent;
    }
    const int shift = -exponent;
    if (shift >= 64) // below half of the last place unless the top bit is set
        return scaled < (std::uint64_t{1} << 63) ? std::optional<std::uint64_t>(0) : std::nullopt;
    std::uint64_t whole = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (whole & 1) != 0))
        ++whole;
    return whole;
}

// Fixed notation the way std::to_chars writes it with `decimals` places, but
// from the integer above: "-ddd.ddd", "0.00d". Empty when the integer way
// does not apply.
template <typename Real>
std::optional<FixedText> exact_fixed_text(TextBuffer& scratch, Real value, int decimals)
{
    const std::optional<std::uint64_t> scaled = scaled_to_integer(value, decimals);
    if (!scaled)
        return std::nullopt;
    std::array<char, 24> digits;
    const auto count = static_cast<std::size_t>(
        std::to_chars(digits.data(), digits.data() + digits.size(), *scaled).ptr - digits.data());
    const auto places = static_cast<std::size_t>(decimals);
    char* first = scratch.data();
    std::size_t length = 0;
    // A number that shows only zeros carries no sign.
    if (std::signbit(value) && *scaled != 0)
        first[length++] = '-';
    if (places == 0) {
        std::memcpy(first + length, digits.data(), count);
        return FixedText{first, length + count};
    }
    if (count <= places) {
        first[length++] = '0';
        first[length++] = '.';
        std::memset(first + length, '0', places - count);
        length += places - count;
        std::memcpy(first + length, digits.data(), count);
        return FixedText{first, length + count};
    }
    std::memcpy(first + length, digits.data(), count - places);
    length += count - places;
    first[length++] = '.';
    std::memcpy(first + length, digits.data() + count - places, places);
    return FixedText{first, length + places};
}

// The decimal digits, two at a time: kDigitPairs[2 * n], kDigitPairs[2 * n + 1].
constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// The `count` decimal digits of `number`, which is below 10^count (zeros
// in front of short ones), ending at `end`; returns where they start. A
// last odd digit is what remains of the number once its pairs are taken.
template <typename Unsigned>
[[gnu::always_inline]] inline char* write_digits_before(char* end, Unsigned number, int count)
{
    for (; count >= 2; count -= 2) {
        const auto pair = static_cast<std::size_t>(number % 100) * 2;
        number /= 100;
        end -= 2;
        std::memcpy(end, kDigitPairs + pair, 2);
    }
    if (count > 0)
        *--end = static_cast<char>('0' + number);
    return end;
}

// How many decimal digits `number` has (one for zero).
template <typename Unsigned>
[[gnu::always_inline]] inline int decimal_digit_count(Unsigned number)
{
    int count = 1;
    for (; number >= 100; number /= 100)
        count += 2;
    return number >= 10 ? count + 1 : count;
}

// `count` blanks at `out`. The few blanks in front of a number are written
// with fixed-size stores (two that overlap when needed), not a library call.
[[gnu::always_inline]] inline void write_blanks(char* out, std::size_t count)
{
    static constexpr char kBlanks[] = "        ";
    if (count >= 8 && count <= 16) {
        std::memcpy(out, kBlanks, 8);
        std::memcpy(out + count - 8, kBlanks, 8);
    } else if (count >= 4 && count < 8) {
        std::memcpy(out, kBlanks, 4);
        std::memcpy(out + count - 4, kBlanks, 4);
    } else if (count > 0 && count < 4) {
        out[0] = ' ';
        out[count / 2] = ' ';
        out[count - 1] = ' ';
    } else if (count > 16) {
        std::memset(out, ' ', count);
    }
}

// write_scaled_right_justified in the arithmetic of `Unsigned`, which holds
// `scaled` and every power of ten up to 10^9.
template <typename Unsigned>
[[gnu::always_inline]] inline bool write_scaled_in(char* out, int width, Unsigned scaled, int decimals, bool negative)
{
    const auto unit = static_cast<Unsigned>(kPowersOfTen[static_cast<std::size_t>(decimals)]);
    const Unsigned whole = scaled / unit;
    const int whole_digits = decimal_digit_count(whole);
    const int length = (negative ? 1 : 0) + whole_digits + (decimals > 0 ? 1 + decimals : 0);
    if (length > width)
        return false;
    char* at = out + width;
    if (decimals > 0) {
        // The fraction is below the unit, 10^decimals; the whole part has
        // exactly `whole_digits` digits.
        at = write_digits_before(at, static_cast<Unsigned>(scaled - whole * unit), decimals);
        *--at = '.';
    }
    at = write_digits_before(at, whole, whole_digits);
    if (negative)
        *--at = '-';
    write_blanks(out, static_cast<std::size_t>(at - out));
    return true;
}

// The usual case: the value rounded to `decimals` places (the integer of
// scaled_to_integer, at most 9 decimals) fits the field. Its text is written
// straight into the field from the right, as exact_fixed_text and
// write_right_justified would write it: the fraction's digits (zeros in
// front of short ones), the point, the integer digits (a zero when there
// are none), the sign, blanks. False (nothing written) when it does not
// fit, which the general way handles. A number below 2^32, as nearly every
// field's is, is taken apart in 32-bit arithmetic, whose divisions by 100
// and 10 take fewer instructions than 64-bit ones.
[[gnu::always_inline]] inline bool write_scaled_right_justified(char* out, int width, std::uint64_t scaled,
                                                                int decimals, bool negative)
{
    if (scaled <= std::numeric_limits<std::uint32_t>::max())
        return write_scaled_in(out, width, static_cast<std::uint32_t>(scaled), decimals, negative);
    return write_scaled_in(out, width, scaled, decimals, negative);
}

// Every number the fast way below leaves: the text of exact_fixed_text or
// std::to_chars, its zero before the point left out when the width is
// tight, then right-justified or asterisks. Out of line, so that the fast
// way needs no room for its buffer.
template <typename Real>
[[gnu::noinline]] void write_fixed_general(char* out, Real value, int width, int decimals)
{
    if (!std::isfinite(value)) {
        std::memset(out, '*', room_of(width));
        return;
    }
    TextBuffer scratch(kIntegerRoom + static_cast<std::size_t>(decimals));
    const std::optional<FixedText> exact = exact_fixed_text(scratch, value, decimals);
    FixedText text = exact ? *exact : to_chars_fixed(scratch, static_cast<double>(value), decimals);
    // The zero before the decimal point is left out when the width is tight.
    if (text.length > room_of(width) && decimals > 0) {
        const std::size_t zero = text.first[0] == '-' ? 1 : 0;
        if (text.length >= zero + 2 && text.first[zero] == '0' && text.first[zero + 1] == '.') {
            if (zero == 1)
                text.first[1] = '-';
            ++text.first;
            --text.length;
        }
    }
    write_right_justified(out, std::string_view(text.first, text.length), width);
}

template <typename Real>
void write_fixed(char* out, Real value, int width, int decimals)
{
    decimals = std::max(decimals, 0);
    if (std::isfinite(value)) {
        if (const std::optional<std::uint64_t> scaled = scaled_to_integer(value, decimals)) {
            // A number that shows only zeros carries no sign.
            if (write_scaled_right_justified(out, width, *scaled, decimals, std::signbit(value) && *scaled != 0))
                return;
        }
    }
    write_fixed_general(out, value, width, decimals);
}

} // namespace

void write_fixed_number(char* out, float value, int width, int decimals)
{
    write_fixed(out, value, width, decimals);
}

void write_fixed_number(char* out, double value, int width, int decimals)
{
    write_fixed(out, value, width, decimals);
}

void write_integer_number(char* out, std::int64_t value, int width)
{
    const bool negative = value < 0;
    // The magnitude in unsigned arithmetic, which the lowest value has too.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (!write_scaled_right_justified(out, width, magnitude, 0, negative))
        std::memset(out, '*', room_of(width));
}

} // namespace tevra::dbf
