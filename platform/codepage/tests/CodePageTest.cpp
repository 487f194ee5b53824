// OEM<->ANSI conversion of real texts and the best-fit substitutions.
#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace tevra {
namespace {

// "Задвижка №5 Ёж" in each code page, written as bytes.
const std::string kOemText = "\x87\xA0\xA4\xA2\xA8\xA6\xAA\xA0 \xFC"
                             "5 \xF0\xA6";
const std::string kAnsiText = "\xC7\xE0\xE4\xE2\xE8\xE6\xEA\xE0 \xB9"
                              "5 \xA8\xE6";
const std::string kUtf8Text = "Задвижка №5 Ёж";

TEST(CodePage, RussianTextConvertsBothWays)
{
    EXPECT_EQ(oemToAnsi(kOemText), kAnsiText);
    EXPECT_EQ(ansiToOem(kAnsiText), kOemText);
    EXPECT_EQ(toUtf8(CodePage::Oem866, kOemText), kUtf8Text);
    EXPECT_EQ(toUtf8(CodePage::Ansi1251, kAnsiText), kUtf8Text);
    EXPECT_EQ(fromUtf8(CodePage::Oem866, kUtf8Text), kOemText);
    EXPECT_EQ(fromUtf8(CodePage::Ansi1251, kUtf8Text), kAnsiText);
    EXPECT_EQ(fromUtf32(CodePage::Oem866, toUtf32(CodePage::Oem866, kOemText)), kOemText);
}

TEST(CodePage, EveryRussianLetterSurvivesTheRoundTrip)
{
    std::string ansi;
    for (int byte = 0xC0; byte <= 0xFF; ++byte) {
        ansi += static_cast<char>(byte);
    }
    ansi += "\xA8\xB8"; // Ё ё
    EXPECT_EQ(oemToAnsi(ansiToOem(ansi)), ansi);
}

TEST(CodePage, ControlCharactersAndAsciiPassThrough)
{
    std::string ascii;
    for (int byte = 0; byte < 128; ++byte) {
        ascii += static_cast<char>(byte);
    }
    EXPECT_EQ(oemToAnsi(ascii), ascii);
    EXPECT_EQ(ansiToOem(ascii), ascii);
}

struct Substitution {
    const char* what;
    std::string input;
    std::string expected;
};

// Pseudographics of CP866 as Windows OemToChar renders them in CP1251.
TEST(CodePage, OemPseudographicsGetWindowsBestFit)
{
    const Substitution cases[] = {
        {"light horizontal", "\xC4", "-"},  {"light vertical", "\xB3", "\xA6"},
        {"light cross", "\xC5", "+"},       {"light down and left", "\xBF", "\xAC"},
        {"double horizontal", "\xCD", "="}, {"double down and right", "\xC9", "\xE3"},
        {"light shade", "\xB0", "-"},       {"bullet operator", "\xF9", "\x95"},
        {"square root", "\xFB", "v"},       {"black square", "\xFE", "\xA6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(oemToAnsi(c.input), c.expected) << c.what;
    }
}

TEST(CodePage, AnsiSignsWithoutOemCounterpartGetBestFitOrQuestionMark)
{
    const Substitution cases[] = {
        {"guillemets", "\xAB\xE4\xBB", "<\xA4>"},
        {"typographic double quotes", "\x93\x94\x84", "\"\"\""},
        {"typographic single quotes", "\x91\x92", "''"},
        {"en and em dash", "\x96\x97", "--"},
        {"bullet", "\x95", "\xF9"},
        {"Ukrainian I", "\xB2\xB3", "Ii"},
        {"Ghe with upturn", "\xA5\xB4", "\x83\xA3"},
        {"euro, trade mark, section", "\x88\x99\xA7", "???"},
        {"Serbian Dje, unassigned 0x98", "\x80\x98", "??"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ansiToOem(c.input), c.expected) << c.what;
    }
}

TEST(CodePage, UnicodeWithoutCounterpartBecomesBestFitOrQuestionMark)
{
    EXPECT_EQ(fromUtf8(CodePage::Ansi1251, "café ＡＢ"), "cafe AB");
    EXPECT_EQ(fromUtf8(CodePage::Oem866, "Ærø"), "?ro");
    EXPECT_EQ(fromUtf8(CodePage::Oem866, "日本"), "??");
    EXPECT_EQ(fromUtf8(CodePage::Ansi1251, "a\xFFz"), "a?z");
}

} // namespace
} // namespace tevra
