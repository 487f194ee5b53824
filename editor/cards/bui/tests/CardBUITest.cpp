// The building card on a building of the demo scheme: it opens on its record, closes with every
// field empty, stores what is typed and chosen (read back by python3-dbfread), and its address
// edit opens the address picker.
#include "editor/cards/bui/CardBUI.h"
#include "editor/cards/pickers/AddressPicker.h"
#include "editor/cards/testsupport/DemoSchemeCardTest.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace tevra::cards {
namespace {

using BuildingCardTest = testing::DemoSchemeCardTest;

// Opens a building created with no values given; closing must succeed without any message, which
// ui_.shown() would record.
TEST_F(BuildingCardTest, ClosesWithEveryFieldEmpty)
{
    model::DEntity& building = demo_.construction(false, 0, {});
    auto card = openCard<TfrmCardBUI>(building);
    EXPECT_EQ(card->windowTitle(), "Здание");
    card->close();
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(ui_.shown().empty());
}

TEST_F(BuildingCardTest, StoresWhatIsTypedAndChosen)
{
    // The address holds street, house and two empty parts separated by commas; the picker later
    // turns house 7 into 9, so "ул. Мира,7,," must be stored as "ул. Мира,9,,".
    model::DEntity& building = demo_.construction(false, 0, {{"NAIM", "Дом-1"}, {"ADRESS", "ул. Мира,7,,"}});
    auto card = openCard<TfrmCardBUI>(building);
    EXPECT_EQ(card->DBEdit2->text(), "Дом-1");
    // Item 1 must exist to be chosen, and its text is read back after the choice so the stored
    // value can be compared with whatever the demo catalogue lists.
    ASSERT_GT(card->lcbNaim_Abon->count(), 2);
    card->lcbNaim_Abon->choose(1);
    const QString buildingType = card->lcbNaim_Abon->itemText(1);
    card->lcbDiam_Bui->choose(card->lcbDiam_Bui->findText("108"));
    card->lcbT_Prisoed->choose(0);
    const QString point = card->lcbT_Prisoed->itemText(0);
    type(editOf(*card, "GEU"), "ГЖЭУ-3");
    type(editOf(*card, "ETA"), "9");
    type(editOf(*card, "KOL_KV"), "144");
    // The area is typed with a decimal comma, which DBEdit takes as the point; the stored text is
    // compared as the number 7250.5.
    type(editOf(*card, "S_SUM"), "7250,5");
    // The address edit opens the picker below itself.
    bool picked = false;
    // The picker is modal, so its checks run from a zero-delay timer that fires inside the
    // picker's own event loop; the flag shows the lambda ran, since a failed ASSERT inside it only
    // leaves the lambda.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<TfrmChoiceAddress*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        picked = true;
        EXPECT_EQ(picker->lblName_Str->text(), "Мира");
        // The picker's top edge must be at the global y of the edit's bottom edge.
        EXPECT_EQ(picker->pos().y(), card->dbeAddress->mapToGlobal(QPoint(0, card->dbeAddress->height())).y());
        picker->edtHouse->setText("9");
        picker->btnEnter->click();
    });
    card->dbeAddressClick();
    EXPECT_TRUE(picked);
    ASSERT_TRUE(card->grab().save(QString::fromStdString(testing::TestOutputPath("building-card.png"))));
    card->close();
    ASSERT_FALSE(card->isVisible());

    // Closing the card posted its record; the fields are read back from the bui table by the
    // building's entity id.
    std::map<std::string, std::string> stored = demo_.readBack("bui", building.entityId());
    EXPECT_EQ(stored["NAIM_ABON"], buildingType.toStdString());
    EXPECT_EQ(stored["DIAM_BUI"], "108");
    EXPECT_EQ(stored["T_PRISOED"], point.toStdString());
    EXPECT_EQ(stored["GEU"], "ГЖЭУ-3");
    EXPECT_EQ(stored["ETA"], "9");
    EXPECT_EQ(stored["KOL_KV"], "144");
    EXPECT_EQ(testing::numberOf(stored["S_SUM"]), 7250.5);
    EXPECT_EQ(stored["ADRESS"], "ул. Мира,9,,");
    // The chosen address is also kept in LastAddress, not only in the record.
    EXPECT_EQ(demo_.LastAddress, "ул. Мира,9,,");
}

} // namespace
} // namespace tevra::cards
