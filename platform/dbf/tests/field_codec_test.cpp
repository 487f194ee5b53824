// The field bytes and header layout both engines share: numbers written as
// printf writes them (an oracle outside our code), read as from_chars reads
// them, and the header's fixed part and descriptors decoded from hand-made bytes.
#include "tevra/dbf/field_codec.h"
#include "tevra/dbf/header_layout.h"
#include "tevra/dbf/not_calculated.h"
#include "tools/testsupport/CNumericLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include <cstdint>

using namespace tevra::dbf;

namespace {

template <typename Real>
std::string written(Real value, int width, int decimals)
{
    std::string field(static_cast<size_t>(width), '?');
    write_fixed_number(field.data(), value, width, decimals);
    return field;
}

// printf's fixed notation (exact binary value, ties to even in glibc), without
// the sign of a value that shows only zeros, right-justified in a wide field.
std::string printfRightJustified(double value, int decimals, int width)
{
    char text[512];
    const tevra::testing::CNumericLocaleScope cLocale;
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string number(text);
    if (number[0] == '-' && number.find_first_of("123456789") == std::string::npos)
        number.erase(0, 1);
    return std::string(static_cast<size_t>(std::max(width - static_cast<int>(number.size()), 0)), ' ') + number;
}

// What a field of `width` holds by the plain rule: printf's text, its zero
// before the point left out when the text is too wide, then right-justified,
// or asterisks when it still does not fit.
std::string printfInField(double value, int width, int decimals)
{
    std::string number = printfRightJustified(value, decimals, 0);
    if (number.size() > static_cast<size_t>(width) && decimals > 0) {
        const size_t zero = number[0] == '-' ? 1 : 0;
        if (number.compare(zero, 2, "0.") == 0)
            number.erase(zero, 1);
    }
    if (number.size() > static_cast<size_t>(width))
        return std::string(static_cast<size_t>(width), '*');
    return std::string(static_cast<size_t>(width) - number.size(), ' ') + number;
}

} // namespace

TEST(FieldCodec, DoublesAreWrittenAsPrintfWritesThem)
{
    std::mt19937_64 random(51);
    for (int k = 0; k < 200000; ++k) {
        double value = 0;
        switch (k % 4) {
        case 0: // a float's value, as the calculation engine writes
            value =
                static_cast<float>(std::ldexp(static_cast<double>(random() % 2000001) - 1e6, int(random() % 40) - 30));
            break;
        case 1: // halves, quarters, ... : exact ties at the last place
            value = std::ldexp(static_cast<double>(random() % 200001) - 1e5, -int(random() % 12));
            break;
        case 2: // a full 53-bit mantissa, as a typed decimal gives
            value = (static_cast<double>(random() % 20000001) - 1e7) / 997.0;
            break;
        default: // large and tiny magnitudes
            value = std::ldexp(static_cast<double>(random() % 1000) + 1, int(random() % 160) - 80);
            break;
        }
        const int decimals = static_cast<int>(random() % 12);
        ASSERT_EQ(written(value, 120, decimals), printfRightJustified(value, decimals, 120))
            << value << " with " << decimals << " decimals";
    }
}

TEST(FieldCodec, FloatAndDoubleOfOneValueWriteTheSameBytes)
{
    std::mt19937 random(52);
    for (int k = 0; k < 100000; ++k) {
        const float value = std::ldexp(static_cast<float>(random() % 2000001) - 1e6f, int(random() % 50) - 35);
        const int width = 1 + static_cast<int>(random() % 14);
        const int decimals = static_cast<int>(random() % 6);
        ASSERT_EQ(written(value, width, decimals), written(static_cast<double>(value), width, decimals))
            << value << " in N(" << width << "," << decimals << ")";
    }
}

