// The consumer card on the demo network's consumer Дом-5: the pages and groups enabled by the
// loads and connection schemes, the loads by aggregated indicators against hand-worked values,
// the limits (fractions kept), the close check page by page, and the sub-forms' copies.
#include "editor/cards/graph/GraphPickers.h"
#include "editor/cards/pickers/AddressPicker.h"
#include "editor/cards/pickers/CataloguePickers.h"
#include "editor/cards/pot/tests/ConsumerCardFixture.h"

#include <QApplication>
#include <QTimer>

namespace tevra::cards {
namespace {

using testing::ConsumerCardTest;
using testing::numberOf;
using testing::Oem;
using testing::onPicker;
using testing::pickRow;
using testing::ReadObjects;

// The enabled state of the heating page's groups 1 to 4 and the hot-water page's groups 1 to 3.
std::vector<bool> heatingGroupsEnabled(const TfrmCardPOT& card)
{
    // Collects isEnabled in index order, so the result compares directly with the expected
    // vectors. Qt's isEnabled is also false when the surrounding page is disabled.
    std::vector<bool> states;
    for (QWidget* group : card.heatingGroups)
        states.push_back(group->isEnabled());
    return states;
}
std::vector<bool> hotWaterGroupsEnabled(const TfrmCardPOT& card)
{
    std::vector<bool> states;
    for (QWidget* group : card.hotWaterGroups)
        states.push_back(group->isEnabled());
    return states;
}

// An empty IST_T_CO shows "не определен" in red, while a named source shows the name without red;
// the card must open with no message.
TEST_F(ConsumerCardTest, OpensWithTheNetworkChartShownOnlyAndTheSourceLabel)
{
    store({{"IST_T_CO", ""}});
    auto card = openCard();
    // gtest evaluates the streamed text only when the check fails, so shown()[0] is read only when
    // a message exists.
    EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].text;
    EXPECT_EQ(card->windowTitle(), "Абонент");
    ASSERT_EQ(card->PageControl1->count(), 4);
    const char* titles[] = {"Общие", "Отопление", "Вентиляция", "ГВС"};
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(card->PageControl1->tabText(page), titles[page]);
    EXPECT_EQ(card->DBEdit2->text().trimmed(), "Дом-5");
    // GRFNAIM comes from the network's chart and is display only, both read-only and disabled.
    EXPECT_EQ(card->dbeGrfNaim->text().trimmed(), "150-70");
    EXPECT_TRUE(card->dbeGrfNaim->isReadOnly());
    EXPECT_FALSE(card->dbeGrfNaim->isEnabled());
    EXPECT_EQ(card->lblIST_T_CO->text(), "не определен");
    EXPECT_TRUE(card->lblIST_T_CO->styleSheet().contains("red"));
    card->close();

    // The card is reopened because the source label is set when the card loads the record.
    store({{"IST_T_CO", "Котельная"}});
    card = openCard();
    EXPECT_EQ(card->lblIST_T_CO->text(), "Котельная");
    EXPECT_FALSE(card->lblIST_T_CO->styleSheet().contains("red"));
}

// Each case stores a scheme and a load, opens a fresh card, and checks the four groups plus the
// controls that follow the page's in-use state.
TEST_F(ConsumerCardTest, HeatingGroupsFollowTheLoadAndTheScheme)
{
    // The groups 1 orifice, 2 heater, 3 elevator, 4 heating devices; a scheme disables its set.
    struct Case {
        const char* scheme;
        const char* load;
        std::vector<bool> groups;
        bool schemeList; // the scheme's own lookup
    };
    const Case cases[] = {
        {"Независ.", "0.3", {true, true, false, false}, true},
        {"Непосред.", "0.3", {true, false, false, true}, true},
        {"Элеватор.", "0.3", {true, false, true, true}, true},
        {"Фикс.", "0.3", {true, true, true, true}, true},        // a text no rule names: all enabled
        {"Элеватор.", "0", {false, false, false, false}, false}, // no load: the page is not in use
        {"Независ.", "-0.2", {true, true, false, false}, true},  // a negative load is a load
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + " " + c.load);
        // RASH_OTOPL is blanked so NAGR_OTOPL alone decides the in-use state; one orifice keeps
        // the orifice rule from disabling its diameter.
        store({{"SHEMA_OTOP", c.scheme}, {"NAGR_OTOPL", c.load}, {"RASH_OTOPL", ""}, {"KOL_D_O_F", "1"}});
        auto card = openCard();
        EXPECT_EQ(heatingGroupsEnabled(*card), c.groups);
        // The scheme lookup and KOEF_INF carry no tag 99, so they are on exactly when the page is
        // in use.
        EXPECT_EQ(card->lookups.at("SHEMA_OTOP")->isEnabled(), c.schemeList);
        EXPECT_EQ(card->edits.at("KOEF_INF")->isEnabled(), c.schemeList);
        // The load fields, the computed load and its button stay enabled.
        EXPECT_TRUE(card->edits.at("NAGR_OTOPL")->isEnabled());
        EXPECT_TRUE(card->edits.at("RASH_OTOPL")->isEnabled());
        EXPECT_TRUE(card->lblQ_OT_R->isEnabled());
        EXPECT_TRUE(card->btnUseHeating->isEnabled());
        card->close();
    }

