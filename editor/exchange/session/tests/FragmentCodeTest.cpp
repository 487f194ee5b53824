// Which fragment codes the save-fragment dialog may pass on.
#include "editor/exchange/session/FragmentCode.h"

#include <gtest/gtest.h>

namespace tevra::exchange {
namespace {

TEST(FragmentCode, LettersDigitsAndUnderscoreOnly)
{
    struct Case {
        const char* code;
        bool valid;
    };
    const Case cases[] = {
        {"frag_01", true},
        {"Узел_ТК12", true},
        {"ёжЁ", true},
        {"_", true},
        {"", false},
        {"a b", false},
        {"a.b", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {"C:x", false},
        {"x*", false},
        {"№1", false},            // U+2116, three bytes
        {"\xC3\xA9t\xC3\xA9", false}, // é: a letter, but not one of the accepted alphabets
        {"\xD0", false},          // a lead byte cut off
        {"\xD0\x41", false},      // a lead byte without its trail
        {"\xC0\x80", false},      // an overlong NUL
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidFragmentCode(c.code), c.valid) << "\"" << c.code << "\"";
}

} // namespace
} // namespace tevra::exchange
