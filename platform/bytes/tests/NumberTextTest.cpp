// Locale-free decimal parsing with either separator rule, and printing in
// every format (checked against printf in the C locale).
#include "platform/bytes/NumberText.h"
#include "tools/testsupport/CNumericLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace tevra {
namespace {

TEST(NumberText, ParsesWholeTextsOnly)
{
    struct Case {
        const char* text;
        std::optional<double> dot;
        std::optional<double> dotOrComma;
    };
    const Case cases[] = {
        {"1.5", 1.5, 1.5},
        {"1,5", std::nullopt, 1.5},
        {"-0.25", -0.25, -0.25},
        {"+2", 2.0, 2.0},
        {".5", 0.5, 0.5},
        {"1e-3", 0.001, 0.001},
        {"", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt},
        {"1.0.0", std::nullopt, std::nullopt},
        {"1,000.5", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        double value = -99;
        EXPECT_EQ(parseDecimalNumber(c.text, DecimalSeparator::Dot, value), c.dot.has_value()) << c.text;
        EXPECT_EQ(value, c.dot.value_or(-99)) << c.text;
        value = -99;
        EXPECT_EQ(parseDecimalNumber(c.text, DecimalSeparator::DotOrComma, value), c.dotOrComma.has_value()) << c.text;
        EXPECT_EQ(value, c.dotOrComma.value_or(-99)) << c.text;
    }
}

TEST(NumberText, FormatsInEveryFormat)
{
    struct Case {
        double value;
        NumberFormat format;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {0.1, NumberFormat::Shortest, 0, "0.1"},
        {1e20, NumberFormat::Shortest, 0, "1e+20"},
        {-2.5, NumberFormat::Shortest, 0, "-2.5"},
        {1e20, NumberFormat::ShortestFixed, 0, "100000000000000000000"},
        {1234.5, NumberFormat::ShortestFixed, 0, "1234.5"},
        {2.345, NumberFormat::Fixed, 2, "2.35"}, // 2.345 is stored a little above
        {0.125, NumberFormat::Fixed, 2, "0.12"}, // an exact half goes to the even neighbour
        {-0.001, NumberFormat::Fixed, 2, "-0.00"},
        {7.0, NumberFormat::Fixed, 0, "7"},
        {123456.0, NumberFormat::Scientific, 14, "1.23456000000000e+05"},
        {0.000123456, NumberFormat::General, 7, "0.000123456"},
        {123456789.0, NumberFormat::General, 7, "1.234568e+08"},
        {1.5, NumberFormat::General, 6, "1.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatNumber(c.value, c.format, c.precision), c.text) << c.value;
    }
}

TEST(NumberText, PrecisionFormatsPrintAsPrintfInTheCLocale)
{
    const testing::CNumericLocaleScope cLocale;
    const double values[] = {0.0, -0.0, 1.0 / 3.0, 2.0 / 3.0, -1234.5678, 1e-7, 6.02e23, 0.5, 1.5, 2.5, 99.995};
    for (double value : values) {
        for (int precision : {0, 1, 3, 6, 15}) {
            char expected[512];
            std::snprintf(expected, sizeof expected, "%.*f", precision, value);
            EXPECT_EQ(formatNumber(value, NumberFormat::Fixed, precision), expected) << value << ' ' << precision;
            std::snprintf(expected, sizeof expected, "%.*e", precision, value);
            EXPECT_EQ(formatNumber(value, NumberFormat::Scientific, precision), expected) << value << ' ' << precision;
            std::snprintf(expected, sizeof expected, "%.*g", precision, value);
            EXPECT_EQ(formatNumber(value, NumberFormat::General, precision), expected) << value << ' ' << precision;
        }
    }
}

TEST(NumberText, FloatsPrintAsFloatsAndExtremesFit)
{
    EXPECT_EQ(formatNumber(0.1f), "0.1");
    EXPECT_EQ(formatNumber(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(formatNumber(1.0f / 3.0f, NumberFormat::General, 7), "0.3333333");
    const std::string largest = formatNumber(1.7976931348623157e308, NumberFormat::Fixed, 2);
    EXPECT_EQ(largest.size(), 309u + 3u);
    EXPECT_EQ(largest.substr(largest.size() - 3), ".00");
    const std::string smallest = formatNumber(5e-324, NumberFormat::ShortestFixed);
    EXPECT_EQ(smallest.substr(0, 4), "0.00");
    EXPECT_EQ(smallest.back(), '5');
    EXPECT_EQ(formatNumber(1.0, NumberFormat::Fixed, 500).size(), 502u);
}

TEST(NumberText, ANumberShowingOnlyZerosLosesItsSign)
{
    EXPECT_EQ(withoutNegativeZero("-0.00"), "0.00");
    EXPECT_EQ(withoutNegativeZero("-0"), "0");
    EXPECT_EQ(withoutNegativeZero("-0.01"), "-0.01");
    EXPECT_EQ(withoutNegativeZero("-10"), "-10");
    EXPECT_EQ(withoutNegativeZero("0.5"), "0.5");
    EXPECT_EQ(withoutNegativeZero(""), "");
}

} // namespace
} // namespace tevra