    // Choosing the scheme on the open card switches the groups at once.
    store({{"SHEMA_OTOP", "Элеватор."}, {"NAGR_OTOPL", "0.3"}});
    auto card = openCard();
    const std::pair<const char*, std::vector<bool>> choices[] = {
        {"Независ.", {true, true, false, false}},
        {"Непосред.", {true, false, false, true}},
        {"Фикс.", {true, true, true, true}},
        {"Элеватор.", {true, false, true, true}},
    };
    for (const auto& [scheme, groups] : choices) {
        ASSERT_TRUE(card->lookups.at("SHEMA_OTOP")->chooseKey(QString::fromUtf8(scheme)));
        EXPECT_EQ(heatingGroupsEnabled(*card), groups) << scheme;
    }
    // Taking the load away disables all but the load fields.
    type(*card, "NAGR_OTOPL", "0");
    EXPECT_EQ(heatingGroupsEnabled(*card), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(card->lookups.at("SHEMA_OTOP")->isEnabled());
    type(*card, "RASH_OTOPL", "12");
    EXPECT_EQ(heatingGroupsEnabled(*card), (std::vector<bool>{true, false, true, true}));
}

TEST_F(ConsumerCardTest, HotWaterGroupsFollowTheLoadAndTheScheme)
{
    // The groups 1 stage 1 (with the heading), 2 stage 2, 3 water draw.
    struct Case {
        const char* scheme;
        const char* load;
        std::vector<bool> groups;
    };
    // A load of "0" turns all groups off whatever the scheme, while "-0.1" still counts as a load.
    const Case cases[] = {
        {"Парал.", "0.2", {false, true, false}},  {"Предвк.", "0.2", {true, false, false}},
        {"Послед.", "0.2", {true, true, false}},  {"Смешан.", "0.2", {true, true, false}},
        {"Открыт.", "0.2", {false, false, true}}, {"Нет", "0.2", {true, true, true}},
        {"Парал.", "0", {false, false, false}},   {"Открыт.", "-0.1", {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + " " + c.load);
        store({{"SHEMA_GVS", c.scheme}, {"MAX_N_GVS", c.load}, {"RASH_GVS", ""}, {"KOL_D_G_F", "0"}});
        auto card = openCard();
        EXPECT_EQ(hotWaterGroupsEnabled(*card), c.groups);
        // The expected in-use state is "the load is not the literal 0", matching the != 0 test for
        // the hot-water page.
        bool inUse = std::string(c.load) != "0";
        EXPECT_EQ(card->lookups.at("SHEMA_GVS")->isEnabled(), inUse);
        EXPECT_EQ(card->edits.at("KOEF_NERAV")->isEnabled(), inUse);
        // KOL_D_G_F 0 keeps the diameter off even while the page is in use.
        EXPECT_FALSE(card->edits.at("DIAM_D_G_F")->isEnabled()); // no orifices
        EXPECT_TRUE(card->edits.at("MAX_N_GVS")->isEnabled());
        EXPECT_TRUE(card->btnUseHotWater->isEnabled());
        card->close();
    }

    store({{"SHEMA_GVS", "Открыт."}, {"MAX_N_GVS", "0.2"}});
    auto card = openCard();
    const std::pair<const char*, std::vector<bool>> choices[] = {
        {"Парал.", {false, true, false}}, {"Предвк.", {true, false, false}}, {"Послед.", {true, true, false}},
        {"Смешан.", {true, true, false}}, {"Открыт.", {false, false, true}},
    };
    for (const auto& [scheme, groups] : choices) {
        ASSERT_TRUE(card->lookups.at("SHEMA_GVS")->chooseKey(QString::fromUtf8(scheme)));
        EXPECT_EQ(hotWaterGroupsEnabled(*card), groups) << scheme;
    }
    // The orifice count's handler switches the diameter both ways.
    type(*card, "KOL_D_G_F", "2");
    EXPECT_TRUE(card->edits.at("DIAM_D_G_F")->isEnabled());
    type(*card, "KOL_D_G_F", "0");
    EXPECT_FALSE(card->edits.at("DIAM_D_G_F")->isEnabled());
}

TEST_F(ConsumerCardTest, VentilationDevicesAndRegulatorRules)
{
    // Ventilation counts only a load above 0.
    for (const auto& [load, inUse] : {std::pair{"0.1", true}, {"0", false}, {"-0.1", false}}) {
        store({{"TEPL_N_VEN", load}, {"RASH_VENT", ""}, {"KOL_D_V_F", "1"}});
        auto card = openCard();
        EXPECT_EQ(card->edits.at("POT_VENT")->isEnabled(), inUse) << load;
        EXPECT_EQ(card->edits.at("DIAM_D_V_F")->isEnabled(), inUse) << load;
        card->close();
    }

    // Radiators and an empty regulator mode: the pipe controls and the regulator start disabled.
    store({{"SHEMA_OTOP", "Элеватор."}, {"NAGR_OTOPL", "0.3"}, {"TYP_PR_OT", "радиаторы"}, {"MODE_RR", ""}});
    auto card = openCard();
    auto devices = [&] {
        return std::vector<bool>{card->edits.at("DLINA_TR")->isEnabled(),  card->edits.at("KOL_RYAD")->isEnabled(),
                                 card->lookups.at("DIAM_TR")->isEnabled(), card->edits.at("KOL_PRIBOR")->isEnabled(),
                                 card->btnUseDevices->isEnabled(),         card->lblQ_PRIBOR->isEnabled()};
    };
    EXPECT_EQ(devices(), std::vector<bool>(6, false));
    // chooseKey changes TYP_PR_OT, whose handler passes that field's own name, so DeviceRule
    // switches the controls as well as recomputing.
    ASSERT_TRUE(card->lookups.at("TYP_PR_OT")->chooseKey("гладкие трубы"));
    EXPECT_EQ(devices(), std::vector<bool>(6, true));
    // Ribbed pipes keep the pipe controls but not the diameter, the third entry.
    ASSERT_TRUE(card->lookups.at("TYP_PR_OT")->chooseKey("ребрист. трубы"));
    EXPECT_EQ(devices(), (std::vector<bool>{true, true, false, true, true, true}));

    // Only "Установ." enables the regulator; an empty mode does not.
    EXPECT_FALSE(card->dbeNaim_RR->isEnabled());
    EXPECT_FALSE(card->edits.at("G_RR")->isEnabled());
    // choose(0) picks the mode list's first item, which RegulatorRule treats as installed; item 1
    // disables the regulator again.
    card->cmbMode_RR->choose(0);
    EXPECT_TRUE(card->dbeNaim_RR->isEnabled());
    EXPECT_TRUE(card->edits.at("G_RR")->isEnabled());
    card->cmbMode_RR->choose(1);
    EXPECT_FALSE(card->dbeNaim_RR->isEnabled());
}

TEST_F(ConsumerCardTest, LoadsByAggregatedIndicatorsAgainstHandWorkedValues)
{
    // The controller's design outdoor temperature is -26 °C (KT_T_N of the demo's chart 150-70).
    store({{"NAIM_ABON", "Жилой дом"},
           {"VOLUME", ""},
           {"KOEF_INF", "1"},
           {"N", ""},
           {"SHEMA_OTOP", "Непосред."},
           {"NAGR_OTOPL", "0.3"},
           {"TYP_PR_OT", "радиаторы"},
           {"KT_T_P_AR", "95"},
           {"KT_T_O_A", "70"},
           {"MAX_N_GVS", "0.1"},
           {"SHEMA_GVS", "Послед."}});
    // The record holds each value at its field's decimals (4 for the loads, 1 for the devices'
    // output): the hand-worked values are compared within half the last digit.
    constexpr double kLoad = 0.5e-4;
    auto card = openCard();
    // A reference to the record's field, read again after each change below.
    Field& heating = card->potTable.fieldByName("Q_OT_R");

    // A residential building of 8 thousand m3 at 20 °C: q = 1.3 / 8000^0.125 = 0.422724,
    // a = (-26 + 30) / (20 + 26) x 0.6 + 1 = 1.052174, Q = 8 x a x q x 46 x 0.001 = 0.163679.
    type(*card, "VOLUME", "8");
    EXPECT_NEAR(heating.asFloat(), 0.163679, kLoad);
    EXPECT_EQ(card->potTable.fieldByName("Q_V_R").asFloat(), 0); // no ventilation for dwellings

    // A school of 7.5: T_VN 18 and the norm 8 from the catalogue; q = 0.39 + (0.35 - 0.39) / 5 x 2.5
    // = 0.37, a = 4 / 44 x 0.6 + 1 = 1.054545, Q = 7.5 x a x 0.37 x 44 x 0.001 = 0.128760;
    // ventilation q = 0.085: 0.029580.
    type(*card, "VOLUME", "7.5");
    // Choosing the type after VOLUME: BuildingTypeChange locates "Школа", writes T_VN 18 and
    // G_NORM 8, and recomputes both volume loads.
    ASSERT_TRUE(card->lookups.at("NAIM_ABON")->chooseKey("Школа"));
    EXPECT_EQ(card->potTable.fieldByName("T_VN").asFloat(), 18);
    EXPECT_EQ(card->potTable.fieldByName("G_NORM").asFloat(), 8);
    EXPECT_NEAR(heating.asFloat(), 0.128760, kLoad);
    EXPECT_NEAR(card->potTable.fieldByName("Q_V_R").asFloat(), 0.029580, kLoad);
    EXPECT_TRUE(card->btnUseVentilation->isEnabled());
    // The correction coefficient scales the heating load only.
    type(*card, "KOEF_INF", "2");
    EXPECT_NEAR(heating.asFloat(), 2 * 0.128760, kLoad);
    EXPECT_NEAR(card->potTable.fieldByName("Q_V_R").asFloat(), 0.029580, kLoad);

    // Hot water of 100 people, norm 8, 60 / 5 °C: k = 62.432 / 100^0.6169 = 3.644242,
    // Q = 8 x 100 x 1e-6 / 24 x (2.4 + k) x 55 = 0.011081.
    type(*card, "N", "100");
    // Step by step: 8 x 100 x 1e-6 / 24 = 3.3333e-5, times 6.044242 is 2.01475e-4, times 55 is
    // 0.011081.
    EXPECT_NEAR(card->potTable.fieldByName("Q_GVS_R").asFloat(), 0.011081, kLoad);

    // Smooth pipes 57 mm, 2 rows of 10 m, 3 registers, chart 95/70 at 18 °C:
    // F = 10 x 0.057 x 4.900885 x 1.6621 = 4.643083, Q = 3 x ((82.5 - 18) x 7.9671 - 78.711) x F = 6061.549.
    ASSERT_TRUE(card->lookups.at("TYP_PR_OT")->chooseKey("гладкие трубы"));
    type(*card, "DLINA_TR", "10");
    type(*card, "KOL_RYAD", "2");
    ASSERT_TRUE(card->lookups.at("DIAM_TR")->chooseKey("57"));
    type(*card, "KOL_PRIBOR", "3");
    EXPECT_NEAR(card->potTable.fieldByName("Q_PRIBOR").asFloat(), 6061.549, 0.05);
    // The name was a building type typed by the user: it stays.
    EXPECT_EQ(card->dbeNaim_Abon->text().trimmed(), "Школа");

    // The buttons: devices in Gcal/h, then each computed load into its field.
    card->btnUseDevices->click();
    // 6061.549 / 1e6 = 0.0060615, which lies within kLoad of 0.006062.
    EXPECT_NEAR(card->potTable.fieldByName("NAGR_OTOPL").asFloat(), 0.006062, kLoad);
    // UseHeatingLoad overwrites the device output in NAGR_OTOPL with Q_OT_R, which is why the
    // table holds 0.2575 below.
    card->btnUseHeating->click();
    card->btnUseVentilation->click();
    card->btnUseHotWater->click();
    // Closing posts the record; no message may appear for the record to reach the table.
    card->close();
    EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].caption << ": " << ui_.shown()[0].text;

    // What reached the table, as python3-dbfread reads it (the fields' decimals round).
    auto stored = ReadObjects(dir_.path() / "DEMO", "pot");
    // 2 x 0.128760 = 0.25752 rounds to 0.2575 at 4 decimals; likewise 0.029580 gives 0.0296 and
    // 0.011081 gives 0.0111.
    EXPECT_EQ(stored["Дом-5.Q_OT_R"], "0.2575");
    EXPECT_EQ(stored["Дом-5.NAGR_OTOPL"], "0.2575");
    EXPECT_EQ(stored["Дом-5.Q_V_R"], "0.0296");
    EXPECT_EQ(stored["Дом-5.TEPL_N_VEN"], "0.0296");
    EXPECT_EQ(stored["Дом-5.Q_GVS_R"], "0.0111");
    EXPECT_EQ(stored["Дом-5.MAX_N_GVS"], "0.0111");
    EXPECT_EQ(stored["Дом-5.Q_PRIBOR"], "6061.5");
    EXPECT_EQ(stored["Дом-5.T_VN"], "18.0");
    EXPECT_EQ(stored["Дом-5.G_NORM"], "8.0");
}

TEST_F(ConsumerCardTest, ADeviceDescriptionReplacesOnlyAnEmptyOrGeneratedName)
{
    store({{"NAIM_ABON", ""},
           {"SHEMA_OTOP", "Непосред."},
           {"NAGR_OTOPL", "0.3"},
           {"TYP_PR_OT", "ребрист. трубы"},
           {"DLINA_TR", "4"},
           {"KOL_RYAD", "3"},
           {"KOL_PRIBOR", "1"},
           {"T_VN", "20"}});
    // With an empty NAIM_ABON, the card fills the name from the device fields on opening.
    auto card = openCard();
    // Ribbed pipes in 3 rows count 2.3211 rows.
    EXPECT_EQ(card->dbeNaim_Abon->text().trimmed(), "РРТ 3xx4");
    EXPECT_EQ(card->potTable.fieldByName("T_VN").asFloat(), 20); // a description is no building type
    // Because the old name was generated, raising the count to 2 regenerates it with a count
    // suffix.
    type(*card, "KOL_PRIBOR", "2");
    EXPECT_EQ(card->dbeNaim_Abon->text().trimmed(), "РРТ 3xx4 2шт.");
    // A name typed by the user is kept when the devices change afterwards.
    type(card->dbeNaim_Abon, "Склад");
    type(*card, "KOL_PRIBOR", "3");
    EXPECT_EQ(card->dbeNaim_Abon->text().trimmed(), "Склад");
}

TEST_F(ConsumerCardTest, LimitsKeepTheirFractions)
{
    // The configuration's fouling factor of a heater is 0.50 to 1.50.
    store({{"SHEMA_OTOP", "Независ."}, {"NAGR_OTOPL", "0.3"}, {"KOEF_ZAGR0", "0.85"}});
    auto card = openCard();
    Field& fouling = card->potTable.fieldByName("KOEF_ZAGR0");
    // The bounds 0.5 and 1.5 are compared exactly, so bounds cut to whole numbers would fail here.
    EXPECT_EQ(fouling.minValue(), 0.5);
    EXPECT_EQ(fouling.maxValue(), 1.5);
    card->PageControl1->setCurrentIndex(TfrmCardPOT::Heating);
    // 0.45 lies below 0.5: exactly one message appears, captioned with the field's label and
    // naming the range.
    type(*card, "KOEF_ZAGR0", "0.45");
    // Enter committed the edit and pressed no button of the card ("Использ." would write 0 here).
    EXPECT_EQ(card->potTable.fieldByName("NAGR_OTOPL").asFloat(), 0.3);
    // Under the independent scheme, group 2 (index 1) stays enabled after the refusal.
    EXPECT_TRUE(card->heatingGroups[1]->isEnabled());
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Коэффициент учета загрязнения");
    EXPECT_EQ(ui_.shown()[0].text, "Допустимый диапазон от 0.5 до 1.5.");
    ui_.clear();
    // 1.45 lies inside the range, so it is accepted with no message, and both the edit and the
    // field hold it.
    type(*card, "KOEF_ZAGR0", "1.45");
    EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].text;
    EXPECT_EQ(card->edits.at("KOEF_ZAGR0")->text().toStdString(), "1.45");
    EXPECT_EQ(fouling.asFloat(), 1.45);
    // The building height keeps 1 to 150, whatever the configuration says.
    EXPECT_EQ(card->potTable.fieldByName("VYSOTA").minValue(), 1);
    EXPECT_EQ(card->potTable.fieldByName("VYSOTA").maxValue(), 150);
    EXPECT_EQ(card->potTable.fieldByName("NAKIP0").minValue(), 1);
    EXPECT_EQ(card->potTable.fieldByName("NAKIP0").maxValue(), 4);
}

