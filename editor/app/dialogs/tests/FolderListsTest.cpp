// The drive and folder lists of the new-scheme dialog on a small folder tree: which entries are
// listed for a folder, which drive holds a path, and walking the folders as a user does (Enter
// and double click on an entry, choosing a drive), the scheme path following the listed folder.
#include "editor/app/dialogs/DirectoryListBox.h"
#include "editor/app/dialogs/DriveComboBox.h"
#include "editor/app/dialogs/NewSchemeDialog.h"

#include "editor/app/main/tests/AppTestSupport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <filesystem>
#include <fstream>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;

class FolderListsTest : public testing::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        root = dir.path().string();
        for (const char* folder : {"a/b/c", "a/B2", "a/.hidden", "a/Дом", "z"})
            fs::create_directories(dir.path() / folder);
        std::ofstream(dir.path() / "a" / "file.wgrf") << "x";
    }
    static std::vector<std::string> captions(const std::vector<DirectoryEntry>& entries)
    {
        std::vector<std::string> result;
        for (const DirectoryEntry& entry : entries)
            result.push_back(entry.caption + (entry.open ? "+" : "") + "@" + std::to_string(entry.depth));
        return result;
    }
    static int rowOf(const DirectoryListBox& list, const std::string& caption)
    {
        for (size_t i = 0; i < list.Entries().size(); ++i)
            if (list.Entries()[i].caption == caption)
                return static_cast<int>(i);
        ADD_FAILURE() << caption;
        return -1;
    }
    static void pressEnterOn(DirectoryListBox& list, int row)
    {
        list.setCurrentRow(row);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&list, &press);
    }
    static void doubleClick(DirectoryListBox& list, int row)
    {
        const QPoint at = list.visualItemRect(list.item(row)).center();
        QWidget* target = list.viewport();
        const QPointF global = target->mapToGlobal(QPointF(at));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        }
    }
    std::string root;
};

TEST_F(FolderListsTest, EntriesFromTheDriveRootDownToTheListedFolderThenItsSubfolders)
{
    struct Case {
        const char* what;
        std::string drive;
        std::string directory;
        std::vector<std::string> expected;
    };
    const std::string top = root; // the temporary folder taken as a drive
    const Case cases[] = {
        {"a folder with sub-folders: hidden ones and files left out, names in order whatever the case",
         top,
         top + "/a",
         {top + "+@0", "a+@1", "b@2", "B2@2", "Дом@2"}},
        {"a deeper folder", top, top + "/a/b", {top + "+@0", "a+@1", "b+@2", "c@3"}},
        {"a folder without sub-folders", top, top + "/a/b/c", {top + "+@0", "a+@1", "b+@2", "c+@3"}},
        {"the drive root itself", top, top, {top + "+@0", "a@1", "z@1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(captions(DirectoryEntries(c.drive, c.directory)), c.expected) << c.what;

    // Every entry opens its own folder; a folder outside the given drive is listed from "/".
    for (const DirectoryEntry& entry : DirectoryEntries(top, top + "/a"))
        EXPECT_TRUE(fs::is_directory(entry.path)) << entry.path;
    const std::vector<DirectoryEntry> fromRoot = DirectoryEntries(top + "/z", top + "/a");
    ASSERT_FALSE(fromRoot.empty());
    EXPECT_EQ(fromRoot.front().path, "/");
    EXPECT_EQ(fromRoot.front().caption, "/");
}

TEST_F(FolderListsTest, TheDriveOfAPathIsItsLongestMountPoint)
{
    const std::vector<std::string> drives = {"/", "/home", "/home/user", "/ho", "/mnt/usb"};
    const std::pair<const char*, const char*> cases[] = {
        {"/home/user/net", "/home/user"},
        {"/home/user", "/home/user"},
        {"/home", "/home"},
        {"/homework", "/"},
        {"/ho/x", "/ho"},
        {"/mnt", "/"},
        {"/mnt/usb/a/b", "/mnt/usb"},
        {"/", "/"},
    };
    for (const auto& [path, drive] : cases)
        EXPECT_EQ(DriveOfPath(drives, path), drive) << path;

    const std::vector<std::string> mounted = MountedDrives();
    ASSERT_FALSE(mounted.empty());
    EXPECT_EQ(mounted.front(), "/");
    for (const std::string& drive : mounted) {
        EXPECT_TRUE(fs::is_directory(drive)) << drive;
        EXPECT_EQ(std::count(mounted.begin(), mounted.end(), drive), 1) << drive;
    }
}

TEST_F(FolderListsTest, TheUserWalksTheFoldersAndTheSchemeGoesWhereTheListStands)
{
    TfrmNewSchemeDlg dialog;
    dialog.DriveComboBox1()->SetDrives({"/", root});
    dialog.resize(500, 500);
    dialog.show();
    dialog.Edit1()->setText(QStringLiteral("plan"));
    dialog.SetDirectory(root + "/a");
    DirectoryListBox& list = *dialog.DirectoryListBox1();
    EXPECT_EQ(dialog.DriveComboBox1()->Drive(), root);
    EXPECT_EQ(list.currentRow(), rowOf(list, "a")) << "the listed folder is the current entry";
    EXPECT_EQ(dialog.DirectoryPath()->text().toStdString(), root + "/a");

    // Down by Enter, down again by a double click, then up to the drive root by Enter.
    pressEnterOn(list, rowOf(list, "b"));
    EXPECT_EQ(dialog.Directory(), root + "/a/b");
    EXPECT_EQ(dialog.SchemePath(), root + "/a/b/plan.wgrf");
    doubleClick(list, rowOf(list, "c"));
    EXPECT_EQ(dialog.Directory(), root + "/a/b/c");
    EXPECT_EQ(dialog.DirectoryPath()->text().toStdString(), root + "/a/b/c");
    dialog.adjustSize();
    dialog.grab().toImage().save(testing::testOutputPath(QStringLiteral("dialog_new_scheme_folders.png")));
    pressEnterOn(list, 0);
    EXPECT_EQ(dialog.Directory(), root);
    EXPECT_EQ(dialog.SchemePath(), root + "/plan.wgrf");

    // Another drive lists its root; the drive list follows a folder set from outside.
    emit dialog.DriveComboBox1()->activated(0);
    EXPECT_EQ(dialog.Directory(), "/");
    EXPECT_EQ(list.Entries().front().caption, "/");
    EXPECT_EQ(dialog.SchemePath(), "/plan.wgrf");
    dialog.SetDirectory(root + "/z");
    EXPECT_EQ(dialog.DriveComboBox1()->Drive(), root);

    // A folder that is gone lists the nearest one above it.
    dialog.SetDirectory(root + "/a/gone/deeper");
    EXPECT_EQ(dialog.Directory(), root + "/a");

    // "Создать директорию" makes the folder in the listed one and lists it.
    dialog.Edit1()->setText(QStringLiteral("new"));
    dialog.Button1Click();
    EXPECT_TRUE(fs::is_directory(fs::path(root) / "a" / "new"));
    EXPECT_EQ(dialog.Directory(), root + "/a/new");
    EXPECT_EQ(list.Entries()[static_cast<size_t>(list.currentRow())].path, root + "/a/new");
}

} // namespace
} // namespace tevra::app
