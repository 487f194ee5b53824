// "Сохранить как.." over another scheme's table set through the real window: right after the save
// the entity table of the set holds the saved scheme's objects, so that "Поиск" finds them (by
// all objects and by kind) and a name of the saved scheme no longer counts as free there. And an
// interrupted save's staging files beside a scheme are gone once the real open command opens it.
#include "DemoWindowFixture.h"

#include "editor/data/tables/ObjectNames.h"
#include "editor/data/tables/ProgramTableCache.h"
#include "editor/data/journal/SaveJournal.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <QMdiSubWindow>

#include <algorithm>
#include <fstream>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using namespace tevra::model;
using testing::DemoWindowFixture;
using testing::oem;

class SaveOverAnotherSchemeTest : public DemoWindowFixture {
protected:
    // Another scheme, made with "Создать" in `folder` and saved there, its window closed: its
    // path.
    fs::path savedOtherScheme(const fs::path& folder)
    {
        TfrmEdMain* other = createScheme(folder);
        if (other == nullptr)
            return {};
        window->action("acStdSave")->trigger();
        const fs::path path = other->FileName;
        qobject_cast<QMdiSubWindow*>(other->parentWidget())->close();
        window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(editor->parentWidget()));
        return path;
    }
};

TEST_F(SaveOverAnotherSchemeTest, TheSavedSchemesObjectsAreFoundRightAfterTheSave)
{
    const fs::path other = savedOtherScheme(dir.path() / "other");
    ASSERT_FALSE(other.empty()) << firstMessage();
    ASSERT_EQ(window->ActiveEditorWindow(), editor);
    ui.clear();
    ui.answerNext(MessageAnswer::Yes); // "Схема ... уже существует. Перезаписать её?"
    window->saveFileDialog = [&](const QString&, const QString&, const QString&) -> std::optional<std::string> {
        return other.string();
    };
    window->menuItem("mnSaveAs")->trigger();
    ASSERT_EQ(ui.shown().size(), 1u) << "the overwrite question, and no box";
    ASSERT_EQ(editor->FileName, other.string());

    DEntity* wanted = object("Дом-6");
    ASSERT_NE(wanted, nullptr);
    QAction* consumers = nullptr;
    for (QAction* item : editor->menu("mnSearch")->actions())
        if (item->text() == QStringLiteral("Абонент"))
            consumers = item;
    ASSERT_NE(consumers, nullptr);
    for (QAction* search : {editor->menuItem("mnSearchNaim"), consumers}) {
        SCOPED_TRACE(search->text().toStdString());
        editor->Shape().ClearSelection();
        ui.clear();
        ui.typeNext("Дом-6");
        search->trigger();
        EXPECT_TRUE(ui.shown().empty()) << firstMessage();
        EXPECT_TRUE(wanted->testState(kStateSelected)) << "found and selected";
    }
    // The name check reads the same table: the saved scheme's name is taken there.
    const std::string entityTable = other.parent_path().string() + "/" + other.stem().string();
    EXPECT_FALSE(
        storage::IsObjectNameUnique(storage::ProgramTableCache(), entityTable, oem("Дом-6     "), kKindObject, 0));
}

// Files a killed save left beside the demo: its journal still staging, naming two copies it
// made, and files that only look like a save's (no journal names them). The open command leaves
// the demo as it was and removes exactly the files the journal names.
TEST_F(SaveOverAnotherSchemeTest, OpeningASchemeRemovesTheStagingFilesOfAKilledSave)
{
    qobject_cast<QMdiSubWindow*>(editor->parentWidget())->close();
    const fs::path scheme = demoDir() / "DEMO.wgrf";
    const std::string before = tevra::testing::readWholeFile(scheme);
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(demoDir() / name, std::ios::binary) << bytes;
    };
    auto entry = [](char tag, const std::string& text) {
        return tag + std::to_string(text.size()) + ":" + text + "\n";
    };
    write("~20261216120000000001_0.dbf", "a staged copy");
    write("20261216120000000002.tmp", "a staged scheme file");
    write("~20261216120000000003.sav", std::string("Tevraed save journal\nS\n") + entry('F', "DEMO.wgrf") +
                                           entry('M', "~20261216120000000001_0.dbf") +
                                           entry('M', "20261216120000000002.tmp") + "M40:cut sh");
    write("~20261216120000000009_0.dbf", "the user's own");
    write("20261216120000000008.tmp", "the user's own");
    write("~20261216120000000007.sav", "the user's own");

    window->OpenSchemePath((demoDir() / "DEMO").string());
    ASSERT_NE(window->ActiveEditorWindow(), nullptr) << firstMessage();
    EXPECT_EQ(tevra::testing::readWholeFile(scheme), before);
    std::vector<std::string> left;
    for (const auto& item : fs::directory_iterator(demoDir())) {
        const std::string name = item.path().filename().string();
        if (name.starts_with("~") || name.ends_with(".tmp") || name.ends_with(".sav"))
            left.push_back(name);
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, std::vector<std::string>(
                        {"20261216120000000008.tmp", "~20261216120000000007.sav", "~20261216120000000009_0.dbf"}));
}

} // namespace
} // namespace tevra::app