// Each case starts from a record that passes every page, overrides a few fields, opens on the
// hot-water page and closes. A refusal must show one message and bring its page to the front.
TEST_F(ConsumerCardTest, TheCloseCheckGoesPageByPage)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> values;
        const char* caption; // none: the card closes
        const char* text;
        int page;
    };
    const Case cases[] = {
        {"an empty address never blocks", {{"ADRESS", ""}}, nullptr, nullptr, 0},
        {"an empty consumer type does", {{"TYP_POT", ""}}, "Тип абонента", "Не выбрано значение !", 0},
        {"an installed regulator needs its name",
         {{"MODE_RR", "Установ."}, {"NAIM_RR", ""}},
         "Обозначение регулятора расхода",
         "Не выбрано значение !",
         0},
        {"a height out of range", {{"VYSOTA", "200"}}, "Высота здания", "Допустимый диапазон от 1 до 150.", 0},
        {"the heater of a parallel system",
         {{"SHEMA_GVS", "Парал."}, {"MAX_N_GVS", "0.2"}, {"NAME_PDG2", ""}},
         "Обозначение подогревателя ГВС",
         "Не выбрано значение !",
         3},
        {"no hot water: its heater is not asked for",
         {{"SHEMA_GVS", "Парал."}, {"MAX_N_GVS", "0"}, {"NAME_PDG2", ""}},
         nullptr,
         nullptr,
         0},
        {"an elevator's nozzle out of range",
         {{"SHEMA_OTOP", "Элеватор."}, {"DIAM_SOP_F", "60"}},
         "Диаметр сопла элеватора",
         "Допустимый диапазон от 3 до 50.",
         1},
        {"faults on the first and the last page: the first page's comes first",
         {{"TYP_POT", ""}, {"SHEMA_GVS", "Парал."}, {"MAX_N_GVS", "0.2"}, {"NAME_PDG2", ""}},
         "Тип абонента",
         "Не выбрано значение !",
         0},
    };
    // The baseline passes every check: an elevator with nozzle 10 and number 3, no orifices,
    // radiators, no regulator, and a series hot-water scheme.
    const std::map<std::string, std::string> valid = {{"TYP_POT", "Жил."},      {"MODE_RR", "Не устан."},
                                                      {"VYSOTA", "15"},         {"SHEMA_OTOP", "Элеватор."},
                                                      {"NOM_ELEV_F", "3"},      {"DIAM_SOP_F", "10"},
                                                      {"KOL_D_O_F", "0"},       {"TYP_PR_OT", "радиаторы"},
                                                      {"SHEMA_GVS", "Послед."}, {"ZABOR", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> values = valid;
        for (const auto& [name, value] : c.values)
            values[name] = value;
        store(values);
        auto card = openCard();
        // Starting on the last page shows that the check moves to the faulted page, for example
        // page 0 for "Тип абонента".
        card->PageControl1->setCurrentIndex(TfrmCardPOT::HotWater);
        ui_.clear();
        card->close();
        // A refused close leaves the card visible, while an accepted one hides it.
        EXPECT_EQ(card->isVisible(), c.caption != nullptr);
        if (c.caption) {
            ASSERT_EQ(ui_.shown().size(), 1u);
            EXPECT_EQ(ui_.shown()[0].caption, c.caption);
            EXPECT_EQ(ui_.shown()[0].text, c.text);
            EXPECT_EQ(card->PageControl1->currentIndex(), c.page);
        } else {
            EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].caption;
        }
    }
}

