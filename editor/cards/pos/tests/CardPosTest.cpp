// The heat source card on the demo network's table set: opened on the boiler house's record,
// the panel switch, the pump groups, the close checks with their messages, the chart and pump
// taken from the catalogues, and what the card wrote read back by python3-dbfread and
// calculated by netcalc.
#include "editor/cards/pos/CardPos.h"
#include "editor/cards/graph/GraphPickers.h"
#include "editor/cards/testsupport/DemoCardTest.h"
#include "editor/data/record/DRecord.h"
#include "editor/data/tables/FieldVariant.h"
#include "tevra/dbf/record_scan.h"
#include "tools/testsupport/ThreadReads.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace tevra::cards {
namespace {

namespace fs = std::filesystem;
using testing::Oem;

// What a catalogue picker hands back: a copy of the catalogue's current record, every field in
// field order.
storage::DRecord catalogueRecord(tevra::dbf::Table& catalogue)
{
    // The names and values are filled in parallel, index by index, so CreateFromValues pairs each
    // field's name with its value by position; a catalogue with no fields gives an empty record.
    std::vector<std::string> names;
    std::vector<storage::FieldVariant> values;
    for (int field = 0; field < catalogue.field_count(); ++field) {
        names.push_back(catalogue.field(field).name);
        values.push_back(storage::FieldToVariant(catalogue, field));
    }
    // Both vectors are moved into the record, so the picker's copy holds the only list of the
    // catalogue's values.
    return storage::DRecord::CreateFromValues(std::move(names), std::move(values));
}

// The live sources as python3-dbfread reads them: "pos.<name>.<FIELD>" -> stored text.
std::map<std::string, std::string> readSources(const fs::path& prefix)
{
    // The prefix goes to the script inside single quotes, for example '/tmp/run/DEMO', and the
    // script's answer comes back keyed by source name and field.
    return testing::ReadScriptValues("editor/cards/pos/tests/read_pos.py", "'" + prefix.string() + "'");
}

class PosCardTest : public testing::DemoCardTest {
protected:
    void SetUp() override
    {
        // If the base setup failed fatally, this stops here, before the source table is opened in
        // a directory that may not exist.
        ASSERT_NO_FATAL_FAILURE(DemoCardTest::SetUp());
        // The boiler house as an object of the document, under its record's identifier.
        auto table = testing::OpenTable(posPath());
        // The boiler house is taken to be the first record of the demo's source table.
        EXPECT_EQ(table->top(), tevra::dbf::ErrorCode::Ok);
        // ENTITYID is read as text and parsed by std::stoll, which throws on an empty or
        // non-numeric text, so a broken demo table fails the setup loudly.
        entityId_ = std::stoll(table->field_text(table->field_index("ENTITYID")));
        // source_ is tied to the boiler house's identifier before any card is opened on it, so
        // every test's card edits that record.
        placeObject(source_, entityId_, 1);
    }

    // The same DEMO prefix is what readSources is given, so the card and the script read one file.
    fs::path posPath() const { return dir_.path() / "DEMOpos.dbf"; }

    std::unique_ptr<TfrmCardPOS> openCard() { return showCard<TfrmCardPOS>(&source_); }

    // Stores field values as another program could have, past the card's range checks.
    void store(TfrmCardPOS& card, const std::map<std::string, std::string>& values)
    {
        card.posTable.edit();
        for (const auto& [name, value] : values) {
            Field& field = card.posTable.fieldByName(name);
            double minimum = field.minValue(), maximum = field.maxValue();
            // Both limits are saved and set to 0 around the write, then restored, so a value such
            // as a running count above the installed one lands in the field while the card's later
            // edits still meet its own limits.
            field.setMinValue(0);
            field.setMaxValue(0);
            // The text passes through Oem like every other Cyrillic value the tests put into the
            // tables.
            field.setAsString(Oem(value));
            field.setMinValue(minimum);
            field.setMaxValue(maximum);
        }
        // A single post after all fields writes the record once, so the close checks see every
        // stored value together.
        card.posTable.post();
    }

