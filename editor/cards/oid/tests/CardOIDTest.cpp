// The common-data card on the demo network's table set: opened on the scheme's record, its
// limits from the product's configuration, its close check, and the values typed into it read
// back by python3-dbfread and calculated by netcalc.
#include "editor/cards/oid/CardOID.h"
#include "editor/cards/testsupport/DemoCardTest.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace tevra::cards {
namespace {

namespace fs = std::filesystem;
using testing::Oem;
using testing::Utf;

// The tables as python3-dbfread reads them.
std::map<std::string, std::string> readTables(const fs::path& prefix)
{
    return testing::ReadScriptValues("editor/cards/oid/tests/read_tables.py", "'" + prefix.string() + "'");
}

class OidCardTest : public testing::DemoCardTest {
protected:
    std::unique_ptr<TfrmCardOID> openCard() { return showCard<TfrmCardOID>(nullptr); }
};

TEST_F(OidCardTest, OpensOnTheSchemesRecordWithItsValuesLabelsAndLimits)
{
    auto card = openCard();
    EXPECT_EQ(card->windowTitle(), "Общие данные");
    EXPECT_EQ(card->oidTable.fieldByName("SHAPEID").asString(), std::to_string(shape_->GetShapeID()));
    EXPECT_EQ(card->dblRezim->currentItem()->text(), "Расчетный");
    EXPECT_EQ(card->dbcSpos_Ras->currentText(), "Нет");
    EXPECT_EQ(card->dbcPodbor_El->currentText(), "Оптимальный");
    EXPECT_EQ(card->dblProc_Norm->currentItem()->text(), "160");
    EXPECT_EQ(card->numberEdits["R_T_NV"]->text(), "-26");
    EXPECT_EQ(card->numberEdits["ABS_SHER"]->text(), "0.5");
    EXPECT_EQ(card->numberEdits["DZ_STYKA"]->text(), "0.05");
    EXPECT_EQ(card->numberEdits["GOD_RAC"]->text(), "2026");
    EXPECT_TRUE(ui_.shown().empty());

    // Limits from the product's configuration (seeded values) and the fixed ones.
    struct Limit {
        const char* field;
        double minimum, maximum;
        const char* label;
    };
    for (const Limit& limit : {Limit{"T_NV", -50, 40, "Текущая температура наружного воздуха"},
                               Limit{"R_T_NV", -55, 0, "Расченая для отопления температура наружного воздуха"},
                               Limit{"R_T_GVS", 50, 75, "Расчетная  температура  ГВС"},
                               Limit{"D_MIN_SOP", 3, 20, "Миним. допустимое сопло элеватора"},
                               Limit{"D_MIN_DIAF", 3, 1200, "Миним. допустимый диаметр шайбы"},
                               Limit{"ABS_SHER", 0, 2, "Абсолютная шероховатость новых труб"},
                               Limit{"DZ_STYKA", 0, 1, "Коэффициент местного сопротивления стыка"},
                               Limit{"PROC_NORM", 100, 250, "Макс. допустимый напор в трубопроводах"},
                               Limit{"GOD_RAC", 1950, 2100, "Год расчета"}}) {
        SCOPED_TRACE(limit.field);
        Field& field = card->oidTable.fieldByName(limit.field);
        EXPECT_EQ(field.minValue(), limit.minimum);
        EXPECT_EQ(field.maxValue(), limit.maximum);
        EXPECT_EQ(field.displayLabel(), limit.label);
    }
    EXPECT_EQ(card->oidTable.fieldByName("DOP_INF").Tag, -1);
}

TEST_F(OidCardTest, TypedValuesReachTheTableAndTheCalculation)
{
    calculate();
    std::map<std::string, std::string> before = readTables(dir_.path() / "DEMO");
    ASSERT_EQ(before["oid.R_T_NV"], "-26.0");
    ASSERT_EQ(before["oid.O_ARTSET"], "0");
    const double flowBefore = tevra::cards::testing::numberOf(before["pos.Котельная.SUM_RASH"]);
    const double heatBefore = tevra::cards::testing::numberOf(before["pos.Котельная.TEPL_MOCSN"]);

    // The design outdoor temperature (and a note the engine never reads) typed into the card.
    auto card = openCard();
    type(card->numberEdits["R_T_NV"], "-31");
    type(card->dbeDop_Inf, "Расчёт при -31 °C");
    card->close();
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(ui_.shown().empty());

    std::map<std::string, std::string> typed = readTables(dir_.path() / "DEMO");
    EXPECT_EQ(typed["oid.R_T_NV"], "-31.0");
    // "ё" and "°" are in code page 866 too.
    EXPECT_EQ(typed["oid.DOP_INF"], "Расчёт при -31 °C");
    // What the card did not touch stays, the engine's results included.
    for (const auto& [name, value] : before) {
        if (name != "oid.R_T_NV" && name != "oid.DOP_INF") {
            EXPECT_EQ(typed[name], value) << name;
        }
    }

    // The engine calculates with the colder design temperature: the heating load per degree of
    // the current temperature falls, and with it the source's flow and heat output.
    calculate();
    std::map<std::string, std::string> after = readTables(dir_.path() / "DEMO");
    EXPECT_EQ(after["oid.O_ARTSET"], "0");
    const double flowAfter = tevra::cards::testing::numberOf(after["pos.Котельная.SUM_RASH"]);
    const double heatAfter = tevra::cards::testing::numberOf(after["pos.Котельная.TEPL_MOCSN"]);
    EXPECT_LT(flowAfter, flowBefore - 0.5);
    EXPECT_LT(heatAfter, heatBefore - 0.01);

    // More of the card's controls: the current temperature, the year, the elevator choice and
    // the flow correction.
    card = openCard();
    type(card->numberEdits["T_NV"], "-12.5");
    type(card->numberEdits["GOD_RAC"], "2027");
    card->dbcPodbor_El->choose(1);
    card->dbcSpos_Ras->choose(0);
    card->dblRezim->choose(1);
    card->dblProc_Norm->choose(0);
    QTest::keyClick(card.get(), Qt::Key_Escape);
    EXPECT_FALSE(card->isVisible());
    std::map<std::string, std::string> more = readTables(dir_.path() / "DEMO");
    EXPECT_EQ(more["oid.T_NV"], "-12.5");
    EXPECT_EQ(more["oid.GOD_RAC"], "2027");
    EXPECT_EQ(more["oid.PODBOR_EL"], "Распол.перепад");
    EXPECT_EQ(more["oid.SPOS_RAS"], "Да");
    EXPECT_EQ(more["oid.REZIM"], "Эксплуатац.");
    EXPECT_EQ(more["oid.PROC_NORM"], "100");
    EXPECT_EQ(more["oid.R_T_NV"], "-31.0");
}

TEST_F(OidCardTest, RendersTheCardForAPersonToLookAt)
{
    auto card = openCard();
    QImage picture = card->grab().toImage();
    EXPECT_EQ(picture.size(), card->size());
    // The frame holds every control: none reaches past the form.
    for (DataAwareControl* control : card->DataControls()) {
        QRect area(control->widget()->mapTo(card.get(), QPoint(0, 0)), control->widget()->size());
        EXPECT_TRUE(card->rect().contains(area)) << control->boundField()->fieldName();
    }
    ASSERT_TRUE(picture.save(QString::fromStdString(testing::TestOutputPath("common-data-card.png"))));
}

TEST_F(OidCardTest, TheCloseCheckOfTheCard)
{
    struct Case {
        const char* field;
        const char* value;
        const char* caption; // nullptr: the card closes
        const char* text;
    };
    const Case cases[] = {
        {"DZ_STYKA", "0", nullptr, nullptr},
        {"DZ_STYKA", "1", nullptr, nullptr},
        {"DZ_STYKA", "1.5", "Коэффициент местного сопротивления стыка", "Допустимый диапазон от 0 до 1."},
        {"PROC_NORM", "", "Макс. допустимый напор в трубопроводах", "Допустимый диапазон от 100 до 250."},
        {"DOP_INF", "", nullptr, nullptr},
        {"REZIM", "", "Режим", "Не выбрано значение !"},
        {"SPOS_RAS", "", "Корректировка расходов", "Не выбрано значение !"},
        {"T_NV", "", nullptr, nullptr}, // 0 is inside -50 ... 40
        {"R_T_GVS", "", "Расчетная  температура  ГВС", "Допустимый диапазон от 50 до 75."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        auto card = openCard();
        Field& field = card->oidTable.fieldByName(c.field);
        card->oidTable.edit();
        // Written past the range check, as another program could have stored it.
        double minimum = field.minValue(), maximum = field.maxValue();
        field.setMinValue(0);
        field.setMaxValue(0);
        field.setAsString(c.value);
        field.setMinValue(minimum);
        field.setMaxValue(maximum);
        ui_.clear();
        card->close();
        EXPECT_EQ(card->isVisible(), c.caption != nullptr);
        if (c.caption) {
            ASSERT_EQ(ui_.shown().size(), 1u);
            EXPECT_EQ(ui_.shown()[0].caption, c.caption);
            EXPECT_EQ(ui_.shown()[0].text, c.text);
        } else {
            EXPECT_TRUE(ui_.shown().empty());
        }
        // Put the template's value back for the next case.
        auto table = testing::OpenTable(dir_.path() / "DEMOoid.dbf");
        EXPECT_EQ(table->top(), tevra::dbf::ErrorCode::Ok);
        std::map<std::string, std::string> original = {
            {"DZ_STYKA", " 0.05"},    {"PROC_NORM", " 160"}, {"REZIM", Oem("Расчетный")},
            {"SPOS_RAS", Oem("Нет")}, {"T_NV", " -26.0"},    {"R_T_GVS", "  60.0"},
            {"DOP_INF", ""}};
        EXPECT_EQ(table->write_field(table->field_index(c.field), original[c.field]), tevra::dbf::ErrorCode::Ok);
    }
}

TEST_F(OidCardTest, LimitsDependOnTheConfigurationTable)
{
    // Without the configuration table no field has a range, the fixed ones included.
    host_.openConfig("");
    {
        auto card = openCard();
        for (const auto& field : card->oidTable.fields())
            EXPECT_FALSE(field->hasRange()) << field->fieldName();
    }

    // A configuration whose limits hold fractions and which lacks Tro_Min.
    std::vector<dbf::FieldSpec> specs;
    for (const char* key : {"Tt", "Tro", "Trv", "rtvg", "tpvr", "rtg", "rth", "rtvvp", "rtvvo", "U_As", "Godr"})
        for (const char* side : {"_Min", "_Max"})
            if (std::string(key) + side != "Tro_Min")
                specs.push_back({std::string(key) + side, 'N', 8, 2});
    fs::path config = dir_.path() / "config.dbf";
    {
        auto table = dbf::Table::create(config.string(), specs);
        ASSERT_NE(table, nullptr);
        dbf::Record record = table->blank_record();
        EXPECT_EQ(record.set_text(table->field_index("Tt_Min"), "-50.5"), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(record.set_text(table->field_index("Tt_Max"), "40.25"), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(record.set_text(table->field_index("Tro_Max"), "-0.75"), tevra::dbf::ErrorCode::Ok);
        ASSERT_EQ(table->append(record), dbf::ErrorCode::Ok);
    }
    host_.openConfig(config.string());
    auto card = openCard();
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Общие данные");
    EXPECT_EQ(ui_.shown()[0].text, "Неверное имя поля <Tro_Min> в базе данных: " + config.string());
    Field& current = card->oidTable.fieldByName("T_NV");
    EXPECT_EQ(current.minValue(), -50.5);
    EXPECT_EQ(current.maxValue(), 40.25);
    EXPECT_EQ(card->oidTable.fieldByName("R_T_NV").maxValue(), -0.75); // read before the failure
    EXPECT_EQ(card->oidTable.fieldByName("R_T_NV").minValue(), 0);
    for (const char* later : {"R_S_T_NV", "D_MIN_SOP", "DZ_STYKA", "PROC_NORM", "GOD_RAC"})
        EXPECT_FALSE(card->oidTable.fieldByName(later).hasRange()) << later;
    // The card opened all the same, with the range message in the fraction it was given.
    ui_.clear();
    card->oidTable.edit();
    EXPECT_THROW(current.setAsFloat(-50.75), model::SilentAbort);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Допустимый диапазон от -50.5 до 40.25.");
    card->oidTable.cancel();
}

TEST_F(OidCardTest, TheWindowsCommandShowsTheCardModally)
{
    // The user edits the shown card and closes it with Escape; the command returns then.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* card = qobject_cast<TfrmCardOID*>(QApplication::activeModalWidget());
        ASSERT_NE(card, nullptr);
        seen = true;
        EXPECT_EQ(card->windowTitle(), "Общие данные");
        type(card->numberEdits["R_S_T_NV"], "4.5");
        QTest::keyClick(card, Qt::Key_Escape);
    });
    ShowCommonDataCard(host_, *shape_);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(readTables(dir_.path() / "DEMO")["oid.R_S_T_NV"], "4.5");
}

TEST_F(OidCardTest, NoCardWithoutTheSchemesRecord)
{
    auto other = model::DShape::Create(view_, {1024, 768, 256.0, 192.0}, {400000, -400000, 300000, -300000},
                                       model::builtInShapeColors(0));
    EXPECT_THROW(TfrmCard::Create<TfrmCardOID>(host_, other.get(), nullptr, nullptr), model::SilentAbort);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Ошибка открытия карточки: поиск объекта в базе данных");
    // The window's command reports the same and goes on.
    ui_.clear();
    ShowCommonDataCard(host_, *other);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Ошибка открытия карточки: поиск объекта в базе данных");

    // A table that lacks a declared field cannot be opened: its message, then no card.
    ui_.clear();
    fs::remove(dir_.path() / "DEMOoid.dbf");
    fs::remove(dir_.path() / "DEMOoid.cdx");
    {
        auto table = dbf::Table::create((dir_.path() / "DEMOoid.dbf").string(), {{"SHAPEID", 'C', 20, 0}},
                                        {{"shapeID", "SHAPEID", "", false, false}});
        ASSERT_NE(table, nullptr);
    }
    EXPECT_THROW(TfrmCard::Create<TfrmCardOID>(host_, shape_.get(), nullptr, nullptr), model::SilentAbort);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Поле 'REZIM' отсутствует в базе данных");
}

} // namespace
} // namespace tevra::cards