// Leaving a page runs that page's check: nozzle 60 on the heating page blocks the move to page 0
// until it is corrected to 12.
TEST_F(ConsumerCardTest, LeavingAPageWithAFaultIsRefused)
{
    store({{"SHEMA_OTOP", "Элеватор."},
           {"NAGR_OTOPL", "0.3"},
           {"DIAM_SOP_F", "60"},
           {"TYP_PR_OT", "радиаторы"},
           {"TYP_POT", "Жил."},
           {"VYSOTA", "15"},
           {"NOM_ELEV_F", "3"}});
    auto card = openCard();
    card->PageControl1->setCurrentIndex(TfrmCardPOT::Heating);
    ui_.clear();
    // requestPage reports the refusal and the heating page stays in front.
    EXPECT_FALSE(card->PageControl1->requestPage(TfrmCardPOT::General));
    EXPECT_EQ(card->PageControl1->currentIndex(), TfrmCardPOT::Heating);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Диаметр сопла элеватора");
    type(*card, "DIAM_SOP_F", "12");
    ui_.clear();
    EXPECT_TRUE(card->PageControl1->requestPage(TfrmCardPOT::General));
    EXPECT_TRUE(ui_.shown().empty());
}

// The stage's heater type selects the picker; the fixture's scripted pickers record their calls
// and pick fixed rows.
TEST_F(ConsumerCardTest, HeaterPickersFollowTheHeaterType)
{
    store({{"SHEMA_GVS", "Парал."},
           {"MAX_N_GVS", "0.2"},
           {"TYP_VVP2", "пластинчат."},
           {"TYP_VVP1", ""},
           {"TYP_VVP0", "кожухотруб."}});
    auto card = openCard();
    // Stage 2 of a plate heater: the plate picker and the plate copy list into the stage-2 fields.
    card->dbeName_Pdg0Click(2);
    // The recorded call carries the picker's table, the card's table alias and the stage digit
    // that dbeName_Pdg0Click sets as DataField.
    ASSERT_EQ(pickerCalls_, std::vector<std::string>{"podogr_p:DEMOpot:2"});
    // takeChoice frees the chosen record after copying.
    EXPECT_EQ(card->HeaterChoice.ChosenRecord, nullptr);
    EXPECT_EQ(card->heaterNames[2]->text().trimmed(), "НН-14");
    // An empty heater type: the message and no picker.
    card->dbeName_Pdg0Click(1);
    // Stage 1 has an empty type, so the error is shown and no picker is called; pickerCalls_ stays
    // at one.
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Тип подогревателя не выбран или имеет неправильное значение");
    EXPECT_EQ(pickerCalls_.size(), 1u);
    // Stage 0 of a shell-and-tube heater.
    sections_ = "6";
    shellHeater_ = "ПВ 168х4";
    card->dbeName_Pdg0Click(0);
    EXPECT_EQ(pickerCalls_.back(), "podogr:DEMOpot:0");
    card->close();

    // The table is read after close, once the card has posted.
    auto stored = ReadObjects(dir_.path() / "DEMO", "pot");
    // НН-14: branch 50 mm, AISI 316, plate 610 x 170 x 0.5 mm, 0.14 l, 0.14 m2.
    EXPECT_EQ(stored["Дом-5.NAME_PDG2"], "НН-14");
    EXPECT_EQ(numberOf(stored["Дом-5.DVN_PDG2"]), 50);
    EXPECT_EQ(stored["Дом-5.TR_MATER2"], "AISI 316");
    EXPECT_EQ(numberOf(stored["Дом-5.PL_DLINA2"]), 610);
    EXPECT_EQ(numberOf(stored["Дом-5.PL_SHIR2"]), 170);
    EXPECT_EQ(numberOf(stored["Дом-5.PL_TOLS2"]), 0.5);
    EXPECT_EQ(numberOf(stored["Дом-5.PL_VOLUME2"]), 0.14);
    EXPECT_EQ(numberOf(stored["Дом-5.FN2"]), 0.14);
    // SH_VVP2 is not in the plate copy list, so it reaches the record only through the picker's
    // own write.
    EXPECT_EQ(stored["Дом-5.SH_VVP2"], "2    14      /  1  1"); // written by the picker
    // Every copy target ends in the stage digit, so stage 1's plate fields stay empty.
    EXPECT_EQ(stored["Дом-5.PL_DLINA1"], "");                   // stage 1 untouched
    // ПВ 168х4: shell 158 mm, smooth brass tubes 16/14, 37 of them, 6.9 m2 per section.
    EXPECT_EQ(stored["Дом-5.NAME_PDG0"], "ПВ 168х4");
    EXPECT_EQ(numberOf(stored["Дом-5.DVN_PDG0"]), 158);
    EXPECT_EQ(stored["Дом-5.TR_PROF0"], "гладкие");
    EXPECT_EQ(stored["Дом-5.TR_MATER0"], "Латунь");
    EXPECT_EQ(numberOf(stored["Дом-5.DN_TR0"]), 16);
    EXPECT_EQ(numberOf(stored["Дом-5.DVN_TR0"]), 14);
    EXPECT_EQ(numberOf(stored["Дом-5.Z_TR0"]), 37);
    EXPECT_EQ(stored["Дом-5.OPOR_VVP0"], "поперечн.");
    EXPECT_EQ(numberOf(stored["Дом-5.FN0"]), 6.9);
    EXPECT_EQ(numberOf(stored["Дом-5.Z_S0"]), 6);
}

