// x87 extended real codec.
#include "platform/bytes/Extended80.h"

#include <bit>
#include <cmath>
#include <limits>

namespace tevra {

namespace {

constexpr int kDoubleBias = 1023;
constexpr int kExtendedBias = 16383;
constexpr int kExtendedMaxExponent = 0x7FFF;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr uint64_t kQuietBit = uint64_t{1} << 62;
constexpr uint64_t kDoubleFractionMask = (uint64_t{1} << 52) - 1;

std::array<uint8_t, kExtended80Size> pack(bool negative, int exponent, uint64_t mantissa)
{
    std::array<uint8_t, kExtended80Size> bytes{};
    for (size_t i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>((mantissa >> (8 * i)) & 0xFF);
    }
    const uint16_t signAndExponent = static_cast<uint16_t>((negative ? 0x8000 : 0) | (exponent & 0x7FFF));
    bytes[8] = static_cast<uint8_t>(signAndExponent & 0xFF);
    bytes[9] = static_cast<uint8_t>(signAndExponent >> 8);
    return bytes;
}

// Shifts `value` right by `drop` bits, rounding halves to even.
uint64_t shiftRightRounded(uint64_t value, int drop)
{
    if (drop <= 0) {
        return value;
    }
    if (drop > 64) {
        return 0;
    }
    const uint64_t kept = drop == 64 ? 0 : value >> drop;
    const uint64_t droppedMask = drop == 64 ? ~uint64_t{0} : (uint64_t{1} << drop) - 1;
    const uint64_t dropped = value & droppedMask;
    const uint64_t half = uint64_t{1} << (drop - 1);
    if (dropped > half || (dropped == half && (kept & 1) != 0)) {
        return kept + 1;
    }
    return kept;
}

} // namespace

std::array<uint8_t, kExtended80Size> encodeExtended80(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int doubleExponent = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & kDoubleFractionMask;

    if (doubleExponent == 0x7FF) {
        if (fraction == 0) {
            return pack(negative, kExtendedMaxExponent, kIntegerBit); // infinity
        }
        return pack(negative, kExtendedMaxExponent, kIntegerBit | kQuietBit | (fraction << 11));
    }
    if (doubleExponent == 0) {
        if (fraction == 0) {
            return pack(negative, 0, 0);
        }
        // A denormal double is fraction * 2^-1074; the extended format holds it
        // normalised, with the leading bit moved to the integer-bit position.
        const int leadingBit = 63 - std::countl_zero(fraction);
        const uint64_t mantissa = fraction << (63 - leadingBit);
        return pack(negative, kExtendedBias + leadingBit - 1074, mantissa);
    }
    const uint64_t mantissa = kIntegerBit | (fraction << 11);
    return pack(negative, doubleExponent - kDoubleBias + kExtendedBias, mantissa);
}

double decodeExtended80(const uint8_t* bytes)
{
    uint64_t mantissa = 0;
    for (size_t i = 8; i > 0; --i) {
        mantissa = (mantissa << 8) | bytes[i - 1];
    }
    const uint16_t signAndExponent = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
    const bool negative = (signAndExponent & 0x8000) != 0;
    const int exponent = signAndExponent & 0x7FFF;
    const double sign = negative ? -1.0 : 1.0;

    if (exponent == kExtendedMaxExponent) {
        if ((mantissa & ~kIntegerBit) == 0) {
            return sign * std::numeric_limits<double>::infinity();
        }
        const uint64_t nanBits = (negative ? kIntegerBit : 0) | (uint64_t{0x7FF} << 52) | (uint64_t{1} << 51) |
                                 ((mantissa & ~kIntegerBit) >> 11);
        return std::bit_cast<double>(nanBits);
    }
    if (mantissa == 0) {
        return sign * 0.0;
    }
    // value = mantissa * 2^power (the smallest exponent 0 counts as 1, as for
    // every IEEE denormal).
    const int power = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
    const int leadingBit = 63 - std::countl_zero(mantissa);
    const int resultExponent = leadingBit + power; // exponent of the leading bit
    // A double keeps 53 significant bits, fewer in its denormal range.
    int keptBits = 53;
    if (resultExponent < -1022) {
        keptBits = 53 - (-1022 - resultExponent);
    }
    const int drop = leadingBit + 1 - keptBits;
    if (keptBits < 0) {
        return sign * 0.0; // below half the smallest denormal
    }
    const uint64_t rounded = shiftRightRounded(mantissa, drop);
    return sign * std::ldexp(static_cast<double>(rounded), power + (drop > 0 ? drop : 0));
}

} // namespace tevra
