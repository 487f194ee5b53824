// A scheme is open in at most one window of the editor, through the real windows: "Сохранить
// как.." of the demo onto a scheme open in another window is refused with a message naming it,
// however the path spells it, and leaves both folders byte for byte (the other scheme's tables,
// read back with python3-dbfread, hold none of the demo's records); once that window is closed
// the same save goes through. Opening a scheme that is open shows its window instead of a second
// one, by every way of opening. A new scheme, a fragment and a DOS import onto a scheme open in
// another window are refused the same way.
#include "DemoWindowFixture.h"

#include "editor/common/Paths.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <fstream>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using namespace tevra::model;

class OneWindowPerSchemeTest : public testing::DemoWindowFixture {
protected:
    // Another scheme made with "Создать" in `folder` and saved there, its window left open.
    TfrmEdMain* openOtherScheme(const fs::path& folder)
    {
        TfrmEdMain* other = createScheme(folder);
        if (other != nullptr)
            window->action("acStdSave")->trigger();
        return other;
    }
    void activate(TfrmEdMain* editorWindow)
    {
        window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(editorWindow->parentWidget()));
        QApplication::processEvents();
    }
    // The save dialog answers `path`.
    void saveDialogAnswers(const std::string& path)
    {
        window->saveFileDialog = [path](const QString&, const QString&, const QString&) -> std::optional<std::string> {
            return path;
        };
    }
    // The demo chamber's record as the table `table` of the other scheme holds it (empty when it
    // holds none), read by python3-dbfread.
    std::map<std::string, std::string> chamberIn(const fs::path& table)
    {
        DEntity* chamber = object("ТК-1");
        EXPECT_NE(chamber, nullptr);
        return chamber ? readRecord(table, chamber->entityId()) : std::map<std::string, std::string>{};
    }
    // The one message shown is the refusal of `what` onto the scheme `schemeFile`.
    void expectRefusal(const std::string& caption, const std::string& what, const std::string& schemeFile)
    {
        ASSERT_EQ(ui.shown().size(), 1u) << "no question before the refusal";
        EXPECT_EQ(ui.shown()[0].caption, caption);
        EXPECT_EQ(ui.shown()[0].text, what + "\nСхема " + ChangeExtToWgrf(schemeFile) + " открыта в другом окне");
    }
};

TEST_F(OneWindowPerSchemeTest, SaveAsOntoASchemeOpenInAnotherWindowIsRefused)
{
    TfrmEdMain* other = openOtherScheme(dir.path() / "other");
    ASSERT_NE(other, nullptr) << firstMessage();
    const fs::path otherFile = other->SchemeFilePath();
    const fs::path folder = otherFile.parent_path();
    const std::string name = otherFile.filename().string(); // "Cхема1.wgrf", its first letter Latin
    ASSERT_EQ(name.front(), 'C');
    const fs::path otherChambers = folder / (otherFile.stem().string() + "tk.dbf");
    ASSERT_TRUE(fs::exists(otherChambers));
    const auto otherBefore = folderFiles(folder);
    const auto demoBefore = folderFiles(demoDir());
    const std::string demoFile = editor->FileName;

    // The same scheme however the path names it: as it is, through "." and "..", and with its
    // Latin first letter in lower case (its tables are found in any letter case).
    const std::string spellings[] = {otherFile.string(), (folder / "." / name).string(),
                                     (folder / ".." / "other" / name).string(),
                                     (folder / ("c" + name.substr(1))).string()};
    for (const std::string& spelling : spellings) {
        SCOPED_TRACE(spelling);
        activate(editor);
        ui.clear();
        saveDialogAnswers(spelling);
        window->menuItem("mnSaveAs")->trigger();
        expectRefusal("Сохранение схемы", "Сохранение невозможно.", spelling);
        EXPECT_EQ(editor->FileName, demoFile);
        EXPECT_EQ(window->EditorWindows().size(), 2u);
    }
    EXPECT_TRUE(folderFiles(folder) == otherBefore) << "the other scheme's folder changed";
    EXPECT_TRUE(folderFiles(demoDir()) == demoBefore) << "the demo's folder changed";
    EXPECT_TRUE(chamberIn(otherChambers).empty()) << "a demo record in the other scheme's table";

    // With the other window closed the save goes through: asked, then the demo's records there.
    qobject_cast<QMdiSubWindow*>(other->parentWidget())->close();
    QApplication::processEvents();
    ASSERT_EQ(window->EditorWindows().size(), 1u);
    activate(editor);
    ui.clear();
    ui.answerNext(MessageAnswer::Yes); // "Схема ... уже существует. Перезаписать её?"
    saveDialogAnswers(otherFile.string());
    window->menuItem("mnSaveAs")->trigger();
    ASSERT_EQ(ui.shown().size(), 1u) << firstMessage();
    EXPECT_EQ(ui.shown()[0].text.rfind("Схема " + otherFile.string() + " уже существует", 0), 0u) << firstMessage();
    EXPECT_EQ(editor->FileName, otherFile.string());
    EXPECT_EQ(chamberIn(otherChambers)["NAIM"], "ТК-1");
}

