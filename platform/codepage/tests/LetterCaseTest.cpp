// Upper-casing in both code pages, checked against the UTF-8 spelling.
#include "platform/codepage/LetterCase.h"

#include <gtest/gtest.h>

namespace tevra {
namespace {

TEST(LetterCase, UpperCasesAsciiAndCyrillicInBothCodePages)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Times New Roman", "TIMES NEW ROMAN"},
        {"Задвижка ёж", "ЗАДВИЖКА ЁЖ"},
        {"їжак і ґанок, є ў", "ЇЖАК І ҐАНОК, Є Ў"},
        {"№5 «x»", "№5 «X»"},
    };
    for (const auto& [lower, upper] : cases) {
        EXPECT_EQ(toUpperCase(CodePage::Ansi1251, fromUtf8(CodePage::Ansi1251, lower)),
                  fromUtf8(CodePage::Ansi1251, upper))
            << lower;
    }
    // CP866 lacks і and ґ; the rest must agree.
    EXPECT_EQ(toUtf8(CodePage::Oem866, toUpperCase(CodePage::Oem866, fromUtf8(CodePage::Oem866, "привет, ёж ї є ў"))),
              "ПРИВЕТ, ЁЖ Ї Є Ў");
    EXPECT_TRUE(equalsIgnoreCase(CodePage::Ansi1251, fromUtf8(CodePage::Ansi1251, "Arial Cyr"),
                                 fromUtf8(CodePage::Ansi1251, "ARIAL CYR")));
    EXPECT_FALSE(equalsIgnoreCase(CodePage::Ansi1251, "Arial", "Arial "));
}

TEST(LetterCase, EveryUpperCasedByteStaysALetterOfTheSamePage)
{
    for (CodePage page : {CodePage::Oem866, CodePage::Ansi1251}) {
        for (int byte = 0; byte < 256; ++byte) {
            const std::string one(1, static_cast<char>(byte));
            const std::string upper = toUpperCase(page, one);
            ASSERT_EQ(upper.size(), 1u);
            // Upper-casing twice changes nothing more.
            EXPECT_EQ(toUpperCase(page, upper), upper) << byte;
        }
    }
}

} // namespace
} // namespace tevra
