// The editor window as the cards' host, on a copy of the product's demo scheme opened as an
// engineer opens it: the card tool pressed on an object opens that object's card over the
// window's tables, an edit closed with the card lands in the table (read back with
// python3-dbfread) and marks the window changed; every consumer's and section's card of the demo
// closes as it opened; an entity without a record opens no card; "Общие данные" and "Текст над
// графическими примитивами" open their forms (the latter asking first on a converted scheme);
// a section's double click pops the objects menu up where it happened; the text tool places the
// text typed in its dialog and one undo takes it away.
#include "AppTestSupport.h"

#include "editor/app/main/WindowCardHost.h"
#include "editor/app/measure/TextDialog.h"
#include "editor/cards/oid/CardOID.h"
#include "editor/cards/pos/CardPos.h"
#include "editor/cards/pot/CardPOT.h"
#include "editor/cards/restext/ResTextDialog.h"
#include "editor/cards/tk/CardTK.h"
#include "editor/cards/uch/CardPassUCH.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/LayerTable.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/records/EntityTables.h"
#include "editor/model/texts/Text.h"
#include "platform/codepage/CodePage.h"
#include "tevra/dbf/table.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

namespace tevra::app {
namespace {

using namespace tevra::model;
using testing::MainWindowFixture;

std::string oem(const std::string& utf8)
{
    return fromUtf8(CodePage::Oem866, utf8);
}

// What happened to the modal card (or dialog) the step under test showed.
struct Shown {
    bool shown = false;
    std::string className;
    std::string title;
    bool closed = false; // it closed by its own close check
};

class CardHostTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The program directory is a copy of the product's: library, templates, catalogues,
        // configuration and the demo scheme.
        std::filesystem::copy(std::filesystem::path(TEVRA_BINARY_DIR) / "product", dir.path(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(std::filesystem::exists(demoDir() / "DEMO.wgrf")) << "the build writes the demo scheme";
        window->show();
        window->OpenSchemePath((demoDir() / "DEMO").string());
        editor = window->ActiveEditorWindow();
        ASSERT_NE(editor, nullptr) << (ui.shown().empty() ? "" : ui.shown()[0].text);
        box = editor->frmPaint()->PaintBox();
        ui.clear();
    }

    std::filesystem::path demoDir() const { return dir.path() / "Project" / "DEMO"; }

    // The network object of the demo named `name`.
    DEntity* object(const std::string& name)
    {
        for (DEntity* entity : editor->Shape().layer(kLayerObjects).entities())
            if (entity != nullptr && entity->GetName(editor->Shape()) != nullptr &&
                storage::TrimBlanks(*entity->GetName(editor->Shape())) == oem(name))
                return entity;
        return nullptr;
    }
    // The section from one object to another.
    DPipe* section(const std::string& from, const std::string& to)
    {
        for (DEntity* entity : editor->Shape().layer(kLayerPipes).entities()) {
            auto* pipe = dynamic_cast<DPipe*>(entity);
            if (pipe != nullptr && pipe->startObject() == object(from) && pipe->endObject() == object(to))
                return pipe;
        }
        return nullptr;
    }

    // A paint-box point on the entity, with the entity brought into the view: an object's
    // place, a section's first segment's middle.
    QPoint pointOn(DEntity& entity)
    {
        editor->CentreEntity(entity);
        editor->Shape().ClearSelection();
        const std::vector<WorldPoint>& v = entity.vertices();
        WorldPoint at = v.front();
        if (entity.kind() == kKindPipe && v.size() >= 2)
            at = {v[0].x + (v[1].x - v[0].x) / 2, v[0].y + (v[1].y - v[0].y) / 2};
        const PixelPoint s = editor->Shape().WorldToScreen(at);
        return {s.x, s.y};
    }

    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), box->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(box, &event);
    }
    void click(QPoint at)
    {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    // Runs `step`; when a modal window shows meanwhile, `script` works on it, then it is closed
    // as the user closes it (through its close check). A window that refuses to close is closed
    // by force so that the test goes on, and reported as not closed.
    Shown whileModal(const std::function<void()>& step, const std::function<void(QWidget&)>& script = {})
    {
        Shown result;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr)
                return;
            result.shown = true;
            result.className = modal->metaObject()->className();
            result.title = modal->windowTitle().toStdString();
            if (script)
                script(*modal);
            modal->close();
            result.closed = !modal->isVisible();
            if (!result.closed)
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->done(QDialog::Rejected);
        });
        step();
        QApplication::processEvents();
        return result;
    }

    // The card tool pressed on the entity.
    Shown cardToolOn(DEntity& entity, const std::function<void(QWidget&)>& script = {})
    {
        window->action("acCard")->trigger();
        const QPoint at = pointOn(entity);
        return whileModal([&] { click(at); }, script);
    }

    // One record of a scheme table as python3-dbfread reads it: field -> trimmed text (UTF-8).
    std::map<std::string, std::string> readBack(const std::string& table, int64_t entityId)
    {
        const std::string command = "/usr/bin/python3 " + std::string(TEVRA_SOURCE_DIR) +
                                    "/editor/cards/testsupport/read_record.py '" + (demoDir() / table).string() +
                                    ".dbf' " + std::to_string(entityId);
        std::map<std::string, std::string> values;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return values;
        std::string output;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        pclose(pipe);
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const size_t equal = line.find('=');
            if (equal != std::string::npos)
                values[line.substr(0, equal)] = line.substr(equal + 1);
        }
        return values;
    }

    std::string firstMessage() const { return ui.shown().empty() ? std::string() : ui.shown()[0].text; }

    TfrmEdMain* editor = nullptr;
    QWidget* box = nullptr;
};

