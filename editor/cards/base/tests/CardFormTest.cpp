// The card base on a node table made from the product's template: the close check as a table
// of cases, Escape and the close button through the same check, a post refused at close, and
// renaming from the card.
#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBPageControl.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/core/Colors.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "editor/cards/testsupport/TestCardHost.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace tevra::cards {
namespace {

using testing::Oem;
using testing::Utf;

// A small card on one node record: four edits on the first page, one on a second page, and a
// disabled one.
class NodeCard : public TfrmCard {
public:
    // Fields are added after binding and after the data set becomes MainDataSet. The first page
    // gets NAIM, SCH, GEO_OTM, STATUS and the disabled TIP, and the second page gets NOMER only.
    // The close-check cases depend on this split: NOMER is checked only while page 1 is shown, and
    // TIP is skipped because it is disabled.
    NodeCard(CardHost& host, QWidget* owner = nullptr) : TfrmCard(host, owner)
    {
        BindDataSet(nodes, CardDatabase::Scheme);
        MainDataSet = &nodes;
        nodes.addField("NAIM", FieldKind::String, 10);
        nodes.addField("SCH", FieldKind::String, 3);
        nodes.addField("GEO_OTM", FieldKind::Float);
        nodes.addField("STATUS", FieldKind::Float);
        nodes.addField("NOMER", FieldKind::String, 5);
        nodes.addField("TIP", FieldKind::String, 2);
        pages = new DBPageControl(this);
        auto* first = new QWidget;
        auto* second = new QWidget;
        auto* firstLayout = new QVBoxLayout(first);
        auto* secondLayout = new QVBoxLayout(second);
        for (const char* field : {"NAIM", "SCH", "GEO_OTM", "STATUS"})
            firstLayout->addWidget(edit(field));
        secondLayout->addWidget(edit("NOMER"));
        // TIP goes on the first page, after NOMER was placed on the second, so the page shown in a
        // case never makes TIP count.
        firstLayout->addWidget(edit("TIP"));
        edits["TIP"]->setEnabled(false);
        pages->addTab(first, "1");
        pages->addTab(second, "2");
        pages->setGeometry(10, 10, 300, 250);
    }

    // Ignores shape and entity and always opens the record whose entityID is 101, the one SetUp
    // appends, in the scheme's "tk" table.
    bool LoadData(model::DShape*, model::DEntity*, void*) override { return OpenMainRecord("tk", "entityID", "101"); }

    // Each edit is bound to `source` and kept in `edits` under its field name, so tests can type
    // into it and compare it with the control the close check focuses.
    DBEdit* edit(const char* field)
    {
        auto* control = Track(new DBEdit);
        control->setDataSource(&source);
        control->setDataField(field);
        edits[field] = control;
        return control;
    }

    // `nodes` is declared before `source`, so it is constructed before `source` is given its
    // address.
    TableDataSet nodes;
    DataSource source{&nodes};
    DBPageControl* pages = nullptr;
    std::map<std::string, DBEdit*> edits;
};

class CardFormTest : public ::testing::Test {
protected:
    // Copies the product's "tk" template into the temporary directory as scheme "s1" and appends
    // entity 101. Its values are the baseline that the first test restores after each case. NAIM
    // is written in the OEM encoding through Oem().
    void SetUp() override
    {
        tevra::testing::ensureApplication<QApplication>();
        testing::CopyTemplate("tk", dir_.path(), "s1");
        auto table = testing::OpenTable(tablePath());
        testing::AppendRecord(*table, {{"SHAPEID", "77"},
                                       {"ENTITYID", "101"},
                                       {"NAIM", Oem("ТК-1")},
                                       {"SCH", "1"},
                                       {"GEO_OTM", "120.5"},
                                       {"STATUS", "0"},
                                       {"NOMER", "5"},
                                       {"TIP", "05"}});
    }

