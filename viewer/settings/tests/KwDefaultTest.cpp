// The settings object over real files in a scratch directory: first start,
// saving and reading back, partial "reports.ini" sections, missing fonts and
// failed writes. "reports.ini" is checked with Python's own INI parser.
#include "KwDefault.h"

#include "platform/codepage/CodePage.h"
#include "tools/testsupport/FileSizeLimit.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace viewer {
namespace {

namespace fs = std::filesystem;

class KwDefaultTest : public ::testing::Test {
protected:
    // A program named "QvPv" in the scratch directory, so the settings file is expected as
    // "QvPv.stg" beside it.
    void SetUp() override { paths = SettingsPaths::ForProgram(dir / "QvPv"); }

    std::unique_ptr<TKwDefault> Create()
    {
        // Screen 1024x768 gives the placement defaults checked below. Every message is collected
        // in order instead of being shown.
        return std::make_unique<TKwDefault>(paths, ScreenSize{1024, 768},
                                            [this](const std::string& m) { messages.push_back(m); });
    }

    static void Write(const fs::path& path, const std::string& bytes)
    {
        // The temporary stream is flushed and closed at the end of this statement, before the test
        // goes on to read the file.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const fs::path& path) { return tevra::testing::readWholeFile(path); }

    tevra::testing::TempDir scratch;
    // Declared after scratch, so the scratch directory exists before dir is taken from it.
    const fs::path dir = scratch.path();
    SettingsPaths paths;
    std::vector<std::string> messages;
    // The fallback handed to Save for kinds that have no font.
    const ReportFont mainFont{"DejaVu Sans", 9, kFontBold, 0};
};

TEST_F(KwDefaultTest, FirstStartShowsOneMessageAndTakesDefaults)
{
    auto settings = Create();
    // Only the settings file is reported: the missing reports.ini reads as defaults without a
    // message. The empty settings file fails the first font read, which gives this single message.
    EXPECT_EQ(messages, std::vector<std::string>{kSettingsFileMessage});
    EXPECT_EQ(paths.reportsIni, dir / "reports.ini");
    EXPECT_EQ(paths.settingsFile, dir / "QvPv.stg");
    for (int k = 0; k < kReportKindCount; ++k)
        EXPECT_EQ(settings->GetReportFont(k), nullptr);
    // Placement fallback: 1024/4 = 256 and 768/4 = 192 for the position, and 1024/2 = 512 and
    // 768/2 = 384 for the size.
    EXPECT_EQ(settings->mainLeft, 256);
    EXPECT_EQ(settings->mainTop, 192);
    EXPECT_EQ(settings->mainWidth, 512);
    EXPECT_EQ(settings->mainHeight, 384);
    EXPECT_EQ(settings->objectGridWidth, 350);
    EXPECT_EQ(settings->wayListWidth, 140);
    EXPECT_EQ(settings->pageLeft, 100);
    EXPECT_EQ(settings->resolution[kSpeedGraph], (GraphResolution{1000, 20, 0}));
    EXPECT_EQ(settings->layouts[5].header, DefaultReportLayouts()[5].header);
}

TEST_F(KwDefaultTest, SavingFillsAbsentFontsAndReadsBackWithoutMessages)
{
    {
        auto settings = Create();
        ReportFont courier{"Courier New", 10, kFontItalic, 0x0000FF};
        settings->SetReportFont(7, courier);
        settings->objectGridWidth = 500;
        settings->pressure.NPrTrub = 1;
        settings->layouts[3].fixedColumns = 3;
        // Drops the constructor's missing-file message, so only Save's messages are counted.
        messages.clear();
        EXPECT_TRUE(settings->Save(mainFont));
    }
    // Eight missing-font messages, each with its report's name.
    ASSERT_EQ(messages.size(), 8u);
    EXPECT_EQ(messages[0], "Шрифт по умолчанию не определен для отчета по Источники теплоты");
    EXPECT_EQ(messages[7], "Шрифт по умолчанию не определен для отчета по Диафрагмы");

    messages.clear();
    auto again = Create();
    // Every font is now present and both files exist, so the reread produces no message.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(*again->GetReportFont(0), mainFont);
    EXPECT_EQ(again->GetReportFont(7)->name, "Courier New");
    EXPECT_EQ(again->objectGridWidth, 500);
    EXPECT_EQ(again->pressure.NPrTrub, 1);
    EXPECT_EQ(again->layouts[3].fixedColumns, 3);
    EXPECT_EQ(again->layouts[7].header, DefaultReportLayouts()[7].header);
}

TEST_F(KwDefaultTest, FileWithOnlyTheFontsIsCompletedByTheNextSave)
{
    std::string fontsOnly;
    for (int k = 0; k < kReportKindCount; ++k) {
        // Each record follows ReadFont's order: name, 32-bit size, style byte, 32-bit colour. The
        // style byte 1 reads back as kFontBold.
        fontsOnly +=
            std::string("\x05\0\0\0Arial", 9) + std::string("\x0A\0\0\0", 4) + '\x01' + std::string("\0\0\0\0", 4);
    }
    Write(paths.settingsFile, fontsOnly);
    auto settings = Create();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(settings->GetReportFont(8)->name, "Arial");
    EXPECT_EQ(settings->GetReportFont(8)->style, kFontBold);
    // The stream ends after the fonts, so later groups take their fallbacks: 350 here and 1024/2 =
    // 512 below.
    EXPECT_EQ(settings->objectGridWidth, 350);
    EXPECT_EQ(settings->mainWidth, 512);
    ASSERT_TRUE(settings->Save(mainFont));
    EXPECT_TRUE(messages.empty()) << "no font was missing";
    // Bytes after the nine fonts: scales 6, switches 10+2+5 = 17, widths 8, showWays 1, page 4,
    // landscape 1, resolutions 12, colour 1, placement 8, extra switches 4, state 1. That sums to
    // 63.
    EXPECT_EQ(Read(paths.settingsFile).size(), fontsOnly.size() + 63) << "every group is written";
}

TEST_F(KwDefaultTest, ReportsIniIsCodePage1251ForAnOutsideReader)
{
    auto settings = Create();
    ASSERT_TRUE(settings->Save(mainFont));
    // RawConfigParser with optionxform=str keeps the Cyrillic key names exactly. Decoding as
    // cp1251 only finds the section and keys if the bytes are 1251.
    const std::string command = "/usr/bin/python3 -c \"import configparser,sys; c=configparser.RawConfigParser(); "
                                "c.optionxform=str; c.read(sys.argv[1], encoding='cp1251'); "
                                "s=c['Участки']; print(s['Количество фиксированных столбцов']); "
                                "print(s['Заголовок'][:26])\" " +
                                paths.reportsIni.string();
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512] = {};
    std::string output;
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    // A zero exit status means the parse and both lookups succeeded. The collected output is
    // printed on failure.
    EXPECT_EQ(::pclose(pipe), 0) << output;
    EXPECT_EQ(output, "2\n(+!Начало&участка)(+!Конец\n");
}

TEST_F(KwDefaultTest, SectionWithOnlyFixedColumnsKeepsBuiltInTexts)
{
    const std::string section = tevra::fromUtf8(tevra::CodePage::Ansi1251, "[Абоненты]\r\n");
    const std::string key = tevra::fromUtf8(tevra::CodePage::Ansi1251, "Количество фиксированных столбцов=4\r\n");
    // The leading comment line belongs to no section the viewer writes; it must survive the
    // rewrite. Section "Абоненты" is kind 5.
    Write(paths.reportsIni, "; kept\r\n" + section + key);
    auto settings = Create();
    EXPECT_EQ(settings->layouts[5].fixedColumns, 4);
    EXPECT_EQ(settings->layouts[5].header, DefaultReportLayouts()[5].header);
    EXPECT_EQ(settings->layouts[5].alignment, DefaultReportLayouts()[5].alignment);
    ASSERT_TRUE(settings->Save(mainFont));
    EXPECT_EQ(Read(paths.reportsIni).substr(0, 8), "; kept\r\n") << "lines the viewer does not own are kept";
}

TEST_F(KwDefaultTest, SettingsFileIsLookedUpWhateverItsCase)
{
    {
        auto settings = Create();
        settings->mainState = 2;
        ASSERT_TRUE(settings->Save(mainFont));
    }
    // Upper-case names on disk; the fresh ForProgram call must find them through the
    // case-insensitive lookup.
    fs::rename(dir / "QvPv.stg", dir / "QVPV.STG");
    fs::rename(dir / "reports.ini", dir / "REPORTS.INI");
    paths = SettingsPaths::ForProgram(dir / "QvPv");
    EXPECT_EQ(paths.settingsFile, dir / "QVPV.STG");
    EXPECT_EQ(paths.reportsIni, dir / "REPORTS.INI");
    messages.clear();
    auto settings = Create();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(settings->mainState, 2);
}

TEST_F(KwDefaultTest, UnusableReportsIniIsReportedAndTheSettingsFileStillWritten)
{
    // A directory at the reports.ini path makes both the read and the write fail.
    fs::create_directories(paths.reportsIni); // a directory where the file should be
    auto settings = Create();
    const std::string message = std::string(kFileAccessMessage) + paths.reportsIni.string();
    ASSERT_FALSE(messages.empty());
    // The front message is checked because the settings file is missing too, which adds a second
    // message after this one.
    EXPECT_EQ(messages.front(), message);
    EXPECT_EQ(settings->layouts[0].header, DefaultReportLayouts()[0].header);
    settings->SetReportFont(0, mainFont);
    messages.clear();
    EXPECT_FALSE(settings->Save(mainFont));
    ASSERT_FALSE(messages.empty());
    // The reports.ini write comes before the font loop, so its message is first even though kinds
    // 1..8 lack fonts.
    EXPECT_EQ(messages.front(), message);
    EXPECT_TRUE(fs::is_regular_file(paths.settingsFile)) << "the binary file is still written";
    EXPECT_TRUE(fs::is_directory(paths.reportsIni));
}

TEST_F(KwDefaultTest, FailedWriteIsReportedAndLeavesTheOldFile)
{
    {
        auto settings = Create();
        settings->wayListWidth = 222;
        ASSERT_TRUE(settings->Save(mainFont));
    }
    const std::string before = Read(paths.settingsFile);
    // A directory standing where the settings file should be: it cannot be
    // read (the defaults apply) nor replaced (the failure is reported).
    const fs::path blocker = dir / "blocked";
    // The blocked path only diverts the settings file; reports.ini is the real one and is written
    // normally.
    fs::create_directories(blocker / "QvPv.stg");
    SettingsPaths blocked{paths.reportsIni, blocker / "QvPv.stg"};
    TKwDefault failing(blocked, ScreenSize{800, 600}, [this](const std::string& m) { messages.push_back(m); });
    messages.clear();
    EXPECT_FALSE(failing.Save(mainFont));
    ASSERT_FALSE(messages.empty());
    // The settings-file message is the last thing Save reports, so back() is checked.
    EXPECT_EQ(messages.back(), std::string(kFileAccessMessage) + (blocker / "QvPv.stg").string());
    EXPECT_TRUE(fs::is_directory(blocker / "QvPv.stg"));
    // The real settings file is untouched because the failing object wrote elsewhere.
    EXPECT_EQ(Read(paths.settingsFile), before);
}

// Writes the disk refuses part-way (a file size limit below each file's size, as a full disk refuses
// them): each file is said and left byte for byte as it was, with no piece of the new one beside it.
TEST_F(KwDefaultTest, WritesRefusedPartWayLeaveBothFilesAsTheyWere)
{
    auto settings = Create();
    settings->wayListWidth = 222;
    ASSERT_TRUE(settings->Save(mainFont));
    const std::string settingsBefore = Read(paths.settingsFile);
    const std::string reportsBefore = Read(paths.reportsIni);
    settings->wayListWidth = 333;
    settings->layouts[0].header += "(+!X)";
    messages.clear();
    {
        // Half the smaller file's size is below both files' sizes, so both writes are cut short.
        // The enclosing block ends the limit before the files are read back.
        const tevra::testing::FileSizeLimit limit(std::min(settingsBefore.size(), reportsBefore.size()) / 2);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(settings->Save(mainFont));
    }
    // Both failures are reported, in the order Save writes the files.
    EXPECT_EQ(messages, (std::vector<std::string>{std::string(kFileAccessMessage) + paths.reportsIni.string(),
                                                  std::string(kFileAccessMessage) + paths.settingsFile.string()}));
    EXPECT_EQ(Read(paths.settingsFile), settingsBefore);
    EXPECT_EQ(Read(paths.reportsIni), reportsBefore);
    // Only reports.ini and QvPv.stg remain; no temporary file is left from either failed write.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no temporary left";
}

} // namespace
} // namespace viewer
