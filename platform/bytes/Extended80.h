// The 10-byte x87 extended real (64-bit mantissa with explicit integer bit,
// 15-bit exponent biased by 16383, sign), stored little-endian, converted to
// and from double with our own bit arithmetic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tevra {

inline constexpr size_t kExtended80Size = 10;

// Exact for every double: zeros, denormals, infinities and NaNs included.
std::array<uint8_t, kExtended80Size> encodeExtended80(double value);

// The nearest double (halves to even). Values beyond the double range become
// infinity, tiny ones a denormal or zero; NaNs stay NaN with their sign.
double decodeExtended80(const uint8_t* bytes);

} // namespace tevra
