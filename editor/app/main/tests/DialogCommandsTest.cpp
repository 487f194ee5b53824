// The main window's dialog commands with scripted dialogs: a new scheme in a chosen folder with its
// library's insertion menus, the about box, the tool bars, choosing a scheme from the product's
// list and saving the selection into it as a new catalogue scheme.
#include "AppTestSupport.h"

#include "editor/model/objects/Pipe.h"

#include "editor/app/dialogs/NewSchemeDialog.h"
#include "editor/app/dialogs/SchemeList.h"
#include "editor/app/dialogs/SchemeListDialogs.h"
#include "editor/app/dialogs/ToolBarsDialog.h"
#include "editor/exchange/schemefile/SchemeFile.h"
#include "product/schemalib/schema.h"
#include "product/tablewriter/schema_table.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

#include <filesystem>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using testing::MainWindowFixture;

class DialogCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The product directory: the library, the catalogues and the table templates of new schemes.
        fs::copy(fs::path(TEVRA_BINARY_DIR) / "product", dir.path(), fs::copy_options::recursive);
        SetTevraDir(dir.path().string() + "/");
        // Each dialog the window runs is recorded by its window title and then handed to the
        // test's script. With no script set, the dialog counts as refused, so a command that opens
        // one goes on as if it were cancelled.
        window->runDialog = [this](QDialog& dialog) {
            shownDialogs.push_back(dialog.windowTitle().toStdString());
            return script ? script(dialog) : false;
        };
    }
    // Creates the scheme list table "objects" in the copied product directory, using the built-in
    // schema's layout. It adds one record per code, whose FILENAME is the code and whose COMMENT
    // is the code with a word in front.
    void makeSchemeList(const std::vector<std::string>& codes)
    {
        // The table is looked up in the built-in schema and dereferenced, so the schema must
        // define "objects".
        const schema::Table& layout = *schema::Schema::builtin().find("objects");
        auto table = product::create_table(layout, (dir.path() / "objects").string(), false);
        for (const std::string& code : codes)
            product::append_record(*table, layout, {{"FILENAME", code}, {"COMMENT", "Схема " + code}}, false, "row");
    }
    // Set by each test. It gets the dialog as a plain QDialog, casts it to the concrete dialog
    // class it expects, and returns whether the dialog counts as accepted.
    std::function<bool(QDialog&)> script;
    std::vector<std::string> shownDialogs;
};

TEST_F(DialogCommandsTest, NewSchemeInTheChosenFolderWithItsLibrary)
{
    fs::create_directory(dir.path() / "nets");
    // The script chooses the folder and the library, then clicks OK. It reports acceptance only if
    // the click really accepted the dialog, so a refused OK would make the command see a cancel.
    script = [&](QDialog& d) {
        auto& dialog = static_cast<TfrmNewSchemeDlg&>(d);
        EXPECT_EQ(dialog.Edit1()->text(), QStringLiteral("Cхема1"));
        dialog.SetDirectory((dir.path() / "nets").string());
        dialog.cmbCmlName()->setCurrentText(QStringLiteral("HEAT.CML"));
        dialog.OkBtn()->click();
        return d.result() == QDialog::Accepted;
    };
    window->menuItem("mnNewScheme")->trigger();
    ASSERT_EQ(window->EditorWindows().size(), 1u);
    TfrmEdMain* created = window->EditorWindows()[0];
    // The window's file name is the chosen folder plus the proposed name, with no extension. The
    // save below writes it with .wgrf added.
    EXPECT_EQ(created->FileName, (dir.path() / "nets" / "Cхема1").string());
    EXPECT_EQ(created->GetLibraryName(), "HEAT.CML");
    ASSERT_NE(created->SymbolLibrary(), nullptr);
    // The Objects insertion menu gets one item per object symbol of the chosen library.
    EXPECT_EQ(created->Insertion().items(InsertionGroup::Objects).size(),
              static_cast<size_t>(created->SymbolLibrary()->objectSymbolCount()));
    // Only the new-scheme dialog was run, so the command opened no other dialog on the way.
    EXPECT_EQ(shownDialogs, std::vector<std::string>{"Новая схема"});

    // Saved where the dialog said.
    created->Changed = 1;
    window->action("acStdSave")->trigger();
    EXPECT_TRUE(fs::exists(dir.path() / "nets" / "Cхема1.wgrf"));

    // A script returning false stands for Cancel. The command then returns null and adds no
    // window.
    script = [](QDialog&) { return false; };
    EXPECT_EQ(window->CommandNewScheme(), nullptr) << "cancelled";
    EXPECT_EQ(window->EditorWindows().size(), 1u);
}