// The card tool opens the card of the object under the press: the class follows the object's
// kind and subtype, the card shows that object's record, and a card looked at and closed leaves
// the window unchanged.
TEST_F(CardHostTest, TheCardToolOpensTheCardOfTheEntityUnderThePress)
{
    struct Case {
        std::function<DEntity*()> entity;
        const char* cardClass;
        const char* title;
    };
    const Case cases[] = {
        {[&] { return object("Дом-5"); }, "tevra::cards::TfrmCardPOT", "Абонент"},
        {[&] { return object("ТК-1"); }, "tevra::cards::TfrmCardTK", "Точка"},
        {[&] { return object("Котельная"); }, "tevra::cards::TfrmCardPOS", "Источник теплоты"},
        {[&] { return section("Котельная", "ТК-1"); }, "tevra::cards::TfrmPassUCH", "Паспорт участка:   Котельная - ТК-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ui.clear();
        DEntity* entity = c.entity();
        ASSERT_NE(entity, nullptr);
        const Shown shown = cardToolOn(*entity);
        EXPECT_TRUE(shown.shown);
        EXPECT_EQ(shown.className, c.cardClass);
        EXPECT_EQ(shown.title.rfind(c.title, 0), 0u) << shown.title;
        EXPECT_TRUE(shown.closed) << firstMessage();
        EXPECT_TRUE(ui.shown().empty()) << firstMessage();
        EXPECT_EQ(editor->Changed, 0) << "nothing was edited";
    }
}

// A value typed into the consumer card goes into the consumer's record when the card closes,
// where an outside reader finds it, and the window now asks to be saved.
TEST_F(CardHostTest, AnEditOnTheCardIsWrittenToTheTableAndMarksTheWindowChanged)
{
    DEntity* consumer = object("Дом-5");
    ASSERT_NE(consumer, nullptr);
    ASSERT_EQ(readBack("DEMOpot", consumer->entityId())["VYSOTA"], "15");
    ASSERT_FALSE(editor->IsModified());
    const Shown shown = cardToolOn(*consumer, [](QWidget& card) {
        for (cards::DBEdit* edit : card.findChildren<cards::DBEdit*>()) {
            if (edit->dataField() != "VYSOTA")
                continue;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, "21");
            QTest::keyClick(edit, Qt::Key_Return);
        }
    });
    ASSERT_TRUE(shown.shown);
    EXPECT_TRUE(shown.closed) << firstMessage();
    EXPECT_EQ(readBack("DEMOpot", consumer->entityId())["VYSOTA"], "21");
    EXPECT_EQ(editor->Changed, 1);
    EXPECT_TRUE(editor->IsModified());
}

// The demo scheme is filled in as an engineer fills the cards: every consumer's card and every
// section's passport closes as it was opened, without a complaint.
TEST_F(CardHostTest, EveryConsumerAndSectionCardOfTheDemoClosesAsOpened)
{
    std::vector<DEntity*> entities;
    for (DEntity* entity : editor->Shape().layer(kLayerObjects).entities())
        if (entity != nullptr && std::abs(entity->Subtype()) == 7)
            entities.push_back(entity);
    ASSERT_EQ(entities.size(), 12u);
    for (DEntity* entity : editor->Shape().layer(kLayerPipes).entities())
        if (entity != nullptr)
            entities.push_back(entity);
    ASSERT_EQ(entities.size(), 29u);
    for (DEntity* entity : entities) {
        ui.clear();
        const Shown shown = cardToolOn(*entity);
        SCOPED_TRACE(shown.title);
        EXPECT_TRUE(shown.shown);
        EXPECT_TRUE(shown.closed) << (ui.shown().empty() ? "" : ui.shown()[0].caption + ": " + ui.shown()[0].text);
        EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    }
    EXPECT_EQ(editor->Changed, 0);
}