TEST(FieldCodec, TightFieldsDropTheLeadingZeroThenTakeAsterisks)
{
    struct Case {
        double value;
        int width, decimals;
        const char* bytes;
    } cases[] = {
        {0.5, 3, 2, ".50"},      {-0.5, 4, 2, "-.50"},     {-0.5, 3, 2, "***"},
        {1000.5, 5, 1, "*****"}, {999.94, 5, 1, "999.9"},  {-0.004, 5, 2, " 0.00"},
        {-0.0, 3, 0, "  0"},     {1e30, 8, 2, "********"}, {NAN, 4, 1, "****"},
        {INFINITY, 2, 0, "**"},  {12.0, 2, 0, "12"},       {7.5, 1, 0, "8"},
        {6.5, 1, 0, "6"},        {1.25, 4, 1, " 1.2"},     {1e20, 22, 0, " 100000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(written(c.value, c.width, c.decimals), c.bytes)
            << c.value << " in N(" << c.width << "," << c.decimals << ")";
}

// Narrow fields are where the writer's integer way ends: a text that just
// fits or is one character too wide, a rounding that adds a digit, ties at
// the last place, values that round to zero with a sign, and the decimal
// counts on both sides of the last one the integer way takes (9).
TEST(FieldCodec, NarrowFieldsAreFilledAsPrintfAndTheOverflowRulesFillThem)
{
    std::mt19937_64 random(53);
    const double borders[] = {
        0.0,    -0.0,   0.5,        -0.5,        0.05,         0.95,        -0.95,   9.5,
        9.95,   99.95,  999.995,    -9.995,      0.125,        0.375,       2.5,     3.5,
        0.0049, -0.005, 1e-10,      -1e-10,      123456.75,    4294967296,  1e15,    9007199254740993.0,
        1.0e19, 1.8e19, 1.85e19,    -1e19,       0.1,          0.3,         1 / 3.0, 2 / 3.0,
        1e-300, 5e-324, 12345678.5, 0.000000001, 0.0000000005, 0.0000000015};
    for (const double border : borders)
        for (int decimals = 0; decimals <= 11; ++decimals)
            for (int width = 1; width <= 24; ++width) {
                ASSERT_EQ(written(border, width, decimals), printfInField(border, width, decimals))
                    << border << " in N(" << width << "," << decimals << ")";
                const auto asFloat = static_cast<float>(border);
                ASSERT_EQ(written(asFloat, width, decimals), printfInField(asFloat, width, decimals))
                    << asFloat << " (float) in N(" << width << "," << decimals << ")";
            }
    for (int k = 0; k < 200000; ++k) {
        const int decimals = static_cast<int>(random() % 11);
        const int width = 1 + static_cast<int>(random() % 14);
        // Whole numbers of a quarter of the last place: ties, and values
        // a hair on either side of them once they pass through a float.
        const double places = std::ldexp(static_cast<double>(random() % 4000001) - 2e6, -2);
        const double value = places / std::pow(10.0, decimals) * std::pow(10.0, static_cast<double>(random() % 5));
        const auto asFloat = static_cast<float>(value);
        ASSERT_EQ(written(asFloat, width, decimals), printfInField(asFloat, width, decimals))
            << asFloat << " (float) in N(" << width << "," << decimals << ")";
        ASSERT_EQ(written(value, width, decimals), printfInField(value, width, decimals))
            << value << " in N(" << width << "," << decimals << ")";
    }
}

// Integers against std::to_chars' text right-justified, or asterisks: the
// widths around each value's length, the extremes and random values.
TEST(FieldCodec, IntegersAreRightJustifiedOrAsterisks)
{
    const auto plain = [](int64_t value, int width) {
        const std::string text = std::to_string(value);
        if (text.size() > static_cast<size_t>(std::max(width, 0)))
            return std::string(static_cast<size_t>(std::max(width, 0)), '*');
        return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
    };
    std::vector<int64_t> values = {
        0,       1,         -1,         9,         10,        -10,           99,         100,        -99, 12345,
        -100000, 999999999, 1000000000, INT64_MAX, INT64_MIN, INT64_MIN + 1, 4294967296, -4294967296};
    std::mt19937_64 random(54);
    for (int k = 0; k < 20000; ++k)
        values.push_back(static_cast<int64_t>(random()) >> (random() % 64));
    for (const int64_t value : values)
        for (int width = 0; width <= 22; ++width) {
            std::string field(static_cast<size_t>(width), '?');
            write_integer_number(field.data(), value, width);
            ASSERT_EQ(field, plain(value, width)) << value << " in N(" << width << ",0)";
        }
}

TEST(FieldCodec, CharacterFieldsAreCutOrBlankFilled)
{
    char field[6];
    write_character_field(field, 6, "ab");
    EXPECT_EQ(std::string(field, 6), "ab    ");
    write_character_field(field, 6, "\x8d\xa0\xa8\xac\xa5\xad\xae"); // OEM bytes, one too many
    EXPECT_EQ(std::string(field, 6), "\x8d\xa0\xa8\xac\xa5\xad");
}

TEST(FieldCodec, PlainDecimalsReadAsFromCharsReadsThem)
{
    std::mt19937_64 random(53);
    for (int k = 0; k < 100000; ++k) {
        std::string text = std::to_string(random() % (k % 2 == 0 ? 100000000u : 100000000000000000u));
        const auto point = static_cast<size_t>(random() % (text.size() + 1));
        if (point > 0 && point < text.size())
            text.insert(point, ".");
        if (random() % 3 == 0)
            text.insert(0, "-");
        const std::optional<PlainDecimal> plain = scan_plain_decimal(text);
        ASSERT_TRUE(plain.has_value()) << text;
        float expectedFloat = 0;
        double expectedDouble = 0;
        std::from_chars(text.data(), text.data() + text.size(), expectedFloat);
        std::from_chars(text.data(), text.data() + text.size(), expectedDouble);
        if (const std::optional<float> exact = exact_plain_value<float>(*plain)) {
            ASSERT_EQ(*exact, expectedFloat) << text;
        }
        if (const std::optional<double> exact = exact_plain_value<double>(*plain)) {
            ASSERT_EQ(*exact, expectedDouble) << text;
        }
    }
    // Short numbers are always read exactly, without from_chars.
    EXPECT_EQ(exact_plain_value<float>(*scan_plain_decimal("-12.5")), -12.5f);
    EXPECT_EQ(exact_plain_value<double>(*scan_plain_decimal("0.1")), 0.1);
    EXPECT_FALSE(exact_plain_value<float>(*scan_plain_decimal("16777217")).has_value()); // 2^24 + 1
    for (const char* notPlain : {"", "-", "1.", ".5", "+1", "1e5", " 1", "1 ", "1.2.3", "--1", "*"})
        EXPECT_FALSE(scan_plain_decimal(notPlain).has_value()) << '"' << notPlain << '"';
}

TEST(HeaderLayout, FixedPartAndDescriptorsAreDecodedAsStored)
{
    std::string header(32 + 2 * 32 + 1, '\0');
    header[0] = 0x03;
    write_u32(header.data() + 4, 70000);
    write_u16(header.data() + 8, 97);
    write_u16(header.data() + 10, 300);
    header[29] = 0x65;
    header.replace(32, 7, "GEO_OTM");
    header.replace(32 + 8, 3, "JNK"); // junk after the NUL that ends the name
    header[32 + 11] = 'N';
    header[32 + 16] = static_cast<char>(200);
    header[32 + 17] = 3;
    header.replace(64, 11, "ABCDEFGHIJK"); // no NUL in the eleven name bytes
    header[64 + 11] = 'c';
    header[96] = kHeaderTerminator;

    const HeaderPrefix prefix = read_header_prefix(header.data());
    EXPECT_EQ(prefix.version, 0x03);
    EXPECT_EQ(prefix.record_count, 70000u);
    EXPECT_EQ(prefix.header_length, 97);
    EXPECT_EQ(prefix.record_length, 300);
    EXPECT_EQ(prefix.language_driver, 0x65);

    const RawDescriptor first = read_descriptor(header.data() + descriptor_offset(0));
    EXPECT_EQ(first.name, "GEO_OTM");
    EXPECT_EQ(first.type, 'N');
    EXPECT_EQ(first.width, 200);
    EXPECT_EQ(first.decimals, 3);
    const RawDescriptor second = read_descriptor(header.data() + descriptor_offset(1));
    EXPECT_EQ(second.name, "ABCDEFGHIJK");
    EXPECT_EQ(second.type, 'c') << "the type letter as stored";
    EXPECT_FALSE(ends_descriptors(header.data() + descriptor_offset(1)));
    EXPECT_TRUE(ends_descriptors(header.data() + descriptor_offset(2)));
}

TEST(HeaderLayout, AStoredNameEndsAtItsFirstNulWhateverItsOtherBytes)
{
    // Bytes at and above 0x80 (CP866 letters) and 0x01 next to the NUL must not
    // be taken for it; without a NUL the name is all eleven bytes.
    for (const char filler : {'A', '\x01', '\x80', '\xa0', '\xff'}) {
        for (size_t nul = 0; nul <= kStoredNameLength; ++nul) {
            std::string descriptor(kDescriptorLength, filler);
            if (nul < kStoredNameLength)
                descriptor[nul] = '\0';
            descriptor[11] = 'C';
            EXPECT_EQ(read_descriptor(descriptor.data()).name, descriptor.substr(0, nul))
                << "NUL at " << nul << ", filler " << int(static_cast<unsigned char>(filler));
        }
    }
}

// The not-calculated mark is the letter N in every byte of a field; an N among other bytes, a
// blank round it, a lower-case n or an empty field is a value of its own.
TEST(NotCalculatedMark, IsTheLetterNOverTheWholeField)
{
    for (const char* mark : {"N", "NN", "NNNNNNNNNN"})
        EXPECT_TRUE(is_not_calculated_mark(mark)) << mark;
    for (const char* value : {"", " ", "N ", " NN", "nn", "1N", "N.NN", "  12.50", "NAIM"})
        EXPECT_FALSE(is_not_calculated_mark(value)) << '"' << value << '"';
}
