// The valve, drain and air-vent cards on objects placed on sections of the demo network: the
// place lists, the lists filtered by the pipe's diameter, the presence and bypass rules, the
// valve type against the pipe, copying between the pipes, the catalogue diameters of a drain;
// edits read back with python3-dbfread; a valve closed on its card turns its colour and cuts
// the consumers behind it off in netcalc's next run.
#include "editor/cards/fittings/CardDRE.h"
#include "editor/cards/fittings/CardZAD.h"
#include "editor/cards/testsupport/DemoScheme.h"
#include "platform/dbf/testsupport/read_counting_storage.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tevra/dbf/record_scan.h"

#include <gtest/gtest.h>

namespace tevra::cards {
namespace {

using testing::numberOf;
using testing::Oem;

// The scripted UI services record each message instead of showing a dialog, so tests can check
// captions and texts.
class FittingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ТК-2 -> ТК-5 feeds Магазин, Дом-6 and Поликлин. (273 mm main, then 159 mm).
        node2_ = &demo_.object("tk", 4, "ТК-2", {0, 0});
        node5_ = &demo_.object("tk", 4, "ТК-5", {100000, 0});
        // The section joins the two chambers and is the 159 mm pipe in the comment above.
        branch_ = &demo_.section(*node2_, *node5_);
    }

    // The card is shown so that close() and isVisible() tell whether a close was refused.
    template <class Card>
    std::unique_ptr<Card> openCard(model::DEntity& object)
    {
        auto card = std::make_unique<Card>(demo_);
        EXPECT_TRUE(card->Prepare(&demo_.shape(), &object, nullptr));
        card->show();
        return card;
    }

    // This writes straight into the object's table before a card opens, with the text converted to
    // OEM encoding. The unlock follows the seek and write.
    void setField(const std::string& suffix, model::DEntity& entity, const std::string& field, const std::string& text)
    {
        dbf::Table& table = demo_.table(suffix);
        ASSERT_TRUE(entity.SeekRecord(demo_.shape(), &table));
        EXPECT_TRUE((storage::SetFieldText(table, field, Oem(text))).ok());
        table.unlock();
    }

    // The UI members come before demo_, so the scripted services are in place before the scheme is
    // built and are removed only after it is destroyed, since members are destroyed in reverse
    // order.
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    testing::DemoScheme demo_;
    model::DObject* node2_ = nullptr;
    model::DObject* node5_ = nullptr;
    model::DPipe* branch_ = nullptr;
};

// The cases cover both limits, which pass (200 and 50 mm), as well as ignored case and surrounding
// spaces.
TEST(ValveType, IsCheckedAgainstThePipesDiameter)
{
    struct Case {
        const char* type;
        double diameter;
        const char* message; // none: allowed
    };
    const Case cases[] = {
        {"Задвижка", 250, nullptr},
        {"  задвижка ", 250, nullptr},
        {"Кран проходной", 250, "Допустимый тип - задвижка"},
        {"Кран проходной", 100, nullptr},
        {"Вентиль с косым шпинделем", 40, nullptr},
        {"ВЕНТИЛЬ С ВЕРТ. ШПИНДЕЛЕМ", 40, nullptr},
        {"Задвижка", 40, "Допустимый тип - вентиль или кран"},
        {"Задвижка", 200, nullptr},
        {"Кран проходной", 50, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.diameter));
        // A fresh recorder per case makes the message count belong to that case alone.
        ScriptedUiServices ui;
        ScopedUiServices scope(ui);
        EXPECT_EQ(CheckValveType(c.type, c.diameter), c.message != nullptr);
        if (c.message) {
            ASSERT_EQ(ui.shown().size(), 1u);
            EXPECT_EQ(ui.shown()[0].caption, "Недопустимый тип запорной арматуры");
            EXPECT_EQ(ui.shown()[0].text, c.message);
        } else {
            EXPECT_TRUE(ui.shown().empty());
        }
    }
}

