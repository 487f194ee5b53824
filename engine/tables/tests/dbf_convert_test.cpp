// Field text conversions: reading with blanks, implied decimal point and
// exponent forms; writing right-justified, rounded, truncated, or asterisks.
#include "engine/tables/dbf_convert.h"
#include "engine/tables/tests/formatted_fields.h"
#include "tools/testsupport/CNumericLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace netcalc {
namespace {

using test::formatFixedField;
using test::formatTruncatedField;

struct IntegerReadCase {
    const char* text;
    std::optional<int32_t> value;
};

TEST(DbfConvert, ReadsIntegers)
{
    const IntegerReadCase cases[] = {
        {"    ", 0},
        {"   42", 42},
        {"  -7", -7},
        {"+15 ", 15},
        {" 1 2", 12},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"NNNN", std::nullopt},
        {"1.5", std::nullopt},
        {"-", std::nullopt},
        {"***", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseIntegerField(c.text), c.value) << '"' << c.text << '"';
}

// An integer text as the general reading takes it, written plainly for the
// test: blanks ignored everywhere, a sign, digits, within 32 bits.
std::optional<int32_t> plainInteger(std::string_view text)
{
    std::string kept;
    for (const char c : text)
        if (c != ' ')
            kept += c;
    if (kept.empty())
        return 0;
    size_t at = 0;
    bool negative = false;
    if (kept[0] == '+' || kept[0] == '-') {
        negative = kept[0] == '-';
        at = 1;
    }
    if (at == kept.size() || kept.size() - at > 12)
        return std::nullopt;
    int64_t value = 0;
    for (; at < kept.size(); ++at) {
        if (kept[at] < '0' || kept[at] > '9')
            return std::nullopt;
        value = value * 10 + (kept[at] - '0');
    }
    value = negative ? -value : value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

TEST(DbfConvert, UsualIntegerTextsReadInOnePassAsTheGeneralWayReadsThem)
{
    const char* const texts[] = {"0",          "   7",       "-0",         "  -123",      "123456789",  "-123456789",
                                 "1234567890", "2147483647", "2147483648", "-2147483648", " 12 ",       "1 2",
                                 "-",          "  -  ",      " - 5",       "+5",          "0000000012", "000000000012",
                                 "12-",        "1.0",        "",           "          ",  "99999999999"};
    for (const char* text : texts)
        EXPECT_EQ(parseIntegerField(text), plainInteger(text)) << '"' << text << '"';
}

// A number text read again gives the value it gave the first time: each
// text's value, read in several orders (so that texts meet where they are
// kept), is that of the same text behind blanks that make it too long to
// be kept, read afresh every time.
TEST(DbfConvert, NumberTextsReadAgainKeepTheirValuesBitForBit)
{
    std::vector<std::pair<std::string, int>> texts = {
        {"  70.0", 1}, {"0.0100", 4}, {"   1.50", 2}, {"     125", 2}, {"125", 0},      {"-0.00", 2}, {"1.5E2", 2},
        {"1 . 5", 1},  {"abc", 2},    {"", 2},        {"7", 3},        {"12345678", 0}, {"-3.25", 2}, {"1e60", 2},
        {"0.5", 1},    {".5", 1},     {"9", 0},       {"9", 1},        {"99", 2},       {"1.2.3", 2}};
    for (int k = 0; k < 300; ++k) // enough texts to meet each other where they are kept
        texts.emplace_back(std::to_string(k % 97) + "." + std::to_string(k % 10), k % 3);
    const auto afresh = [](const std::string& text, int decimals) {
        return parseFixedField(std::string(20, ' ') + text, decimals);
    };
    const auto bits = [](const std::optional<float>& value) {
        return value ? std::optional<uint32_t>(std::bit_cast<uint32_t>(*value)) : std::nullopt;
    };
    for (int round = 0; round < 3; ++round) {
        for (const auto& [text, decimals] : texts)
            EXPECT_EQ(bits(parseFixedField(text, decimals)), bits(afresh(text, decimals)))
                << '"' << text << "\" " << decimals << " round " << round;
        std::reverse(texts.begin(), texts.end());
    }
}

struct RealReadCase {
    const char* text;
    int decimals;
    std::optional<float> value;
};

TEST(DbfConvert, ReadsFixedPointWithImpliedPointAndExponent)
{
    const RealReadCase cases[] = {
        {"      ", 2, 0.0f},  // all blanks
        {"   125", 2, 1.25f}, // implied decimal point: the last two digits are the fraction
        {"  1.25", 2, 1.25f}, // an explicit point wins
        {"     5", 2, 0.05f}, // fewer digits than decimals
        {"  -125", 2, -1.25f},
        {"   125", 0, 125.0f},
        {" 1.5E2", 2, 150.0f}, // exponent with a letter
        {"1.5e-1", 1, 0.15f},
        {"1.5D+2", 2, 150.0f}, // Fortran double-precision letter
        {" 1.5+2", 2, 150.0f}, // sign alone starts the exponent
        {" 125E1", 2, 12.5f},  // implied point, then the exponent
        {" 1 . 5", 1, 1.5f},   // blanks are ignored everywhere
        {".5", 1, 0.5f},
        {"1e-60", 2, 0.0f},        // too small for a float reads as zero
        {"1e60", 2, std::nullopt}, // too large for a float is no number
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
        {1.25f, 6, 2, "  1.25"},   {-1.5f, 6, 2, " -1.50"},  {1000.5f, 5, 1, "*****"}, // does not fit
        {999.94f, 5, 1, "999.9"},  {999.96f, 5, 1, "*****"},                           // rounding makes it too wide
        {0.5f, 4, 2, "0.50"},      {0.5f, 3, 2, ".50"}, // the leading zero goes when tight
        {-0.001f, 6, 2, "  0.00"},                      // no minus on a zero
        {2.675f, 6, 2, "  2.67"},                       // the float below 2.675 rounds down
        {INFINITY, 4, 1, "****"},  {NAN, 4, 1, "****"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixedField(c.value, c.width, c.decimals), c.text) << c.value;
}

// printf's "%.*f" of the float's exact value, rounded half to even at the
// last place, without the sign of a number that shows only zeros; an
// independent oracle for the field writer.
std::string printfFixed(float value, int decimals)
{
    char text[128];
    const tevra::testing::CNumericLocaleScope cLocale;
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    std::string shown = text;
    if (shown[0] == '-' && shown.find_first_of("123456789") == std::string::npos)
        shown.erase(0, 1);
    return shown;
}

std::string rightJustifiedText(const std::string& text, int width)
{
    return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

TEST(DbfConvert, WritesTheRoundingPrintfGivesAtTheLastPlace)
{
    // Exact ties round to the even digit; values beyond 2^64 at the last
    // place, subnormals and many decimals take the same rounding.
    const std::pair<float, int> ties[] = {
        {0.125f, 2},  {0.375f, 2},  {-0.125f, 2},  {2.5f, 0},      {3.5f, 0},        {-2.5f, 0}, {0.0625f, 3},
        {1.0e20f, 3}, {3.0e38f, 2}, {1.0e-40f, 9}, {-1.0e-40f, 2}, {16777215.0f, 9}, {0.1f, 12},
    };
    for (const auto& [value, decimals] : ties)
        EXPECT_EQ(formatFixedField(value, 60, decimals), rightJustifiedText(printfFixed(value, decimals), 60))
            << value << " with " << decimals << " decimals";

    std::mt19937 random(37);
    for (int k = 0; k < 20000; ++k) {
        // Binary fractions with few bits make exact ties at some decimal place.
        const auto mantissa = static_cast<float>(random() % 2000001) - 1000000.0f;
        const float value = std::ldexp(mantissa, static_cast<int>(random() % 40) - 30);
        const int decimals = static_cast<int>(random() % 10);
        ASSERT_EQ(formatFixedField(value, 60, decimals), rightJustifiedText(printfFixed(value, decimals), 60))
            << std::hexfloat << value << " with " << decimals << " decimals";
    }
}

TEST(DbfConvert, ReadsAPlainNumberAsStrtofDoes)
{
    // The usual field text ([-]digits.digits between blanks) and the same
    // number in another form (an exponent, a blank inside) read as the float
    // strtof gives, correctly rounded.
    std::mt19937 random(38);
    for (int k = 0; k < 20000; ++k) {
        std::string digits = std::to_string(random() % 100000000);
        const auto point = static_cast<size_t>(random() % (digits.size() + 1));
        std::string number = digits.substr(0, point) + "." + digits.substr(point);
        if (point == 0)
            number.insert(0, "0");
        if (point == digits.size())
            number += "0";
        if (random() % 3 == 0)
            number.insert(0, "-");
        const float expected = std::strtof(number.c_str(), nullptr);
        for (const std::string& text :
             {"   " + number, number + "E0 ", " " + number.substr(0, 1) + " " + number.substr(1)}) {
            const auto value = parseFixedField(text, 3);
            ASSERT_TRUE(value.has_value()) << '"' << text << '"';
            EXPECT_EQ(std::memcmp(&*value, &expected, sizeof expected), 0) << '"' << text << '"';
        }
    }
}

TEST(DbfConvert, ReadsShortAndLongDecimalsAsStrtofDoes)
{
    // A short decimal (digits up to 2^24, up to ten of them after the
    // point) reads by one exact division, any other by the general
    // conversion: both give strtof's float at the edges between them.
    for (const char* number : {"16777216",      "16777217",     "16777215.5",
                               "1677721.6",     "-0.0",         "-0.000",
                               "0.1",           "0.3",          "0.0000000001",
                               "0.00000000001", "0.0000000000", "9999999.9",
                               "99999999.9",    "3.4028235",    "123456.789",
                               "-99999999.99",  "1.0000001",    "0.30000001",
                               "4294967295",    "4294967296.5", "000000000000016777216",
                               "7.0000000005"}) {
        const float expected = std::strtof(number, nullptr);
        const auto value = parseFixedField(std::string("  ") + number, 0);
        ASSERT_TRUE(value.has_value()) << number;
        EXPECT_EQ(std::memcmp(&*value, &expected, sizeof expected), 0) << number << " read as " << *value;
    }
}

TEST(DbfConvert, WritesIntegersAndTruncatedReals)
{
    EXPECT_EQ(formatIntegerField(3, 3), "  3");
    EXPECT_EQ(formatIntegerField(-12, 3), "-12");
    EXPECT_EQ(formatIntegerField(1000, 3), "***");
    EXPECT_EQ(formatIntegerField(-100, 3), "***");
    EXPECT_EQ(formatIntegerField(9, 2), " 9");

    EXPECT_EQ(formatTruncatedField(7.99f, 3), "  7"); // truncated toward zero
    EXPECT_EQ(formatTruncatedField(2.9f, 3), "  2");
    EXPECT_EQ(formatTruncatedField(-2.9f, 3), " -2");
    EXPECT_EQ(formatTruncatedField(-0.5f, 3), "  0"); // no "-0"
    // Far beyond any integer type: asterisks, never an out-of-range conversion.
    EXPECT_EQ(formatTruncatedField(3.0e38f, 8), "********");
    EXPECT_EQ(formatTruncatedField(-1.0e20f, 5), "*****");
    EXPECT_EQ(formatTruncatedField(12345678.0f, 8), "12345678");
    EXPECT_EQ(formatTruncatedField(NAN, 3), "***");
}

} // namespace
} // namespace netcalc

namespace netcalc {
namespace {

// The usual texts (blank, or [-]digits.digits between blanks) are read in
// one pass, every other text the general way: at the border between the two
// each text reads as the number it writes, bit for bit (the sign of a zero
// included), blanks of any length around it.
TEST(DbfConvert, TheUsualTextsAndTheirNeighboursReadAsTheNumbersTheyWrite)
{
    struct Case {
        const char* text;
        int decimals;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {"", 0, 0.0f},
        {"       ", 2, 0.0f},
        {"        ", 2, 0.0f},
        {"                 ", 3, 0.0f},
        {"-0.0", 1, -0.0f},
        {"  -0.000 ", 3, -0.0f},
        {" 12.50          ", 2, 12.5f},
        {"        150.125", 3, 150.125f},
        {"   150", 2, 1.5f},   // an implied point: the last two digits are the fraction
        {"   150", 0, 150.0f}, // none
        {"5.", 0, 5.0f},
        {".5", 1, 0.5f},
        {" - 5", 0, -5.0f},
        {"1 2.5", 1, 12.5f},
        {"+7.25", 2, 7.25f},
        {"-", 0, std::nullopt},
        {"12a", 0, std::nullopt},
        {"1.2.3", 1, std::nullopt},
        {"12.5 x", 1, std::nullopt},
        {"16777217.0", 1, 16777216.0f},
        {"12345678901234567890.5", 1, std::strtof("12345678901234567890.5", nullptr)},
        {"0.00000000001", 11, std::strtof("0.00000000001", nullptr)},
        {"   0.1", 1, std::strtof("0.1", nullptr)},
    };
    for (const Case& c : cases) {
        const std::optional<float> value = parseFixedField(c.text, c.decimals);
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (value) {
            EXPECT_EQ(std::memcmp(&*value, &*c.expected, sizeof(float)), 0)
                << '"' << c.text << "\" read as " << *value << ", not " << *c.expected;
        }
    }
}

} // namespace
} // namespace netcalc
