// TfrmCardCTP: the mixing pump station card. It edits a station's record in the table ctp: its
// elevation and up to three pump groups, each with an installed and a running pump count and a
// pump picked from the pump catalogue, whose characteristic is copied into the record.
#pragma once

#include "editor/cards/base/CardChoiceParams.h"
#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"
#include "editor/cards/routines/PumpGroupRows.h"

#include <functional>

namespace tevra::cards {

class TfrmCardCTP : public TfrmCard, public PumpGroupRows {
    Q_OBJECT
public:
    TfrmCardCTP(CardHost& host, QWidget* owner = nullptr);

    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;
    // Every group with pumps installed must be complete; the first incomplete one is reported.
    bool CheckCardRecord() override;
    // The click on the pump name of group 1 to 3: the pump picker, then the pump's data.
    void DBEdit3Click(int group);

    // How the card opens the pump picker; the pump picker unless a test puts its own in place.
    std::function<void(TfrmCardCTP&, DCardChoiceParams&)> OpenPumpPicker;

    TableDataSet ctpTable;
    DataSource ctpSource{&ctpTable};
    DBEdit* DBEdit1 = nullptr; // GEO_OTM
    DBEdit* DBEdit2 = nullptr; // NAIM
};

} // namespace tevra::cards
