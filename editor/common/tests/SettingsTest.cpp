// Reading "Lumisol.ini": defaults, clamps, unparsable values.
#include "editor/common/ProgramDir.h"
#include "editor/common/CommonState.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace tevra {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { SetProgramDir({}); }
    // Each call writes the file under the given name again, so the loops below replace the
    // previous case's file before loading.
    void load(const std::string& fileName, const std::string& content)
    {
        dir_.write(fileName, content);
        SetProgramDir(dir_.path());
        LoadSettings(dir_.path());
    }
    // The test's own settings, the defaults at its start, as a run has them.
    CommonState common_;
    // Declared after common_, the scope is built after it and destroyed before it; while it lives,
    // LoadSettings and the getters work on common_.
    ProgramCommonState::Scope commonScope_{common_};
    testing::TempDir dir_;
};

// Without a Lumisol.ini in the folder, every getter answers the default from Settings.h.
TEST_F(SettingsTest, MissingFileGivesTheDefaults)
{
    SetProgramDir(dir_.path());
    LoadSettings(dir_.path());
    EXPECT_EQ(GetTevraDir(), "");
    EXPECT_EQ(GetShapeColorsNumber(), 1);
    EXPECT_EQ(GetObjectSize(), 1.0f);
    EXPECT_EQ(GetActionNumberLimit(), 15);
    EXPECT_FALSE(GetPrintBlackWhite());
    EXPECT_TRUE(GetAskForChangeStructure());
    EXPECT_EQ(GetAngleStraighter(), 5);
}

TEST_F(SettingsTest, ReadsEveryKeyAndConvertsTheWindowsDirectory)
{
    load("Lumisol.ini", "[Common]\r\n"
                        "TEVRADir=C:\\Tevra\\\r\n"
                        "ShapeColorsNumber=2\r\n"
                        "ObjectSize=1.5\r\n"
                        "ActionNumberLimit=40\r\n"
                        "PrintBlackWhite=1\r\n"
                        "AskForChangeStructure=0\r\n"
                        "AngleStraighter=8\r\n");
    EXPECT_EQ(GetTevraDir(), "/Tevra/");
    EXPECT_EQ(GetShapeColorsNumber(), 2);
    EXPECT_EQ(GetObjectSize(), 1.5f);
    EXPECT_EQ(GetActionNumberLimit(), 40);
    EXPECT_TRUE(GetPrintBlackWhite());
    EXPECT_FALSE(GetAskForChangeStructure());
    EXPECT_EQ(GetAngleStraighter(), 8);
}

// ShapeColorsNumber, ObjectSize and AngleStraighter are clamped to their limits, ActionNumberLimit
// keeps even -3, any nonzero number reads as true, and a value that does not parse gives the
// default.
TEST_F(SettingsTest, ValuesAreClampedOrFallBackToTheirDefaults)
{
    struct Case {
        const char* line;
        int shapeColors;
        float objectSize;
        int actionLimit;
        bool askForChange;
        int angle;
    };
    const Case cases[] = {
        {"ShapeColorsNumber=7", 3, 1.0f, 15, true, 5},
        {"ShapeColorsNumber=-1", 0, 1.0f, 15, true, 5},
        {"ObjectSize=0.05", 1, 0.2f, 15, true, 5},
        {"ObjectSize=12", 1, 9.0f, 15, true, 5},
        {"ObjectSize=2,5", 1, 2.5f, 15, true, 5}, // written on a Russian Windows
        {"ObjectSize=big", 1, 1.0f, 15, true, 5},
        {"AngleStraighter=0", 1, 1.0f, 15, true, 1},
        {"AngleStraighter=11", 1, 1.0f, 15, true, 10},
        {"ActionNumberLimit=-3", 1, 1.0f, -3, true, 5}, // not clamped
        {"ActionNumberLimit=many", 1, 1.0f, 15, true, 5},
        {"AskForChangeStructure=5", 1, 1.0f, 15, true, 5},
        {"AskForChangeStructure=no", 1, 1.0f, 15, true, 5},
    };
    // Each case's file holds a single key, so the defaults expected for the other keys check that
    // a load does not keep values from the previous case.
    for (const auto& c : cases) {
        load("Lumisol.ini", std::string("[Common]\n") + c.line + "\n");
        EXPECT_EQ(GetShapeColorsNumber(), c.shapeColors) << c.line;
        EXPECT_EQ(GetObjectSize(), c.objectSize) << c.line;
        EXPECT_EQ(GetActionNumberLimit(), c.actionLimit) << c.line;
        EXPECT_EQ(GetAskForChangeStructure(), c.askForChange) << c.line;
        EXPECT_EQ(GetAngleStraighter(), c.angle) << c.line;
    }
}

