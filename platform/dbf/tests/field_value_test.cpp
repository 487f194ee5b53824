// Number printing and parsing, and assignment into field bytes.
#include "tevra/dbf/field_value.h"

#include <gtest/gtest.h>

using namespace tevra::dbf;

// Exact halves round to the even digit: 2.5 gives "  2" and 0.125 gives "  0.12". A value whose
// text needs more than the width fills the field with asterisks: 1000.5 at one decimal is
// "1000.5", six characters, so width 5 gives "*****". A leading zero is dropped to fit, as 0.5 at
// width 3 shows with ".50". -0.001 rounds to zero and prints with no sign.
TEST(FormatNumber, RightAlignedWithDeclaredDecimalsOrAsterisks)
{
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {3.14159, 8, 2, "    3.14"}, {-5, 8, 2, "   -5.00"}, {7.99, 3, 0, "  8"},      {1000.5, 5, 1, "*****"},
        {999.9, 5, 1, "999.9"},      {0.5, 3, 2, ".50"},     {-0.001, 6, 2, "  0.00"}, {12, 2, 0, "12"},
        {123, 2, 0, "**"},           {-0.5, 4, 2, "-.50"},   {0.125, 6, 2, "  0.12"},  {2.5, 3, 0, "  2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_number(c.value, c.width, c.decimals), c.text)
            << c.value << " " << c.width << "," << c.decimals;
}

// Blank text parses as zero. A leading sign or a missing leading zero is accepted. A comma
// decimal, trailing letters or an overflow fill of asterisks gives an empty optional.
TEST(ParseNumber, BlanksReadAsZeroAndJunkIsRefused)
{
    EXPECT_EQ(parse_number("   "), 0.0);
    EXPECT_EQ(parse_number("  -12.50"), -12.5);
    EXPECT_EQ(parse_number(" .5"), 0.5);
    EXPECT_EQ(parse_number("-.5"), -0.5);
    EXPECT_EQ(parse_number("+3"), 3.0);
    EXPECT_FALSE(parse_number("*****").has_value());
    EXPECT_FALSE(parse_number("1,5").has_value());
    EXPECT_FALSE(parse_number("12a").has_value());
}

TEST(AssignText, EachTypeStoresItsOwnForm)
{
    // The five values are name, type, width, decimals and a fifth value the assertions never read.
    // The 8-byte buffer holds the widest field here, 7 bytes, and each assignment overwrites only
    // its field's width.
    FieldInfo c{"NAIM", 'C', 5, 0, 1};
    FieldInfo n{"PRESS", 'N', 7, 2, 1};
    FieldInfo l{"FLAG", 'L', 1, 0, 1};
    char buf[8] = {};
    ASSERT_EQ(assign_text(c, buf, "ab"), ErrorCode::Ok);
    EXPECT_EQ(std::string(buf, 5), "ab   ");
    ASSERT_EQ(assign_text(c, buf, "abcdefgh"), ErrorCode::Ok);
    EXPECT_EQ(std::string(buf, 5), "abcde");
    // The numeric field reformats the text to its own width 7 and 2 decimals rather than copying
    // it.
    ASSERT_EQ(assign_text(n, buf, " 12.345"), ErrorCode::Ok);
    EXPECT_EQ(std::string(buf, 7), "  12.35") << "12.345 is stored just above the half in binary";
    // Empty text blanks a numeric field to spaces, while text that does not parse leaves
    // FieldType.
    ASSERT_EQ(assign_text(n, buf, ""), ErrorCode::Ok);
    EXPECT_EQ(std::string(buf, 7), "       ");
    EXPECT_EQ(assign_text(n, buf, "x"), ErrorCode::FieldType);
    // The logical field takes a lowercase "y" and stores it as 'T'.
    ASSERT_EQ(assign_text(l, buf, "y"), ErrorCode::Ok);
    EXPECT_EQ(buf[0], 'T');
    ASSERT_EQ(assign_text(l, buf, "F"), ErrorCode::Ok);
    EXPECT_EQ(buf[0], 'F');
    // Raw OEM bytes pass unchanged.
    ASSERT_EQ(assign_text(c, buf, "\x8d\xa0\xa8\xac"), ErrorCode::Ok);
    // The four bytes are copied as given, and the fifth position is padded with a space like any
    // short text.
    EXPECT_EQ(std::string(buf, 5), "\x8d\xa0\xa8\xac ");
}