TEST_F(FittingsTest, TheValveCardOpensOnItsValveAndFollowsItsSwitches)
{
    model::DInLineObject& valve = demo_.place(*branch_, 8, 0.5f);
    auto card = openCard<TfrmCardZAD>(valve);
    // gtest evaluates the streamed text only on failure, so the first message is read only when
    // one exists.
    EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].text;
    EXPECT_EQ(card->windowTitle(), "Запорная арматура: ТК-2 - ТК-5");
    QStringList places;
    for (int i = 0; i < card->placeLists[0]->count(); ++i)
        places << card->placeLists[0]->itemText(i);
    EXPECT_EQ(places, (QStringList{"ТК-2", "ТК-5", "На участке"})); // no empty entry to choose
    EXPECT_EQ(card->typeLists[0]->currentText(), "Задвижка");
    // A 159 mm pipe: every type and diameter is offered.
    EXPECT_EQ(card->typeLists[0]->count(), testing::OpenTable(testing::ProductDir() + "typ_zapr.dbf")->record_count());
    EXPECT_EQ(card->stateLists[0]->currentText(), "Открыта");
    EXPECT_EQ(card->fittingTable.fieldByName("F_DIAM_TR").asFloat(), 159);
    EXPECT_FALSE(card->bypassDiameters[0]->isEnabled()); // no bypass
    // The screenshot goes to the test output directory for inspection.
    ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("valve-card.png"))));

    // Turning the fitting off disables its rows on this page but not its own switch, and it does
    // not touch the other pipe.
    card->presenceSwitches[0]->choose(1); // "Нет"
    for (QWidget* control :
         std::initializer_list<QWidget*>{card->nameEdits[0], card->placeLists[0], card->typeLists[0],
                                         card->stateLists[0], card->copyButtons[0], card->bypassSwitches[0]})
        EXPECT_FALSE(control->isEnabled());
    EXPECT_TRUE(card->presenceSwitches[0]->isEnabled());
    EXPECT_TRUE(card->typeLists[1]->isEnabled());
    // Switching back on goes through PresenceChange, which applies the bypass rule again.
    card->presenceSwitches[0]->choose(0);
    EXPECT_TRUE(card->typeLists[0]->isEnabled());
    EXPECT_FALSE(card->bypassDiameters[0]->isEnabled()); // the bypass still says "Нет"
    card->bypassSwitches[0]->choose(0);
    EXPECT_TRUE(card->bypassDiameters[0]->isEnabled());
    EXPECT_TRUE(card->bypassCounts[0]->isEnabled());

    // A bypass without a diameter refuses the close.
    ui_.clear();
    // FormCloseQuery refuses, so the card stays visible. The caption is the display label
    // LoadFitting gave D_OBVOD.
    card->close();
    EXPECT_TRUE(card->isVisible());
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Диаметр обводной линии");
    EXPECT_EQ(ui_.shown()[0].text, "Не выбрано значение !");
    // With the bypass off, its diameter is no longer required and the close goes through.
    card->bypassSwitches[0]->choose(1);
    ui_.clear();
    card->close();
    EXPECT_FALSE(card->isVisible()) << (ui_.shown().empty() ? "" : ui_.shown()[0].text);
}

// At 273 mm, above 200, LoadFitting filters the lists to gate valves. The return pipe gets a tap
// before the card opens, so CheckPage fails on page 1.
TEST_F(FittingsTest, TheListsOfAWidePipeOfferGateValvesAndTheTypeIsCheckedAtClose)
{
    // Котельная -> ТК-1 is a 273 mm pipe.
    model::DObject& source = demo_.object("pos", 0, "Котельная", {0, 100000});
    model::DObject& node1 = demo_.object("tk", 4, "ТК-1", {100000, 100000});
    model::DPipe& main = demo_.section(source, node1);
    model::DInLineObject& valve = demo_.place(main, 8, 0.5f);
    setField("zad", valve, "B_TYPE", "Кран проходной");
    auto card = openCard<TfrmCardZAD>(valve);
    EXPECT_EQ(card->typeLists[0]->count(), 1);
    EXPECT_EQ(card->typeLists[0]->itemText(0), "Задвижка");
    for (int i = 0; i < card->diameterLists[0]->count(); ++i)
        EXPECT_GE(card->diameterLists[0]->itemText(i).toInt(), 200) << i; // the diam_zad entries
    card->close();
    EXPECT_TRUE(card->isVisible());
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Допустимый тип - задвижка");
    EXPECT_EQ(card->PageControl1->currentIndex(), 1);
    // The test expects choosing a type to fill the pipe's name field too.
    card->typeLists[1]->choose(0);
    EXPECT_EQ(card->fittingTable.fieldByName("B_NAIM").asString(), Oem("Зд"));
    card->close();
    EXPECT_FALSE(card->isVisible());
}

