// TfrmCardZDV: the card of a node with a jumper between the supply and return lines (table
// zdv): the valve's position, the jumper's length, its pipe from the pipe catalogue and the sum
// of its local resistance coefficients.
#pragma once

#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBComboBox.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DBLookupList.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"

namespace tevra::cards {

class TfrmCardZDV : public TfrmCard {
    Q_OBJECT
public:
    TfrmCardZDV(CardHost& host, QWidget* owner = nullptr);

    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;

    // A pipe chosen from the catalogue: its designation, outer diameter and wall into the record.
    void zdvTableNAIM_DChange();

    TableDataSet zdvTable;
    TableDataSet diametrsTable;
    DataSource zdvSource{&zdvTable};
    DataSource diametrsSource{&diametrsTable};

    DBEdit* DBEdit2 = nullptr; // NAIM
    DBEdit* dbeGeo_Otm = nullptr;
    DBComboBox* DBComboBox1 = nullptr;         // POLOG_ZADV
    DBEdit* DBEdit1 = nullptr;                 // DLINA
    DBLookupList* DBLookupComboBox1 = nullptr; // NAIM_D
    DBEdit* DBEdit3 = nullptr;                 // SUMSOPR
};

} // namespace tevra::cards
