// OemToAnsiStr and AnsiToOemStr: texts converted, blank texts untouched.
#include "editor/common/CodePageText.h"

#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

namespace tevra {
namespace {

// The same text encoded in code page 866 and in code page 1251 must convert into each other both
// ways, so the two conversions undo each other on this text.
TEST(CodePageText, ConvertsTableTextsForTheScreenAndBack)
{
    const std::string oem = fromUtf8(CodePage::Oem866, "ТК-12 Насосная");
    const std::string ansi = fromUtf8(CodePage::Ansi1251, "ТК-12 Насосная");
    EXPECT_EQ(OemToAnsiStr(oem), ansi);
    EXPECT_EQ(AnsiToOemStr(ansi), oem);
}

TEST(CodePageText, EmptyAndBlankTextsAreReturnedUnchanged)
{
    // The empty text and texts of only spaces and tabs must come back byte for byte from both
    // conversions.
    for (const std::string& text : {std::string(), std::string("   "), std::string(" \t ")}) {
        EXPECT_EQ(OemToAnsiStr(text), text);
        EXPECT_EQ(AnsiToOemStr(text), text);
    }
}

TEST(CodePageText, NamesPaddedWithBlanksKeepTheirBlanks)
{
    // NAIM fields hold 10 characters padded with blanks.
    const std::string oem = fromUtf8(CodePage::Oem866, "Узел 1    ");
    // The conversion must not trim: the trailing blanks that pad the field survive.
    EXPECT_EQ(OemToAnsiStr(oem), fromUtf8(CodePage::Ansi1251, "Узел 1    "));
}

} // namespace
} // namespace tevra