// "Создать" and OK with the product's one library: the library is chosen for the user, and the
// new scheme, not yet saved, has its common data, so its common-data card opens.
TEST_F(DialogCommandsTest, NewSchemeWithTheOnlyLibraryOpensItsCommonDataBeforeASave)
{
    fs::create_directory(dir.path() / "nets");
    QString library;
    // The script leaves the library box alone and only records what it shows, so the check below
    // sees the dialog's own choice.
    script = [&](QDialog& d) {
        auto& dialog = static_cast<TfrmNewSchemeDlg&>(d);
        library = dialog.cmbCmlName()->currentText();
        dialog.SetDirectory((dir.path() / "nets").string());
        dialog.OkBtn()->click();
        return d.result() == QDialog::Accepted;
    };
    window->menuItem("mnNewScheme")->trigger();
    EXPECT_EQ(library, QStringLiteral("HEAT.CML")) << "the only library is chosen";
    EXPECT_TRUE(ui.shown().empty()) << ui.shown()[0].text;
    ASSERT_EQ(window->EditorWindows().size(), 1u);
    TfrmEdMain* created = window->EditorWindows()[0];
    EXPECT_EQ(created->GetLibraryName(), "HEAT.CML");

    std::string card;
    // The zero-delay timer fires inside the modal loop that the common-data action starts. It
    // records the class of the active modal widget and closes it, so that trigger returns instead
    // of waiting for a user.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            card = modal->metaObject()->className();
            modal->close();
        }
    });
    window->UpdateActions();
    window->action("acDataCommon")->trigger();
    // Runs events still pending, so the timer has run even if the card did not start a modal loop
    // of its own.
    QApplication::processEvents();
    EXPECT_TRUE(ui.shown().empty()) << ui.shown()[0].text;
    // Qt's className is the fully qualified C++ class name, namespaces included.
    EXPECT_EQ(card, "tevra::cards::TfrmCardOID");
}

TEST_F(DialogCommandsTest, NewSchemeClosedUnsavedLeavesNoTableFiles)
{
    fs::create_directory(dir.path() / "nets");
    // Lists the file names in the new scheme's folder, in directory-iteration order.
    auto tableFiles = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path() / "nets"))
            names.push_back(entry.path().filename().string());
        return names;
    };
    script = [&](QDialog& d) {
        auto& dialog = static_cast<TfrmNewSchemeDlg&>(d);
        dialog.SetDirectory((dir.path() / "nets").string());
        dialog.cmbCmlName()->setCurrentText(QStringLiteral("HEAT.CML"));
        dialog.OkBtn()->click();
        return d.result() == QDialog::Accepted;
    };
    // The command is called directly. It returns the new editor window, or null when the dialog is
    // cancelled.
    TfrmEdMain* created = window->CommandNewScheme();
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(tableFiles().empty()) << "the new scheme's tables are made in its folder";
    created->Changed = 1;
    // Closing the changed scheme asks whether to save it. The scripted No closes it without
    // saving.
    ui.answerNext(MessageAnswer::No);
    window->menuItem("mnCloseScheme")->trigger();
    // The closed window is deleted later, and its tables released with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->EditorWindows().empty());
    EXPECT_EQ(tableFiles(), std::vector<std::string>{}) << "no table file of the unsaved scheme is left";
}

