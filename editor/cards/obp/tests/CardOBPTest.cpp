// The generalised consumer card on a record added to the demo network's obp table: its limits
// and labels, the source label, the hot-water controls that follow the load and the scheme, the
// close check, and typed values read back by python3-dbfread.
#include "editor/cards/obp/CardOBP.h"
#include "editor/cards/testsupport/DemoCardTest.h"

#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tevra::cards {
namespace {

namespace fs = std::filesystem;
using testing::Oem;

// The live obp records as python3-dbfread reads them: "<name>.<FIELD>" -> stored text.
std::map<std::string, std::string> readConsumers(const fs::path& prefix)
{
    // The keys begin with the record's NAIM value, so the checks below look up stored values as
    // "Квартал-7.<FIELD>".
    return testing::ReadObjects(prefix, "obp");
}

// Each test adds the fixture's record with addObjectRecord and then opens the card on it. The map
// given to addObjectRecord adds fields to the base record or overrides them, as the close-check
// cases do with ENTITYID and an empty POLOG_ZADV.
class ObpCardTest : public testing::ObjectCardTest<TfrmCardOBP> {
protected:
    // The district's record: heating only, no hot water, unless the test adds fields.
    ObpCardTest()
        : ObjectCardTest({"obp",
                          777,
                          {{"NAIM", "Квартал-7"},
                           {"GEO_OTM", "121.00"},
                           {"POLOG_ZADV", "Открыта"},
                           {"GRFNAIM", "150-70"},
                           {"NAGR_OTOPL", "2.5"},
                           {"VYSOTA", "27"},
                           {"POT_OTOPL", "2.00"},
                           {"PROC_N_PR", "60"}}})
    {}
};

TEST_F(ObpCardTest, OpensWithItsLimitsLabelsAndSource)
{
    // An empty map adds the base record unchanged.
    addObjectRecord({});
    auto card = openCard();
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(card->windowTitle(), "Обобщенный потребитель");
    EXPECT_EQ(card->DBEdit2->text(), "Квартал-7");
    EXPECT_EQ(card->DBEdit3->text(), "150-70");
    EXPECT_FALSE(card->DBEdit3->isEnabled());
    // The record has no IST_T_CO, so the label falls back to this text in red.
    EXPECT_EQ(card->lblIST_T_CO->text(), "не определен");
    EXPECT_EQ(card->lblIST_T_CO->styleSheet(), "color: red");
    struct Limit {
        const char* field;
        double minimum, maximum;
        const char* label;
    };
    // KOEF_NERAV, CIRK_RASH and MAX_N_GVS are not in the record, yet their limits and labels are
    // set all the same.
    for (const Limit& limit :
         {Limit{"GEO_OTM", -100, 3000, "Геодезическая отметка"},
          Limit{"PROC_N_PR", 0, 120, "Максимальный допустимый напор"}, Limit{"POT_OTOPL", 0, 50, "Потери"},
          Limit{"NAGR_OTOPL", 0, 200, "Тепловая нагрузка - Отопление"},
          Limit{"VYSOTA", 1, 150, "Максимальная высота здания"},
          Limit{"KOEF_NERAV", 1, 5, "Коэффициент пересчета - ГВС"},
          Limit{"CIRK_RASH", 0, 50, "Циркуляционный расход - ГВС"},
          Limit{"MAX_N_GVS", 0, 100, "Максимальная тепловая нагрузка - ГВС"}}) {
        SCOPED_TRACE(limit.field);
        Field& field = card->obpTable.fieldByName(limit.field);
        EXPECT_EQ(field.minValue(), limit.minimum);
        EXPECT_EQ(field.maxValue(), limit.maximum);
        EXPECT_EQ(field.displayLabel(), limit.label);
    }
    // Tag -1 is the same mark the common-data card gives its DOP_INF field.
    EXPECT_EQ(card->obpTable.fieldByName("NAIM_ABON").Tag, -1);
    // One control per field, every one inside the form.
    std::set<std::string> bound;
    // insert().second is false for a field already seen, so a field bound by two controls fails
    // here. Each widget's rectangle is mapped into card coordinates before it is compared with the
    // frame's geometry.
    for (DataAwareControl* control : card->DataControls()) {
        EXPECT_TRUE(bound.insert(control->boundField()->fieldName()).second) << control->boundField()->fieldName();
        QRect area(control->widget()->mapTo(card.get(), QPoint(0, 0)), control->widget()->size());
        EXPECT_TRUE(QRect(card->bvlFrame->geometry()).contains(area)) << control->boundField()->fieldName();
    }
    ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("generalised-consumer-card.png"))));
}