// The real regulator picker runs with a scripted user; onPicker works on the modal form and saves
// its picture.
TEST_F(ConsumerCardTest, TheFlowRegulatorPickerFillsTheRegulator)
{
    store({{"MODE_RR", "Установ."}, {"NAIM_RR", ""}});
    auto card = openCard();
    // Copied from a temporary card that is destroyed at the end of this statement; the function
    // receives the card it works on as its argument.
    card->OpenFlowRegulatorPicker = TfrmCardPOT(host_).OpenFlowRegulatorPicker; // the real picker
    bool shown = false;
    onPicker<TfrmChoiceRegRV>(
        "consumer-flow-regulator-picker.png",
        [](TfrmChoiceRegRV& picker) {
            EXPECT_EQ(picker.windowTitle(), "Регулятор расхода");
            pickRow(picker.lcbNaim, "РР-50");
        },
        shown);
    card->dbeNaim_RRClick();
    EXPECT_TRUE(shown);
    EXPECT_EQ(card->FlowRegulatorChoice.ChosenRecord, nullptr);
    // The chosen name shows in the edit after takeChoice has refreshed the table.
    EXPECT_EQ(card->dbeNaim_RR->text().trimmed(), "РР-50");
    card->close();
    EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].caption << ": " << ui_.shown()[0].text;

    auto stored = ReadObjects(dir_.path() / "DEMO", "pot");
    EXPECT_EQ(stored["Дом-5.NAIM_RR"], "РР-50");
    // РР-50: 2 to 25 m3/h, dead zone 0.5, capacity 32.
    EXPECT_EQ(numberOf(stored["Дом-5.G_MIN_RR"]), 2);
    EXPECT_EQ(numberOf(stored["Дом-5.G_MAX_RR"]), 25);
    EXPECT_EQ(numberOf(stored["Дом-5.ZONA_RR"]), 0.5);
    EXPECT_EQ(numberOf(stored["Дом-5.PROPUSK_RR"]), 32);
}