TEST_F(DialogCommandsTest, AboutAndToolBars)
{
    window->menuItem("mnAbout")->trigger();
    // The about box also goes through runDialog. With no script it just returns false, so only its
    // title is checked.
    EXPECT_EQ(shownDialogs.back(), "О программе");

    window->show();
    script = [](QDialog& d) {
        auto& dialog = static_cast<TfrmSetToolBars&>(d);
        // The tool bar list shows seven entries.
        EXPECT_EQ(dialog.clbToolBars()->count(), 7);
        dialog.clbToolBars()->item(1)->setCheckState(Qt::Unchecked);
        dialog.cbFixToolBars()->setChecked(true);
        // Returning true acts as OK, so the window applies the unchecked entry and the fixing box.
        return true;
    };
    window->menuItem("mnSetToolBars")->trigger();
    EXPECT_EQ(shownDialogs.back(), "Панели инструментов");
    EXPECT_TRUE(window->ToolBars()[2]->isHidden()) << "item 1 is tool bar 2";
    EXPECT_TRUE(window->BarsFixed());
}

TEST_F(DialogCommandsTest, ChooseASchemeOpensItsPath)
{
    makeSchemeList({"DEMO1"});
    // Accepting at once takes the list's only entry, DEMO1. No scheme file exists under
    // Project/DEMO1, so one message reports the missing path.
    script = [](QDialog&) { return true; };
    window->action("acTevraOpen")->trigger();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Схема " + dir.path().string() + "/Project/DEMO1/DEMO1.wgrf не существует");
}

TEST_F(DialogCommandsTest, SaveFragmentIntoTheList)
{
    makeSchemeList({"DEMO1"});
    // A scheme window with its drawing. Everything visible is selected as the fragment.
    TfrmEdMain* editor = addSchemeWindow();
    editor->Shape().SelectAllVisible();
    script = [](QDialog& d) {
        auto& dialog = static_cast<TfrmSave_Fragment&>(d);
        // The file name kv is stored as the code KV___, upper-cased with underscores after it. The
        // fragment goes to Project/KV___/KV___.wgrf, as checked below.
        dialog.edFileName()->setText(QStringLiteral("kv"));
        dialog.edComment()->setText(QStringLiteral("Квартал"));
        dialog.btnOK()->click();
        return d.result() == QDialog::Accepted;
    };
    window->CommandSaveFragmentToList();
    EXPECT_TRUE(ui.shown().empty()) << (ui.shown().empty() ? "" : ui.shown()[0].text);
    const fs::path file = dir.path() / "Project" / "KV___" / "KV___.wgrf";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NO_THROW(exchange::ReadSchemeFileHead(file.string())) << "a scheme file of its own";
    // The list now holds the original DEMO1 and, last, the new entry with the comment from the
    // dialog.
    const auto entries = ReadSchemeList(dir.path().string());
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ(entries->back().code, "KV___");
    EXPECT_EQ(entries->back().comment, "Квартал");
}

