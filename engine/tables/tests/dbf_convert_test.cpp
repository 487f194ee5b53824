// Field text conversions: reading with blanks, implied decimal point and
// exponent forms; writing right-justified, rounded, truncated, or asterisks.
#include "engine/tables/dbf_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace netcalc {
namespace {

struct IntegerReadCase {
    const char* text;
    std::optional<int32_t> value;
};

TEST(DbfConvert, ReadsIntegers)
{
    const IntegerReadCase cases[] = {
        {"    ", 0},          {"   42", 42},        {"  -7", -7},     {"+15 ", 15},
        {" 1 2", 12},         {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt}, {"NNNN", std::nullopt}, {"1.5", std::nullopt}, {"-", std::nullopt},
        {"***", std::nullopt}, {"12a", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseIntegerField(c.text), c.value) << '"' << c.text << '"';
}

struct RealReadCase {
    const char* text;
    int decimals;
    std::optional<float> value;
};

TEST(DbfConvert, ReadsFixedPointWithImpliedPointAndExponent)
{
    const RealReadCase cases[] = {
        {"      ", 2, 0.0f},        // all blanks
        {"   125", 2, 1.25f},       // implied decimal point: the last two digits are the fraction
        {"  1.25", 2, 1.25f},       // an explicit point wins
        {"     5", 2, 0.05f},       // fewer digits than decimals
        {"  -125", 2, -1.25f},
        {"   125", 0, 125.0f},
        {" 1.5E2", 2, 150.0f},      // exponent with a letter
        {"1.5e-1", 1, 0.15f},
        {"1.5D+2", 2, 150.0f},      // Fortran double-precision letter
        {" 1.5+2", 2, 150.0f},      // sign alone starts the exponent
        {" 125E1", 2, 12.5f},       // implied point, then the exponent
        {" 1 . 5", 1, 1.5f},        // blanks are ignored everywhere
        {".5", 1, 0.5f},
        {"1e-60", 2, 0.0f},         // too small for a float reads as zero
        {"1e60", 2, std::nullopt},  // too large for a float is no number
        {"NNNNNN", 2, std::nullopt},
        {"1.2.3", 2, std::nullopt},
        {"1.5E", 2, std::nullopt},
        {"E5", 2, std::nullopt},
        {"****", 1, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto value = parseFixedField(c.text, c.decimals);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (value) {
            EXPECT_FLOAT_EQ(*value, *c.value) << '"' << c.text << '"';
        }
    }
}

struct WriteCase {
    float value;
    int width;
    int decimals;
    const char* text;
};

TEST(DbfConvert, WritesFixedPoint)
{
    const WriteCase cases[] = {
        {1.25f, 6, 2, "  1.25"},  {-1.5f, 6, 2, " -1.50"},   {1000.5f, 5, 1, "*****"}, // does not fit
        {999.94f, 5, 1, "999.9"}, {999.96f, 5, 1, "*****"},  // rounding makes it too wide
        {0.5f, 4, 2, "0.50"},     {0.5f, 3, 2, ".50"},       // the leading zero goes when tight
        {-0.001f, 6, 2, "  0.00"},                           // no minus on a zero
        {2.675f, 6, 2, "  2.67"},                            // the float below 2.675 rounds down
        {INFINITY, 4, 1, "****"}, {NAN, 4, 1, "****"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixedField(c.value, c.width, c.decimals), c.text) << c.value;
}

TEST(DbfConvert, WritesIntegersAndTruncatedReals)
{
    EXPECT_EQ(formatIntegerField(3, 3), "  3");
    EXPECT_EQ(formatIntegerField(-12, 3), "-12");
    EXPECT_EQ(formatIntegerField(1000, 3), "***");
    EXPECT_EQ(formatIntegerField(-100, 3), "***");
    EXPECT_EQ(formatIntegerField(9, 2), " 9");

    EXPECT_EQ(formatTruncatedField(7.99f, 3), "  7");  // truncated toward zero
    EXPECT_EQ(formatTruncatedField(2.9f, 3), "  2");
    EXPECT_EQ(formatTruncatedField(-2.9f, 3), " -2");
    EXPECT_EQ(formatTruncatedField(-0.5f, 3), "  0");  // no "-0"
    // Far beyond any integer type: asterisks, never an out-of-range conversion.
    EXPECT_EQ(formatTruncatedField(3.0e38f, 8), "********");
    EXPECT_EQ(formatTruncatedField(-1.0e20f, 5), "*****");
    EXPECT_EQ(formatTruncatedField(12345678.0f, 8), "12345678");
    EXPECT_EQ(formatTruncatedField(NAN, 3), "***");
}

} // namespace
} // namespace netcalc
