// The address picker on a building's record: the address split into the controls, a street
// chosen from the catalogues and OK composing the new address, which the caller posts into
// ADRESS and remembers as the window's last address; "Отмена" changes nothing; an empty
// address takes the last one.
#include "editor/cards/pickers/AddressPicker.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "editor/cards/testsupport/TestCardHost.h"
#include "platform/ui/ScriptedUiServices.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tevra::cards {
namespace {

using testing::Oem;

// A card with an address edit on the bui record, as the building card has.
class AddressCard : public TfrmCard {
public:
    explicit AddressCard(CardHost& host) : TfrmCard(host)
    {
        BindDataSet(buiTable, CardDatabase::Scheme);
        MainDataSet = &buiTable;
        address = new DBEdit(this);
        address->setDataSource(&source);
        address->setDataField("ADRESS");
        address->setGeometry(20, 40, 200, 24);
    }
    bool LoadData(model::DShape*, model::DEntity*, void*) override { return OpenMainRecord("bui", "entityID", "5"); }
    TableDataSet buiTable;
    DataSource source{&buiTable};
    DBEdit* address = nullptr;
};

class AddressPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tevra::testing::ensureApplication<QApplication>();
        testing::CopyTemplate("bui", dir_.path(), "SCH");
    }

    std::unique_ptr<AddressCard> card(const std::string& address)
    {
        auto table = testing::OpenTable(dir_.path() / "SCHbui.dbf");
        EXPECT_EQ(table->zap(), tevra::dbf::ErrorCode::Ok);
        testing::AppendRecord(*table, {{"ENTITYID", "5"}, {"NAIM", Oem("Дом-1")}, {"ADRESS", Oem(address)}});
        table.reset();
        auto made = std::make_unique<AddressCard>(host_);
        EXPECT_TRUE(made->Prepare(nullptr, nullptr, nullptr));
        made->show();
        return made;
    }

    // Clicks through the picker: `act` runs on the shown picker, which then closes with OK or
    // "Отмена".
    bool pick(AddressCard& card, const std::function<void(TfrmChoiceAddress&)>& act, bool ok)
    {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<TfrmChoiceAddress*>(QApplication::activeModalWidget());
            if (!picker)
                return;
            shown = true;
            act(*picker);
            (ok ? picker->btnEnter : picker->btnCancel)->click();
        });
        bool changed = OpenAddressPicker(card, *card.address, card.buiTable);
        EXPECT_TRUE(shown);
        return changed;
    }

    std::string storedAddress()
    {
        std::string text = testing::Utf(testing::StoredField(dir_.path() / "SCHbui.dbf", "entityID", "5", "ADRESS"));
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    testing::TestCardHost host_{dir_.path().string() + "/", testing::ProductDir(), "SCH"};
};

TEST_F(AddressPickerTest, ShowsTheAddressPartsAndComposesThemAgain)
{
    auto shown = card("ул. Садовая,12,к.2,кв 5");
    EXPECT_FALSE(pick(
        *shown,
        [](TfrmChoiceAddress& picker) {
            EXPECT_EQ(picker.windowTitle(), "Адрес");
            EXPECT_EQ(picker.lblTyp_Str->text(), "ул. ");
            EXPECT_EQ(picker.lblName_Str->text(), "Садовая");
            EXPECT_EQ(picker.edtHouse->text(), "12");
            EXPECT_EQ(picker.edtBuilding->text(), "2");
            EXPECT_EQ(picker.edtAddition->text(), "кв 5 ");
            EXPECT_EQ(picker.lbName_Str->currentItem()->text(), "Садовая");
            EXPECT_EQ(picker.lbTyp_Str->currentItem()->text(), "улица");
            // It opens on its first choice: the type list shown with the focus, the name list hidden.
            EXPECT_TRUE(picker.lbTyp_Str->isVisible());
            EXPECT_EQ(picker.focusWidget(), picker.lbTyp_Str);
            EXPECT_TRUE(picker.lbName_Str->isHidden());
        },
        true));
    EXPECT_EQ(storedAddress(), "ул. Садовая,12,к.2,кв 5");
    EXPECT_EQ(host_.LastAddress, "");
}

