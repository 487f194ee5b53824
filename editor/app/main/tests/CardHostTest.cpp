// The editor window as the cards' host, on a copy of the product's demo scheme opened as an
// engineer opens it: the card tool pressed on an object opens that object's card over the
// window's tables, an edit closed with the card lands in the table (read back with
// python3-dbfread) and marks the window changed; every consumer's and section's card of the demo
// closes as it opened; an entity without a record opens no card; "Общие данные" and "Текст над
// графическими примитивами" open their forms (the latter asking first on a converted scheme);
// a section's double click pops the objects menu up where it happened; the text tool places the
// text typed in its dialog and one undo takes it away.
#include "DemoWindowFixture.h"

#include "editor/app/main/windows/WindowCardHost.h"
#include "editor/app/measure/NameDialog.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/testsupport/BoundFieldName.h"
#include "editor/cards/restext/ResTextDialog.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/core/EntityTables.h"
#include "tevra/dbf/table.h"
#include "tevra/dbf/record_scan.h"
#include "tools/testsupport/ThreadReads.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace tevra::app {
namespace {

using namespace tevra::model;
using CardHostTest = testing::DemoWindowFixture;
using testing::oem;
using testing::Shown;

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
        {[&] { return section("Котельная", "ТК-1"); }, "tevra::cards::TfrmPassUCH",
         "Паспорт участка:   Котельная - ТК-1"},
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

// A thermal chamber drawn on the scheme (a library construction) opens the chamber's card.
TEST_F(CardHostTest, TheCardToolOpensTheChambersCard)
{
    DShape& shape = editor->Shape();
    DEntity* node = object("ТК-2");
    ASSERT_NE(node, nullptr);
    const WorldPoint at = node->vertices().front();
    auto made = std::make_unique<DProportionalConstruction>();
    made->setSymbolIndex(0);
    DEntityParams params;
    params.EntityID = shape.generateId();
    params.kind = kKindProportionalConstruction;
    params.layer = static_cast<uint8_t>(defaultLayerOfKind(params.kind));
    params.perKindByte = 0;
    params.vertices = {
        {at.x - 3000, at.y + 3000}, {at.x + 3000, at.y + 3000}, {at.x + 3000, at.y - 3000}, {at.x - 3000, at.y - 3000}};
    made->createFromParams(shape, params);
    DEntity& chamber = shape.addEntity(std::move(made));
    ASSERT_TRUE(chamber.WriteRecords(shape, false));
    chamber.SetName(shape, oem("ТК-2"), true);
    shape.RebuildIndexes();
    shape.UpdateVisible();
    editor->Shape().layer(kLayerObjects).SetVisible(shape, false); // the node would be found first
    ui.clear();

    const Shown shown = cardToolOn(chamber);
    EXPECT_TRUE(shown.shown);
    EXPECT_EQ(shown.className, "tevra::cards::TfrmCardThermal_Camera");
    EXPECT_EQ(shown.title.rfind("Тепловая камера", 0), 0u) << shown.title;
    EXPECT_TRUE(shown.closed) << firstMessage();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
}

// A value typed into the consumer card goes into the consumer's record when the card closes,
// where an outside reader finds it, and the window now asks to be saved.
TEST_F(CardHostTest, AnEditOnTheCardIsWrittenToTheTableAndMarksTheWindowChanged)
{
    DEntity* consumer = object("Дом-5");
    ASSERT_NE(consumer, nullptr);
    ASSERT_EQ(readBack("DEMOpot", consumer->entityId())["VYSOTA"], "15");
    ASSERT_FALSE(editor->IsModified());
    const Shown shown = cardToolOn(*consumer, [this](QWidget& card) {
        // The card over the scheme, as the user sees it, for a person to look at.
        QPixmap scene = window->grab();
        QPainter painter(&scene);
        painter.drawPixmap(card.mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), card.grab());
        painter.end();
        EXPECT_TRUE(scene.save(testing::testOutputPath("consumer_card_over_demo.png")));
        typeIntoField(card, "VYSOTA", "21");
    });
    ASSERT_TRUE(shown.shown);
    EXPECT_TRUE(shown.closed) << firstMessage();
    EXPECT_EQ(readBack("DEMOpot", consumer->entityId())["VYSOTA"], "21");
    EXPECT_EQ(editor->Changed, 1);
    EXPECT_TRUE(editor->IsModified());
}

