// The booster pump station card on a record added to the demo network's nas table: the neighbour
// lists, the groups of both lines with the page of an incomplete group brought to the front, the
// refused page change, and the pump picked for a return-line group read back by python3-dbfread.
#include "editor/cards/nas/CardNAS.h"
#include "editor/cards/graph/GraphPickers.h"
#include "editor/cards/testsupport/DemoCardTest.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace tevra::cards {
namespace {

namespace fs = std::filesystem;
using testing::Oem;

// Keys come back as name.field, such as "НС-1.NAS_NAIM5".
std::map<std::string, std::string> readStoredStations(const fs::path& prefix)
{
    return testing::ReadObjects(prefix, "nas");
}

class NasCardTest : public testing::ObjectCardTest<TfrmCardNAS> {
protected:
    // Record values shared by every test: the name НС-1 and the elevation 124.
    NasCardTest() : ObjectCardTest({"nas", 333, {{"NAIM", "НС-1"}, {"GEO_OTM", "124"}}}) {}
};

TEST_F(NasCardTest, OpensWithEmptyNeighbourListsForAStationWithoutSections)
{
    // Group 5 has one installed pump, so only its pump name (slot 4) is enabled and its running
    // count is capped at 1.
    addObjectRecord({{"X5_KOL", "1"}});
    auto card = openCard();
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(card->windowTitle(), "Подкачивающие насосы  ");
    EXPECT_EQ(card->DBEdit22->text(), "НС-1");
    for (DBComboBox* list : {card->cmbNaim_F, card->cmbNaim_B}) {
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->itemText(0), "");
    }
    EXPECT_EQ(card->PageControl1->tabText(0), "Подающий трубопровод");
    EXPECT_EQ(card->PageControl1->tabText(1), "Обратный трубопровод");
    EXPECT_EQ(card->nasTable.fieldByName("X6_KOL").displayLabel(), "Количество установленных насосов  6 группы");
    EXPECT_EQ(card->nasTable.fieldByName("X4_KOL_R").displayLabel(), "Количество работающих насосов 4 группы");
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(card->pumpNames[index]->isEnabled(), index == 4) << index + 1;
    EXPECT_EQ(card->nasTable.fieldByName("X5_KOL_R").maxValue(), 1);
    ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("booster-station-card.png"))));
    card->PageControl1->setCurrentIndex(1);
    ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("booster-station-card-return.png"))));
}

TEST_F(NasCardTest, AnIncompleteGroupBringsItsPageToTheFront)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> values;
        const char* caption; // none: the card closes
        int page;            // the page shown after the close
    };
    const std::map<std::string, std::string> pump = {{"G1", "100"}, {"H1", "56"}, {"G2", "200"}, {"H2", "44"}};
    // Builds group n with one installed pump and four pump numbers, plus the pump name only when
    // named is true; an unnamed group is incomplete.
    auto group = [&](int n, bool named) {
        std::map<std::string, std::string> values = {{"X" + std::to_string(n) + "_KOL", "1"}};
        if (named)
            values["NAS_NAIM" + std::to_string(n)] = "СЭ 160-50";
        for (const auto& [suffix, value] : pump)
            values["X" + std::to_string(n) + "_" + suffix] = value;
        return values;
    };
    // std::map::insert keeps a's entry on a duplicate key; the merged groups here have disjoint
    // keys.
    auto merge = [](std::map<std::string, std::string> a, const std::map<std::string, std::string>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"complete groups 1 and 5", merge(group(1, true), group(5, true)), nullptr, 0},
        {"group 3 without its pump", group(3, false), "3 группа насосов", 0},
        {"group 4 without its pump", group(4, false), "4 группа насосов", 1},
        {"group 6 without its pump after a complete group 2", merge(group(2, true), group(6, false)),
         "6 группа насосов", 1},
    };
    // Each case opens its own record, numbered from 500 upward.
    long long id = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = openCardOnNewRecord(c.values, id++);
        // A null caption means the card must close with no message shown.
        const std::optional<ShownMessage> shown = tryClose(*card);
        ASSERT_EQ(shown.has_value(), c.caption != nullptr);
        if (c.caption) {
            EXPECT_EQ(shown->caption, c.caption);
            EXPECT_EQ(card->PageControl1->currentIndex(), c.page);
        }
    }
}

TEST_F(NasCardTest, TheSupplyPageCannotBeLeftWithAnIncompleteGroup)
{
    // Group 2 has an installed pump and a pump number but no pump name, so it is incomplete.
    addObjectRecord({{"X2_KOL", "1"}, {"X2_G1", "100"}});
    auto card = openCard();
    ui_.clear();
    // The check runs on the supply page's groups 1 to 3, finds group 2, and keeps page 0 in front.
    EXPECT_FALSE(card->PageControl1->requestPage(1));
    EXPECT_EQ(card->PageControl1->currentIndex(), 0);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "2 группа насосов");
    // Without installed pumps the group does not count.
    type(card->installedEdits[1], "0");
    ui_.clear();
    EXPECT_TRUE(card->PageControl1->requestPage(1));
    EXPECT_EQ(card->PageControl1->currentIndex(), 1);
    EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(NasCardTest, APickedPumpFillsAReturnLineGroup)
{
    addObjectRecord({{"X5_KOL", "2"}});
    auto card = openCard();
    card->PageControl1->setCurrentIndex(1);
    bool shown = false;
    // The zero-delay timer fires inside the modal picker's event loop. It picks the last catalogue
    // entry and closes the picker, which lets DBEdit3Click return.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<TfrmGraphN*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        shown = true;
        picker->cmbNaim_Gr->choose(picker->cmbNaim_Gr->count() - 1);
        picker->close();
    });
    card->DBEdit3Click(5);
    EXPECT_TRUE(shown);
    // The running count of 2 stays within the two installed pumps set for group 5.
    type(card->runningEdits[4], "2");
    card->close();
    EXPECT_TRUE(ui_.shown().empty());
    auto catalogue = testing::OpenTable(testing::ProductDir() + "nasosy.dbf");
    // bottom() moves to the catalogue's last record, which is the entry the picker chose.
    EXPECT_EQ(catalogue->bottom(), tevra::dbf::ErrorCode::Ok);
    std::map<std::string, std::string> stored = readStoredStations(dir_.path() / "DEMO");
    // Padding with ten spaces and cutting at ten characters makes a shorter stored name comparable
    // with the catalogue's name text.
    EXPECT_EQ(Oem(stored["НС-1.NAS_NAIM5"] + "          ").substr(0, 10),
              catalogue->field_text(catalogue->field_index("NAIM")));
    testing::ExpectLastCatalogueNumbers(stored, "НС-1", "nasosy",
                                        {{"DK5", "DK"},
                                         {"X5_G1", "G1"},
                                         {"X5_H1", "H1"},
                                         {"X5_G2", "G2"},
                                         {"X5_H2", "H2"},
                                         {"KAVIT_5", "KAVIT_ZAP"},
                                         {"W_PRESS_5", "W_PRESS"}});
    EXPECT_EQ(stored["НС-1.X5_KOL_R"], "2");
    // Only the clicked group takes the pump; group 1 stays empty.
    EXPECT_EQ(stored["НС-1.NAS_NAIM1"], "");
}

} // namespace
} // namespace tevra::cards
