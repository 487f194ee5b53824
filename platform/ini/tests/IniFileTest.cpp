// INI files on disk: missing files, reading, and safe writing.
#include "platform/ini/IniFile.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

} // namespace
} // namespace tevra