    std::filesystem::path tablePath() const { return dir_.path() / "s1tk.dbf"; }
    // Reads the field of record 101 from the file itself, so assertions see what a post actually
    // wrote, not the data set's buffer.
    std::string stored(const std::string& field) const
    {
        return testing::StoredField(tablePath(), "entityID", "101", field);
    }
    // Compared before and after to prove that a refused or cancelled action wrote nothing.
    std::string fileBytes() const { return tevra::testing::readWholeFile(tablePath()); }

    tevra::testing::TempDir dir_;
    // `scope_` makes `ui_` the current UI services for the whole test, so error boxes and
    // questions are recorded in `ui_.shown()` and answered by script. `host_` is declared after
    // `dir_` because it is built from `dir_.path()`.
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    testing::TestCardHost host_{dir_.path().string() + "/", testing::ProductDir(), "s1"};
};

TEST_F(CardFormTest, TheCloseCheckFollowsTagsRangesAndVisibility)
{
    // `label` goes to the failing field, or to GEO_OTM when the case passes. With no label, the
    // message is captioned by the field's name.
    struct Case {
        const char* what;
        std::map<std::string, std::string> values; // written before the check
        std::map<std::string, int> tags;
        const char* label;       // display label of the failing field, if any
        double minimum, maximum; // range of GEO_OTM
        int page;                // the page shown
        const char* failing;     // field whose control gets the focus; nullptr: the card closes
        const char* caption;
        const char* text;
    };
    const char* chosen = "Не выбрано значение !";
    // Among the cases: Tag -1 makes an empty text or number optional. An empty number passes with
    // Tag 0 and range 0..0, but fails with Tag -2 or under a range above 0. Fractional limits are
    // compared and printed with their fractions. Only the first failure in field order is
    // reported.
    const Case cases[] = {
        {"everything filled", {}, {}, nullptr, 0, 0, 0, nullptr, nullptr, nullptr},
        {"empty name", {{"NAIM", ""}}, {}, "Имя", 0, 0, 0, "NAIM", "Наименование объекта", chosen},
        {"empty required text", {{"SCH", ""}}, {}, "Схема", 0, 0, 0, "SCH", "Схема", chosen},
        {"empty optional text", {{"SCH", ""}}, {{"SCH", -1}}, "Схема", 0, 0, 0, nullptr, nullptr, nullptr},
        {"empty number, Tag 0", {{"GEO_OTM", ""}}, {}, "Отметка", 0, 0, 0, nullptr, nullptr, nullptr},
        {"empty number, Tag -2",
         {{"GEO_OTM", ""}},
         {{"GEO_OTM", -2}},
         "Отметка",
         0,
         0,
         0,
         "GEO_OTM",
         "Отметка",
         chosen},
        {"empty number, Tag -1", {{"STATUS", ""}}, {{"STATUS", -1}}, nullptr, 0, 0, 0, nullptr, nullptr, nullptr},
        {"empty number under a range above 0",
         {{"GEO_OTM", ""}},
         {},
         "Отметка",
         1,
         10,
         0,
         "GEO_OTM",
         "Отметка",
         "Допустимый диапазон от 1 до 10."},
        {"out of range, labelled by its name",
         {{"GEO_OTM", "20"}},
         {},
         nullptr,
         1,
         10,
         0,
         "GEO_OTM",
         "GEO_OTM",
         "Допустимый диапазон от 1 до 10."},
        {"fraction inside", {{"GEO_OTM", "0.5"}}, {}, "Отметка", 0.25, 0.75, 0, nullptr, nullptr, nullptr},
        {"fraction outside",
         {{"GEO_OTM", "0.8"}},
         {},
         "Отметка",
         0.25,
         0.75,
         0,
         "GEO_OTM",
         "Отметка",
         "Допустимый диапазон от 0.25 до 0.75."},
        {"hidden page skipped", {{"NOMER", ""}}, {}, nullptr, 0, 0, 0, nullptr, nullptr, nullptr},
        {"shown page checked", {{"NOMER", ""}}, {}, "Номер", 0, 0, 1, "NOMER", "Номер", chosen},
        {"disabled skipped", {{"TIP", ""}}, {}, nullptr, 0, 0, 0, nullptr, nullptr, nullptr},
        {"first failure in order",
         {{"NAIM", ""}, {"SCH", ""}},
         {},
         nullptr,
         0,
         0,
         0,
         "NAIM",
         "Наименование объекта",
         chosen},
    };
    // Each case builds a fresh card on the same file, so any value a case posts would reach the
    // next case unless it is put back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NodeCard card(host_);
        ASSERT_TRUE(card.Prepare(nullptr, nullptr, nullptr));
        card.show();
        card.pages->setCurrentIndex(c.page);
        // Values are posted into the record before tags, ranges and labels are set on the fields.
        card.nodes.edit();
        for (const auto& [field, value] : c.values)
            card.nodes.fieldByName(field).setAsString(value);
        card.nodes.post();
        for (const auto& [field, tag] : c.tags)
            card.nodes.fieldByName(field).Tag = tag;
        // GEO_OTM's range is set on every case. A 0..0 range stands for no range in the passing
        // cases.
        Field& level = card.nodes.fieldByName("GEO_OTM");
        level.setMinValue(c.minimum);
        level.setMaxValue(c.maximum);
        if (c.label && c.failing)
            card.nodes.fieldByName(c.failing).setDisplayLabel(c.label);
        if (c.label && !c.failing)
            level.setDisplayLabel(c.label);
        // Earlier boxes are dropped so that only the close check's own messages are counted.
        ui_.clear();

        // True means the check refused to close. In that case exactly one box is shown and the
        // failing field's edit becomes CheckedControl().
        bool refused = card.CheckCardFields(card.nodes.table());
        EXPECT_EQ(refused, c.failing != nullptr);
        if (c.failing) {
            ASSERT_EQ(ui_.shown().size(), 1u);
            EXPECT_EQ(ui_.shown()[0].caption, c.caption);
            EXPECT_EQ(ui_.shown()[0].text, c.text);
            EXPECT_EQ(card.CheckedControl(), card.edits[c.failing]);
        } else {
            EXPECT_TRUE(ui_.shown().empty());
        }
        card.hide();
        // Put the record back for the next case.
        level.setMinValue(0);
        level.setMaxValue(0);
        card.nodes.edit();
        for (const auto& [field, value] : std::map<std::string, std::string>{{"NAIM", Oem("ТК-1")},
                                                                             {"SCH", "1"},
                                                                             {"GEO_OTM", "120.5"},
                                                                             {"STATUS", "0"},
                                                                             {"NOMER", "5"},
                                                                             {"TIP", "05"}})
            card.nodes.fieldByName(field).setAsString(value);
        card.nodes.post();
    }
}

