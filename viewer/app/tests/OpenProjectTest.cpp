// The open dialog's list of complete table sets, on real directories.
#include "AppTestSupport.h"
#include "OpenProject.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QScrollBar>
#include <QFileSystemModel>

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
    for (std::string_view stem : kCompleteSetSuffixes) {
        const std::string suffix = std::string(stem) + ".dbf";
        Copy("NET01" + suffix, "NET00" + QString::fromStdString(suffix).toUpper().toStdString());
    }
    // Nine of ten tables: not listed.
    for (std::string_view stem : kCompleteSetSuffixes) {
        const std::string suffix = std::string(stem) + ".dbf";
        if (suffix != "ctp.dbf")
            Copy("NET01" + suffix, "NET02" + suffix);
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

// The tree reads folders in the background; once the folders down to the
// starting directory have loaded, the tree stands opened down to it with it
// in view, not at "/" with everything closed.
TEST_F(OpenProjectTest, TheTreeOpensDownToTheStartingDirectoryAndShowsIt)
{
    // Folders enough that the tree must scroll: the starting directory is
    // not among the rows shown first.
    const fs::path deep = dir.path() / "Мои схемы" / "a b" / "c" / "Схема 1";
    fs::create_directories(deep);
    for (int i = 0; i < 40; ++i) {
        fs::create_directory(dir.path() / ("Папка " + std::to_string(i)));
        fs::create_directory(deep.parent_path() / ("Другая " + std::to_string(i)));
    }
    const QString start = QString::fromStdString(deep.string());
    TOpenProject dialog(nullptr, start);
    dialog.show();
    QTreeView& tree = *dialog.DirectoryList();
    const auto shown = [&tree, &start] {
        const QModelIndex current = tree.currentIndex();
        const auto* model = static_cast<const QFileSystemModel*>(tree.model());
        if (!current.isValid() || model->filePath(current) != start)
            return false;
        const QRect rect = tree.visualRect(current);
        return !rect.isEmpty() && tree.viewport()->rect().contains(rect.center());
    };
    // Generous waits: a busy machine reads folders slowly. The test looks
    // once the folders have loaded and the tree has sorted them ("Другая …"
    // before "Схема 1"): rows that arrive later move the starting directory
    // down, out of a view scrolled to it too early.
    auto* model = static_cast<QFileSystemModel*>(tree.model());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->index(start).row() == 40; }, 60000));
    EXPECT_TRUE(QTest::qWaitFor(shown, 60000)) << "the starting directory is not in view";
    for (QModelIndex up = tree.currentIndex().parent(); up.isValid(); up = up.parent())
        EXPECT_TRUE(tree.isExpanded(up)) << up.data().toString().toStdString();

    // Rows moved again (the folders sorted the other way) bring it back into view...
    QScrollBar& scroll = *tree.verticalScrollBar();
    scroll.setValue(0);
    model->sort(0, Qt::DescendingOrder);
    EXPECT_TRUE(shown());
    // ...until the engineer scrolls the tree: then the view stays where they put it.
    scroll.triggerAction(QAbstractSlider::SliderToMinimum);
    ASSERT_EQ(scroll.value(), 0);
    model->sort(0, Qt::AscendingOrder);
    EXPECT_EQ(scroll.value(), 0);
}

} // namespace
} // namespace viewer
