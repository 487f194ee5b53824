// "Сохранить как.." over another scheme's table set through the real window: right after the save
// the entity table of the set holds the saved scheme's objects, so that "Поиск" finds them (by
// all objects and by kind) and a name of the saved scheme no longer counts as free there. And an
// interrupted save's staging files beside a scheme are gone once the real open command opens it.
#include "DemoWindowFixture.h"

#include "editor/data/tables/ObjectNames.h"
#include "editor/data/tables/ProgramTableCache.h"
#include "editor/data/journal/SaveJournal.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tevra/dbf/table.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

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

    // The table `path` (no extension) made again empty, with its fields as `reshape` leaves them
    // and its tags; the table as reopened, or null when it could not be made.
    static std::unique_ptr<dbf::Table> remadeTable(const std::string& path,
                                                   const std::function<void(dbf::FieldSpec&)>& reshape)
    {
        auto own = dbf::Table::open(path);
        if (!own)
            return nullptr;
        std::vector<dbf::FieldSpec> fields;
        for (const dbf::FieldInfo& field : own->structure().fields) {
            fields.push_back({field.name, field.type, field.length, field.decimals});
            reshape(fields.back());
        }
        const std::vector<dbf::TagInfo> tags = own->tags();
        own.reset();
        return dbf::Table::create(path, fields, tags);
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
    dbf::Table* names = storage::ProgramTableCache().FindOpenTable(entityTable);
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->select_tag("NaimByObj"), dbf::ErrorCode::Ok);
    EXPECT_FALSE(storage::IsObjectNameUniqueIn(*names, oem("Дом-6     "), kKindObject, 0));
}

// "Сохранить как.." of the demo over another scheme whose chamber table holds a height its
// template's field N(8,2) cannot take unchanged (N(8,3), 1.234): that table cannot take the demo's
// fields, so the save stops before anything is replaced. Both folders stay byte for byte, the
// messages name the table, record and field, and the window stays on the demo, changed.
TEST_F(SaveOverAnotherSchemeTest, ASaveAsOverATableThatCannotTakeTheUpgradeSaysNotSaved)
{
    const fs::path other = savedOtherScheme(dir.path() / "other");
    ASSERT_FALSE(other.empty()) << firstMessage();
    const std::string chambers = (other.parent_path() / (other.stem().string() + "tk")).string();
    // The other scheme's window goes once the events are served, and its tables with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(storage::ProgramTableCache().FindOpenTable(chambers), nullptr);
    {
        // The other scheme's chamber table made again as an older set's, holding one chamber.
        auto older = remadeTable(chambers, [](dbf::FieldSpec& field) {
            if (field.name == "GEO_OTM")
                field.decimals = 3;
        });
        ASSERT_TRUE(older);
        dbf::Record record = older->blank_record();
        for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
                 {"SHAPEID", "1"}, {"ENTITYID", "2"}, {"NAIM", "TK-9"}, {"GEO_OTM", "1.234"}})
            ASSERT_EQ(record.set_text(older->field_index(field), text), dbf::ErrorCode::Ok) << field;
        ASSERT_EQ(older->append(record), dbf::ErrorCode::Ok);
    }
    const auto otherBefore = folderFiles(other.parent_path());
    const auto demoBefore = folderFiles(demoDir());
    ASSERT_EQ(window->ActiveEditorWindow(), editor);
    editor->Changed = 1;

    ui.clear();
    ui.answerNext(MessageAnswer::Yes); // "Схема ... уже существует. Перезаписать её?"
    ui.answerNext(MessageAnswer::Yes); // the other scheme's chamber table is to take the demo's fields
    window->saveFileDialog = [&](const QString&, const QString&, const QString&) -> std::optional<std::string> {
        return other.string();
    };
    window->menuItem("mnSaveAs")->trigger();
    ASSERT_EQ(ui.shown().size(), 4u) << firstMessage();
    EXPECT_NE(ui.shown()[2].text.find("таблица " + chambers + ".dbf, запись 1, поле GEO_OTM"), std::string::npos)
        << ui.shown()[2].text;
    const ShownMessage& told = ui.shown().back();
    EXPECT_EQ(told.kind, MessageKind::Error);
    EXPECT_EQ(told.caption, "Сохранение схемы");
    EXPECT_TRUE(told.text.starts_with("Ошибка сохранения схемы. Схема не сохранена.")) << told.text;
    EXPECT_NE(told.text.find(chambers + ".dbf"), std::string::npos) << told.text;
    EXPECT_TRUE(folderFiles(other.parent_path()) == otherBefore) << "the other scheme's folder changed";
    EXPECT_TRUE(folderFiles(demoDir()) == demoBefore) << "the demo's folder changed";
    EXPECT_EQ(editor->FileName, (demoDir() / "DEMO.wgrf").string());
    EXPECT_TRUE(editor->IsModified());
}

// "Сохранить как.." of the demo over another scheme whose consumer table holds NAIM as C(6), the
// question whether to add the fields answered "Нет": the save stops, and its message names the
// table that kept it from happening and the field it lacks; both folders stay as they were.
TEST_F(SaveOverAnotherSchemeTest, ASaveAsWhoseUpgradeIsDeclinedNamesTheTableAndTheField)
{
    const fs::path other = savedOtherScheme(dir.path() / "other");
    ASSERT_FALSE(other.empty()) << firstMessage();
    const std::string consumers = (other.parent_path() / (other.stem().string() + "pot")).string();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(storage::ProgramTableCache().FindOpenTable(consumers), nullptr);
    {
        // The other scheme's consumer table made again with a name of six characters.
        ASSERT_TRUE(remadeTable(consumers, [](dbf::FieldSpec& field) {
            if (field.name == "NAIM")
                field.length = 6;
        }));
    }
    const auto otherBefore = folderFiles(other.parent_path());
    ASSERT_EQ(window->ActiveEditorWindow(), editor);

    ui.clear();
    ui.answerNext(MessageAnswer::Yes); // "Схема ... уже существует. Перезаписать её?"
    ui.answerNext(MessageAnswer::No); // "Следующие необходимые поля NAIM не были найдены ... Добавить поля?"
    window->saveFileDialog = [&](const QString&, const QString&, const QString&) -> std::optional<std::string> {
        return other.string();
    };
    window->menuItem("mnSaveAs")->trigger();
    ASSERT_EQ(ui.shown().size(), 3u) << firstMessage();
    EXPECT_NE(ui.shown()[1].text.find("Следующие необходимые поля NAIM "), std::string::npos) << ui.shown()[1].text;
    const ShownMessage& told = ui.shown().back();
    EXPECT_EQ(told.caption, "Сохранение схемы");
    EXPECT_TRUE(told.text.starts_with("Ошибка сохранения схемы. Схема не сохранена.")) << told.text;
    EXPECT_NE(told.text.find("База " + consumers + ".dbf не приведена к структуре базы " +
                             (demoDir() / "DEMOpot.dbf").string() + ": поле NAIM."),
              std::string::npos)
        << told.text;
    EXPECT_TRUE(folderFiles(other.parent_path()) == otherBefore) << "the other scheme's folder changed";
    EXPECT_EQ(editor->FileName, (demoDir() / "DEMO.wgrf").string());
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