// Values chosen on the supply pipe are copied to the return pipe. A copy onto a return pipe whose
// fitting is off is refused with a message, and both pipes are then read back from the stored
// table.
TEST_F(FittingsTest, EditsAreStoredAndCopiedToTheOtherPipe)
{
    model::DInLineObject& valve = demo_.place(*branch_, 8, 0.5f);
    auto card = openCard<TfrmCardZAD>(valve);
    card->typeLists[0]->choose(card->typeLists[0]->findText("Кран проходной"));
    card->placeLists[0]->choose(card->placeLists[0]->findText("На участке"));
    card->stateLists[0]->choose(1);
    // At least three entries are needed to choose index 2.
    ASSERT_GT(card->diameterLists[0]->count(), 2);
    card->diameterLists[0]->choose(2);
    // The list text is trimmed to compare with the stored field.
    const std::string diameter = card->diameterLists[0]->itemText(2).trimmed().toStdString();
    card->actuatorLists[0]->choose(card->actuatorLists[0]->findText("Редуктор"));
    card->materialLists[0]->choose(card->materialLists[0]->findText("Чугун"));
    card->copyButtons[0]->click();
    EXPECT_TRUE(ui_.shown().empty());
    card->presenceSwitches[1]->choose(1);
    ui_.clear();
    card->copyButtons[0]->click(); // the return pipe has no fitting now
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Обратный трубопровод");
    EXPECT_EQ(ui_.shown()[0].text, kNoFittingToCopyText);
    card->presenceSwitches[1]->choose(0);
    card->close();
    // On failure this prints the second message, since the first may come from the refused copy.
    ASSERT_FALSE(card->isVisible()) << (ui_.shown().size() > 1 ? ui_.shown()[1].text : "");

    std::map<std::string, std::string> stored = demo_.readBack("zad", valve.entityId());
    for (const char* p : {"F_", "B_"}) {
        SCOPED_TRACE(p);
        const std::string pipe = p;
        EXPECT_EQ(stored[pipe + "TYPE"], "Кран проходной");
        EXPECT_EQ(stored[pipe + "NAIM"], "КП");
        EXPECT_EQ(stored[pipe + "NAIM_OBJ"], "На участке");
        EXPECT_EQ(stored[pipe + "POLOG"], "Закрыта");
        EXPECT_EQ(stored[pipe + "DIAM"], diameter);
        EXPECT_EQ(stored[pipe + "PRIVOD"], "Редуктор");
        EXPECT_EQ(stored[pipe + "MATERIAL"], "Чугун");
    }
    // Switching the return fitting off and on again leaves its presence stored as "Да".
    EXPECT_EQ(stored["B_NAL"], "Да");
}

// A calculation before the change gives the baseline consumption. After the supply valve is closed
// and the network calculated again, the shop has no result. The school, not among the consumers
// fed through this section, keeps a positive one.
TEST_F(FittingsTest, AValveClosedOnItsCardTurnsItsColourAndCutsTheConsumersBehindIt)
{
    model::DInLineObject& valve = demo_.place(*branch_, 8, 0.5f);
    // Synced first, so the colour starts from the stored open state.
    valve.SyncFromRecord(demo_.shape());
    EXPECT_EQ(valve.params().fillColour, model::ValveStateColour(0));
    demo_.calculate();
    const int64_t shop = demo_.recordId("pot", "NAIM", "Магазин");
    const int64_t school = demo_.recordId("pot", "NAIM", "Школа");
    const double shopBefore = numberOf(demo_.readBack("pot", shop)["SUM_RASH"]);
    const double schoolBefore = numberOf(demo_.readBack("pot", school)["SUM_RASH"]);
    ASSERT_GT(shopBefore, 0);

    auto card = openCard<TfrmCardZAD>(valve);
    card->stateLists[0]->choose(1); // the supply valve "Закрыта"
    card->close();
    ASSERT_FALSE(card->isVisible());
    EXPECT_EQ(valve.params().fillColour, model::ValveStateColour(1)); // magenta: supply closed
    std::map<std::string, std::string> section = demo_.readBack("uch", branch_->entityId());
    EXPECT_EQ(section["F_POLOG"], "Закрыта");
    EXPECT_EQ(section["B_POLOG"], "Открыта");
    EXPECT_EQ(section["F_NAL"], "Да");

    demo_.calculate();
    // Cut off: the consumer is not calculated, its output keeps the clearing's N over the width.
    const std::string shopAfter = demo_.readBack("pot", shop)["SUM_RASH"];
    EXPECT_FALSE(shopAfter.empty());
    // An empty string is excluded by the line before, so this holds only when every character is
    // 'N'.
    EXPECT_EQ(shopAfter.find_first_not_of('N'), std::string::npos) << shopAfter;
    const double schoolAfter = numberOf(demo_.readBack("pot", school)["SUM_RASH"]);
    EXPECT_GT(schoolAfter, 0);
    EXPECT_GT(schoolBefore, 0);
}

