// The open dialog's list of complete table sets, on real directories.
#include "AppTestSupport.h"
#include "OpenProject.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>

namespace viewer {
namespace {

namespace fs = std::filesystem;

class OpenProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        test::WriteTableSet(test::kParallelRing, (dir.path() / "NET01").string());
    }
    QString Dir() const { return QString::fromStdString(dir.path().string()); }
    void Copy(const std::string& from, const std::string& to) const
    {
        fs::copy_file(dir.path() / from, dir.path() / to);
    }
    tevra::testing::TempDir dir;
};

TEST_F(OpenProjectTest, OnlyCompleteTableSetsAreListed)
{
    // A stray table of another scheme, a short name and a foreign file.
    Copy("NET01pos.dbf", "OTHERpos.dbf");
    Copy("NET01tk.dbf", "tk.dbf");
    Copy("NET01oid.dbf", "NET03oid.txt");
    EXPECT_EQ(ListCompleteSchemes(Dir()), QStringList{"NET01"});
    EXPECT_TRUE(IsCompleteProject(Dir() + "/", "NET01"));
    EXPECT_FALSE(IsCompleteProject(Dir() + "/", "OTHER"));
}

TEST_F(OpenProjectTest, TableNamesInAnyLetterCaseMakeASet)
{
    for (const char* suffix : kCompleteSetSuffixes) {
        Copy(std::string("NET01") + suffix, "NET00" + QString(suffix).toUpper().toStdString());
    }
    // Nine of ten tables: not listed.
    for (const char* suffix : kCompleteSetSuffixes) {
        if (std::string(suffix) != "ctp.dbf")
            Copy(std::string("NET01") + suffix, std::string("NET02") + suffix);
    }
    EXPECT_EQ(ListCompleteSchemes(Dir()), (QStringList{"NET00", "NET01"}));
}

TEST_F(OpenProjectTest, DialogListsTheSchemesAndOkNeedsAChoice)
{
    Copy("NET01pos.dbf", "OTHERpos.dbf");
    TOpenProject dialog;
    EXPECT_EQ(dialog.windowTitle(), "Открыть схему");
    dialog.SetDirectory(Dir());
    EXPECT_TRUE(dialog.CurrentDirectory().endsWith('/'));
    EXPECT_EQ(dialog.Candidates(), QStringList{"NET01"});

    dialog.open();
    dialog.OkButton()->click();
    EXPECT_TRUE(dialog.isVisible()) << "OK without a chosen scheme does not close the dialog";
    EXPECT_TRUE(dialog.Result().isEmpty());

    dialog.SelectCandidate(0);
    EXPECT_EQ(dialog.Result(), Dir() + "/NET01");
    dialog.OkButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    dialog.SetDirectory(QString::fromStdString((dir.path() / "..").string()));
    EXPECT_FALSE(dialog.Candidates().contains("NET01"));
}

} // namespace
} // namespace viewer
