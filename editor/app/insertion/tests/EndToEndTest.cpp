// An engineer's session driven through the editor's own actions and scripted dialogs: a new
// scheme with the heat-network library, a source, three nodes and two consumers placed from the
// objects menu, the sections between them drawn with a line type from the pipes menu, each
// object renamed from its card (the card tool, a click on the card's name, the name typed in the
// rename dialog), each section's length typed in its length dialog (key L), saved, closed and
// opened again: the tables read back by dbfread hold every object and section with its keys,
// the typed names, pipe ends and typed lengths, and every object and section with both its ends
// comes back.
#include "editor/app/dialogs/NewSchemeDialog.h"
#include "editor/app/insertion/InsertionMenus.h"
#include "editor/app/insertion/tests/SavedTableRows.h"
#include "editor/app/main/tests/AppTestSupport.h"
#include "editor/app/measure/MeasureDialogs.h"
#include "editor/app/measure/NameDialog.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/testsupport/BoundFieldName.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/document/SelectedShape.h"
#include "platform/codepage/CodePage.h"

#include <QAction>
#include <QElapsedTimer>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <charconv>
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using namespace tevra::model;

// A decimal number with '.', whatever the locale; NaN when the text is none.
double number(const std::string& text)
{
    double value = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

class EndToEndTest : public testing::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The product directory: the library, the catalogues and the table templates of new schemes.
        fs::copy(fs::path(TEVRA_BINARY_DIR) / "product", dir.path(), fs::copy_options::recursive);
        window->show();
    }
    // A click of the left button at a world point, as the mouse gives it to the window.
    void click(TfrmEdMain* editor, WorldPoint at)
    {
        const PixelPoint p = editor->Shape().WorldToScreen(at);
        editor->frmPaintPaintBoxMouseMove(0, p.x, p.y);
        editor->frmPaintPaintBoxMouseDown(kButtonLeft, kShiftLeftButton, p.x, p.y);
        ASSERT_TRUE(testing::waitForDrawingPress(*editor));
        editor->frmPaintPaintBoxMouseUp(kButtonLeft, 0, p.x, p.y);
    }
    // The select tool's click at a world point.
    static void selectAt(TfrmEdMain* editor, WorldPoint at)
    {
        const PixelPoint p = editor->Shape().WorldToScreen(at);
        editor->frmPaintPaintBoxMouseMove(0, p.x, p.y);
        editor->frmPaintPaintBoxMouseDown(kButtonLeft, kShiftLeftButton, p.x, p.y);
        editor->frmPaintPaintBoxMouseUp(kButtonLeft, 0, p.x, p.y);
    }
    // The card tool's press on an object: its card opens modally; `script` works on it, then the
    // card is closed as the user closes it (by force when it refuses, reported as not closed).
    struct CardSeen {
        bool shown = false;
        bool closed = false;
    };
    static CardSeen cardOf(TfrmEdMain* editor, WorldPoint at, const std::function<void(QWidget&)>& script)
    {
        CardSeen seen;
        QTimer::singleShot(0, [&] {
            QWidget* card = QApplication::activeModalWidget();
            if (card == nullptr)
                return;
            seen.shown = true;
            script(*card);
            card->close();
            seen.closed = !card->isVisible();
            if (!seen.closed)
                if (auto* dialog = qobject_cast<QDialog*>(card))
                    dialog->done(QDialog::Rejected);
        });
        const PixelPoint p = editor->Shape().WorldToScreen(at);
        editor->frmPaintPaintBoxMouseMove(0, p.x, p.y);
        editor->frmPaintPaintBoxMouseDown(kButtonLeft, kShiftLeftButton, p.x, p.y);
        editor->frmPaintPaintBoxMouseUp(kButtonLeft, 0, p.x, p.y);
        QApplication::processEvents();
        return seen;
    }
    static void pressKey(QWidget* target, Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    std::vector<std::vector<std::string>> records(const std::string& table, const std::string& fields)
    {
        return testing::savedTableRows(dir.path(), table, fields);
    }
};

