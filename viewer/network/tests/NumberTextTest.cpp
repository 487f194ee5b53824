// Number-to-text helpers, as a table of cases, run once in the "C" locale
// and once more under the Russian locale, whose decimal separator is a comma.
#include "NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace viewer {
namespace {

void CheckFloatToStrWidth()
{
    struct Case {
        int width, decimals;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {6, 2, 3.14159, "  3.14"},  {2, 1, 123.45, "123.5"}, // wider than the width: nothing is cut
        {5, 0, -7.0, "   -7"},      {5, 1, -0.04, "  0.0"},  // rounds to zero: no sign
        {4, 1, 0.1f, " 0.1"},                                // a 32-bit 0.1 still prints 0.1
        {8, 3, 1e6, "1000000.000"}, {0, 2, 2.5, "2.50"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToStrWidth(c.width, c.decimals, c.value), c.text) << c.value;
    }
}

void CheckFloatToStrPadded()
{
    struct Case {
        int width, decimals, minLength;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {4, 1, 4, 0.0, "    "}, // zero gives blanks of the minimum length
        {4, 1, 0, 0.0, " "},    // at least one blank
        {4, 1, 6, 12.34, "  12.3"},    {2, 1, 4, -5.0, "-5.0"},
        {4, 2, 9, 1.005, "     1.00"}, // binary 1.005 lies below the half
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToStrPadded(c.width, c.decimals, c.minLength, c.value), c.text) << c.value;
    }
    // The text is cut to its first 25 characters, so a field wider than that
    // loses its digits to its leading blanks.
    EXPECT_EQ(FloatToStrPadded(30, 1, 0, 1.0), std::string(25, ' '));
}

void CheckFloatToStrTrimmed()
{
    struct Case {
        int decimals;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1, 12.0, "12"}, {1, 12.5, "12.5"}, {3, 0.25, "0.25"}, {0, 150.0, "150"},
        {1, 0.0, "0"},   {2, -3.1, "-3.1"}, {1, 100.0, "100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToStrTrimmed(c.decimals, c.value), c.text) << c.value;
    }
}

TEST(NumberText, FloatToStrWidth)
{
    CheckFloatToStrWidth();
}
TEST(NumberText, FloatToStrPadded)
{
    CheckFloatToStrPadded();
}
TEST(NumberText, FloatToStrTrimmed)
{
    CheckFloatToStrTrimmed();
}

// Sets the process's numeric locale for one test and puts the old one back.
class RussianNumericLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::setlocale(LC_NUMERIC, nullptr);
        // tools/setup/locales.sh generates the locale; without it the test
        // would prove nothing, so it fails rather than skips.
        ASSERT_NE(std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"), nullptr) << "locale ru_RU.UTF-8 is missing";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override { std::setlocale(LC_NUMERIC, previous_.c_str()); }

private:
    std::string previous_;
};

TEST_F(RussianNumericLocale, NumbersKeepTheDecimalPoint)
{
    CheckFloatToStrWidth();
    CheckFloatToStrPadded();
    CheckFloatToStrTrimmed();
}

} // namespace
} // namespace viewer