// Both ways of closing run the same check. The empty name is first posted, as ten spaces (NAIM's
// width), and only then refused. After a name is typed, the card closes without a second box.
TEST_F(CardFormTest, EscapeAndTheCloseButtonGoThroughTheCloseCheck)
{
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close");
        NodeCard card(host_);
        ASSERT_TRUE(card.Prepare(nullptr, nullptr, nullptr));
        card.show();
        ui_.clear();
        // The user empties the name: the card posts it, then refuses to close.
        card.edits["NAIM"]->setFocus();
        card.edits["NAIM"]->selectAll();
        QTest::keyClick(card.edits["NAIM"], Qt::Key_Delete);
        // The cast to void gives both branches of the conditional the same type, since close()
        // returns bool and keyClick returns nothing.
        escape ? QTest::keyClick(&card, Qt::Key_Escape) : (void)card.close();
        EXPECT_TRUE(card.isVisible());
        ASSERT_EQ(ui_.shown().size(), 1u);
        EXPECT_EQ(ui_.shown()[0].text, "Не выбрано значение !");
        EXPECT_EQ(stored("NAIM"), "          ");

        testing::TypeText(card.edits["NAIM"], escape ? "Узел" : "Камера");
        escape ? QTest::keyClick(&card, Qt::Key_Escape) : (void)card.close();
        EXPECT_FALSE(card.isVisible());
        // Utf() turns the stored OEM bytes back into UTF-8. The name is padded with spaces to
        // NAIM's ten characters.
        EXPECT_EQ(Utf(stored("NAIM")), escape ? "Узел      " : "Камера    ");
        EXPECT_EQ(ui_.shown().size(), 1u);
    }
}

