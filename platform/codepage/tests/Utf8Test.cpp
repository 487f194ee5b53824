// UTF-8 decoding of valid and malformed input.
#include "platform/codepage/Utf8.h"

#include <gtest/gtest.h>

namespace tevra {
namespace {

TEST(Utf8, ValidSequencesOfEveryLengthRoundTrip)
{
    const std::u32string text = U"a\u00E9\u0416\u20AC\U0001F600";
    std::string utf8 = utf32ToUtf8(text);
    EXPECT_EQ(utf8, "a\xC3\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8ToUtf32(utf8), text);
}

TEST(Utf8, MalformedInputBecomesReplacementCharacters)
{
    struct Case {
        const char* what;
        std::string input;
        std::u32string expected;
    };
    const Case cases[] = {
        {"lone continuation byte", "\x80z", U"\uFFFDz"},
        {"truncated two-byte sequence at the end", "a\xD0", U"a\uFFFD"},
        {"truncated three-byte sequence before ASCII", "\xE2\x82z", U"\uFFFDz"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
        {"invalid lead byte", "\xFF", U"\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToUtf32(c.input), c.expected) << c.what;
    }
}

TEST(Utf8, InvalidCodePointsAreEncodedAsReplacement)
{
    EXPECT_EQ(utf32ToUtf8(std::u32string(1, char32_t{0xD800})), "\xEF\xBF\xBD");
    EXPECT_EQ(utf32ToUtf8(std::u32string(1, char32_t{0x110000})), "\xEF\xBF\xBD");
}

} // namespace
} // namespace tevra
