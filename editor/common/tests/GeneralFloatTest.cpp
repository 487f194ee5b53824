// The general format of measured values, checked against values written out by hand.
#include "editor/common/GeneralFloat.h"

#include <gtest/gtest.h>

namespace tevra {
namespace {

TEST(GeneralFloat, TableOfValues)
{
    struct Case {
        double value;
        char separator;
        const char* expected;
    };
    const Case cases[] = {
        {0.0, '.', "0"},
        {6.0, '.', "6"},
        {1.5, '.', "1.5"},
        {1.5, ',', "1,5"},
        {-2.25, ',', "-2,25"},
        {0.001, '.', "0.001"},
        {0.00001, '.', "0.00001"},
        {0.000001, '.', "1E-6"},
        {1234567.891, '.', "1234567.891"},
        {100000000000000.0, '.', "100000000000000"}, // 15 digits stay fixed
        {1e15, '.', "1E15"},
        {1.5e20, ',', "1,5E20"},
        {0.1 + 0.2, '.', "0.3"}, // rounded to 15 significant digits
        {2.0 / 3.0, '.', "0.666666666666667"},
        {1234.5678, '.', "1234.5678"},
        {300000.0, '.', "300000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatGeneralFloat(c.value, c.separator), c.expected) << c.value;
}

} // namespace
} // namespace tevra