// Save, "Сохранить как.." and "Сохранить фрагмент.." ask the save dialog for the path.
TEST_F(DialogCommandsTest, SaveAsAndSaveFragmentGoThroughTheSaveDialog)
{
    TfrmEdMain* editor = addSchemeWindow();
    struct Asked {
        std::string title, fileName;
    };
    std::vector<Asked> asked;
    fs::path answer;
    // Stands in for the file dialog. It records the title and the proposed name, then returns the
    // path in answer; an empty optional means cancel.
    window->saveFileDialog = [&](const QString& title, const QString& fileName, const QString&) {
        asked.push_back({title.toStdString(), fileName.toStdString()});
        return std::optional<std::string>(answer.string());
    };

    // A window that never had a file is saved under the name the dialog gives.
    ASSERT_EQ(editor->windowTitle(), QStringLiteral("Новая схема"));
    answer = dir.path() / "first.wgrf";
    window->action("acStdSave")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Сохранить как..");
    EXPECT_EQ(asked[0].fileName, "Новая схема") << "the window's caption is proposed";
    EXPECT_TRUE(fs::exists(answer));

    window->SchemeMenuOpen();
    answer = dir.path() / "second.wgrf";
    window->menuItem("mnSaveAs")->trigger();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].title, "Сохранить как..");
    EXPECT_TRUE(fs::exists(answer));

    editor->Shape().SelectAllVisible();
    // Refreshes the actions after the selection changes, before the fragment action is triggered.
    window->UpdateActions();
    answer = dir.path() / "piece.wgrf";
    window->action("acStdSaveFragment")->trigger();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].title, "Сохранить фрагмент..");
    EXPECT_EQ(asked[2].fileName, "") << "no name is proposed for a fragment";
    EXPECT_TRUE(ui.shown().empty()) << (ui.shown().empty() ? "" : ui.shown()[0].text);
    EXPECT_NO_THROW(exchange::ReadSchemeFileHead((dir.path() / "piece.wgrf").string()));

    // A path the fragment cannot be written to is reported with the path.
    answer = dir.path() / "no such folder" / "piece.wgrf";
    window->action("acStdSaveFragment")->trigger();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Сохранить фрагмент");
    EXPECT_EQ(ui.shown()[0].text, "Сохранение фрагмента невозможно.\nОшибка сохранения файла " + answer.string());
    EXPECT_FALSE(fs::exists(answer));

    // Cancelling the dialog saves nothing.
    const size_t filesBefore = std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());
    window->saveFileDialog = [](const QString&, const QString&, const QString&) {
        return std::optional<std::string>();
    };
    window->action("acStdSaveFragment")->trigger();
    window->menuItem("mnSaveAs")->trigger();
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator())),
              filesBefore);
}

TEST_F(DialogCommandsTest, SectionLengthKeyOpensTheDialogOfTheSelectedSection)
{
    // An empty scheme, so only the entities added here can be selected.
    TfrmEdMain* editor = addSchemeWindow(false);
    testing::addPolyline<model::DPolyline>(editor->Shape(),
                                           testing::polylineParams(model::kKindPolyline, {{0, 0}, {1000, 0}}, 0xFF));
    // The indexes and the visible set are rebuilt after each addition, so selection and the key
    // handler see the new entity.
    editor->Shape().RebuildIndexes();
    editor->Shape().UpdateVisible();
    editor->Shape().SelectAllVisible();
    // 'L' is the section-length key. On a selection holding only a plain polyline it opens
    // nothing.
    editor->FormKeyDown('L', 0);
    EXPECT_TRUE(shownDialogs.empty()) << "a polyline is no pipe section";

    editor->Shape().ClearSelection();
    // A pipe from (0, 5000) to (2500, 5000), so the section is 2 500 world units long.
    auto& section = testing::addPolyline<model::DPipe>(
        editor->Shape(), testing::polylineParams(model::kKindPipe, {{0, 5000}, {2500, 5000}}, 0xFF));
    editor->Shape().RebuildIndexes();
    editor->Shape().UpdateVisible();
    section.SetSelected(editor->Shape(), true);
    QString length;
    script = [&](QDialog& d) {
        // The script reads the length field of the section dialog, then cancels.
        length = d.findChild<QLineEdit*>(QStringLiteral("edLength"))->text();
        return false;
    };
    editor->FormKeyDown('L', 0);
    ASSERT_EQ(shownDialogs.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks that the title begins with
    // the section prefix.
    EXPECT_EQ(shownDialogs[0].rfind("Участок - [", 0), 0u);
    // 2 500 world units show as 2.5, one thousandth, the same scale the status bar uses for
    // metres.
    EXPECT_EQ(length, QStringLiteral("2.5"));
}

} // namespace
} // namespace tevra::app