TEST_F(AddressPickerTest, AStreetChosenInTheListsMakesTheNewAddress)
{
    auto shown = card("ул. Садовая,12,к.2,кв 5");
    EXPECT_TRUE(pick(
        *shown,
        [](TfrmChoiceAddress& picker) {
            picker.Button1Click();
            EXPECT_TRUE(picker.lbTyp_Str->isVisible());
            picker.lbTyp_Str->setCurrentRow(1); // проспект
            picker.lbTyp_StrDblClick();
            EXPECT_TRUE(picker.lbTyp_Str->isHidden());
            picker.Button2Click();
            picker.lbName_Str->setCurrentRow(2); // Мира
            ASSERT_TRUE(picker.grab().save(QString::fromStdString(testing::TestOutputPath("address-picker-list.png"))));
            picker.lbName_StrDblClick();
            picker.edtHouse->setText("7");
            picker.edtBuilding->setText("");
            picker.edtAddition->setText("");
            ASSERT_TRUE(picker.grab().save(QString::fromStdString(testing::TestOutputPath("address-picker.png"))));
        },
        true));
    EXPECT_EQ(storedAddress(), "пр-т Мира,7,,");
    EXPECT_EQ(host_.LastAddress, "пр-т Мира,7,,");
    EXPECT_EQ(shown->address->text(), "пр-т Мира,7,,");
}

// An address typed at once, as into an ordinary edit, goes to the street-type list the picker
// opens on: its blanks press no button, the picker stays open and nothing is stored.
TEST_F(AddressPickerTest, AnAddressTypedIntoTheOpenedPickerPressesNoButton)
{
    auto shown = card("");
    EXPECT_FALSE(pick(
        *shown,
        [](TfrmChoiceAddress& picker) {
            QWidget* focused = picker.focusWidget();
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused, picker.lbTyp_Str);
            EXPECT_EQ(qobject_cast<QPushButton*>(focused), nullptr) << "a button has the focus";
            testing::TypeText(focused, QString::fromUtf8("ул. Ленина, 1"));
            EXPECT_TRUE(picker.isVisible()) << "typing closed the picker";
            EXPECT_EQ(picker.result(), QDialog::Rejected);
        },
        false));
    EXPECT_EQ(storedAddress(), "");
    EXPECT_EQ(host_.LastAddress, "");
}

TEST_F(AddressPickerTest, CancelKeepsTheAddress)
{
    auto shown = card("ул. Садовая,12,,");
    EXPECT_FALSE(pick(
        *shown, [](TfrmChoiceAddress& picker) { picker.edtHouse->setText("99"); }, false));
    EXPECT_EQ(storedAddress(), "ул. Садовая,12,,");
}

TEST_F(AddressPickerTest, AnEmptyAddressTakesTheWindowsLastAddress)
{
    host_.LastAddress = "ш. Гагарина,3,,";
    auto shown = card("");
    EXPECT_TRUE(pick(
        *shown,
        [](TfrmChoiceAddress& picker) {
            EXPECT_EQ(picker.lblTyp_Str->text(), "ш. ");
            EXPECT_EQ(picker.lblName_Str->text(), "Гагарина");
            EXPECT_EQ(picker.edtHouse->text(), "3");
        },
        true));
    EXPECT_EQ(storedAddress(), "ш. Гагарина,3,,");
}

TEST_F(AddressPickerTest, MissingStreetCataloguesOpenNoPicker)
{
    tevra::testing::TempDir product;
    testing::TestCardHost host(dir_.path().string() + "/", product.path().string() + "/", "SCH");
    DChoiceAddressParams params{Oem("ул. Садовая,12,, "), 0, 0};
    EXPECT_THROW(TfrmCard::Create<TfrmChoiceAddress>(host, nullptr, nullptr, &params), model::SilentAbort);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_NE(ui_.shown()[0].text.find("typ_str"), std::string::npos);
    EXPECT_EQ(params.Address, Oem("ул. Садовая,12,, "));
}

} // namespace
} // namespace tevra::cards