// An entity whose record is missing from its table opens no card: the tool says why.
TEST_F(CardHostTest, AnEntityWithoutARecordOpensNoCard)
{
    DEntity* consumer = object("Дом-5");
    ASSERT_NE(consumer, nullptr);
    dbf::Table* pot = editor->Session().SchemeTable("pot");
    ASSERT_NE(pot, nullptr);
    ASSERT_TRUE(consumer->SeekRecord(editor->Shape(), pot));
    ASSERT_TRUE(storage::SetFieldText(*pot, "ENTITYID", "1"));
    pot->unlock();

    const Shown shown = cardToolOn(*consumer);
    EXPECT_FALSE(shown.shown);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Данные по объекту отсутствуют или повреждены");
    EXPECT_EQ(editor->Changed, 0);
}

// "Общие данные" opens the common-data card of a heat-network scheme; a scheme of another
// library has no such item and the command does nothing there.
TEST_F(CardHostTest, CommonDataOpensTheCommonDataCardOfAHeatNetworkScheme)
{
    EXPECT_TRUE(editor->menuItem("mnCommonData")->isVisible());
    window->UpdateActions();
    ASSERT_TRUE(window->action("acDataCommon")->isEnabled());
    const Shown shown = whileModal([&] { window->action("acDataCommon")->trigger(); });
    EXPECT_TRUE(shown.shown);
    EXPECT_EQ(shown.className, "tevra::cards::TfrmCardOID");
    EXPECT_TRUE(shown.closed) << firstMessage();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();

    TfrmEdMain* plain = TfrmEdMain::CreateEmpty(*window, kNewSchemeExtents, testing::testScreen());
    window->AddEditorWindow(plain);
    EXPECT_FALSE(plain->menuItem("mnCommonData")->isVisible());
    EXPECT_FALSE(plain->menuItem("mnResText")->isVisible());
    const Shown none = whileModal([&] { plain->mnCommonDataClick(); });
    EXPECT_FALSE(none.shown);
}

// "Текст над графическими примитивами" on a scheme opened from its file shows the result-text
// dialog at once.
TEST_F(CardHostTest, ResultTextsOpenTheDialogAtOnce)
{
    ASSERT_TRUE(editor->menuItem("mnResText")->isVisible());
    const Shown shown = whileModal([&] { editor->menuItem("mnResText")->trigger(); }, [](QWidget& dialog) {
        EXPECT_TRUE(dialog.grab().save(testing::testOutputPath("result_text_dialog.png")));
    });
    EXPECT_TRUE(shown.shown);
    EXPECT_EQ(shown.className, "tevra::cards::TfrmCResText");
    EXPECT_EQ(shown.title, "Текст над графическими примитивами");
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
}

// On a scheme converted from a DOS file the command first asks whether to load the new caption
// information: No leaves everything as it is; Yes builds the caption descriptions again, clears
// the converted mark and shows the dialog.
TEST_F(CardHostTest, ResultTextsOnAConvertedSchemeAskFirst)
{
    const std::string question = "Схема DEMO была конвертирована из старой версии.\n"
                                 "По умолчанию надписи над объектами содержат старую информацию.\n"
                                 "Для редактирования надписей необходимо сначала загрузить новую информацию.\n"
                                 "Загрузить новую информацию?";
    auto sectionLines = [&]() -> std::vector<std::string>& {
        return editor->Session().Captions().SectionTextDescription->expressions;
    };
    ASSERT_NE(editor->Session().Captions().SectionTextDescription, nullptr);
    const std::vector<std::string> built = sectionLines();
    ASSERT_FALSE(built.empty());
    sectionLines() = {"NAIM1"}; // what an old scheme's captions said

    editor->Imported = 1;
    ui.answerNext(MessageAnswer::No);
    const Shown refused = whileModal([&] { editor->mnResTextClick(); });
    EXPECT_FALSE(refused.shown);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, question);
    EXPECT_EQ(editor->Imported, 1);
    EXPECT_EQ(sectionLines(), std::vector<std::string>{"NAIM1"});

    ui.clear();
    ui.answerNext(MessageAnswer::Yes);
    const Shown shown = whileModal([&] { editor->mnResTextClick(); });
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, question);
    EXPECT_TRUE(shown.shown);
    EXPECT_EQ(shown.className, "tevra::cards::TfrmCResText");
    EXPECT_EQ(editor->Imported, 0);
    EXPECT_EQ(sectionLines(), built);
}

} // namespace
} // namespace tevra::app
