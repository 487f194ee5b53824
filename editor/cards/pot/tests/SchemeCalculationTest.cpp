// A consumer of each heating and each hot-water connection scheme, filled in through the
// consumer card as an engineer would (typing, lists, the chart form, the heater picker) on a
// consumer just drawn whose network chart the complex's controller has written, calculated by
// netcalc in the demo network and read back by python3-dbfread: each scheme gives its kind of
// result.
#include "editor/cards/graph/GraphPickers.h"
#include "editor/cards/pot/tests/ConsumerCardFixture.h"

#include <QApplication>
#include <QTimer>

namespace tevra::cards {
namespace {

using testing::ConsumerCardTest;
using testing::numberOf;

class ConsumerSchemeTest : public ConsumerCardTest {
protected:
    // Picks a chart in the real chart form opened from the card.
    void pickSystemChart(TfrmCardPOT& card, const char* chart)
    {
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<TfrmGraphT*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            for (int row = 0; row < picker->cmbNaim_Gr->count(); ++row)
                if (picker->cmbNaim_Gr->item(row)->text().trimmed() == QString::fromUtf8(chart))
                    picker->cmbNaim_Gr->choose(row);
            picker->close();
        });
        card.DBEdit16Click();
    }

    void choose(TfrmCardPOT& card, const char* field, const char* key)
    {
        ASSERT_TRUE(card.lookups.at(field)->isEnabled()) << field;
        ASSERT_TRUE(card.lookups.at(field)->chooseKey(QString::fromUtf8(key))) << field << " " << key;
    }

    // A heater of stage k: its type, the shell-and-tube picker (the heater, its groups and
    // sections), its factors.
    void fillHeater(TfrmCardPOT& card, int stage, const char* heater, const char* sections)
    {
        const std::string k = std::to_string(stage);
        choose(card, ("TYP_VVP" + k).c_str(), "кожухотруб.");
        card.OpenShellHeaterPicker = TfrmCardPOT(host_).OpenShellHeaterPicker; // the real picker
        bool shown = false;
        testing::onPicker<TfrmChoicePodog>(
            nullptr,
            [&](TfrmChoicePodog& picker) {
                testing::pickRow(picker.lcbNaim, heater);
                for (auto [edit, text] : {std::pair{picker.dbeNGR, "1"}, {picker.dbeZ_S, sections}}) {
                    edit->setFocus();
                    edit->selectAll();
                    testing::TypeText(edit, QString::fromUtf8(text));
                }
                picker.lcbNaim->setFocus();
            },
            shown);
        card.dbeName_Pdg0Click(stage);
        EXPECT_TRUE(shown);
        EXPECT_EQ(card.heaterNames[static_cast<std::size_t>(stage)]->text().trimmed(), QString::fromUtf8(heater));
        type(card, ("KOEF_ZAGR" + k).c_str(), "0.85");
        type(card, ("NAKIP" + k).c_str(), "1");
    }

    // Fills the whole consumer through the card and closes it; the close must pass its checks.
    void fillConsumer(const char* heatingScheme, const char* hotWaterScheme)
    {
        blankConsumer();
        auto card = openCard();
        ui_.clear();
        // General data.
        choose(*card, "TYP_POT", "Жил.");
        choose(*card, "NAIM_ABON", "Жилой дом");
        type(*card, "VYSOTA", "15");
        type(*card, "VOLUME", "12");
        card->cmbPolog_Zadv->choose(0);
        type(*card, "PROC_N_PR", "60");
        type(*card, "KOEF_PR_G", "1.2");
        card->cmbMode_RR->choose(1);
        // Heating.
        card->PageControl1->setCurrentIndex(TfrmCardPOT::Heating);
        type(*card, "NAGR_OTOPL", "0.3");
        choose(*card, "SHEMA_OTOP", heatingScheme);
        type(*card, "KOEF_INF", "1");
        type(*card, "POT_OTOPL", "1.5");
        pickSystemChart(*card, "95-70");
        type(*card, "KOL_D_O_F", "0");
        const std::string heating = heatingScheme;
        if (card->heatingGroups[1]->isEnabled()) {
            type(*card, "RASH_MSOR", "12");
            fillHeater(*card, 0, "ПВ 168х4", "6");
        }
        if (card->heatingGroups[2]->isEnabled()) {
            type(*card, "KOEF_SMES", "2.2");
            type(*card, "NOM_ELEV_F", "3");
            type(*card, "DIAM_SOP_F", "10");
        }
        if (card->heatingGroups[3]->isEnabled())
            choose(*card, "TYP_PR_OT", "радиаторы");
        // Hot water.
        if (hotWaterScheme) {
            card->PageControl1->setCurrentIndex(TfrmCardPOT::HotWater);
            type(*card, "MAX_N_GVS", "0.2");
            type(*card, "KOEF_NERAV", "2.4");
            type(*card, "POT_GVS", "3");
            type(*card, "CIRK_RASH", "10");
            choose(*card, "SHEMA_GVS", hotWaterScheme);
            if (card->hotWaterGroups[0]->isEnabled())
                fillHeater(*card, 1, "ПВ 114х4", "4");
            if (card->hotWaterGroups[1]->isEnabled())
                fillHeater(*card, 2, "ПВ 114х4", "4");
            if (card->hotWaterGroups[2]->isEnabled())
                choose(*card, "ZABOR", "Смеш.");
        }
        card->PageControl1->setCurrentIndex(TfrmCardPOT::General);
        card->close();
        EXPECT_FALSE(card->isVisible());
        for (const auto& shown : ui_.shown())
            ADD_FAILURE() << shown.caption << ": " << shown.text;
    }