    // A second source record next to the boiler house, deleted or live.
    void appendSource(const char* name, const char* kind, bool deleted)
    {
        // The record is appended through a handle of its own; ENTITYID 999 keeps it apart from the
        // boiler house's identifier.
        auto table = testing::OpenTable(posPath());
        testing::AppendRecord(*table, {{"NAIM", Oem(name)}, {"PRIZN_IST", Oem(kind)}, {"ENTITYID", "999"}});
        // The appended record is the last one, so bottom lands on it before it is marked deleted;
        // it stays in the file but must not count as a main source.
        if (deleted) {
            EXPECT_EQ(table->bottom(), tevra::dbf::ErrorCode::Ok);
            ASSERT_EQ(table->set_deleted(true), dbf::ErrorCode::Ok);
        }
    }

    model::DObject source_;
    long long entityId_ = 0;
};

TEST_F(PosCardTest, OpensOnTheSourceWithItsPanelLabelsAndLimits)
{
    auto card = openCard();
    // The title is compared exactly, with its two trailing spaces.
    EXPECT_EQ(card->windowTitle(), "Источник теплоты  ");
    // Opening the card shows no message.
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(card->DBEdit2->text(), "Котельная");
    EXPECT_EQ(card->cmbPrizn_Ist->currentText(), "Основ.");
    EXPECT_EQ(card->cmbSP_INF->currentText(), "Упрощ.");
    EXPECT_EQ(card->DBEdit3->text(), "150-70");
    EXPECT_EQ(card->DBEdit6->text(), "65");
    EXPECT_EQ(card->DBEdit7->text(), "25");
    EXPECT_TRUE(card->pnlLITE->isVisible());
    EXPECT_FALSE(card->pnlDetailed->isVisible());

    struct Limit {
        const char* field;
        double minimum, maximum;
        const char* label;
    };
    // Each edited number's range and label, as the card sets them on the table's fields, is
    // checked against the table below.
    for (const Limit& limit :
         {Limit{"GEO_OTM", -100, 3000, "Геодезическая отметка"},
          Limit{"T_WATER", 0, 90, "Температура подпиточной воды"}, Limit{"RASH_NOMIN", 0, 20000, "Номинальный расход"},
          Limit{"POT_NOMIN", 0, 100, "Потери при номинальном расходе"},
          Limit{"PRESS_OUT", 0, 250, "Избыточное давление на выходе"},
          Limit{"PRESS_IN", 0, 250, "Избыточное давление на входе"}}) {
        // A failing comparison reports which field it belongs to.
        SCOPED_TRACE(limit.field);
        Field& field = card->posTable.fieldByName(limit.field);
        EXPECT_EQ(field.minValue(), limit.minimum);
        EXPECT_EQ(field.maxValue(), limit.maximum);
        EXPECT_EQ(field.displayLabel(), limit.label);
    }
    for (const char* name : {"NAS_NAIM1", "NAS_NAIM2", "NAS_NAIM3"})
        EXPECT_EQ(card->posTable.fieldByName(name).Tag, -1);
    // No installed pumps: every group's name and running count wait for a count.
    for (int index = 0; index < 3; ++index) {
        // The demo record has no installed pumps, so all three groups start with their rows
        // disabled.
        EXPECT_FALSE(card->pumpNames[index]->isEnabled());
        EXPECT_FALSE(card->runningEdits[index]->isEnabled());
        EXPECT_FALSE(card->groupCaptions[index]->isEnabled());
    }
}

TEST_F(PosCardTest, ThePanelFollowsTheWayTheSourceIsDescribed)
{
    auto card = openCard();
    // Height and vertical centre are taken before the switch, to compare both after it.
    const int simplifiedHeight = card->height();
    const int simplifiedCentre = card->y() + card->height() / 2;
    // Item 1 of cmbSP_INF is the detailed description.
    card->cmbSP_INF->choose(1);
    EXPECT_FALSE(card->pnlLITE->isVisible());
    EXPECT_TRUE(card->pnlDetailed->isVisible());
    // The detailed panel lies 8 pixels below the frame and the form ends 8 pixels below it.
    const int frameBottom = card->bvlFrame->y() + card->bvlFrame->height();
    EXPECT_EQ(card->pnlDetailed->y(), frameBottom + 8);
    // For a frame ending at 200 and a panel 300 high, the panel starts at 208 and the form is 200
    // + 8 + 300 + 8 = 516 high.
    EXPECT_EQ(card->height(), frameBottom + 8 + card->pnlDetailed->height() + 8);
    EXPECT_GT(card->height(), simplifiedHeight);
    // The form grows about its centre; one pixel is allowed for the rounding of the halved
    // heights.
    EXPECT_LE(std::abs(card->y() + card->height() / 2 - simplifiedCentre), 1);
    // The choice is stored in SP_INF as the item's text, not as its index.
    EXPECT_EQ(testing::Utf(card->posTable.fieldByName("SP_INF").asString()), "Детал.");

    card->cmbSP_INF->choose(0);
    EXPECT_TRUE(card->pnlLITE->isVisible());
    EXPECT_FALSE(card->pnlDetailed->isVisible());
    // Back on the simplified panel, it takes the detailed panel's place and the form regains its
    // first height.
    EXPECT_EQ(card->pnlLITE->y(), frameBottom + 8);
    EXPECT_EQ(card->height(), simplifiedHeight);
}

TEST_F(PosCardTest, TypedValuesReachTheTable)
{
    struct Case {
        const char* field;
        const char* typed;
        const char* stored;
    };
    // A decimal comma is accepted, as "7,5" shows, and each stored text carries its field's
    // decimals: "70" is kept as "70.00".
    const Case cases[] = {
        {"GEO_OTM", "118.25", "118.25"},
        {"T_WATER", "7,5", "7.5"},
        {"PRESS_OUT", "70", "70.00"},
        {"PRESS_IN", "20.5", "20.50"},
    };
    auto card = openCard();
    std::map<std::string, DBEdit*> edits = {{"GEO_OTM", card->dbeGeo_Otm},
                                            {"T_WATER", card->DBEdit4},
                                            {"PRESS_OUT", card->DBEdit6},
                                            {"PRESS_IN", card->DBEdit7}};
    for (const Case& c : cases)
        type(edits[c.field], c.typed);
    // The source is made the main one, so the main-source check passes on close.
    card->cmbPrizn_Ist->choose(0);
    // Closing posts the typed values; an empty message list proves the checks passed and the file
    // holds them.
    card->close();
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(ui_.shown().empty());
    std::map<std::string, std::string> stored = readSources(dir_.path() / "DEMO");
    for (const Case& c : cases)
        EXPECT_EQ(stored[std::string("pos.Котельная.") + c.field], c.stored) << c.field;

    // The detailed description with two pump groups.
    card = openCard();
    card->cmbSP_INF->choose(1);
    type(card->installedEdits[0], "3");
    type(card->runningEdits[0], "2");
    type(card->installedEdits[1], "1");
    type(card->runningEdits[1], "1");
    type(card->DBEdit15, "250");
    type(card->DBEdit16, "12.5");
    // The pump names and characteristic points are stored directly because no picker runs here;
    // both groups get the same two points.
    store(*card, {{"NAS_NAIM1", "СЭ 160-50"},
                  {"X1_G1", "100"},
                  {"X1_H1", "56"},
                  {"X1_G2", "200"},
                  {"X1_H2", "44"},
                  {"NAS_NAIM2", "СЭ 160-50"},
                  {"X2_G1", "100"},
                  {"X2_H1", "56"},
                  {"X2_G2", "200"},
                  {"X2_H2", "44"}});
    // Messages from the typing above are dropped so only the close's are checked.
    ui_.clear();
    card->close();
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(ui_.shown().empty());
    stored = readSources(dir_.path() / "DEMO");
    EXPECT_EQ(stored["pos.Котельная.SP_INF"], "Детал.");
    EXPECT_EQ(stored["pos.Котельная.X1_KOL"], "3");
    EXPECT_EQ(stored["pos.Котельная.X1_KOL_R"], "2");
    EXPECT_EQ(stored["pos.Котельная.X2_KOL"], "1");
    EXPECT_EQ(stored["pos.Котельная.X2_KOL_R"], "1");
    // RASH_NOMIN is stored with three decimals, POT_NOMIN with two.
    EXPECT_EQ(stored["pos.Котельная.RASH_NOMIN"], "250.000");
    EXPECT_EQ(stored["pos.Котельная.POT_NOMIN"], "12.50");
}

TEST_F(PosCardTest, TheRunningPumpsNeverExceedTheInstalledOnes)
{
    auto card = openCard();
    card->cmbSP_INF->choose(1);
    type(card->installedEdits[0], "4");
    type(card->runningEdits[0], "3");
    // The running count's upper limit follows the installed count, here 4.
    EXPECT_EQ(card->posTable.fieldByName("X1_KOL_R").maxValue(), 4);
    // Fewer installed pumps pull the running count down with them.
    type(card->installedEdits[0], "2");
    EXPECT_EQ(card->posTable.fieldByName("X1_KOL_R").maxValue(), 2);
    EXPECT_EQ(card->posTable.fieldByName("X1_KOL_R").asFloat(), 2);
    EXPECT_EQ(card->runningEdits[0]->text(), "2");
    // More running than installed is refused with the range message.
    ui_.clear();
    // With the limit at 2, typing 3 is refused with the range message and the field keeps 2.
    type(card->runningEdits[0], "3");
    ASSERT_FALSE(ui_.shown().empty());
    EXPECT_EQ(ui_.shown()[0].text, "Допустимый диапазон от 0 до 2.");
    EXPECT_EQ(card->posTable.fieldByName("X1_KOL_R").asFloat(), 2);

    // A group without installed pumps: its caption, name and running count are disabled.
    type(card->installedEdits[1], "1");
    EXPECT_TRUE(card->pumpNames[1]->isEnabled());
    EXPECT_TRUE(card->runningEdits[1]->isEnabled());
    EXPECT_TRUE(card->groupCaptions[1]->isEnabled());
    type(card->installedEdits[1], "0");
    EXPECT_FALSE(card->pumpNames[1]->isEnabled());
    EXPECT_FALSE(card->runningEdits[1]->isEnabled());
    EXPECT_FALSE(card->groupCaptions[1]->isEnabled());
    EXPECT_TRUE(card->pumpNames[0]->isEnabled());
}

TEST_F(PosCardTest, TheCloseChecksOfTheSource)
{
    // A complete detailed source with one group of two pumps, one of them running.
    const std::map<std::string, std::string> detailed = {
        {"SP_INF", "Детал."}, {"NAS_NAIM1", "СЭ 160-50"}, {"X1_KOL", "2"}, {"X1_KOL_R", "1"},     {"X1_G1", "100"},
        {"X1_H1", "56"},      {"X1_G2", "200"},           {"X1_H2", "44"}, {"RASH_NOMIN", "250"}, {"POT_NOMIN", "10"}};
    struct Case {
        const char* name;
        std::map<std::string, std::string> values;
        const char* other; // a second source: "live" or "deleted" main source, or none
        std::vector<std::pair<std::string, std::string>> shown; // caption, text; none: it closes
    };
    const Case cases[] = {
        {"main simplified", {}, nullptr, {}},
        {"the only source additional", {{"PRIZN_IST", "Допол."}}, nullptr, {{"", "Не указан основной источник"}}},
        {"additional beside a main source", {{"PRIZN_IST", "Допол."}}, "live", {}},
        {"additional beside a deleted main source",
         {{"PRIZN_IST", "Допол."}},
         "deleted",
         {{"", "Не указан основной источник"}}},
        {"equal pressures",
         {{"PRESS_OUT", "40"}, {"PRESS_IN", "40"}},
         nullptr,
         {{"", "Недопустимое соотношение входного и выходного напоров"}}},
        {"inlet above outlet",
         {{"PRESS_OUT", "30"}, {"PRESS_IN", "40"}},
         nullptr,
         {{"", "Недопустимое соотношение входного и выходного напоров"}}},
        {"no chart", {{"GRFNAIM", ""}}, nullptr, {{"Температурный график", "Не выбрано значение !"}}},
        {"detailed complete", detailed, nullptr, {}},
        {"detailed without pump name", {{"NAS_NAIM1", ""}}, nullptr, {}},
        {"detailed with no pump running",
         {{"X1_KOL_R", "0"}},
         nullptr,
         {{"", "Один насос в любой из групп должен быть включен"}}},
        {"detailed loss without flow", {{"RASH_NOMIN", "0"}}, nullptr, {{"", "Неверное соотношение потерь и расхода"}}},
        {"detailed with no pumps at all, loss without flow",
         {{"X1_KOL", "0"}, {"X1_KOL_R", "0"}, {"RASH_NOMIN", "0"}},
         nullptr,
         {{"", "Один насос в любой из групп должен быть включен"}, {"", "Неверное соотношение потерь и расхода"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is saved before each case and copied back at its end, so no case sees
        // another's stored values or appended source.
        fs::copy_file(posPath(), dir_.path() / "saved.dbf", fs::copy_options::overwrite_existing);
        if (c.other)
            appendSource("ТЭЦ", "Основ.", std::string(c.other) == "deleted");
        std::map<std::string, std::string> values = c.values;
        // Cases named "detailed…" take the complete detailed values under their own: try_emplace
        // keeps the case's value, so X1_KOL_R stays "0" in "detailed with no pump running".
        if (std::string(c.name).rfind("detailed", 0) == 0)
            for (const auto& [name, value] : detailed)
                values.try_emplace(name, value);
        auto card = openCard();
        store(*card, values);
        // Only the close's messages are collected.
        ui_.clear();
        card->close();
        std::vector<std::pair<std::string, std::string>> shown;
        for (const auto& message : ui_.shown())
            shown.emplace_back(message.caption, message.text);
        // Here the message text is left unchecked; only the caption of group 1's check and the
        // card staying open are compared.
        if (std::string(c.name) == "detailed without pump name") {
            // The group's own check names the empty field.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].first, "1 группа насосов");
            EXPECT_TRUE(card->isVisible());
        } else {
            EXPECT_EQ(shown, c.shown);
            // The card stays open exactly when a message was shown; the last case expects both
            // messages in order, pumps first, then loss against flow.
            EXPECT_EQ(card->isVisible(), !c.shown.empty());
        }
        // The card, with its table, is destroyed before the saved file is copied back over it.
        card.reset();
        fs::copy_file(dir_.path() / "saved.dbf", posPath(), fs::copy_options::overwrite_existing);
    }
}

// The close check looks for a main source among the other live records: it reads the table a block
// of records at a time, however many sources the table holds.
TEST_F(PosCardTest, TheMainSourceCheckReadsTheTableABlockOfRecordsAtATime)
{
    constexpr int kOthers = 1000;
    {
        // The records first, then the index rebuilt once: upkeep on each append takes far longer.
        dbf::OpenOptions withoutIndex;
        withoutIndex.open_index = false;
        auto table = dbf::Table::open(posPath().string(), withoutIndex);
        ASSERT_TRUE(table);
        // One lock covers all the appends instead of one per record.
        ASSERT_EQ(table->lock_file(), dbf::ErrorCode::Ok);
        for (int i = 0; i < kOthers; ++i)
            testing::AppendRecord(*table, {{"NAIM", "S" + std::to_string(i)}, {"PRIZN_IST", Oem("Допол.")}});
        // The main source is the last record.
        testing::AppendRecord(*table, {{"NAIM", "LAST"}, {"PRIZN_IST", Oem("Основ.")}});
        table->unlock();
        ASSERT_EQ(table->open_index(), dbf::ErrorCode::Ok);
        // The index is rebuilt once so the card opens on a consistent table.
        ASSERT_EQ(table->reindex(), dbf::ErrorCode::Ok);
    }
    auto card = openCard();
    // The card's own record becomes additional, so the check must look for a main source among the
    // other records.
    store(*card, {{"PRIZN_IST", "Допол."}});
    dbf::Table& table = *card->posTable.table();
    // Records per block come from the block size over the record length; a hypothetical 4096-byte
    // block with 400-byte records would hold 10.
    const std::int64_t perBlock = dbf::RecordScan::kBlockBytes / table.structure().record_length;
    // Rounded-up division: 1002 records at 10 per block give (1002 + 9) / 10 = 101 blocks.
    const std::int64_t blocks = (table.record_count() + perBlock - 1) / perBlock;
    const std::int64_t position = table.record_number();

    const std::int64_t before = tevra::testing::threadReadCalls();
    // The check passes because the last record is a main source.
    EXPECT_TRUE(card->CheckCardRecord());
    const std::int64_t reads = tevra::testing::threadReadCalls() - before;

    // Every block must be read at least once, and at most four reads beyond that are allowed; one
    // read per record would far exceed the bound.
    EXPECT_GE(reads, blocks);
    EXPECT_LE(reads, blocks + 4) << table.record_count() << " records";
    // The scan must leave the card's table on the record being edited.
    EXPECT_EQ(table.record_number(), position) << "the card's table stays on its record";
}

TEST_F(PosCardTest, AChosenChartReachesTheRecordAndTheCalculation)
{
    // An outdoor temperature of -7 C lies between the charts' break points (+2 and 0 C) and
    // their next point (-14 C, supply 117.1 C, which the card does not copy), so the supply
    // temperature is interpolated on a segment the chart choice moves.
    {
        auto oid = testing::OpenTable(dir_.path() / "DEMOoid.dbf");
        EXPECT_EQ(oid->top(), tevra::dbf::ErrorCode::Ok);
        // T_NV of the first record is set to -7, the outdoor temperature the calculation uses.
        ASSERT_EQ(oid->write_number(oid->field_index("T_NV"), -7), dbf::ErrorCode::Ok);
    }
    calculate();
    std::map<std::string, std::string> before = readSources(dir_.path() / "DEMO");
    // 150-70: 70 + (2 - -7) / (2 - -14) * (117.1 - 70) = 96.49 C.
    EXPECT_NEAR(tevra::cards::testing::numberOf(before["pos.Котельная.TEMP_F"]), 96.49, 0.006);

    auto card = openCard();
    // The picker: the catalogue's "130-70" chosen; it writes the chart's name into the record
    // through its own table and hands back a copy of the catalogue record.
    bool opened = false;
    // A picker of the test's own replaces the chart picker; it checks which table and field the
    // card asks for.
    card->OpenChartPicker = [&](TfrmCardPOS& owner, DCardChoiceParams& choice) {
        opened = true;
        EXPECT_EQ(choice.TableAlias, "DEMOpos");
        EXPECT_EQ(choice.DataField, "GRFNAIM");
        auto catalogue = testing::OpenTable(testing::ProductDir() + "graphic_.dbf");
        // The catalogue is walked from top until NAIM_GR starts with "130-70"; a prefix match is
        // used because the stored text may be padded.
        for (tevra::dbf::ErrorCode moved = catalogue->top(); moved == tevra::dbf::ErrorCode::Ok && !catalogue->eof();
             moved = catalogue->skip())
            if (catalogue->field_text(catalogue->field_index("NAIM_GR")).rfind("130-70", 0) == 0)
                break;
        // Reaching eof means the chart is missing from the catalogue, and the test stops here.
        ASSERT_FALSE(catalogue->eof());
        choice.ChosenRecord = std::make_unique<storage::DRecord>(catalogueRecord(*catalogue));
        // The name is written through the card's table, as the picker does, separately from the
        // copy handed back.
        owner.posTable.edit();
        owner.posTable.fieldByName("GRFNAIM").setAsString("130-70");
        owner.posTable.post();
        choice.Chosen = true;
    };
    // The click opens this picker and then copies the chart's values from the handed-back record.
    card->DBEdit3Click();
    EXPECT_TRUE(opened);
    // The card took the copy and let it go: the picker no longer holds it either.
    EXPECT_EQ(card->chartChoice.ChosenRecord, nullptr);
    EXPECT_EQ(card->DBEdit3->text(), "130-70");
    card->close();
    EXPECT_TRUE(ui_.shown().empty());

    std::map<std::string, std::string> stored = readSources(dir_.path() / "DEMO");
    // The nine chart values expected in the record, each with its stored decimals.
    const std::pair<const char*, const char*> chart[] = {
        {"NO_T_N", "8"},      {"NO_T_POD", "70.0"}, {"NO_T_OBR", "35.0"},  {"IG_T_N", "0"},     {"IG_T_POD", "70.0"},
        {"IG_T_OBR", "44.9"}, {"KT_T_N", "-26"},    {"KT_T_POD", "130.0"}, {"KT_T_OBR", "70.0"}};
    for (const auto& [field, value] : chart)
        EXPECT_EQ(stored[std::string("pos.Котельная.") + field], value) << field;
    EXPECT_EQ(stored["pos.Котельная.GRFNAIM"], "130-70");

    // 130-70: 70 + (0 - -7) / (0 - -14) * (117.1 - 70) = 93.55 C.
    calculate();
    std::map<std::string, std::string> after = readSources(dir_.path() / "DEMO");
    EXPECT_NEAR(tevra::cards::testing::numberOf(after["pos.Котельная.TEMP_F"]), 93.55, 0.006);
}

TEST_F(PosCardTest, TheChartPickerHandsTheShownOrPickedChartToTheCard)
{
    struct Case {
        const char* picked; // the row the user picks, none: closed without picking
        const char* name;
        const char* designSupply;
        const char* breakPoint;
    };
    // In the nullptr case nothing is picked, and the chart named by the record, shown first, is
    // still handed back.
    const Case cases[] = {
        {"130-70", "130-70", "130.0", "0"},
        {nullptr, "150-70", "150.0", "2"}, // the chart the record names, shown first
        {"95-70", "95-70", "95.0", "-10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = openCard();
        // The record's chart values cleared, so that only the picker's choice can put them back.
        store(*card, {{"GRFNAIM", "150-70"}, {"KT_T_POD", "0"}, {"IG_T_N", "0"}});
        bool shown = false;
        // A zero-delay timer runs once the picker's modal loop has started, which is when the
        // picker is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<TfrmGraphT*>(QApplication::activeModalWidget());
            // A failed ASSERT returns only from this lambda; the test then fails on shown staying
            // false.
            ASSERT_NE(picker, nullptr);
            shown = true;
            EXPECT_EQ(picker->windowTitle(), "Температурный график  ");
            EXPECT_EQ(picker->cmbNaim_Gr->currentItem()->text().trimmed(), "150-70");
            if (c.picked) {
                // Rows are matched on trimmed text because the list items may carry padding.
                for (int row = 0; row < picker->cmbNaim_Gr->count(); ++row)
                    if (picker->cmbNaim_Gr->item(row)->text().trimmed() == QString::fromUtf8(c.picked))
                        picker->cmbNaim_Gr->choose(row);
            }
            // Closing the picker ends its modal loop and returns control to DBEdit3Click.
            picker->close();
        });
        card->DBEdit3Click();
        EXPECT_TRUE(shown);
        EXPECT_EQ(card->chartChoice.ChosenRecord, nullptr);
        EXPECT_EQ(card->DBEdit3->text(), c.name);
        card->close();
        EXPECT_TRUE(ui_.shown().empty());
        std::map<std::string, std::string> stored = readSources(dir_.path() / "DEMO");
        EXPECT_EQ(stored["pos.Котельная.GRFNAIM"], c.name);
        EXPECT_EQ(stored["pos.Котельная.KT_T_POD"], c.designSupply);
        EXPECT_EQ(stored["pos.Котельная.IG_T_N"], c.breakPoint);
    }
}

TEST_F(PosCardTest, ThePumpPickerFillsTheClickedGroup)
{
    auto card = openCard();
    card->cmbSP_INF->choose(1);
    // Two installed pumps in group 2 enable its pump name so it can be clicked.
    type(card->installedEdits[1], "2");
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<TfrmGraphN*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        shown = true;
        EXPECT_EQ(picker->windowTitle(), "Характеристика насоса");
        // The catalogue's first pump is chosen.
        picker->cmbNaim_Gr->choose(0);
        picker->close();
    });
    // Group 2 maps to NAS_NAIM2 and the fields with the 2 suffix.
    card->DBEdit1Click(2);
    EXPECT_TRUE(shown);
    // The pick is only in the edited record until this post writes it to the file.
    card->posTable.post();
    // The catalogue's first pump, read independently.
    auto catalogue = testing::OpenTable(testing::ProductDir() + "nasosy.dbf");
    EXPECT_EQ(catalogue->top(), tevra::dbf::ErrorCode::Ok);
    std::map<std::string, std::string> stored = readSources(dir_.path() / "DEMO");
    // The name as the script returns it is padded back to ten characters to compare with the
    // catalogue's raw field text.
    EXPECT_EQ(Oem(stored["pos.Котельная.NAS_NAIM2"] + "          ").substr(0, 10),
              catalogue->field_text(catalogue->field_index("NAIM")));
    // Each group field is compared as a number with the catalogue field it came from.
    for (const auto& [field, pumpField] :
         {std::pair{"DK2", "DK"}, {"X2_G1", "G1"}, {"X2_H2", "H2"}, {"W_PRESS_2", "W_PRESS"}})
        EXPECT_EQ(tevra::cards::testing::numberOf(stored[std::string("pos.Котельная.") + field]),
                  catalogue->field_number(catalogue->field_index(pumpField)))
            << field;
}

TEST_F(PosCardTest, AChosenPumpFillsItsGroup)
{
    auto card = openCard();
    card->cmbSP_INF->choose(1);
    type(card->installedEdits[2], "1");
    // The replacement picker checks that the click on group 3 asks for NAS_NAIM3 and hands back
    // the catalogue's first pump.
    card->OpenPumpPicker = [&](TfrmCardPOS&, DCardChoiceParams& choice) {
        EXPECT_EQ(choice.DataField, "NAS_NAIM3");
        auto catalogue = testing::OpenTable(testing::ProductDir() + "nasosy.dbf");
        EXPECT_EQ(catalogue->top(), tevra::dbf::ErrorCode::Ok);
        choice.ChosenRecord = std::make_unique<storage::DRecord>(catalogueRecord(*catalogue));
        choice.Chosen = true;
    };
    card->DBEdit1Click(3);
    // Once the values are copied, the card releases pumpChoice's copy.
    EXPECT_EQ(card->pumpChoice.ChosenRecord, nullptr);
    card->posTable.post();
    std::map<std::string, std::string> stored = readSources(dir_.path() / "DEMO");
    // The first pump's values as stored in group 3, each with its field's decimals.
    const std::pair<const char*, const char*> pump[] = {{"DK3", "270"},        {"X3_G1", "100.0"}, {"X3_H1", "56.0"},
                                                        {"X3_G2", "200.0"},    {"X3_H2", "44.0"},  {"KAVIT_3", "5.0"},
                                                        {"W_PRESS_3", "100.0"}};
    for (const auto& [field, value] : pump)
        EXPECT_EQ(stored[std::string("pos.Котельная.") + field], value) << field;

    // Closing the picker without a choice changes nothing.
    card->OpenPumpPicker = [](TfrmCardPOS&, DCardChoiceParams&) {};
    card->DBEdit1Click(1);
    stored = readSources(dir_.path() / "DEMO");
    // Group 1's DK1 stays empty, so nothing was copied.
    EXPECT_EQ(stored["pos.Котельная.DK1"], "");
}

TEST_F(PosCardTest, RendersBothPanelsForAPersonToLookAt)
{
    auto card = openCard();
    // The images are written for a person to inspect, and the test fails only if saving fails.
    ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("heat-source-card-simplified.png"))));
    card->cmbSP_INF->choose(1);
    // One installed pump in group 1 enables its row, so the image shows it filled in.
    type(card->installedEdits[0], "2");
    ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("heat-source-card-detailed.png"))));
    for (DataAwareControl* control : card->DataControls()) {
        // Hidden controls, such as those of the simplified panel, are skipped.
        if (!TfrmCard::IsControlShowing(control->widget()))
            continue;
        QRect area(control->widget()->mapTo(card.get(), QPoint(0, 0)), control->widget()->size());
        // Every shown data-aware control must lie wholly inside the form; a failure names the
        // control's field.
        EXPECT_TRUE(card->rect().contains(area)) << control->boundField()->fieldName();
    }
}

} // namespace
} // namespace tevra::cards
