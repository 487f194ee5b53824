// File names through the one code-page rule: a table of names (ASCII, Cyrillic, blanks, characters a
// code page lacks, bytes that are no UTF-8), each checked against iconv, which converts a name
// exactly or refuses it; and the message that names what a code page cannot hold.
#include "platform/codepage/PathText.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <string>

namespace tevra {
namespace {

// iconv's conversion of the whole text without transliteration; nothing when it refuses.
std::optional<std::string> iconvWholeText(const char* from, const char* to, const std::string& input)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv_open " << from << " -> " << to << " failed";
        return std::nullopt;
    }
    std::string in = input;
    std::string out(input.size() * 4 + 8, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1) || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

const char* iconvPageName(CodePage page)
{
    return page == CodePage::Oem866 ? "CP866" : "CP1251";
}

struct NameCase {
    const char* what;
    CodePage page;
    std::string name;       // as the file system spells it (UTF-8, or not)
    const char* refusedFor; // the character or byte the message names; nullptr when it converts
};

class PathTextTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(PathTextTable, ConvertsExactlyAsIconvOrNamesWhatItCannot)
{
    const NameCase& c = GetParam();
    const CodePagePath out = pathToCodePage(c.page, c.name);
    const std::optional<std::string> oracle = iconvWholeText("UTF-8", iconvPageName(c.page), c.name);
    if (c.refusedFor == nullptr) {
        ASSERT_TRUE(out.ok()) << out.failure;
        ASSERT_TRUE(oracle.has_value()) << "iconv refuses " << c.name;
        EXPECT_EQ(out.bytes, *oracle);
        // And back: the code page's bytes name the same file.
        EXPECT_EQ(pathFromCodePage(c.page, out.bytes), c.name);
        EXPECT_EQ(iconvWholeText(iconvPageName(c.page), "UTF-8", out.bytes), c.name);
    } else {
        EXPECT_FALSE(out.ok()) << "converted to " << out.bytes;
        EXPECT_TRUE(out.bytes.empty()) << "a refused name leaves no bytes to use";
        EXPECT_FALSE(oracle.has_value()) << "iconv converts it to " << *oracle;
        EXPECT_NE(out.failure.find(c.refusedFor), std::string::npos) << out.failure;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, PathTextTable,
    ::testing::Values(NameCase{"ascii", CodePage::Ansi1251, "/home/user/Project/DEMO/DEMO", nullptr},
                      // The editor's proposed folder begins with a Latin C.
                      NameCase{"cyrillic", CodePage::Ansi1251, "/home/Иван/Cхема1/WALK", nullptr},
                      NameCase{"blanks", CodePage::Ansi1251, "/tmp/Папка схем/ Мои схемы /WALK uch.prn", nullptr},
                      NameCase{"yo number sign euro", CodePage::Ansi1251, "/tmp/Ёлка №5 €/x", nullptr},
                      NameCase{"ansi lacks e acute", CodePage::Ansi1251, "/tmp/café/WALK", "«é» (U+00E9)"},
                      NameCase{"ansi lacks sigma", CodePage::Ansi1251, "/tmp/Σχήμα/WALK", "«Σ» (U+03A3)"},
                      NameCase{"ansi lacks cjk", CodePage::Ansi1251, "/tmp/Папка/图/x", "«图» (U+56FE)"},
                      NameCase{"not utf8", CodePage::Ansi1251, "/tmp/\xCF\xE0\xEF\xEA\xE0/x", "байт 0xCF"},
                      NameCase{"oem cyrillic blanks", CodePage::Oem866, "/tmp/Папка схем/Ёж №5", nullptr},
                      NameCase{"oem lacks euro", CodePage::Oem866, "/tmp/цена €/x", "«€» (U+20AC)"}),
    [](const ::testing::TestParamInfo<NameCase>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(PathText, TheMessageNamesTheWholeNameTheCodePageAndTheCharacter)
{
    EXPECT_EQ(pathToCodePage(CodePage::Ansi1251, "/tmp/café/WALK").failure,
              "Имя «/tmp/café/WALK» нельзя записать в кодовой странице 1251: в нём есть знак «é» (U+00E9)");
    // A name that is no UTF-8 is shown with the replacement character where its bad byte stands.
    EXPECT_EQ(pathToCodePage(CodePage::Ansi1251, "a\xFF").failure,
              "Имя «a\xEF\xBF\xBD» нельзя записать в кодовой странице 1251: байт 0xFF не читается как UTF-8");
}

TEST(PathText, EveryByteOfBothCodePagesComesInAsIconvReadsIt)
{
    for (CodePage page : {CodePage::Ansi1251, CodePage::Oem866}) {
        for (int byte = 1; byte < 256; ++byte) {
            const std::string one(1, static_cast<char>(byte));
            const std::optional<std::string> oracle = iconvWholeText(iconvPageName(page), "UTF-8", one);
            if (!oracle)
                continue; // glibc has no character for CP1251 0x98
            EXPECT_EQ(pathFromCodePage(page, one), *oracle) << iconvPageName(page) << " byte " << byte;
        }
    }
}

TEST(PathText, SettingsFilesAreUtf8OnlyWhenTheirBytesSayItAndHoldMoreThanAscii)
{
    struct Case {
        std::string bytes;
        SettingsEncoding expected;
    };
    const Case cases[] = {
        {"", SettingsEncoding::Ansi1251},
        {"[Common]\r\nTEVRADir=.\\\r\n", SettingsEncoding::Ansi1251},
        {"[Common]\r\nTEVRADir=.\\Папка схем\\\r\n", SettingsEncoding::Utf8},
        {"\xEF\xBB\xBF[Common]\r\n", SettingsEncoding::Utf8},
        // "Папка схем" in CP1251 is no UTF-8.
        {"[Common]\r\nTEVRADir=.\\\xCF\xE0\xEF\xEA\xE0 \xF1\xF5\xE5\xEC\\\r\n", SettingsEncoding::Ansi1251},
        // Two CP1251 letters that happen to form a UTF-8 sequence ("Рџ" is U+041F) among others that do not.
        {"TEVRADir=\xD0\x9F\xE0\r\n", SettingsEncoding::Ansi1251},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingsEncodingOf(c.bytes), c.expected) << c.bytes;
    EXPECT_TRUE(isValidUtf8("Cхема1"));
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));     // an overlong '/'
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80")); // a surrogate
}

} // namespace
} // namespace tevra
