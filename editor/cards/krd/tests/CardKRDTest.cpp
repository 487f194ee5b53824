// The pressure regulator card on a record added to the demo network's krd table: the sides
// enabled by their state, the page-by-page close check, and the regulator picked from the
// catalogue read back by python3-dbfread.
#include "editor/cards/krd/CardKRD.h"
#include "editor/cards/pickers/CataloguePickers.h"
#include "editor/cards/testsupport/DemoCardTest.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace tevra::cards {
namespace {

namespace fs = std::filesystem;
using testing::Oem;

// Reads the krd table under the given prefix; keys have the form "<NAIM>.<field>", as in
// "РД-1.NAIM_R_B".
std::map<std::string, std::string> readRegulators(const fs::path& prefix)
{
    return testing::ReadObjects(prefix, "krd");
}

class KrdCardTest : public testing::ObjectCardTest<TfrmCardKRD> {
protected:
    KrdCardTest() : ObjectCardTest({"krd", 333, {{"NAIM", "РД-1"}, {"GEO_OTM", "124"}}}) {}
};

TEST_F(KrdCardTest, TheSidesFollowTheirState)
{
    // Supply installed and return not, so only the supply side's controls should be enabled after
    // loading.
    addObjectRecord({{"MODE_R_F", "Установ."}, {"MODE_R_B", "Не устан."}});
    auto card = openCard();
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(card->windowTitle(), "Регулятор давления  ");
    // NeighbourNames gives at least the empty item, so a point without sections still has one
    // entry in the list.
    EXPECT_EQ(card->nodeLists[0]->count(), 1); // a point without sections: only the empty item
    // The 250 comes from the configured "Prd" limit, which both pressure fields share.
    EXPECT_EQ(card->krdTable.fieldByName("PRESS_R_B").maxValue(), 250);
    EXPECT_TRUE(card->regulatorEdits[0]->isEnabled());
    EXPECT_TRUE(card->pressureEdits[0]->isEnabled());
    EXPECT_FALSE(card->regulatorEdits[1]->isEnabled());
    EXPECT_FALSE(card->nodeLists[1]->isEnabled());
    EXPECT_FALSE(card->setPointLists[1]->isEnabled());
    EXPECT_FALSE(card->pressureEdits[1]->isEnabled());
    // Choosing item 0 (installed) turns the return side on; choosing item 1 on the supply side
    // turns it off, with no reload needed.
    card->modeLists[1]->choose(0);
    EXPECT_TRUE(card->pressureEdits[1]->isEnabled());
    card->modeLists[0]->choose(1);
    EXPECT_FALSE(card->regulatorEdits[0]->isEnabled());
    ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("pressure-regulator-card.png"))));
}

TEST_F(KrdCardTest, TheCloseCheckGoesPageByPage)
{
    // A fully filled and valid supply side, so that in each case only the values the case
    // overrides decide the outcome.
    const std::map<std::string, std::string> supply = {{"MODE_R_F", "Установ."},
                                                       {"NAIM_R_F", "РД-25"},
                                                       {"NAIM_F", "ТК-1"},
                                                       {"TIP_R_F", "До себя"},
                                                       {"PRESS_R_F", "40"}};
    struct Case {
        const char* name;
        std::map<std::string, std::string> values;
        int shownPage;       // the page in front when the close is tried
        const char* caption; // none: the card closes
        const char* text;
        int page; // the page in front after a refusal
    };
    // A refusal brings the faulty page to the front. A side that is not installed is skipped even
    // when empty. The supply pressure of 300 exceeds the limit of 250, and because pages are
    // checked from the first, the supply's fault is reported even when the return page is in front
    // and also has a fault.
    const Case cases[] = {
        {"return side not installed and empty", {{"MODE_R_B", "Не устан."}}, 0, nullptr, nullptr, 0},
        {"return side installed and empty",
         {{"MODE_R_B", "Установ."}},
         0,
         "Наименование объекта - обратный трубопровод",
         "Не выбрано значение !",
         1},
        {"supply pressure out of range with the return page in front",
         {{"MODE_R_B", "Не устан."}, {"PRESS_R_F", "300"}},
         1,
         "Поддерживаемое давление - подающий трубопровод",
         "Допустимый диапазон от 0 до 250.",
         0},
        {"faults on both sides with the return page in front: the supply's comes first",
         {{"MODE_R_B", "Установ."}, {"PRESS_R_F", "300"}},
         1,
         "Поддерживаемое давление - подающий трубопровод",
         "Допустимый диапазон от 0 до 250.",
         0},
    };
    // Each case gets a record of its own, starting at 600, so no case sees another's values.
    long long id = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> values = supply;
        for (const auto& [name, value] : c.values)
            values[name] = value;
        // The case's values override the supply defaults key by key.
        auto card = openCardOnNewRecord(values, id++);
        card->PageControl1->setCurrentIndex(c.shownPage);
        const std::optional<ShownMessage> shown = tryClose(*card);
        ASSERT_EQ(shown.has_value(), c.caption != nullptr) << (shown ? shown->caption : "");
        if (c.caption) {
            EXPECT_EQ(shown->caption, c.caption);
            EXPECT_EQ(shown->text, c.text);
            EXPECT_EQ(card->PageControl1->currentIndex(), c.page);
        }
    }
}

TEST_F(KrdCardTest, APickedRegulatorFillsItsSide)
{
    addObjectRecord({{"MODE_R_F", "Не устан."}, {"MODE_R_B", "Установ."}});
    auto card = openCard();
    card->PageControl1->setCurrentIndex(1);
    bool shown = false;
    // DBEdit6Click blocks in the modal picker, so the picker is driven from a zero-delay timer
    // that runs inside the picker's event loop.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<TfrmChoiceKRD*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        shown = true;
        EXPECT_EQ(picker->windowTitle(), "Регулятор давления");
        // The last catalogue entry is picked, the same record that bottom() selects in the
        // catalogue below for the comparison.
        picker->lcbNaim->choose(picker->lcbNaim->count() - 1);
        picker->close();
    });
    card->DBEdit6Click(2);
    EXPECT_TRUE(shown);
    // After the copy, the chosen record is no longer held in regulatorChoice.
    EXPECT_EQ(card->regulatorChoice.ChosenRecord, nullptr);
    // Posted so that the values can be read back from the file.
    card->krdTable.post();
    auto catalogue = testing::OpenTable(testing::ProductDir() + "reg_d.dbf");
    EXPECT_EQ(catalogue->bottom(), tevra::dbf::ErrorCode::Ok);
    std::map<std::string, std::string> stored = readRegulators(dir_.path() / "DEMO");
    // The stored name is padded with ten spaces and both sides are cut to ten characters, so
    // trailing spaces do not decide the comparison.
    EXPECT_EQ(Oem(stored["РД-1.NAIM_R_B"] + "          ").substr(0, 10),
              catalogue->field_text(catalogue->field_index("NAIM_R")).substr(0, 10));
    testing::ExpectLastCatalogueNumbers(stored, "РД-1", "reg_d",
                                        {{"DIAM_B", "DIAM"},
                                         {"MAX_PR_B", "MAX_PR"},
                                         {"PR_MIN_B", "PRESS_MIN"},
                                         {"PR_MAX_B", "PRESS_MAX"},
                                         {"ZONA_B", "ZONA"},
                                         {"PROPUSK_B", "PROPUSK"}});
    // Picking for the return side leaves the supply side's catalogue numbers empty.
    EXPECT_EQ(stored["РД-1.DIAM_F"], "");
}

} // namespace
} // namespace tevra::cards
