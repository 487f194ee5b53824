// TfrmChoiceAddress: the address picker (caption "Адрес"). The street type and name are taken
// from the catalogues typ_str and name_str, the house, building and addition typed; OK composes
// the address text (AddressText.h). `OpenAddressPicker` is what the cards with an address edit
// (consumer, pipe section, building) do on a click on it.
#pragma once

#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <string>

namespace tevra::cards {

inline constexpr const char* kNoStreetCataloguesText = "Отсутствуют базы данных по названиям улиц";

// The address picker's parameter record.
struct DChoiceAddressParams {
    // In: the current address; out: the composed address (bytes in code page 866).
    std::string Address;
    // The screen point of the picker's top left corner; ScreenTop 0 or less keeps the form's own
    // placement.
    int ScreenTop = 0;
    int ScreenLeft = 0;
};

class TfrmChoiceAddress : public TfrmCard {
    Q_OBJECT
public:
    TfrmChoiceAddress(CardHost& host, QWidget* owner = nullptr);

    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;

    // "Улица" and "Название": show (and focus) the type list or the name list.
    void Button1Click();
    void Button2Click();
    // A double click in a list: its entry into the label, the list hidden.
    void lbTyp_StrDblClick();
    void lbName_StrDblClick();
    // A click on the frame or a caption label hides both lists.
    void bvlFrameClick();

    TableDataSet typ_strTable;
    TableDataSet name_strTable;
    QLabel* lblTyp_Str = nullptr;
    QLabel* lblName_Str = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QListWidget* lbTyp_Str = nullptr;
    QListWidget* lbName_Str = nullptr;
    QLineEdit* edtHouse = nullptr;
    QLineEdit* edtBuilding = nullptr;
    QLineEdit* edtAddition = nullptr;
    QPushButton* btnEnter = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    // The picker opens on its first choice, the street-type list, shown and focused: typed
    // letters search that list and never press a button (a focused button takes the blank).
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList(QListWidget* list, TableDataSet& table, const char* shownField, const char* keyField);
    void positionList(QListWidget* list, const QString& key);
    DChoiceAddressParams* params_ = nullptr;
};

// The click on a card's address edit: the picker opened below the edit on the address shown
// (one blank appended), and a changed address written into the record's ADRESS, posted, and
// remembered as the window's last address. True when the address changed.
bool OpenAddressPicker(TfrmCard& card, QLineEdit& addressEdit, DataSet& record);

} // namespace tevra::cards