TEST_F(SettingsTest, FileNameAndKeysInAnyLetterCaseAndOtherSectionsIgnored)
{
    // The upper-case file name is found, [COMMON] and anglestraighter match despite their letter
    // case, and the same key under [Other] is ignored, so the result is 3 and not 2.
    load("LUMISOL.INI", "[Other]\nAngleStraighter=2\n[COMMON]\nanglestraighter=3\n");
    EXPECT_EQ(GetAngleStraighter(), 3);
}

// A relative complex directory is the settings file's folder, or one below it: a product
// directory copied elsewhere runs on itself.
TEST_F(SettingsTest, RelativeTevraDirIsTakenFromTheSettingsFilesFolder)
{
    struct Case {
        const char* value;
        std::string expected;
    };
    const std::string folder = dir_.path().lexically_normal().string();
    // Relative values, with or without a trailing backslash, are joined to the normalized folder
    // of the file and end in a slash; a Windows absolute path is converted, a Linux one is kept,
    // and an empty value stays empty.
    const Case cases[] = {
        {".\\", folder + "/"},
        {".", folder + "/"},
        {"catalogues\\", folder + "/catalogues/"},
        {"C:\\Tevra\\", "/Tevra/"},
        {"/opt/tevra/", "/opt/tevra/"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        load("Lumisol.ini", std::string("[Common]\nTEVRADir=") + c.value + "\n");
        EXPECT_EQ(GetTevraDir(), c.expected);
    }
}

// A settings file written on a Russian Windows is in code page 1251; one written by a Linux
// editor is UTF-8. Either names the same folder, spelled as the file system spells it.
TEST_F(SettingsTest, CyrillicTevraDirIsReadInTheFilesEncoding)
{
    struct Case {
        const char* what;
        std::string value;
    };
    const Case cases[] = {
        {"1251", ".\\\xCF\xE0\xEF\xEA\xE0 \xF1\xF5\xE5\xEC\\"},
        {"utf-8", ".\\Папка схем\\"},
        {"utf-8 with byte order mark", ".\\Папка схем\\"},
    };
    const std::string expected = dir_.path().lexically_normal().string() + "/Папка схем/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the case whose label mentions a mark starts its file with the three bytes of the
        // UTF-8 byte order mark.
        const std::string mark = std::string(c.what).find("mark") != std::string::npos ? "\xEF\xBB\xBF" : "";
        load("Lumisol.ini", mark + "[Common]\r\nTEVRADir=" + c.value + "\r\nObjectSize=2\r\n");
        EXPECT_EQ(GetTevraDir(), expected);
        // ObjectSize comes after the Cyrillic line, so reading it as 2 shows that the line and the
        // mark do not disturb the keys that follow.
        EXPECT_EQ(GetObjectSize(), 2.0f);
    }
}

TEST_F(SettingsTest, TevraDirFollowsSetTevraDir)
{
    load("Lumisol.ini", "[Common]\nTEVRADir=/opt/tevra/\n");
    EXPECT_EQ(GetTevraDir(), "/opt/tevra/");
    // SetTevraDir replaces the value read from the file; SetPrintBlackWhite changes the setting
    // only in memory.
    SetTevraDir("/srv/product/");
    EXPECT_EQ(GetTevraDir(), "/srv/product/");
    SetPrintBlackWhite(true);
    EXPECT_TRUE(GetPrintBlackWhite());
}

} // namespace
} // namespace tevra