// Cancel must leave both the record's address and the host's last address unchanged, while Enter
// writes both.
TEST_F(ConsumerCardTest, TheAddressPickerChangesTheAddressOnlyOnOk)
{
    store({{"ADRESS", "ул. Садовая,12,,"}});
    // A last address different from the record's shows that Cancel stores nothing there.
    host_.LastAddress = "пр. Мира,1,,";
    auto card = openCard();
    bool shown = false;
    onPicker<TfrmChoiceAddress>(
        nullptr,
        [](TfrmChoiceAddress& picker) {
            // The picker opens on the record's address split into parts, with house "12".
            EXPECT_EQ(picker.edtHouse->text(), "12");
            picker.edtHouse->setText("99");
            picker.btnCancel->click();
        },
        shown);
    card->dbeAddressClick();
    EXPECT_TRUE(shown);
    EXPECT_EQ(card->dbeAddress->text(), "ул. Садовая,12,,");
    EXPECT_EQ(host_.LastAddress, "пр. Мира,1,,");

    shown = false;
    onPicker<TfrmChoiceAddress>(
        "consumer-address-picker.png",
        [](TfrmChoiceAddress& picker) {
            picker.edtHouse->setText("14");
            picker.edtBuilding->setText("2");
            picker.edtAddition->setText("кв 5");
            picker.btnEnter->click();
        },
        shown);
    card->dbeAddressClick();
    EXPECT_TRUE(shown);
    // The parts are joined by commas, with the building prefixed "к." and the addition last.
    EXPECT_EQ(host_.LastAddress, "ул. Садовая,14,к.2,кв 5");
    card->close();
    auto stored = ReadObjects(dir_.path() / "DEMO", "pot");
    EXPECT_EQ(stored["Дом-5.ADRESS"], "ул. Садовая,14,к.2,кв 5");
}