    std::map<std::string, std::string> calculate()
    {
        EXPECT_TRUE(testing::CalculateDemo(dir_.path()));
        // The run's error code, read by python3-dbfread.
        std::string command = "/usr/bin/python3 -c \"from dbfread import DBF; "
                              "print(next(iter(DBF('" +
                              (dir_.path() / "DEMOoid.dbf").string() + "', raw=True)))['O_ARTSET'].decode().strip())\"";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
                output.append(buffer, n);
            pclose(pipe);
        }
        EXPECT_EQ(output, "0\n");
        return testing::ReadObjects(dir_.path() / "DEMO", "pot");
    }
};

double value(std::map<std::string, std::string>& stored, const char* field)
{
    std::string text = stored[std::string("Дом-5.") + field];
    return text.empty() ? 0 : numberOf(text);
}

TEST_F(ConsumerSchemeTest, EachHeatingSchemeCalculatesWithItsKindOfResult)
{
    struct Case {
        const char* scheme;
        bool heater;   // the independent system's heater (stage 0 results)
        bool elevator; // the elevator's nozzle and losses
    };
    const Case cases[] = {
        {"Независ.", true, false},
        {"Элеватор.", false, true},
        {"Непосред.", false, false},
        {"Фикс.", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        fillConsumer(c.scheme, nullptr);
        auto stored = calculate();
        EXPECT_EQ(stored["Дом-5.SHEMA_OTOP"], c.scheme);
        EXPECT_EQ(value(stored, "PRIZN_F"), 0); // calculated
        // The heat reaching the consumer is near its load of 0.3 Gcal/h at the design temperature.
        EXPECT_GT(value(stored, "N_OTOPL"), 0.15);
        EXPECT_LT(value(stored, "N_OTOPL"), 0.45);
        EXPECT_GT(value(stored, "R_OTOPL"), 0);
        EXPECT_EQ(value(stored, "Q_0") > 0, c.heater);
        EXPECT_EQ(value(stored, "RASH_SV_0") > 0, c.heater);
        EXPECT_EQ(value(stored, "DIAM_SOPLO") > 0, c.elevator);
        EXPECT_EQ(value(stored, "POT_ELEV") > 0, c.elevator);
    }
}

TEST_F(ConsumerSchemeTest, EachHotWaterSchemeCalculatesWithItsKindOfResult)
{
    struct Case {
        const char* scheme;
        bool stageOne; // heat in the first stage's results
        bool stageTwo;
        bool ownFlow; // network water for hot water of its own (the sequential and pre-connected
                      // heaters take the heating system's water at the design temperature)
    };
    const Case cases[] = {
        // The parallel scheme's single heater is the one the card lets the engineer fill: stage 2.
        {"Парал.", false, true, true}, {"Предвк.", false, true, false}, {"Послед.", true, true, false},
        {"Смешан.", true, true, true}, {"Открыт.", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        fillConsumer("Элеватор.", c.scheme);
        auto stored = calculate();
        EXPECT_EQ(stored["Дом-5.SHEMA_GVS"], c.scheme);
        EXPECT_EQ(value(stored, "PRIZN_F"), 0);
        EXPECT_EQ(value(stored, "R_GVS") > 0, c.ownFlow);
        EXPECT_EQ(value(stored, "Q_1") > 0, c.stageOne);
        EXPECT_EQ(value(stored, "Q_2") > 0, c.stageTwo);
        if (std::string(c.scheme) == "Парал.") {
            // Only stage 2 was filled in: its heater carries the hot water's heat.
            EXPECT_EQ(stored["Дом-5.NAME_PDG1"], "");
            EXPECT_EQ(stored["Дом-5.NAME_PDG2"], "ПВ 114х4");
            EXPECT_GT(value(stored, "RASH_VV_2"), 0);
        }
    }
}

} // namespace
} // namespace tevra::cards
