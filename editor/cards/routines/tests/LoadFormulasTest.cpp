// The consumer's load formulas against values worked out by hand, on the consumer table made
// from the product's template and the product's building-type catalogue.
#include "editor/cards/dataaware/TableDataSet.h"
#include "editor/cards/routines/LoadFormulas.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace tevra::cards {
namespace {

using testing::Oem;
using testing::Utf;

class LoadFormulasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::CopyTemplate("pot", dir_.path(), "s1");
        testing::CopyTemplate("oid", dir_.path(), "s1");
        consumer_.setDatabaseDir(dir_.path().string() + "/");
        consumer_.setTableName("s1pot");
        consumer_.open();
        common_.setDatabaseDir(dir_.path().string() + "/");
        common_.setTableName("s1oid");
        common_.open();
        types_.setDatabaseDir(testing::ProductDir());
        types_.setTableName("typ_buil");
        types_.open();
        consumer_.edit();
    }

    void set(const char* field, const std::string& text) { consumer_.fieldByName(field).setAsString(text); }
    double value(const char* field) { return consumer_.fieldByName(field).asFloat(); }

    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    TableDataSet consumer_;
    TableDataSet common_;
    TableDataSet types_;
};

TEST_F(LoadFormulasTest, LoadByVolume)
{
    // a x (t_in - t_no) = 0.6 (t_no + 30) + (t_in - t_no), so Q = V x q x [0.6 (t_no + 30) + t_in - t_no] / 1000 x k.
    struct Case {
        const char* type;
        const char* volume;
        const char* outdoor;
        const char* indoor;
        double coefficient;
        const char* kind;
        double expected; // Gcal/h, field of 4 decimals
    };
    const double residential = 1.3 / std::pow(8000.0, 0.125); // 1.3 / 3.0753... = 0.42272
    const Case cases[] = {
        // Residential, 8 thousand m3, -26/20: 0.6 x 4 + 46 = 48.4; 8 x 0.42272 x 48.4 / 1000 = 0.16368.
        {"Жилой дом", "8", "-26", "20", 1.0, "o", 8 * residential * 48.4 / 1000},
        {"Многоэтажный Жилой дом", "8", "-31", "20", 1.1, "o", 8 * residential * (0.6 * -1 + 51) / 1000 * 1.1},
        {"Жилой дом", "8", "-26", "20", 1.0, "v", 0},                            // no ventilation characteristic
        {"Школа", "7.5", "-26", "18", 1.2, "o", 7.5 * 0.37 * 46.4 / 1000 * 1.2}, // mean of 0.39 and 0.35
        {"Школа", "4", "-26", "18", 1.0, "o", 4 * 0.39 * 46.4 / 1000},           // below V1 = 5
        {"Школа", "12", "-26", "18", 1.0, "v", 12 * 0.08 * 46.4 / 1000},         // at or above V2 = 10
        {"Школа", "10", "-26", "18", 1.0, "v", 10 * 0.08 * 46.4 / 1000},
        {"Баня", "7.5", "-26", "18", 1.0, "o", 0}, // not in the catalogue
        {"Школа", "7.5", "20", "20", 1.0, "o", 0}, // equal temperatures
        {"Школа", "0", "-26", "18", 1.0, "o", 0},  // no volume
    };
    EXPECT_NEAR(8 * residential * 48.4 / 1000, 0.16368, 0.00001);
    EXPECT_NEAR(7.5 * 0.37 * 46.4 / 1000 * 1.2, 0.154512, 1e-9);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.volume + " " + c.kind);
        set("NAIM_ABON", Oem(c.type));
        set("VOLUME", c.volume);
        set("KT_T_N", c.outdoor);
        set("T_VN", c.indoor);
        set("Q_OT_R", "123");
        EXPECT_TRUE(CalcLoadByVolume(consumer_, types_, {"volume", "naim_abon", "kt_t_n", "t_vn"}, c.coefficient,
                                     "q_ot_r", c.kind));
        EXPECT_NEAR(value("Q_OT_R"), c.expected, 0.00005 + 1e-9);
        EXPECT_FALSE(consumer_.fieldByName("Q_OT_R").isNull());
        EXPECT_EQ(consumer_.state(), DataSetState::Edit);
    }
}

