// The x87 extended real codec. The oracle is the x86-64 `long double`, which
// is this very format: its first ten bytes are the stored bytes.
#include "platform/bytes/Extended80.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace tevra {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the test oracle needs the x87 long double");

std::array<uint8_t, 10> oracleBytes(long double value)
{
    std::array<uint8_t, 10> bytes{};
    std::memcpy(bytes.data(), &value, bytes.size());
    return bytes;
}

TEST(Extended80, KnownValuesRoundTripThroughTheirBytes)
{
    // 1.0 is 3FFF 8000000000000000 by hand; the others from the oracle.
    const std::array<uint8_t, 10> one = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(oracleBytes(1.0L), one);

    for (double value : {1.0, 0.0005, 1e-6}) {
        const auto expected = oracleBytes(static_cast<long double>(value));
        EXPECT_EQ(encodeExtended80(value), expected) << value;
        EXPECT_EQ(decodeExtended80(expected.data()), value) << value;
    }
}

TEST(Extended80, ExtendedConstantsDecodeToTheNearestDouble)
{
    // A file written by a program holding 0.0005 and 1e-6 as extended reals
    // has 64 mantissa bits; they must read as the doubles 0.0005 and 1e-6.
    for (long double value : {1.0L, 0.0005L, 1e-6L, 0.1L, 1.0L / 3.0L}) {
        const auto bytes = oracleBytes(value);
        EXPECT_EQ(decodeExtended80(bytes.data()), static_cast<double>(value)) << static_cast<double>(value);
    }
}

TEST(Extended80, SpecialValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double cases[] = {0.0,
                            -0.0,
                            inf,
                            -inf,
                            std::numeric_limits<double>::denorm_min(),
                            -std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::max(),
                            2.5e-310};
    for (double value : cases) {
        const auto bytes = encodeExtended80(value);
        EXPECT_EQ(bytes, oracleBytes(static_cast<long double>(value))) << value;
        const double back = decodeExtended80(bytes.data());
        EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(value)) << value;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto nanBytes = encodeExtended80(nan);
    EXPECT_EQ(nanBytes, oracleBytes(static_cast<long double>(nan)));
    EXPECT_TRUE(std::isnan(decodeExtended80(nanBytes.data())));
    EXPECT_TRUE(std::signbit(decodeExtended80(encodeExtended80(-nan).data())));
}

TEST(Extended80, RandomDoublesMatchTheOracleBothWays)
{
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 200000; ++i) {
        const double value = std::bit_cast<double>(random());
        if (std::isnan(value)) {
            continue;
        }
        const auto bytes = encodeExtended80(value);
        ASSERT_EQ(bytes, oracleBytes(static_cast<long double>(value))) << value;
        ASSERT_EQ(std::bit_cast<uint64_t>(decodeExtended80(bytes.data())), std::bit_cast<uint64_t>(value));
    }
}

// Extended values with more precision or range than a double: decoding must
// round like the hardware conversion long double -> double.
TEST(Extended80, RandomExtendedValuesRoundLikeTheHardware)
{
    std::mt19937_64 random(42);
    for (int i = 0; i < 200000; ++i) {
        std::array<uint8_t, 10> bytes{};
        const uint64_t mantissa = random() | (uint64_t{1} << 63);
        // Exponents around the whole double range, including its denormal and
        // overflow edges.
        const int exponent = 16383 - 1100 + static_cast<int>(random() % 2200);
        for (int b = 0; b < 8; ++b) {
            bytes[b] = static_cast<uint8_t>(mantissa >> (8 * b));
        }
        const uint16_t signAndExponent = static_cast<uint16_t>(((random() & 1) << 15) | exponent);
        bytes[8] = static_cast<uint8_t>(signAndExponent);
        bytes[9] = static_cast<uint8_t>(signAndExponent >> 8);
        long double oracle = 0;
        std::memcpy(&oracle, bytes.data(), bytes.size());
        const double expected = static_cast<double>(oracle);
        ASSERT_EQ(std::bit_cast<uint64_t>(decodeExtended80(bytes.data())), std::bit_cast<uint64_t>(expected))
            << "exponent " << exponent;
    }
}

} // namespace
} // namespace tevra
