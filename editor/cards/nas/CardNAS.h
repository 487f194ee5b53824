// TfrmCardNAS: the booster pump station card. It edits a station's record in the table nas: its
// elevation, the objects that follow it on the supply and on the return line, and up to three
// pump groups on each line (groups 1 to 3 on the supply page, 4 to 6 on the return page), each
// with an installed and a running pump count and a pump from the pump catalogue.
#pragma once

#include "editor/cards/base/CardChoiceParams.h"
#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBComboBox.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DBPageControl.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"
#include "editor/cards/routines/PumpGroupRows.h"

#include <functional>

namespace tevra::cards {

class TfrmCardNAS : public TfrmCard, public PumpGroupRows {
    Q_OBJECT
public:
    TfrmCardNAS(CardHost& host, QWidget* owner = nullptr);

    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;
    bool CheckCardRecord() override;
    // Checks groups first..last in turn; at the first incomplete one (reported) its page is
    // shown and the result is true.
    bool CheckPumpGroups(int first, int last);
    // The click on the pump name of group 1 to 6: the pump picker, then the pump's data.
    void DBEdit3Click(int group);

    std::function<void(TfrmCardNAS&, DCardChoiceParams&)> OpenPumpPicker;

    TableDataSet nasTable;
    DataSource nasSource{&nasTable};
    DBEdit* DBEdit1 = nullptr;  // GEO_OTM
    DBEdit* DBEdit22 = nullptr; // NAIM
    DBPageControl* PageControl1 = nullptr;
    DBComboBox* cmbNaim_F = nullptr;
    DBComboBox* cmbNaim_B = nullptr;

private:
    QWidget* groupPage(int firstGroup, DBComboBox*& neighbours, bool neighboursFirst);
};

} // namespace tevra::cards