TEST_F(LoadFormulasTest, PipeDeviceOutputAndItsDescription)
{
    const PipeDeviceFields fields{"typ_pr_ot", "dlina_tr", "kol_ryad",   "diam_tr", "t_vn",
                                  "kt_t_p_ar", "kt_t_o_a", "kol_pribor", "q_pribor"};
    // Q = count x ((t_mean - t_in) x 7.9671 - 78.711) x F.
    // Smooth, 1 row, 10 m of 57: F = 10 x 0.057 x 4.9009 = 2.79350; 95/70 at 20: 62.5 x 7.9671 - 78.711 = 419.23275.
    // Smooth, 3 rows (2.6621), 6.5 m of 76: F = 6.5 x 0.37247 x 2.6621 = 6.44504; 82.5 - 18 = 64.5 -> 435.1670.
    // Ribbed, 3 rows (2.3211), 4 m: F = 4 x 1.3792 x 2.3211 = 12.80509; 419.23275.
    // Ribbed, 2 rows (1.8624), 2.5 m, 3 devices at 16 from 105/70: F = 2.5 x 1.3792 x 1.8624 = 6.42156; 71.5 x 7.9671 - 78.711 = 490.9367.
    struct Case {
        const char* type;
        const char* rows;
        const char* length;
        const char* diameter;
        const char* indoor;
        const char* supply;
        const char* returned;
        const char* count;
        const char* nameBefore;
        double output;
        const char* nameAfter;
    };
    const Case cases[] = {
        {"гладкие трубы", "1", "10", "57", "20", "95", "70", "2", "", 2 * 419.23275 * 2.7935042, "РГТ 1x57x10 2шт."},
        {"гладкие трубы", "3", "6.5", "76", "18", "95", "70", "1", "РГТ 1x57x10 2шт.", 435.16695 * 6.4450440,
         "РГТ 3x76x6.5"},
        {"ребрист.трубы", "3", "4", "70", "20", "95", "70", "1", "", 419.23275 * 12.8050902, "РРТ 3x70x4"},
        {"ребрист.трубы", "2", "2.5", "70", "16", "105", "70", "3", "РРТ 3x70x4", 3 * 490.936650 * 6.4215552,
         "РРТ 2x70x2.5 3шт."},
        // The user's own name stays; a diameter that is not a number gives a surface of 0.
        {"гладкие трубы", "1", "10", "?", "20", "95", "70", "1", "Жилой дом", 0, "Жилой дом"},
        // Not a pipe device: 0, and a generated name gives way to the blank description.
        {"радиаторы", "1", "10", "57", "20", "95", "70", "1", "РГТ 1x57x10", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.rows + " " + c.length);
        set("TYP_PR_OT", Oem(c.type));
        set("KOL_RYAD", c.rows);
        set("DLINA_TR", c.length);
        set("DIAM_TR", c.diameter);
        set("T_VN", c.indoor);
        set("KT_T_P_AR", c.supply);
        set("KT_T_O_A", c.returned);
        set("KOL_PRIBOR", c.count);
        set("NAIM_ABON", Oem(c.nameBefore));
        CalcPipeDeviceOutput(consumer_, fields);
        EXPECT_NEAR(value("Q_PRIBOR"), c.output, 0.05 + 1e-6);
        EXPECT_EQ(Utf(consumer_.fieldByName("NAIM_ABON").asString()), c.nameAfter);
    }
}

TEST_F(LoadFormulasTest, HotWaterLoad)
{
    // Q = norm x N x 1e-6 / 24 x (2.4 + 62.432 / N^0.6169) x (t_hot - t_cold).
    // N = 1: 105 x 1e-6 / 24 x 64.832 x 40 = 0.0113456.
    struct Case {
        const char* residents;
        const char* norm;
        const char* hot;
        const char* cold;
        double expected;
        const char* normAfter;
    };
    const double k100 = 62.432 / std::pow(100.0, 0.6169); // 62.432 / 17.1318 = 3.6442
    const Case cases[] = {
        {"1", "105", "55", "15", 105 * 1e-6 / 24 * 64.832 * 40, "105"},
        {"100", "105", "60", "5", 105 * 100 * 1e-6 / 24 * (2.4 + k100) * 55, "105"},
        {"0", "105", "60", "5", 0, "105"},
        {"", "105", "60", "5", 0, "105"},
        {"100", "", "60", "5", 0, "0"}, // an empty norm becomes 0
    };
    EXPECT_NEAR(k100, 3.6442, 0.0001);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.residents) + " " + c.norm);
        common_.edit();
        common_.fieldByName("R_T_GVS").setAsString(c.hot);
        common_.fieldByName("R_T_HV").setAsString(c.cold);
        common_.post();
        set("N", c.residents);
        set("G_NORM", c.norm);
        consumer_.post();
        CalcHotWaterLoad(consumer_, common_, "N", "G_Norm", "Q_GVS_R");
        EXPECT_EQ(consumer_.state(), DataSetState::Edit);
        EXPECT_NEAR(value("Q_GVS_R"), c.expected, 0.00005 + 1e-9);
        EXPECT_EQ(consumer_.fieldByName("G_NORM").asString(), c.normAfter);
    }
}

} // namespace
} // namespace tevra::cards