TEST_F(ObpCardTest, TheSourceLabelShowsTheCalculatedSource)
{
    // A stored source replaces the fallback text, and the red style is dropped.
    addObjectRecord({{"IST_T_CO", "Котельная"}});
    auto card = openCard();
    EXPECT_EQ(card->lblIST_T_CO->text(), "Котельная");
    EXPECT_TRUE(card->lblIST_T_CO->styleSheet().isEmpty());
}

TEST_F(ObpCardTest, TheHotWaterControlsFollowTheLoadAndTheScheme)
{
    addObjectRecord({});
    auto card = openCard();
    // Each control with its caption: scheme, coefficient, circulation, draw-off.
    auto enabled = [&] {
        // The first four entries are the controls and the last four their captions, in the same
        // order, so the patterns below pair each control with its caption.
        return std::vector<bool>{card->cmbSHEMA_GVS->isEnabled(),
                                 card->numberEdits["KOEF_NERAV"]->isEnabled(),
                                 card->numberEdits["CIRK_RASH"]->isEnabled(),
                                 card->cmbZabor->isEnabled(),
                                 card->lblShema_GvsCaption->isEnabled(),
                                 card->lblKoef_NeravCaption->isEnabled(),
                                 card->lblCirk_RashCaption->isEnabled(),
                                 card->lblZaborCaption->isEnabled()};
    };
    const std::vector<bool> none(8, false), all(8, true);
    // The closed scheme keeps the scheme and coefficient (controls and captions) on, but turns
    // circulation and draw-off off.
    const std::vector<bool> closed = {true, true, false, false, true, true, false, false};
    // The base record has neither a load nor a flow, so all eight start off.
    EXPECT_EQ(enabled(), none);
    // A hot-water load switches them on, an open scheme keeps circulation and draw-off.
    type(card->numberEdits["MAX_N_GVS"], "0.4");
    EXPECT_EQ(enabled(), all);
    // Item 1 is "Закрытая". Item 0 is the one the last test stores as "Открытая".
    card->cmbSHEMA_GVS->choose(1); // "Закрытая"
    EXPECT_EQ(enabled(), closed);
    card->cmbSHEMA_GVS->choose(0);
    EXPECT_EQ(enabled(), all);
    // Without the load but with a hot-water flow they stay on; without both they go off.
    type(card->numberEdits["RASH_GVS"], "5");
    type(card->numberEdits["MAX_N_GVS"], "0");
    EXPECT_EQ(enabled(), all);
    type(card->numberEdits["RASH_GVS"], "0");
    EXPECT_EQ(enabled(), none);
    // A closed system keeps circulation and draw-off off, captions too, when the load comes back.
    card->cmbSHEMA_GVS->choose(1);
    type(card->numberEdits["MAX_N_GVS"], "0.3");
    EXPECT_EQ(enabled(), closed);
    // An open scheme chosen while there is no load switches nothing on.
    type(card->numberEdits["MAX_N_GVS"], "0");
    card->cmbSHEMA_GVS->choose(0);
    EXPECT_EQ(enabled(), none);
}

TEST_F(ObpCardTest, AClosedHotWaterSystemOpensWithoutCirculationAndDrawOff)
{
    // The same closed pattern as after editing, here taken from the stored values when the card
    // opens.
    addObjectRecord({{"MAX_N_GVS", "0.4"}, {"SHEMA_GVS", "Закрытая"}});
    auto card = openCard();
    EXPECT_TRUE(card->cmbSHEMA_GVS->isEnabled());
    EXPECT_TRUE(card->numberEdits["KOEF_NERAV"]->isEnabled());
    EXPECT_FALSE(card->numberEdits["CIRK_RASH"]->isEnabled());
    EXPECT_FALSE(card->cmbZabor->isEnabled());
    EXPECT_FALSE(card->lblCirk_RashCaption->isEnabled());
    EXPECT_FALSE(card->lblZaborCaption->isEnabled());
}