TEST_F(OneWindowPerSchemeTest, OpeningAnOpenSchemeShowsItsWindow)
{
    TfrmEdMain* other = openOtherScheme(dir.path() / "other");
    ASSERT_NE(other, nullptr) << firstMessage();
    const std::string demoFile = (demoDir() / "DEMO.wgrf").string();
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    const Way ways[] = {
        {"Открыть",
         [&] {
             window->openFileDialog = [&](const QString&, const QString&) -> std::optional<std::string> {
                 return demoFile;
             };
             window->menuItem("mnOpenScheme")->trigger();
         }},
        // The scheme list, the command line and the launcher open by the path without extension.
        {"by path", [&] { window->OpenSchemePath((demoDir() / "." / "DEMO").string()); }},
        {"by the window message", [&] { window->HandleOpenSchemePathMessage(demoFile); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        activate(other);
        ui.clear();
        way.open();
        EXPECT_EQ(window->EditorWindows().size(), 2u) << "no second window of the demo";
        EXPECT_EQ(window->ActiveEditorWindow(), editor) << "the demo's window shown";
        EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    }
}

TEST_F(OneWindowPerSchemeTest, ANewSchemeAFragmentAndADosImportOntoAnOpenSchemeAreRefused)
{
    // A new scheme not yet saved holds its name and its tables already.
    TfrmEdMain* fresh = createScheme(dir.path() / "new");
    ASSERT_NE(fresh, nullptr) << firstMessage();
    const fs::path freshFile = fresh->SchemeFilePath();
    const auto freshBefore = folderFiles(freshFile.parent_path());
    ui.clear();
    createScheme(dir.path() / "new"); // proposes the same name again: the file is not there yet
    expectRefusal("Новая схема", "Создание невозможно.", freshFile.string());
    EXPECT_EQ(window->EditorWindows().size(), 2u);
    EXPECT_TRUE(folderFiles(freshFile.parent_path()) == freshBefore) << "the new scheme's tables changed";

    // The demo's selection saved as a fragment onto the new scheme's file.
    activate(editor);
    selectAll();
    ui.clear();
    saveDialogAnswers(freshFile.string());
    window->action("acStdSaveFragment")->trigger();
    expectRefusal("Сохранить фрагмент", "Сохранение фрагмента невозможно.", freshFile.string());
    EXPECT_TRUE(folderFiles(freshFile.parent_path()) == freshBefore) << "the new scheme's folder changed";

    // A DOS scheme imported from the new scheme's window, which would become the demo.
    const fs::path dosFile = demoDir() / "DEMO001.grf";
    std::ofstream(dosFile, std::ios::binary) << "a DOS scheme";
    const auto demoBefore = folderFiles(demoDir());
    activate(fresh);
    ui.clear();
    window->openFileDialog = [&](const QString&, const QString&) -> std::optional<std::string> {
        return dosFile.string();
    };
    window->menuItem("popImportDOS")->trigger();
    expectRefusal("Импорт", "Импорт невозможен.", (demoDir() / "DEMO.wgrf").string());
    EXPECT_EQ(window->EditorWindows().size(), 2u);
    EXPECT_TRUE(folderFiles(demoDir()) == demoBefore) << "the demo's folder changed";
}

} // namespace
} // namespace tevra::app