// Real heater pickers for stages 0 and 2 are driven by scripted input. Values typed in the pickers
// (NGR0 2, Z_S0 6, the plate layout) must reach the record along with the copies.
TEST_F(ConsumerCardTest, TheHeaterPickersFillTheirStage)
{
    store({{"SHEMA_OTOP", "Независ."},
           {"NAGR_OTOPL", "0.3"},
           {"TYP_VVP0", "кожухотруб."},
           {"NAME_PDG0", ""},
           {"SHEMA_GVS", "Парал."},
           {"MAX_N_GVS", "0.2"},
           {"TYP_VVP2", "пластинчат."},
           {"NAME_PDG2", ""}});
    auto card = openCard();
    // This second card exists only to supply its default pickers; it stays alive until the test
    // ends.
    TfrmCardPOT real(host_);
    card->OpenShellHeaterPicker = real.OpenShellHeaterPicker;
    card->OpenPlateHeaterPicker = real.OpenPlateHeaterPicker;
    bool shown = false;
    onPicker<TfrmChoicePodog>(
        "consumer-shell-heater-picker.png",
        [](TfrmChoicePodog& picker) {
            EXPECT_EQ(picker.windowTitle(), "Подогреватель кожухотрубный");
            pickRow(picker.lcbNaim, "ПВ 168х4");
            // Each edit gets focus and has its text selected before typing, so the typed digit
            // replaces the shown value; focus then returns to the name list.
            picker.dbeNGR->setFocus();
            picker.dbeNGR->selectAll();
            testing::TypeText(picker.dbeNGR, "2");
            picker.dbeZ_S->setFocus();
            picker.dbeZ_S->selectAll();
            testing::TypeText(picker.dbeZ_S, "6");
            picker.lcbNaim->setFocus();
        },
        shown);
    card->dbeName_Pdg0Click(0);
    EXPECT_TRUE(shown);
    shown = false;
    onPicker<TfrmChoicePodog_Plate>(
        "consumer-plate-heater-picker.png",
        [](TfrmChoicePodog_Plate& picker) {
            EXPECT_EQ(picker.windowTitle(), "Подогреватель пластинчатый");
            pickRow(picker.lcbNaim, "НН-22");
            // Layout edits 0 and 5 feed SH_VVP2, whose columns the last assertion spells out.
            picker.layoutEdits[0]->setFocus();
            testing::TypeText(picker.layoutEdits[0], "3");
            picker.layoutEdits[5]->setFocus();
            testing::TypeText(picker.layoutEdits[5], "2");
            picker.lcbNaim->setFocus();
        },
        shown);
    card->dbeName_Pdg0Click(2);
    EXPECT_TRUE(shown);
    EXPECT_EQ(card->heaterNames[0]->text().trimmed(), "ПВ 168х4");
    EXPECT_EQ(card->heaterNames[2]->text().trimmed(), "НН-22");
    card->close();

    auto stored = ReadObjects(dir_.path() / "DEMO", "pot");
    EXPECT_EQ(numberOf(stored["Дом-5.DVN_PDG0"]), 158);
    EXPECT_EQ(numberOf(stored["Дом-5.Z_TR0"]), 37);
    EXPECT_EQ(numberOf(stored["Дом-5.FN0"]), 6.9);
    EXPECT_EQ(numberOf(stored["Дом-5.NGR0"]), 2);
    EXPECT_EQ(numberOf(stored["Дом-5.Z_S0"]), 6);
    // НН-22: branch 65 mm, plate 745 x 240 x 0.5 mm, 0.22 l, 0.22 m2; the layout of the picker.
    EXPECT_EQ(numberOf(stored["Дом-5.DVN_PDG2"]), 65);
    EXPECT_EQ(numberOf(stored["Дом-5.PL_DLINA2"]), 745);
    EXPECT_EQ(numberOf(stored["Дом-5.PL_SHIR2"]), 240);
    EXPECT_EQ(numberOf(stored["Дом-5.PL_VOLUME2"]), 0.22);
    EXPECT_EQ(numberOf(stored["Дом-5.FN2"]), 0.22);
    EXPECT_EQ(stored["Дом-5.SH_VVP2"], "3            /  2"); // "  3" in 1-3, "/" in 16, "  2" in 17-19
}

