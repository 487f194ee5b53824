// TfrmCardBUI: the card of a building (caption "Здание", table bui). It edits descriptive data
// the calculation does not use; it has no close check and posts its record when it closes.
#pragma once

#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DBLookupComboBox.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"

#include <string>
#include <utility>
#include <vector>

namespace tevra::cards {

class TfrmCardBUI : public TfrmCard {
    Q_OBJECT
public:
    TfrmCardBUI(CardHost& host, QWidget* owner = nullptr);

    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;
    // Posts the record (a failure is reported, and the user may keep editing) and closes.
    bool FormCloseQuery() override;
    // The click on the address edit: the address picker.
    void dbeAddressClick();

    TableDataSet buiTable;
    DataSource buiSource{&buiTable};
    TableDataSet typ_builTable;
    DataSource typ_builSource{&typ_builTable};
    TableDataSet diametrsTable;
    DataSource diametrsSource{&diametrsTable};
    TableDataSet t_priTable;
    DataSource t_priSource{&t_priTable};

    DBEdit* DBEdit2 = nullptr; // NAIM
    DBEdit* dbeAddress = nullptr;
    // The plain edits' fields with their captions, which label the fields once loaded.
    std::vector<std::pair<std::string, std::string>> editLabels_;
    DBLookupComboBox* lcbNaim_Abon = nullptr;
    DBLookupComboBox* lcbT_Prisoed = nullptr;
    DBLookupComboBox* lcbDiam_Bui = nullptr;
};

} // namespace tevra::cards
