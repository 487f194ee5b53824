// INI files on disk: missing files, reading, and safe writing.
#include "platform/ini/IniFile.h"
#include "platform/ini/IniValues.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace tevra {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
protected:
    testing::TempDir temp_;
    const fs::path dir_ = temp_.path();
};

TEST_F(IniFileTest, MissingFileIsEmptyAndNotAnError)
{
    const IniReadResult result = readIniFile(dir_ / "Lumisol.ini");
    EXPECT_FALSE(result.found);
    EXPECT_TRUE(result.error.empty());
    EXPECT_TRUE(result.document.sectionNames().empty());
}

TEST_F(IniFileTest, DirectoryInPlaceOfTheFileIsAnError)
{
    fs::create_directory(dir_ / "Lumisol.ini");
    const IniReadResult result = readIniFile(dir_ / "Lumisol.ini");
    EXPECT_FALSE(result.found);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(IniFileTest, EditedFileKeepsEverythingElseByteForByte)
{
    const fs::path path = dir_ / "reports.ini";
    const std::string original = "; comment\r\n[Report1]\r\nWidth=10\r\nTitle=\xD2\xE5\xF1\xF2\r\n";
    std::ofstream(path, std::ios::binary) << original;

    IniReadResult read = readIniFile(path);
    ASSERT_TRUE(read.found);
    read.document.setValue("report1", "width", "12");
    std::string error;
    ASSERT_TRUE(writeIniFile(path, read.document, error)) << error;

    EXPECT_EQ(tevra::testing::readWholeFile(path), "; comment\r\n[Report1]\r\nWidth=12\r\nTitle=\xD2\xE5\xF1\xF2\r\n");
}

TEST_F(IniFileTest, FailedWriteIsReported)
{
    std::string error;
    EXPECT_FALSE(writeIniFile(dir_ / "missing-dir" / "x.ini", IniDocument(), error));
    EXPECT_FALSE(error.empty());
}

// A file is read in code page 1251 unless its bytes are UTF-8, and written back in the encoding it
// was read in: the program's names and values (1251) find their lines in either, and what it
// changes or adds is spelled as the file spells the rest.
TEST_F(IniFileTest, EditedFileIsWrittenBackInTheEncodingItWasReadIn)
{
    // "Заголовок" and "Участки" in code page 1251, as the viewer's keys are held.
    const std::string ansiKey = "\xC7\xE0\xE3\xEE\xEB\xEE\xE2\xEE\xEA";
    const std::string ansiSection = "\xD3\xF7\xE0\xF1\xF2\xEA\xE8";
    struct Case {
        const char* what;
        std::string original;
        SettingsEncoding encoding;
        std::string written;
    };
    const Case cases[] = {
        {"1251", "[" + ansiSection + "]\r\n" + ansiKey + "=old\r\n", SettingsEncoding::Ansi1251,
         "[" + ansiSection + "]\r\n" + ansiKey + "=\xED\xEE\xE2\r\n"},
        {"utf-8", "; Отчёты\r\n[Участки]\r\nЗаголовок=old\r\n", SettingsEncoding::Utf8,
         "; Отчёты\r\n[Участки]\r\nЗаголовок=нов\r\n"},
        {"utf-8 with byte order mark", "\xEF\xBB\xBF[Участки]\nЗаголовок=old\n", SettingsEncoding::Utf8,
         "\xEF\xBB\xBF[Участки]\nЗаголовок=нов\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = dir_ / "reports.ini";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.original;
        IniReadResult read = readIniFile(path);
        ASSERT_TRUE(read.found);
        EXPECT_EQ(read.document.encoding(), c.encoding);
        EXPECT_EQ(read.document.value(ansiSection, ansiKey), "old");
        EXPECT_EQ(read.document.sectionNames(), std::vector<std::string>{ansiSection});
        read.document.setValue(ansiSection, ansiKey, "\xED\xEE\xE2"); // "нов"
        std::string error;
        ASSERT_TRUE(writeIniFile(path, read.document, error)) << error;
        EXPECT_EQ(tevra::testing::readWholeFile(path), c.written);
    }
}

// A folder name comes out as the file system spells it from either encoding; going in, a 1251
// file refuses a name with a character its code page lacks, naming it, and stays as it was.
TEST_F(IniFileTest, FolderNamesPassThroughTheFilesEncoding)
{
    IniDocument ansi = IniDocument::parse("[Common]\r\nTEVRADir=.\\\xCF\xE0\xEF\xEA\xE0 \xF1\xF5\xE5\xEC\\\r\n");
    IniDocument utf8 = IniDocument::parse("[Common]\r\nTEVRADir=.\\Папка схем\\\r\n");
    EXPECT_EQ(ansi.pathValue("common", "tevradir"), ".\\Папка схем\\");
    EXPECT_EQ(utf8.pathValue("common", "tevradir"), ".\\Папка схем\\");
    EXPECT_EQ(readIniPath(ansi, "Common", "Missing", "fallback"), "fallback");

    const std::string before = ansi.serialize();
    EXPECT_EQ(ansi.setPathValue("Common", "TEVRADir", "/srv/café/"),
              "Имя «/srv/café/» нельзя записать в кодовой странице 1251: в нём есть знак «é» (U+00E9)");
    EXPECT_EQ(ansi.serialize(), before);
    EXPECT_EQ(ansi.setPathValue("Common", "TEVRADir", "/srv/Ёлка/"), "");
    EXPECT_EQ(ansi.serialize(), "[Common]\r\nTEVRADir=/srv/\xA8\xEB\xEA\xE0/\r\n");
    EXPECT_EQ(utf8.setPathValue("Common", "TEVRADir", "/srv/café/"), "");
    EXPECT_EQ(utf8.serialize(), "[Common]\r\nTEVRADir=/srv/café/\r\n");
}

} // namespace
} // namespace tevra