// A child process holds a lock on the card's record, so the post at close fails. The user first
// keeps the card and then closes it without saving.
TEST_F(CardFormTest, AFailedPostAtCloseLeavesTheChoiceToTheUser)
{
    NodeCard card(host_);
    ASSERT_TRUE(card.Prepare(nullptr, nullptr, nullptr));
    card.show();
    std::int64_t recno = card.nodes.buffer().record_number();
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    // The child opens the table on its own, locks the record number taken from the card's buffer
    // and reports 'y' or 'n' through `ready`. It then blocks on `release` and leaves with _exit,
    // so none of the parent's objects are destroyed in it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto table = dbf::Table::open(tablePath().string());
        char byte = table && table->lock_record(recno) == dbf::ErrorCode::Ok ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        (void)!read(release[0], &byte, 1);
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    // Snapshot of the file while the lock is held. The cancelled close below must leave it byte
    // for byte the same.
    const std::string before = fileBytes();

    card.nodes.edit();
    card.nodes.fieldByName("GEO_OTM").setAsFloat(150);
    // First the user keeps the card to try again.
    ui_.answerNext(MessageAnswer::No);
    card.close();
    EXPECT_TRUE(card.isVisible());
    ASSERT_EQ(ui_.shown().size(), 2u);
    EXPECT_EQ(ui_.shown()[0].text, "База данных заблокирована. Изменения не были сохранены");
    EXPECT_EQ(ui_.shown()[1].caption, "Закрытие карточки");
    EXPECT_EQ(ui_.shown()[1].text, kCloseWithoutSavingText);
    // Keeping the card leaves the data set in Edit with the unsaved 150, so the user can retry the
    // post.
    EXPECT_EQ(card.nodes.state(), DataSetState::Edit);
    EXPECT_EQ(card.nodes.fieldByName("GEO_OTM").asFloat(), 150);

    // Then closes without the changes.
    ui_.answerNext(MessageAnswer::Yes);
    card.close();
    EXPECT_FALSE(card.isVisible());
    EXPECT_EQ(card.nodes.state(), DataSetState::Browse);
    EXPECT_EQ(fileBytes(), before);

    // Releasing the child and reaping it with waitpid ends its lock before the retry.
    char go = 'g';
    ASSERT_EQ(write(release[1], &go, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);

    // With the lock gone, a retry posts.
    NodeCard again(host_);
    ASSERT_TRUE(again.Prepare(nullptr, nullptr, nullptr));
    again.show();
    again.nodes.edit();
    again.nodes.fieldByName("GEO_OTM").setAsFloat(150);
    again.close();
    EXPECT_FALSE(again.isVisible());
    // The stored text "  150.00" is the template's fixed numeric layout: right-aligned with two
    // decimals.
    EXPECT_EQ(stored("GEO_OTM"), "  150.00");
}

// `host_.names` is the test's rename dialog: `typed` is the name it answers with, and `shownNames`
// and `prefixes` record what it was given. ChangeObjectName returns the stored, padded new name,
// or an empty string when nothing changed.
TEST_F(CardFormTest, RenamingFromTheCard)
{
    NodeCard card(host_);
    ASSERT_TRUE(card.Prepare(nullptr, nullptr, nullptr));
    const std::string before = fileBytes();

    // The same name after trimming: nothing is edited or posted.
    host_.names.typed = " ТК-1 ";
    // With a control given, the name argument ("ignored") is not the one shown: the dialog
    // receives the control's field value.
    EXPECT_EQ(card.ChangeObjectName(nullptr, nullptr, card.edits["NAIM"], "ignored", true), "");
    ASSERT_EQ(host_.names.shownNames.size(), 1u);
    EXPECT_EQ(host_.names.shownNames[0], "ТК-1"); // the current name comes from the control's field
    EXPECT_EQ(card.nodes.state(), DataSetState::Browse);
    EXPECT_EQ(fileBytes(), before);

    // Cancelled: nothing either.
    host_.names.typed = "";
    EXPECT_EQ(card.ChangeObjectName(nullptr, nullptr, card.edits["NAIM"], "", true), "");
    EXPECT_EQ(fileBytes(), before);

    // A new name is written into the record and posted.
    host_.names.typed = "ТК-9";
    // The return value and the file keep NAIM's padding to ten characters, while the edit shows
    // the name untrimmed of nothing but the padding.
    EXPECT_EQ(card.ChangeObjectName(nullptr, nullptr, card.edits["NAIM"], "", true), "ТК-9      ");
    EXPECT_EQ(Utf(stored("NAIM")), "ТК-9      ");
    EXPECT_EQ(card.nodes.state(), DataSetState::Browse);
    EXPECT_EQ(card.edits["NAIM"]->text(), "ТК-9");

    // The card's read-only name edit asks on a click.
    card.ConnectNameEdit(card.edits["NAIM"]);
    host_.names.typed = "ТК-7";
    QTest::mouseClick(card.edits["NAIM"], Qt::LeftButton);
    EXPECT_EQ(host_.names.shownNames.back(), "ТК-9");
    EXPECT_EQ(Utf(stored("NAIM")), "ТК-7      ");
    EXPECT_TRUE(card.edits["NAIM"]->isReadOnly());

    // The editor's own command (no control, flag clear) takes the name given.
    host_.names.typed = "ТК-1";
    // With no control and `onlyIfChanged` false, the dialog is shown the name passed in, and the
    // typed name is returned padded.
    EXPECT_EQ(card.ChangeObjectName(nullptr, nullptr, nullptr, "ТК-1", false), "ТК-1      ");
    EXPECT_EQ(host_.names.shownNames.back(), "ТК-1");
}

// The window of a scheme "s1" in the test directory, whose entity table the test holds open.
class SchemeWindow : public model::FixedViewHost {
public:
    SchemeWindow(std::string dir) : FixedViewHost(800, 600), dir_(std::move(dir)) {}
    std::string schemeDir() const override { return dir_; }
    std::string schemeName() const override { return "s1"; }
    dbf::Table* FindOpenTable(const std::string& fullName) override
    {
        return fullName == dir_ + "s1" ? entities.get() : nullptr;
    }
    std::unique_ptr<dbf::Table> entities;

private:
    std::string dir_;
};

TEST_F(CardFormTest, ARenamedObjectTakesItsNewNameEverywhere)
{
    const std::string dir = dir_.path().string() + "/";
    SchemeWindow window(dir);
    // An entity table with an entityID tag and ADD1 holding the object's name in OEM. The rename
    // must reach it through FindOpenTable.
    window.entities = dbf::Table::create(dir + "s1", {{"ENTITYID", 'C', 20, 0}, {"ADD1", 'C', 10, 0}},
                                         {{"entityID", "EntityID", "", false, false}});
    ASSERT_NE(window.entities, nullptr);
    testing::AppendRecord(*window.entities, {{"ENTITYID", "101"}, {"ADD1", Oem("ТК-1")}});
    // The shape is hosted by SchemeWindow, and the object is created with EntityID 101, so the
    // card's record, the entity table's row and the entity all name the same object.
    auto shape = model::DShape::Create(window, {1024, 768, 256.0, 192.0}, {400000, -400000, 300000, -300000},
                                       model::builtInShapeColors(0));
    model::DObject chamber;
    chamber.setSymbol(4, 0.0f);
    model::DEntityParams params;
    params.EntityID = 101;
    params.kind = model::kKindObject;
    params.layer = static_cast<uint8_t>(model::defaultLayerOfKind(model::kKindObject));
    params.vertices = {{0, 0}};
    chamber.createFromParams(*shape, params);

    NodeCard card(host_);
    ASSERT_TRUE(card.Prepare(shape.get(), &chamber, nullptr));
    host_.names.typed = "Камера-2";
    // The uniqueness prefix passed to the dialog is the scheme directory plus the scheme name.
    EXPECT_EQ(card.ChangeObjectName(shape.get(), &chamber, card.edits["NAIM"], "", true), "Камера-2  ");
    // The uniqueness check looks at the scheme's tables.
    EXPECT_EQ(host_.names.prefixes.back(), dir + "s1");
    // The card's record, the entity table and the entity's own name.
    EXPECT_EQ(Utf(stored("NAIM")), "Камера-2  ");
    // The row is found by the entityID tag, and its ADD1 must hold the new padded name.
    EXPECT_EQ(window.entities->select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
    ASSERT_EQ(window.entities->seek("101"), dbf::SeekResult::Found);
    EXPECT_EQ(Utf(window.entities->field_text(window.entities->field_index("ADD1"))), "Камера-2  ");
}

TEST_F(CardFormTest, ANewHeightKeepsTheVerticalCentre)
{
    NodeCard card(host_);
    // Only the height and y change, and x stays 200 throughout.
    card.setGeometry(200, 100, 500, 300);
    struct Case {
        int direction, from, to, top;
    };
    // top + direction x round((direction x height - direction x new height) / 2), halves to even.
    for (const Case& c : {Case{1, 300, 200, 150}, Case{-1, 300, 200, 150}, Case{1, 200, 301, 50},
                          Case{-1, 200, 301, 50}, Case{1, 303, 200, 152}}) {
        SCOPED_TRACE(std::to_string(c.direction) + ": " + std::to_string(c.from) + " -> " + std::to_string(c.to));
        card.setGeometry(200, 100, 500, c.from);
        card.SetClientHeightCentred(c.direction, c.to);
        EXPECT_EQ(card.height(), c.to);
        EXPECT_EQ(card.y(), c.top);
        EXPECT_EQ(card.x(), 200);
    }
}

TEST_F(CardFormTest, ACardWithoutItsDatabasesIsNotLoaded)
{
    // An empty scheme directory makes Prepare fail with one error box and leaves the data set
    // closed.
    testing::TestCardHost noScheme("", testing::ProductDir(), "s1");
    NodeCard card(noScheme);
    EXPECT_FALSE(card.Prepare(nullptr, nullptr, nullptr));
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Ошибка инициализации компонентов формы");
    EXPECT_FALSE(card.nodes.active());
}

TEST_F(CardFormTest, ACardWithoutItsRecordIsNotShown)
{
    {
        auto table = testing::OpenTable(tablePath());
        EXPECT_EQ(table->select_tag("entityID"), tevra::dbf::ErrorCode::Ok);
        ASSERT_EQ(table->seek("101"), dbf::SeekResult::Found);
        EXPECT_EQ(table->write_field(table->field_index("ENTITYID"), "999"), tevra::dbf::ErrorCode::Ok);
    }
    try {
        // Create shows one error box and then throws SilentAbort carrying kCardSeekFailedText,
        // instead of returning a card.
        TfrmCard::Create<NodeCard>(host_, nullptr, nullptr, nullptr);
        FAIL() << "a card was shown";
    } catch (const model::SilentAbort& abort) {
        EXPECT_STREQ(abort.what(), kCardSeekFailedText);
    }
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Ошибка открытия карточки: поиск объекта в базе данных");
}

} // namespace
} // namespace tevra::cards