TEST_F(ObpCardTest, TheCloseCheckSkipsTheHotWaterControlsWhenOff)
{
    struct Case {
        std::map<std::string, std::string> values;
        const char* caption; // none: the card closes
        const char* text;
    };
    // Each case adds one more value to get past the previous failure. An empty KOEF_NERAV is
    // outside 1 to 5 once there is a load, but the first case passes because with no load the
    // hot-water fields are not checked. A closed scheme needs no draw-off, while an open one does.
    // PROC_N_PR 130 is above 120.
    const Case cases[] = {
        {{}, nullptr, nullptr},
        {{{"MAX_N_GVS", "0.4"}}, "Коэффициент пересчета - ГВС", "Допустимый диапазон от 1 до 5."},
        {{{"MAX_N_GVS", "0.4"}, {"KOEF_NERAV", "2"}}, "Схема подключения ГВС", "Не выбрано значение !"},
        {{{"MAX_N_GVS", "0.4"}, {"SHEMA_GVS", "Закрытая"}, {"KOEF_NERAV", "2"}}, nullptr, nullptr},
        {{{"MAX_N_GVS", "0.4"}, {"SHEMA_GVS", "Открытая"}, {"KOEF_NERAV", "2"}}, "Водоразбор", "Не выбрано значение !"},
        {{{"MAX_N_GVS", "0.4"}, {"SHEMA_GVS", "Открытая"}, {"KOEF_NERAV", "2"}, {"ZABOR", "Смеш."}}, nullptr, nullptr},
        {{{"PROC_N_PR", "130"}}, "Максимальный допустимый напор", "Допустимый диапазон от 0 до 120."},
        {{{"POLOG_ZADV", ""}}, "Положение задвижки", "Не выбрано значение !"},
    };
    long long id = 777;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption ? c.caption : "closes");
        // The records of earlier cases stay in the table. The shape's entity id and the new
        // record's ENTITYID both move on, so each card opens on its own case's record.
        object_.ChangeEntityID(*shape_, id);
        std::map<std::string, std::string> values = c.values;
        values["ENTITYID"] = std::to_string(id++);
        addObjectRecord(values);
        auto card = openCard();
        // Messages from opening are cleared, so only what the close check shows is counted.
        ui_.clear();
        card->close();
        // A failed check keeps the card open with exactly one message.
        EXPECT_EQ(card->isVisible(), c.caption != nullptr);
        if (c.caption) {
            ASSERT_EQ(ui_.shown().size(), 1u);
            EXPECT_EQ(ui_.shown()[0].caption, c.caption);
            EXPECT_EQ(ui_.shown()[0].text, c.text);
        } else {
            EXPECT_TRUE(ui_.shown().empty())
                << (ui_.shown().empty() ? "" : ui_.shown()[0].caption + ": " + ui_.shown()[0].text);
        }
    }
}

TEST_F(ObpCardTest, TypedValuesReachTheTable)
{
    addObjectRecord({});
    auto card = openCard();
    struct Case {
        const char* field;
        const char* typed;
        const char* stored;
    };
    // The stored text takes the field's decimals, such as "3.25" becoming "3.2500" and "10"
    // becoming "10.0". A comma is read as the decimal point, so "80,5" becomes "80.500".
    const Case cases[] = {
        {"NAGR_OTOPL", "3.25", "3.2500"}, {"RASH_OTOPL", "80,5", "80.500"}, {"TEPL_N_VEN", "0.6", "0.6000"},
        {"RASH_VENT", "12", "12.000"},    {"MAX_N_GVS", "0.75", "0.7500"},  {"KOEF_NERAV", "2.4", "2.40"},
        {"CIRK_RASH", "10", "10.0"},      {"VYSOTA", "45", "45"},           {"GEO_OTM", "119.5", "119.50"},
    };
    for (const Case& c : cases)
        type(card->numberEdits[c.field], c.typed);
    type(card->DBEdit15, "Жилой квартал № 7");
    card->cmbSHEMA_GVS->choose(0);
    card->cmbZabor->choose(2);
    card->DBComboBox1->choose(1);
    // Closing passes the check and writes the edited record, which the script then reads back.
    card->close();
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_FALSE(card->isVisible());
    std::map<std::string, std::string> stored = readConsumers(dir_.path() / "DEMO");
    for (const Case& c : cases)
        EXPECT_EQ(stored[std::string("Квартал-7.") + c.field], c.stored) << c.field;
    EXPECT_EQ(stored["Квартал-7.NAIM_ABON"], "Жилой квартал № 7");
    EXPECT_EQ(stored["Квартал-7.SHEMA_GVS"], "Открытая");
    EXPECT_EQ(stored["Квартал-7.ZABOR"], "Смеш.");
    // The record started with "Открыта". After item 1 of DBComboBox1 is chosen, it reads back
    // "Закрыта".
    EXPECT_EQ(stored["Квартал-7.POLOG_ZADV"], "Закрыта");
}

} // namespace
} // namespace tevra::cards
