// Locale-free decimal parsing with either separator rule.
#include "platform/bytes/NumberText.h"

#include <gtest/gtest.h>

#include <optional>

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
        EXPECT_EQ(parseDecimalNumber(c.text, DecimalSeparator::DotOrComma, value), c.dotOrComma.has_value())
            << c.text;
        EXPECT_EQ(value, c.dotOrComma.value_or(-99)) << c.text;
    }
}

} // namespace
} // namespace tevra