TEST_F(FittingsTest, TheDrainAndAirVentCardsShowTheCatalogueDiameters)
{
    model::DInLineObject& drain = demo_.place(*branch_, 10, 0.3f);
    model::DInLineObject& vent = demo_.place(*branch_, 11, 0.7f);
    // A return diameter absent from the catalogue makes the return lookup show "Не определен".
    setField("uch", *branch_, "B_DIAM", "999");
    {
        auto card = openCard<TfrmCardDRE>(drain);
        EXPECT_EQ(card->windowTitle(), "Дренаж: ТК-2 - ТК-5");
        EXPECT_EQ(card->catalogueDiameters[0]->text(), "  40"); // diam.dbf: 159 -> drain 40
        EXPECT_EQ(card->catalogueDiameters[0]->styleSheet(), "color: blue");
        EXPECT_EQ(card->catalogueDiameters[1]->text(), "Не определен");
        EXPECT_EQ(card->fittingTable.fieldByName("F_TYPE").displayLabel(), "Тип дренажа");
        // Only the return state is set open; the supply keeps the template's closed state.
        card->stateLists[1]->choose(0);
        ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("drain-card.png"))));
        card->close();
        EXPECT_FALSE(card->isVisible());
    }
    // The drain's look follows its record: supply closed (the template), return open.
    EXPECT_EQ(drain.params().fillColour, model::ValveStateColour(1));
    EXPECT_EQ(demo_.readBack("dre", drain.entityId())["B_POLOG"], "Открыта");
    {
        // The air-vent card is never closed; its unique_ptr destroys it at the end of the block.
        auto card = openCard<TfrmCardVOZ>(vent);
        EXPECT_EQ(card->windowTitle(), "Воздушник: ТК-2 - ТК-5");
        EXPECT_EQ(card->catalogueDiameters[0]->text().trimmed(), "20");
        EXPECT_EQ(card->fittingTable.fieldByName("B_POLOG").displayLabel(), "Положение воздушника");
        ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("air-vent-card.png"))));
    }
}

// The catalogue lookup of the drain and air-vent cards: the first record in the catalogue's order
// whose DIAMETR text matches wins (a deleted record too, as a walk from the top visits it), and
// the catalogue is read a block of records at a time.
TEST(CatalogueLookup, TakesTheFirstMatchInTheCataloguesOrderReadingBlocksOfRecords)
{
    // Many records make a per-record read pattern easy to tell apart from a per-block one.
    constexpr int kRecords = 3000;
    dbf::MemoryStorage memory;
    {
        auto table =
            dbf::Table::create("/p/diam.dbf", {{"DIAMETR", 'C', 6, 0}, {"DIAM_DRE", 'C', 4, 0}}, {}, nullptr, memory);
        ASSERT_TRUE(table);
        auto append = [&](const std::string& diameter, const std::string& drain, bool deleted) {
            dbf::Record record = table->blank_record();
            ASSERT_EQ(record.set_text(0, diameter), dbf::ErrorCode::Ok);
            ASSERT_EQ(record.set_text(1, drain), dbf::ErrorCode::Ok);
            record.set_deleted(deleted);
            ASSERT_EQ(table->append(record), dbf::ErrorCode::Ok);
        };
        // The filler diameters run from "1000" to "3999", so none matches "100", "100.0" or "99".
        for (int i = 0; i < kRecords; ++i)
            append(std::to_string(1000 + i), "1", false);
        // Three records at the end: "100.0", a deleted "100", and a live "100", with drain values
        // 2, 3 and 4.
        append("100.0", "2", false);
        append("100", "3", true);
        append("100", "4", false);
        // The case comments below expect this tag's order to put the record with DIAM_DRE "4"
        // first.
        ASSERT_EQ(table->create_index({{"DOWN", "DIAM_DRE", "", false, true}}), dbf::ErrorCode::Ok);
    }
    // The wrapper counts reads per file, so the lookup's reads can be bounded.
    dbf::testing::ReadCountingStorage counter(memory);
    auto catalogue = dbf::Table::open("/p/diam.dbf", {}, nullptr, counter);
    ASSERT_TRUE(catalogue);
    // This is a ceiling division. With 3003 records and 1000 per block, for example, (3003 + 999)
    // / 1000 gives 4 blocks.
    const std::int64_t perBlock = dbf::RecordScan::kBlockBytes / catalogue->structure().record_length;
    const int blocks = static_cast<int>((catalogue->record_count() + perBlock - 1) / perBlock);
    struct Case {
        const char* tag;
        const char* diameter;
        const char* found;
    };
    const Case cases[] = {
        {"", "100", "3   "},     // the deleted record comes first in record order
        {"DOWN", "100", "4   "}, // the tag's order puts the last record first
        {"", "100.0", "2   "},   // texts compared, not numbers
        {"", "99", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.diameter);
        ASSERT_EQ(catalogue->select_tag(c.tag), dbf::ErrorCode::Ok);
        counter.reset();
        EXPECT_EQ(FindCatalogueValue(*catalogue, c.diameter, "DIAM_DRE"), c.found);
        // The blocks and the count read anew at their end; in tag order also the tag's nodes.
        EXPECT_LE(counter.reads(".dbf"), blocks + 2);
        if (*c.found == '\0') {
            EXPECT_GE(counter.reads(".dbf"), blocks) << "a lookup that finds nothing reads every block";
        }
        // All reads together stay below 150, so records are not fetched one by one.
        EXPECT_LT(counter.reads(), kRecords / 20);
    }
}

} // namespace
} // namespace tevra::cards
