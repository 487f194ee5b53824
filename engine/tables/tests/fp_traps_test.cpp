// Floating-point traps: invalid operations, division by zero and overflow end
// the process with exit status 1 and a message; underflow and inexact
// results do not.
#include "engine/tables/dbf_convert.h"
#include "engine/tables/tests/formatted_fields.h"
#include "engine/tables/fp_guard.h"
#include "engine/tables/tests/trap_operands.h"

#include <gtest/gtest.h>

#include <cmath>

namespace netcalc {
namespace {

using test::formatFixedField;
using test::formatTruncatedField;

using test::zero;
// volatile keeps the compiler from folding the arithmetic at build time, so it runs under the
// traps. 3e38 times 10 exceeds the largest float, about 3.4e38.
volatile float big = 3.0e38f;
// 1e-30 squared is 1e-60, below the smallest float subnormal, about 1.4e-45, so the product
// underflows to zero.
volatile float tiny = 1.0e-30f;

TEST(FloatingPointTrapsDeathTest, DivisionByZeroIsFatal)
{
    EXPECT_EXIT(
        {
            enableFloatingPointTraps();
            volatile float x = 1.0f / zero;
            (void)x;
        },
        ::testing::ExitedWithCode(1), "division by zero");
}

TEST(FloatingPointTrapsDeathTest, OverflowIsFatal)
{
    EXPECT_EXIT(
        {
            enableFloatingPointTraps();
            volatile float x = big * 10.0f;
            (void)x;
        },
        ::testing::ExitedWithCode(1), "overflow");
}

TEST(FloatingPointTrapsDeathTest, InvalidOperationIsFatal)
{
    EXPECT_EXIT(
        {
            enableFloatingPointTraps();
            volatile float x = std::sqrt(zero - 1.0f);
            (void)x;
        },
        ::testing::ExitedWithCode(1), "invalid");
}

TEST(FloatingPointTrapsDeathTest, UnderflowAndInexactAreNot)
{
    EXPECT_EXIT(
        {
            enableFloatingPointTraps();
            volatile float x = tiny * tiny; // underflows to zero
            volatile float y = 1.0f / 3.0f; // inexact
            std::exit(x == 0.0f && y > 0.0f ? 7 : 8);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST(FloatingPointTrapsDeathTest, FieldTextConversionsNeverTrap)
{
    EXPECT_EXIT(
        {
            enableFloatingPointTraps();
            const bool tooLarge = !parseFixedField("1e60", 2).has_value();
            const bool tooSmall = parseFixedField("1e-60", 2) == 0.0f;
            const bool wide = formatFixedField(3.0e38f, 5, 2) == "*****" && formatTruncatedField(-3.0e38f, 4) == "****";
            std::exit(tooLarge && tooSmall && wide ? 7 : 8);
        },
        ::testing::ExitedWithCode(7), "");
}

} // namespace
} // namespace netcalc