// The first pass closes the chart form without a choice and the second picks 150-70. Both passes
// check the card's chart fields, and the first also checks the devices' output.
TEST_F(ConsumerCardTest, TheChartFormCopiesItsPointsAndTheDevicesFollow)
{
    // The record names 130-70 but holds other points; the devices are smooth pipes.
    store({{"GRFNAIM_A", "130-70"},
           {"KT_T_P_AR", "95"},
           {"KT_T_O_A", "70"},
           {"IG_T_N_A", "-10"},
           {"SHEMA_OTOP", "Непосред."},
           {"NAGR_OTOPL", "0.3"},
           {"TYP_PR_OT", "гладкие трубы"},
           {"DLINA_TR", "10"},
           {"KOL_RYAD", "1"},
           {"DIAM_TR", "57"},
           {"KOL_PRIBOR", "1"},
           {"T_VN", "20"}});
    auto card = openCard();
    const double before = card->potTable.fieldByName("Q_PRIBOR").asFloat();
    // nullptr means closing without a choice; the second pass continues from the record the first
    // one left.
    for (const char* picked : {static_cast<const char*>(nullptr), "150-70"}) {
        bool shown = false;
        // DBEdit16Click blocks in the modal chart form. The zero-time timer fires inside that
        // form's event loop and finds it through activeModalWidget.
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<TfrmGraphT*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            shown = true;
            if (picked) {
                for (int row = 0; row < picker->cmbNaim_Gr->count(); ++row)
                    if (picker->cmbNaim_Gr->item(row)->text().trimmed() == QString::fromUtf8(picked))
                        picker->cmbNaim_Gr->choose(row);
            } else {
                ASSERT_TRUE(
                    picker->grab().save(QString::fromStdString(testing::TestOutputPath("consumer-chart-picker.png"))));
            }
            picker->close();
        });
        card->DBEdit16Click();
        EXPECT_TRUE(shown);
        // takeChoice frees the record whether or not anything was chosen.
        EXPECT_EQ(card->SystemChartChoice.ChosenRecord, nullptr);
        if (!picked) {
            // Closed without a choice: the points of 130-70 again, and the devices' output with
            // its design temperatures 130 / 70: tm = 100, F = 10 x 0.279350 = 2.793504,
            // Q = ((100 - 20) x 7.9671 - 78.711) x F = 1560.62.
            EXPECT_EQ(card->potTable.fieldByName("KT_T_P_AR").asFloat(), 130);
            EXPECT_EQ(card->potTable.fieldByName("IG_T_N_A").asFloat(), 0);
            // (100 - 20) x 7.9671 = 637.368, minus 78.711 is 558.657, times 2.793504 is 1560.6,
            // which is above the output at 95/70 measured on opening.
            EXPECT_NEAR(card->potTable.fieldByName("Q_PRIBOR").asFloat(), 1560.6, 0.05);
            EXPECT_GT(card->potTable.fieldByName("Q_PRIBOR").asFloat(), before);
        }
    }
    // After the second pass the edit shows the chosen chart, and its nine points reach the table.
    EXPECT_EQ(card->DBEdit16->text().trimmed(), "150-70");
    card->close();
    auto stored = ReadObjects(dir_.path() / "DEMO", "pot");
    EXPECT_EQ(stored["Дом-5.GRFNAIM_A"], "150-70");
    const std::pair<const char*, double> points[] = {{"NO_T_N_A", 8},   {"NO_T_P_A", 70},   {"NO_T_O_A", 35},
                                                     {"IG_T_N_A", 2},   {"IG_T_P_A", 70},   {"IG_T_O_A", 41.7},
                                                     {"KT_T_N_A", -26}, {"KT_T_P_AR", 150}, {"KT_T_O_A", 70}};
    for (const auto& [field, value] : points)
        EXPECT_EQ(numberOf(stored[std::string("Дом-5.") + field]), value) << field;
}

// Saves a picture of each page and checks the layout: every showing data-aware control lies inside
// the form and, when on a page, inside the shown page, and overlaps no other.
TEST_F(ConsumerCardTest, PicturesOfThePages)
{
    store({{"SHEMA_OTOP", "Независ."},
           {"NAGR_OTOPL", "0.3"},
           {"RASH_MSOR", "12"},
           {"TEPL_N_VEN", "0.1"},
           {"KOL_D_V_F", "1"},
           {"DIAM_D_V_F", "12"},
           {"SHEMA_GVS", "Парал."},
           {"MAX_N_GVS", "0.2"},
           {"N", "250"},
           {"G_NORM", "105"},
           {"ADRESS", "ул. Садовая,12,,"},
           {"VOLUME", "8"},
           {"KOEF_INF", "1"},
           {"Q_OT_R", "0.1637"},
           {"IST_T_CO", ""}});
    auto card = openCard();
    const char* names[] = {"consumer-card-general.png", "consumer-card-heating.png", "consumer-card-ventilation.png",
                           "consumer-card-hot-water.png"};
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(names[page]);
        card->PageControl1->setCurrentIndex(page);
        // processEvents lets the page switch lay out and paint before the grab.
        QApplication::processEvents();
        const QImage picture = card->grab().toImage();
        EXPECT_EQ(picture.size(), card->size());
        // Every control showing lies inside the form, on the page in front (those above the
        // pages excepted), and none covers another.
        const QWidget* shownPage = card->PageControl1->currentWidget();
        const QRect pageArea(shownPage->mapTo(card.get(), QPoint(0, 0)), shownPage->size());
        std::vector<std::pair<QRect, std::string>> placed;
        for (DataAwareControl* control : card->DataControls()) {
            QWidget* widget = control->widget();
            // Controls that IsControlShowing rejects take no part in the checks.
            if (!TfrmCard::IsControlShowing(widget))
                continue;
            const std::string name = control->boundField() ? control->boundField()->fieldName() : "?";
            const QRect area(widget->mapTo(card.get(), QPoint(0, 0)), widget->size());
            EXPECT_TRUE(card->rect().contains(area)) << name;
            // Controls outside the shown page, such as those above the pages, are checked only
            // against the form's rectangle.
            if (shownPage->isAncestorOf(widget)) {
                EXPECT_TRUE(pageArea.contains(area)) << name;
            }
            // Each control is compared with all those placed before it, so every pair is checked
            // once.
            for (const auto& [other, otherName] : placed)
                EXPECT_FALSE(area.intersects(other)) << name << " / " << otherName;
            placed.emplace_back(area, name);
        }
        // More than three placed controls guard against a page where nothing was checked.
        EXPECT_GT(placed.size(), 3u);
        ASSERT_TRUE(picture.save(QString::fromStdString(testing::TestOutputPath(names[page]))));
    }
}

} // namespace
} // namespace tevra::cards
