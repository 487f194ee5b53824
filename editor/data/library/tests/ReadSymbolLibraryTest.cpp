// Reading a window's library from the program directory: the path, the ObjectSize setting, the
// access message on every failure, and what stays after one.
#include "product/symbols/tests/SampleLibrary.h"

#include "editor/common/ProgramDir.h"
#include "editor/common/CommonState.h"
#include "editor/data/library/ReadSymbolLibrary.h"
#include "product/symbols/SymbolLibraryEncoder.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace tevra::storage {
namespace {

// Each test gets a fresh temporary directory as the program directory. TearDown resets it to an
// empty path so the next test does not start from a directory that is about to be removed.
class ReadSymbolLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { SetProgramDir(dir_.path()); }
    void TearDown() override { SetProgramDir({}); }

    // Checks that exactly one message was shown: an error with only an OK button, whose text is
    // the access phrase followed by the full path. It then clears the shown list so a loop can
    // check each pass on its own.
    void expectOneAccessError(const std::string& path)
    {
        ASSERT_EQ(ui_.shown().size(), 1u);
        EXPECT_EQ(ui_.shown()[0].kind, MessageKind::Error);
        EXPECT_EQ(ui_.shown()[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(ui_.shown()[0].text, "Нет доступа к файлу " + path);
        ui_.clear();
    }

    // The test's own settings, the defaults at its start, as a run has them.
    CommonState common_;
    // Installs common_ as the program's common state for the fixture's lifetime. It is declared
    // after common_, so it is built after it and undone before it.
    ProgramCommonState::Scope commonScope_{common_};
    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
};

// The file is stored under an upper-case name and asked for in lower case. The read succeeds
// without a message, and SymbolLibraryPath resolves to the name as it exists on disk.
TEST_F(ReadSymbolLibraryTest, ReadsTheUpperCaseNameFromTheProgramDirectory)
{
    dir_.write("HEAT.CML", EncodeSymbolLibrary(samples::sampleLibraryFile()));
    SymbolLibrary library;
    EXPECT_TRUE(ReadSymbolLibrary("heat.cml", library, ui_));
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(library.objectSymbolCount(), 3);
    EXPECT_EQ(library.lineTypeCount(), 2);
    EXPECT_FALSE(library.smallObjects());
    EXPECT_EQ(SymbolLibraryPath("heat.cml"), (dir_.path() / "HEAT.CML").string());
}

// Lookup ignores letter case in both directions: mixed case on disk is found through an upper-case
// request.
TEST_F(ReadSymbolLibraryTest, FileNamedInAnotherLetterCaseIsFound)
{
    dir_.write("Heat.cml", EncodeSymbolLibrary(samples::sampleLibraryFile()));
    SymbolLibrary library;
    EXPECT_TRUE(ReadSymbolLibrary("HEAT.CML", library, ui_));
    EXPECT_EQ(library.objectSymbolCount(), 3);
}

// The settings file gives ObjectSize with a decimal comma. After LoadSettings, the read library
// has scale 2, so the stored point (3, -5) becomes (6, -10) in the normal copy and (2, -2) in the
// small one.
TEST_F(ReadSymbolLibraryTest, NormalCopiesFollowTheObjectSizeSetting)
{
    dir_.write("Lumisol.ini", "[Common]\r\nObjectSize=2,0\r\n");
    LoadSettings(dir_.path());
    dir_.write("HEAT.CML", EncodeSymbolLibrary(samples::sampleLibraryFile()));
    SymbolLibrary library;
    ASSERT_TRUE(ReadSymbolLibrary("HEAT.CML", library, ui_));
    EXPECT_FLOAT_EQ(library.symbolScale(), 2.0f);
    // Symbol 0's second element holds the point (3, -5).
    EXPECT_EQ(library.objectSymbol(0)->elements.at(1).points.at(0), (SymbolPoint{6, -10}));
    EXPECT_EQ(library.smallSymbols().at(0).elements.at(1).points.at(0), (SymbolPoint{2, -2}));
}

// The library starts full from the sample, so the zero counts show that a failed read empties it
// rather than leaving the previous contents.
TEST_F(ReadSymbolLibraryTest, MissingLibraryShowsTheAccessMessageAndLeavesNothing)
{
    SymbolLibrary library(samples::sampleLibraryFile(), 1.0f);
    EXPECT_FALSE(ReadSymbolLibrary("NONE.CML", library, ui_));
    expectOneAccessError((dir_.path() / "NONE.CML").string());
    EXPECT_EQ(library.objectSymbolCount(), 0);
    EXPECT_EQ(library.lineTypeCount(), 0);
}

TEST_F(ReadSymbolLibraryTest, NameWithADirectoryPartIsNotRead)
{
    // A readable library one level up must not be reached through the name a scheme carries.
    const std::filesystem::path inner = dir_.path() / "bin";
    // The library is written into the outer directory, and the program directory is the inner one.
    // Both slash styles are tried, and the message path is the inner directory joined with the
    // name exactly as given.
    std::filesystem::create_directory(inner);
    SetProgramDir(inner);
    dir_.write("HEAT.CML", EncodeSymbolLibrary(samples::sampleLibraryFile()));
    for (const char* name : {"../HEAT.CML", "..\\HEAT.CML"}) {
        SymbolLibrary library;
        EXPECT_FALSE(ReadSymbolLibrary(name, library, ui_));
        expectOneAccessError((inner / name).string());
        EXPECT_EQ(library.objectSymbolCount(), 0);
    }
}

// A directory carrying the library's name counts as an unreadable file and gets the same single
// access message.
TEST_F(ReadSymbolLibraryTest, DirectoryInPlaceOfTheFileIsNoAccess)
{
    std::filesystem::create_directory(dir_.path() / "DIR.CML");
    SymbolLibrary library;
    EXPECT_FALSE(ReadSymbolLibrary("DIR.CML", library, ui_));
    expectOneAccessError((dir_.path() / "DIR.CML").string());
}

// Every proper prefix of the encoded file, from 0 bytes up to one byte short, must fail.
// ReadSymbolLibraryFile takes the full path and scale directly. At most the sample's 3 object
// symbols may remain from a partial read.
TEST_F(ReadSymbolLibraryTest, FileCutAtEveryOffsetShowsTheAccessMessage)
{
    const std::string bytes = EncodeSymbolLibrary(samples::sampleLibraryFile());
    const std::filesystem::path path = dir_.path() / "CUT.CML";
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        dir_.write("CUT.CML", bytes.substr(0, length));
        SymbolLibrary library;
        EXPECT_FALSE(ReadSymbolLibraryFile(path, 1.0f, library, ui_));
        expectOneAccessError(path.string());
        EXPECT_LE(library.objectSymbolCount(), 3);
    }
}

// Cutting the last 3 bytes fails only in the line types. All 3 object symbols (already scaled by
// 2, so (3, -5) is (6, -10)) and the construction stay, and 1 of the 2 line types survives.
TEST_F(ReadSymbolLibraryTest, FailureKeepsTheSymbolsReadBeforeIt)
{
    const std::string bytes = EncodeSymbolLibrary(samples::sampleLibraryFile());
    dir_.write("CUT.CML", bytes.substr(0, bytes.size() - 3));
    SymbolLibrary library;
    EXPECT_FALSE(ReadSymbolLibraryFile(dir_.path() / "CUT.CML", 2.0f, library, ui_));
    expectOneAccessError((dir_.path() / "CUT.CML").string());
    EXPECT_EQ(library.objectSymbolCount(), 3);
    EXPECT_EQ(library.objectSymbol(0)->elements.at(1).points.at(0), (SymbolPoint{6, -10}));
    EXPECT_EQ(library.constructionSymbolCount(), 1);
    EXPECT_EQ(library.lineTypeCount(), 1);
}

} // namespace
} // namespace tevra::storage
