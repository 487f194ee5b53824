// Filling the library list from a program directory of our own.
#include "editor/common/LibraryList.h"
#include "editor/common/ProgramDir.h"
#include "tools/testsupport/TempDir.h"

#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace tevra {
namespace {

// The box records what FillLibraryList does to it; items start with a stale entry and selected
// starts at -2, so a test can see that the box was cleared and that an index was chosen.
class RecordingBox : public LibraryListBox {
public:
    void clear() override
    {
        items.clear();
        ++clears;
    }
    void addItem(const std::string& name) override { items.push_back(name); }
    void setSelectedIndex(int index) override { selected = index; }

    std::vector<std::string> items = {"stale entry"};
    int selected = -2;
    int clears = 0;
};

class LibraryListTest : public ::testing::Test {
protected:
    // Each test reads the library list from its own temporary folder; the empty path in TearDown
    // puts the default program directory back for later tests.
    void SetUp() override { SetProgramDir(dir_.path()); }
    void TearDown() override { SetProgramDir({}); }
    testing::TempDir dir_;
    ScriptedUiServices ui_;
    RecordingBox box_;
};

// Only regular files whose extension is .cml in any letter case are listed, so notes.txt,
// old.cml.bak and the directory dir.cml are left out; the files keep their own spelling, index 1
// is the second entry, and no message is shown.
TEST_F(LibraryListTest, TwoOrMoreLibrariesSelectTheSecond)
{
    dir_.write("HEAT.CML", "x");
    dir_.write("water.cml", "x");
    dir_.write("Gas.Cml", "x");
    dir_.write("notes.txt", "x");
    dir_.write("old.cml.bak", "x");
    std::filesystem::create_directory(dir_.path() / "dir.cml");
    FillLibraryList(box_, ui_);
    // The box is cleared exactly once, which removes the stale entry before the libraries are
    // added.
    EXPECT_EQ(box_.clears, 1);
    EXPECT_EQ(box_.items, (std::vector<std::string>{"Gas.Cml", "HEAT.CML", "water.cml"}));
    EXPECT_EQ(box_.selected, 1);
    EXPECT_TRUE(ui_.shown().empty());
}

// The only library is chosen: a dialog's OK then names it instead of no library at all.
TEST_F(LibraryListTest, OneLibraryIsChosen)
{
    dir_.write("HEAT.CML", "x");
    FillLibraryList(box_, ui_);
    EXPECT_EQ(box_.items, std::vector<std::string>{"HEAT.CML"});
    EXPECT_EQ(box_.selected, 0);
}

TEST_F(LibraryListTest, NoLibraryShowsTheErrorAndLeavesTheBoxEmpty)
{
    dir_.write("readme.txt", "x");
    FillLibraryList(box_, ui_);
    EXPECT_TRUE(box_.items.empty());
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(ui_.shown()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(ui_.shown()[0].text, "Библиотека " + dir_.path().string() + "/*.cml отсутствует");
}

// Without a services argument, FillLibraryList uses the services installed by ScopedUiServices;
// the single message shown (the folder holds no library) proves that the scripted services were
// reached.
TEST_F(LibraryListTest, WithoutExplicitServicesTheCurrentOnesAreUsed)
{
    ScopedUiServices install(ui_);
    FillLibraryList(box_);
    EXPECT_EQ(ui_.shown().size(), 1u);
}

} // namespace
} // namespace tevra

namespace tevra {
namespace {

// FindLibraryFile matches a bare name against the files of the given folder, ignoring letter case,
// and returns the file's own spelling; directories, empty and dot names, paths with either slash,
// a way out to the parent folder and a name with a zero byte in it find nothing.
TEST(FindLibraryFileTest, FindsTheLibraryInAnyLetterCaseAndNothingElse)
{
    testing::TempDir dir;
    dir.write("HEAT.CML", "x");
    dir.write("water.cml", "x");
    std::filesystem::create_directory(dir.path() / "DIR.CML");
    std::filesystem::create_directory(dir.path() / "sub");
    dir.write("sub/INNER.CML", "x");
    struct Case {
        std::string name;  // ANSI, as a scheme file's head holds it
        std::string found; // the file's own name, "" for none
    };
    const std::vector<Case> cases = {
        {"HEAT.CML", "HEAT.CML"},
        {"heat.cml", "HEAT.CML"},
        {"Heat.Cml", "HEAT.CML"},
        {"WATER.CML", "water.cml"},
        {"water.cml", "water.cml"},
        {"gas.cml", ""},
        {"DIR.CML", ""}, // a directory is no library
        {"", ""},
        {".", ""},
        {"..", ""},
        {"sub/INNER.CML", ""},
        {"sub\\INNER.CML", ""},
        {"../HEAT.CML", ""}, // outside the program directory
        {std::string("HEAT.CML\0x", 10), ""},
    };
    for (const Case& c : cases) {
        const std::optional<std::filesystem::path> found = FindLibraryFile(dir.path(), c.name);
        if (c.found.empty()) {
            EXPECT_FALSE(found.has_value()) << c.name;
        } else {
            ASSERT_TRUE(found.has_value()) << c.name;
            // The path found joins the folder and the name as the file system spells it, so
            // heat.cml gives HEAT.CML.
            EXPECT_EQ(*found, dir.path() / c.found) << c.name;
        }
    }
}

} // namespace
} // namespace tevra