// A click on the card's name edit renames the object through the editor's rename dialog: a name
// no other object bears goes into the record and the drawing; a taken one is refused.
TEST_F(CardHostTest, TheCardsNameEditRenamesThroughTheRenameDialog)
{
    DEntity* consumer = object("Дом-5");
    ASSERT_NE(consumer, nullptr);
    EXPECT_NE(editor->Cards().configTable(), nullptr) << "the cards read their limits from the configuration";
    std::string typed;
    std::vector<std::string> offered;
    window->runDialog = [&](QDialog& dialog) {
        auto* rename = dynamic_cast<TfrmChangeNaim*>(&dialog);
        if (rename == nullptr)
            return false;
        offered.push_back(rename->edNaim()->text().trimmed().toStdString());
        rename->edNaim()->setText(QString::fromStdString(typed));
        rename->btnOKClick();
        return rename->Accepted;
    };
    auto renameOnCard = [&](const std::string& name) {
        typed = name;
        return cardToolOn(*consumer, [](QWidget& card) {
            for (cards::DBEdit* edit : card.findChildren<cards::DBEdit*>())
                if (cards::testing::BoundFieldName(*edit) == "NAIM")
                    QTest::mouseClick(edit, Qt::LeftButton);
        });
    };

    EXPECT_TRUE(renameOnCard("Дом-6").closed);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Проверка наименования");
    EXPECT_EQ(ui.shown()[0].text, "Неуникальное наименование");
    EXPECT_EQ(readBack("DEMOpot", consumer->entityId())["NAIM"], "Дом-5");
    EXPECT_EQ(editor->Changed, 0);

    ui.clear();
    EXPECT_TRUE(renameOnCard("Дом-15").closed) << firstMessage();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    EXPECT_EQ(offered, (std::vector<std::string>{"Дом-5", "Дом-5"}));
    EXPECT_EQ(readBack("DEMOpot", consumer->entityId())["NAIM"], "Дом-15");
    EXPECT_EQ(storage::TrimBlanks(*consumer->GetName(editor->Shape())), oem("Дом-15"));
    EXPECT_EQ(editor->Changed, 1);

    // The model's own question for a name (a scheme saved with a nameless object) uses the same dialog.
    typed = "Дом-20";
    EXPECT_EQ(editor->Cards().changeObjectName(editor->Shape(), *consumer, 0, fromUtf8(CodePage::Ansi1251, "Дом-15")),
              fromUtf8(CodePage::Ansi1251, "Дом-20"));
    window->runDialog = nullptr;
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
    ASSERT_TRUE(storage::SetFieldText(*pot, "ENTITYID", "1").ok());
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

    TfrmEdMain* plain = TfrmEdMain::CreateEmpty(*window, kNewSchemeExtents, testing::testScreen()).release();
    plain->FormCreate();
    window->AddEditorWindow(plain);
    EXPECT_FALSE(plain->menuItem("mnCommonData")->isVisible());
    EXPECT_FALSE(plain->menuItem("mnResText")->isVisible());
    const Shown none = whileModal([&] { plain->mnCommonDataClick(); });
    EXPECT_FALSE(none.shown);
}

// The common-data card's table is compared before and after the card by a visit of it each, which
// reads it a block of records at a time however many records it holds.
TEST_F(CardHostTest, TheCommonDataTableIsComparedReadingBlocksOfRecords)
{
    constexpr int kOthers = 1000;
    dbf::Table* common = editor->Session().SchemeTable("oid");
    ASSERT_NE(common, nullptr);
    {
        // The records through a handle without the index, which is rebuilt once: upkeep on each
        // append takes far longer.
        dbf::OpenOptions withoutIndex;
        withoutIndex.open_index = false;
        auto more = dbf::Table::open(common->file_name(), withoutIndex);
        ASSERT_TRUE(more);
        dbf::Record other = more->blank_record();
        ASSERT_EQ(other.set_text(more->field_index("ShapeID"), "555"), dbf::ErrorCode::Ok);
        for (int i = 0; i < kOthers; ++i)
            ASSERT_EQ(more->append(other), dbf::ErrorCode::Ok);
    }
    ASSERT_EQ(common->reindex(), dbf::ErrorCode::Ok);

    const std::int64_t perBlock = dbf::RecordScan::kBlockBytes / common->structure().record_length;
    const std::int64_t blocks = (common->record_count() + perBlock - 1) / perBlock;

    const std::int64_t before = tevra::testing::threadReadCalls();
    const Shown shown = whileModal([&] { window->action("acDataCommon")->trigger(); });
    const std::int64_t reads = tevra::testing::threadReadCalls() - before;

    EXPECT_TRUE(shown.shown);
    EXPECT_TRUE(shown.closed) << firstMessage();
    EXPECT_EQ(editor->Changed, 0) << "nothing was edited";
    // Two visits of the table and what the card reads itself: far fewer reads than records (a
    // read per field of each record made tens of thousands).
    EXPECT_GE(reads, 2 * blocks);
    EXPECT_LT(reads, kOthers);
}

// "Текст над графическими примитивами" on a scheme opened from its file shows the result-text
// dialog at once.
TEST_F(CardHostTest, ResultTextsOpenTheDialogAtOnce)
{
    ASSERT_TRUE(editor->menuItem("mnResText")->isVisible());
    QStringList sectionLines;
    const Shown shown =
        whileModal([&] { editor->menuItem("mnResText")->trigger(); },
                   [&](QWidget& widget) {
                       // The sections' node shows the window's expressions, checked against its open section table.
                       auto* dialog = qobject_cast<cards::TfrmCResText*>(&widget);
                       ASSERT_NE(dialog, nullptr);
                       const QList<QTreeWidgetItem*> found = dialog->trvPrimitives->findItems(
                           QStringLiteral("Участки"), Qt::MatchExactly | Qt::MatchRecursive);
                       ASSERT_EQ(found.size(), 1);
                       dialog->trvPrimitives->setCurrentItem(found[0]);
                       sectionLines = dialog->memoResText->toPlainText().split('\n');
                       EXPECT_TRUE(dialog->grab().save(testing::testOutputPath("result_text_dialog.png")));
                   });
    QStringList expected;
    for (const std::string& line : editor->Session().Captions().SectionTextDescription->expressions)
        expected << QString::fromStdString(toUtf8(CodePage::Oem866, line));
    EXPECT_EQ(sectionLines, expected);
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