TEST_F(EndToEndTest, DrawSaveCloseReopen)
{
    window->runDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TfrmNewSchemeDlg&>(d);
        dialog.SetDirectory(dir.path().string());
        dialog.Edit1()->setText(QStringLiteral("district"));
        dialog.cmbCmlName()->setCurrentText(QStringLiteral("HEAT.CML"));
        dialog.OkBtn()->click();
        return d.result() == QDialog::Accepted;
    };
    window->menuItem("mnNewScheme")->trigger();
    ASSERT_EQ(window->EditorWindows().size(), 1u);
    TfrmEdMain* editor = window->EditorWindows()[0];
    QApplication::processEvents();
    // A new scheme starts at the first scale; 1:2000 shows the whole district.
    editor->Shape().SetZoom(1.0 / 2000, false);
    editor->ApplyScale();
    const InsertionMenus& insertion = editor->Insertion();
    const storage::SymbolLibrary& library = *editor->SymbolLibrary();

    // Symbols by their names in the library: the source, a node and a consumer.
    auto symbolNamed = [&](const char* utf8) {
        for (QAction* item : insertion.items(InsertionGroup::Objects))
            if (item->text() == QString::fromUtf8(utf8))
                return item;
        ADD_FAILURE() << utf8;
        return insertion.items(InsertionGroup::Objects)[0];
    };
    const WorldPoint source{-60000, 0}, node1{-20000, 0}, node2{20000, 0}, node3{20000, -40000};
    const WorldPoint consumer1{60000, 0}, consumer2{60000, -40000};
    symbolNamed("Источник теплоты")->trigger();
    click(editor, source);
    symbolNamed("Точка")->trigger();
    for (const WorldPoint& at : {node1, node2, node3})
        click(editor, at);
    symbolNamed("Абонент")->trigger();
    click(editor, consumer1);
    click(editor, consumer2);
    ASSERT_EQ(editor->Shape().layer(kLayerObjects).Count(), 6);

    // The sections, each from its first object to its last with a bend on the way.
    const std::vector<std::pair<WorldPoint, WorldPoint>> sections = {
        {source, node1}, {node1, node2}, {node2, node3}, {node2, consumer1}, {node3, consumer2}};
    const int lineType = library.lineTypeCount() - 1;
    insertion.items(InsertionGroup::Pipes)[static_cast<size_t>(lineType)]->trigger();
    EXPECT_EQ(window->CurrentToolNumber(), 2);
    for (const auto& [from, to] : sections) {
        click(editor, from);
        click(editor, {from.x + (to.x - from.x) / 2, from.y + (to.y - from.y) / 2 + 5000});
        click(editor, to);
        ASSERT_EQ(editor->Shape().creation().entity(), nullptr);
    }
    ASSERT_EQ(editor->Shape().layer(kLayerPipes).Count(), 5);
    const int inLine = editor->Shape().layer(kLayerInLineObjects).Count();
    EXPECT_EQ(inLine, 5 * static_cast<int>(library.lineType(lineType)->elements.size()));

    // Saved once first: a new scheme gets its common data, which the consumer's card reads, at
    // its first save (before it the card refuses to open, saying that data is missing).
    window->action("acStdSave")->trigger();
    ASSERT_TRUE(ui.shown().empty()) << ui.shown().front().text;

    // Each object renamed from its card: the card tool's press on it, a click on the card's name,
    // the name typed in the rename dialog and confirmed. The sections are drawn already, so their
    // records must follow the new names of their ends.
    const std::vector<std::pair<WorldPoint, const char*>> typedNames = {{source, "Котельная"}, {node1, "ТК-1"},
                                                                        {node2, "ТК-2"},       {node3, "ТК-3"},
                                                                        {consumer1, "Дом-1"},  {consumer2, "Школа"}};
    std::map<int64_t, std::string> nameOfObject;
    for (const auto& [at, name] : typedNames) {
        int renames = 0;
        window->runDialog = [&, name = name](QDialog& d) {
            auto* dialog = dynamic_cast<TfrmChangeNaim*>(&d);
            if (dialog == nullptr) {
                ADD_FAILURE() << "a rename dialog was expected, not " << d.objectName().toStdString();
                return false;
            }
            ++renames;
            dialog->edNaim()->setText(QString::fromUtf8(name));
            dialog->btnOK()->click();
            return dialog->Accepted;
        };
        window->action("acCard")->trigger();
        const CardSeen card = cardOf(editor, at, [](QWidget& form) {
            for (cards::DBEdit* edit : form.findChildren<cards::DBEdit*>())
                if (cards::testing::BoundFieldName(*edit) == "NAIM")
                    emit edit->clicked();
        });
        ASSERT_TRUE(card.shown) << name << (ui.shown().empty() ? "" : ": " + ui.shown().front().text);
        EXPECT_EQ(renames, 1) << name;
        EXPECT_TRUE(card.closed) << name << (ui.shown().empty() ? "" : ": " + ui.shown().front().text);
        for (DEntity* object : editor->Shape().layer(kLayerObjects).entities())
            if (object->vertices().front() == at)
                nameOfObject[object->entityId()] = name;
    }
    ASSERT_EQ(nameOfObject.size(), typedNames.size());
    EXPECT_TRUE(ui.shown().empty()) << ui.shown().front().text;
    window->runDialog = nullptr;

    // Each section's length typed in its dialog: selected by a click on its bend, key L. The first
    // section's supply and return pipes get their lengths one by one, the others both at once.
    struct TypedLength {
        const char* supply;
        const char* back;
    };
    const std::vector<TypedLength> lengths = {
        {"120.5", "121"}, {"85", "85"}, {"42.2", "42.2"}, {"310", "310"}, {"7.5", "7.5"}};
    window->action("acSelect")->trigger();
    std::vector<QString> lengthCaptions;
    window->runDialog = [&](QDialog& d) {
        auto* dialog = dynamic_cast<TfrmGetLength*>(&d);
        if (dialog == nullptr) {
            ADD_FAILURE() << "a length dialog was expected, not " << d.objectName().toStdString();
            return false;
        }
        lengthCaptions.push_back(dialog->windowTitle());
        const TypedLength& typed = lengths[lengthCaptions.size() - 1];
        if (std::string(typed.supply) == typed.back) {
            dialog->edLength()->setText(QString::fromUtf8(typed.supply));
            dialog->btnBoth()->click();
        } else {
            dialog->edLength()->setText(QString::fromUtf8(typed.supply));
            dialog->btnForward()->click();
            dialog->edLength()->setText(QString::fromUtf8(typed.back));
            dialog->btnBackward()->click();
            dialog->reject();
        }
        return d.result() == QDialog::Accepted;
    };
    std::map<int64_t, TypedLength> lengthOfSection;
    for (size_t i = 0; i < sections.size(); ++i) {
        const auto& [from, to] = sections[i];
        selectAt(editor, {from.x + (to.x - from.x) / 2, from.y + (to.y - from.y) / 2 + 5000});
        ASSERT_EQ(editor->Shape().SelectedCount(), 1) << i;
        DEntity* section = editor->Shape().layer(kLayerPipes).entities()[i];
        ASSERT_EQ(editor->Shape().selection()->GetSelected(0), section) << i;
        pressKey(editor, Qt::Key_L);
        ASSERT_EQ(lengthCaptions.size(), i + 1) << "the length dialog of section " << i;
        lengthOfSection.emplace(section->entityId(), lengths[i]);
    }
    for (const QString& caption : lengthCaptions)
        EXPECT_TRUE(caption.startsWith(QStringLiteral("Участок - [")) && caption.endsWith(']'))
            << caption.toStdString();
    EXPECT_TRUE(ui.shown().empty()) << ui.shown().front().text;
    window->runDialog = nullptr;

    // The objects' kind tables by their subtypes: the source, the nodes, the consumers.
    const std::map<int, std::string> kindTable = {{0, "districtpos"}, {4, "districttk"}, {7, "districtpot"}};
    std::map<int64_t, std::string> tableOfObject;
    for (DEntity* object : editor->Shape().layer(kLayerObjects).entities())
        tableOfObject[object->entityId()] = kindTable.at(object->Subtype());
    std::map<int64_t, std::pair<int64_t, int64_t>> endsOfSection;
    for (DEntity* entity : editor->Shape().layer(kLayerPipes).entities()) {
        auto* pipe = static_cast<DPipe*>(entity);
        endsOfSection[pipe->entityId()] = {pipe->startObject()->entityId(), pipe->endObject()->entityId()};
    }
    const std::string shapeId = std::to_string(editor->Shape().GetShapeID());

    // Save, close (the view changes still ask; the scheme is saved, so no), open again.
    window->action("acStdSave")->trigger();
    const fs::path file = dir.path() / "district.wgrf";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(editor->Changed, 0);
    // The section table read back by dbfread: every section with both ends' numbers and names.
    const fs::path sectionsFile = dir.path() / "districtuch.dbf";
    ASSERT_TRUE(fs::exists(sectionsFile));
    const fs::path listing = dir.path() / "sections.txt";
    const std::string command = std::string("/usr/bin/python3 ") + TEVRA_SOURCE_DIR +
                                "/editor/app/insertion/tests/check_saved_sections.py '" + sectionsFile.string() +
                                "' > '" + listing.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream lines(listing);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), sections.size());
    for (const std::string& row : rows) {
        std::vector<std::string> fields;
        std::stringstream split(row);
        for (std::string field; std::getline(split, field, '|');)
            fields.push_back(field);
        ASSERT_EQ(fields.size(), 7u) << row;
        for (size_t f = 0; f < fields.size(); ++f)
            EXPECT_FALSE(fields[f].empty() || fields[f] == "None") << row << " field " << f;
    }
    // Every object has one record in its kind table with the scheme's and its own key and a
    // name of its own; every section's record names its two ends as their own records do and
    // holds the typed lengths.
    // A section names an end by the end's kind code, identifier and name.
    struct ObjectRecord {
        std::string tip, id, name;
    };
    std::map<int64_t, ObjectRecord> objectRecords;
    for (const std::string& table :
         {std::string("districtpos"), std::string("districttk"), std::string("districtpot")}) {
        for (const std::vector<std::string>& row : records(table, "SHAPEID ENTITYID TIP NAIM")) {
            ASSERT_EQ(row.size(), 4u);
            EXPECT_EQ(row[0], shapeId) << table;
            const int64_t id = std::stoll(row[1]);
            ASSERT_EQ(tableOfObject.count(id), 1u) << table << " holds a record of no object: " << row[1];
            EXPECT_EQ(tableOfObject[id], table) << row[1];
            EXPECT_TRUE(objectRecords.emplace(id, ObjectRecord{row[2], row[1], row[3]}).second) << "twice: " << row[1];
        }
    }
    ASSERT_EQ(objectRecords.size(), tableOfObject.size());
    for (const auto& [id, record] : objectRecords)
        EXPECT_EQ(record.name, nameOfObject.at(id)) << "the typed name of " << id;
    const auto sectionRows =
        records("districtuch", "SHAPEID ENTITYID TIP1 NOMER1 NAIM1 TIP2 NOMER2 NAIM2 F_DLINA B_DLINA");
    ASSERT_EQ(sectionRows.size(), sections.size());
    for (const std::vector<std::string>& row : sectionRows) {
        ASSERT_EQ(row.size(), 10u);
        EXPECT_EQ(row[0], shapeId);
        const int64_t id = std::stoll(row[1]);
        ASSERT_EQ(endsOfSection.count(id), 1u) << "a section record of no section: " << row[1];
        const ObjectRecord& start = objectRecords.at(endsOfSection[id].first);
        const ObjectRecord& end = objectRecords.at(endsOfSection[id].second);
        EXPECT_EQ((std::vector<std::string>{row[2], row[3], row[4]}),
                  (std::vector<std::string>{start.tip, start.id, start.name}));
        EXPECT_EQ((std::vector<std::string>{row[5], row[6], row[7]}),
                  (std::vector<std::string>{end.tip, end.id, end.name}));
        EXPECT_DOUBLE_EQ(number(row[8]), number(lengthOfSection.at(id).supply)) << row[1];
        EXPECT_DOUBLE_EQ(number(row[9]), number(lengthOfSection.at(id).back)) << row[1];
    }

    if (editor->IsModified())
        ui.answerNext(MessageAnswer::No);
    window->menuItem("mnCloseScheme")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(window->EditorWindows().empty());

    window->OpenSchemePath((dir.path() / "district").string());
    ASSERT_EQ(window->EditorWindows().size(), 1u) << (ui.shown().empty() ? "" : ui.shown().back().text);
    DShape& reopened = window->EditorWindows()[0]->Shape();
    ASSERT_EQ(reopened.layer(kLayerObjects).Count(), 6);
    ASSERT_EQ(reopened.layer(kLayerPipes).Count(), 5);
    EXPECT_EQ(reopened.layer(kLayerInLineObjects).Count(), inLine);
    std::vector<int> subtypes;
    for (DEntity* object : reopened.layer(kLayerObjects).entities())
        subtypes.push_back(object->Subtype());
    EXPECT_EQ(subtypes, (std::vector<int>{0, 4, 4, 4, 7, 7}));
    // Every object comes back under the name typed for it.
    for (const auto& [at, name] : typedNames) {
        DEntity* found = nullptr;
        for (DEntity* object : reopened.layer(kLayerObjects).entities())
            if (object->vertices().front() == at)
                found = object;
        ASSERT_NE(found, nullptr) << name;
        const std::string* stored = found->GetName(reopened);
        ASSERT_NE(stored, nullptr) << name;
        EXPECT_EQ(storage::TrimBlanks(toUtf8(CodePage::Oem866, *stored)), name);
    }
    for (size_t i = 0; i < sections.size(); ++i) {
        auto* pipe = dynamic_cast<DPipe*>(reopened.layer(kLayerPipes).entities()[i]);
        ASSERT_NE(pipe, nullptr);
        ASSERT_NE(pipe->startObject(), nullptr) << i;
        ASSERT_NE(pipe->endObject(), nullptr) << i;
        EXPECT_EQ(pipe->startObject()->vertices().front(), sections[i].first) << i;
        EXPECT_EQ(pipe->endObject()->vertices().front(), sections[i].second) << i;
        EXPECT_EQ(pipe->vertices().size(), 3u);
    }
    // The reopened district shown whole on a window as large as the screen, for a person to look at.
    window->setGeometry(window->screen()->availableGeometry());
    QApplication::processEvents();
    window->action("acZoomAll")->trigger();
    QApplication::processEvents();
    window->grab().save(testing::testOutputPath(QStringLiteral("end_to_end_reopened.png")));
}

} // namespace
} // namespace tevra::app
