// Parsing, lookup and editing of INI documents, keeping untouched lines as
// they were.
#include "platform/ini/IniDocument.h"

#include <gtest/gtest.h>

namespace tevra {
namespace {

const std::string kFile = "; settings of the editor\r\n"
                          "[Common]\r\n"
                          "TEVRADir = C:\\Tevra\\ \r\n"
                          "ObjectSize=1,5\r\n"
                          "# a hash comment\r\n"
                          "\r\n"
                          "[\xCE\xF2\xF7\xE5\xF2\xFB]\r\n" // [Отчеты] in CP1251
                          "\xCD\xE0\xE7\xE2\xE0\xED\xE8\xE5=\xD2\xE5\xEF\xEB\xEE\r\n"
                          "just some text\r\n";

TEST(IniDocument, UnchangedDocumentSerializesToTheSameBytes)
{
    const std::string variants[] = {
        kFile,      "[a]\nx=1\n",
        "[a]\nx=1", // no final line end
        "",         "\n\n",       "x=before any section\r\n[a]\r\n", "[a]\r\nx=1\nmixed=2\r\n",
    };
    for (const auto& text : variants) {
        EXPECT_EQ(IniDocument::parse(text).serialize(), text);
    }
}

TEST(IniDocument, LooksUpSectionsAndKeysIgnoringAsciiCase)
{
    const IniDocument ini = IniDocument::parse(kFile);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"Common", "TEVRADir", "C:\\Tevra\\"},
        {"COMMON", "tevradir", "C:\\Tevra\\"},
        {"common", "ObjectSize", "1,5"},
        {"Common", "Missing", std::nullopt},
        {"Other", "TEVRADir", std::nullopt},
        {"\xCE\xF2\xF7\xE5\xF2\xFB", "\xCD\xE0\xE7\xE2\xE0\xED\xE8\xE5", "\xD2\xE5\xEF\xEB\xEE"},
        {"\xEE\xF2\xF7\xE5\xF2\xFB", "\xCD\xE0\xE7\xE2\xE0\xED\xE8\xE5", std::nullopt}, // Cyrillic case is exact
        {"Common", "# a hash comment", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.value(c.section, c.key), c.expected) << c.section << "/" << c.key;
    }
    EXPECT_EQ(ini.sectionNames(), (std::vector<std::string>{"Common", "\xCE\xF2\xF7\xE5\xF2\xFB"}));
    EXPECT_EQ(ini.keyNames("common"), (std::vector<std::string>{"TEVRADir", "ObjectSize"}));
}

TEST(IniDocument, FirstOfDuplicatesWins)
{
    const IniDocument ini = IniDocument::parse("[A]\nk=1\nK=2\n[a]\nk=3\nz=4\n");
    EXPECT_EQ(ini.value("a", "k"), "1");
    EXPECT_FALSE(ini.hasKey("a", "z"));
    EXPECT_EQ(ini.sectionNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(ini.keyNames("A"), std::vector<std::string>{"k"});
}

TEST(IniDocument, SetValueChangesOnlyItsLine)
{
    IniDocument ini = IniDocument::parse(kFile);
    ini.setValue("common", "objectsize", "2.5");
    std::string expected = kFile;
    expected.replace(expected.find("ObjectSize=1,5"), 14, "ObjectSize=2.5");
    EXPECT_EQ(ini.serialize(), expected);
}

TEST(IniDocument, NewKeysGoToTheEndOfTheirSectionBeforeBlankLines)
{
    IniDocument ini = IniDocument::parse("[Common]\r\nA=1\r\n\r\n[Next]\r\nB=2\r\n");
    ini.setValue("Common", "C", "3");
    ini.setValue("Next", "D", "4");
    ini.setValue("New", "E", "5");
    EXPECT_EQ(ini.serialize(), "[Common]\r\nA=1\r\nC=3\r\n\r\n[Next]\r\nB=2\r\nD=4\r\n\r\n[New]\r\nE=5\r\n");
}

TEST(IniDocument, KeyAddedAfterALastLineWithoutEndGetsItsOwnLine)
{
    IniDocument ini = IniDocument::parse("[a]\nx=1");
    ini.setValue("a", "k", "v");
    EXPECT_EQ(ini.serialize(), "[a]\nx=1\nk=v\n");
}

TEST(IniDocument, EmptyDocumentGetsCrLfLines)
{
    IniDocument ini;
    ini.setValue("Common", "ShapeColorsNumber", "1");
    EXPECT_EQ(ini.serialize(), "[Common]\r\nShapeColorsNumber=1\r\n");
}

TEST(IniDocument, RemovingKeysAndSections)
{
    IniDocument ini = IniDocument::parse("[a]\nx=1\ny=2\nx=3\n[b]\nz=1\n");
    EXPECT_TRUE(ini.removeKey("A", "X"));
    EXPECT_FALSE(ini.removeKey("a", "x"));
    EXPECT_EQ(ini.serialize(), "[a]\ny=2\n[b]\nz=1\n");
    EXPECT_TRUE(ini.removeSection("a"));
    EXPECT_FALSE(ini.removeSection("a"));
    EXPECT_EQ(ini.serialize(), "[b]\nz=1\n");
}

TEST(IniDocument, OddLinesAreKeptButNotMistakenForKeys)
{
    const IniDocument ini = IniDocument::parse("[a\n=novalue\n[b] trailing\nk==v\n");
    EXPECT_FALSE(ini.hasSection("a"));
    EXPECT_TRUE(ini.hasSection("b"));
    EXPECT_EQ(ini.value("b", "k"), "=v");
    EXPECT_EQ(ini.serialize(), "[a\n=novalue\n[b] trailing\nk==v\n");
}

} // namespace
} // namespace tevra
