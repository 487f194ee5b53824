// TfrmCardTK: the node card. It edits a plain network node's record in the table tk: its name
// and its elevation, from which the engine tells the node's excess pressures.
#pragma once

#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"

namespace tevra::cards {

class TfrmCardTK : public TfrmCard {
    Q_OBJECT
public:
    TfrmCardTK(CardHost& host, QWidget* owner = nullptr);

    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;

    TableDataSet tkTable;
    DataSource tkSource{&tkTable};
    DBEdit* DBEdit2 = nullptr; // NAIM
    DBEdit* dbeGeo_Otm = nullptr;
};

} // namespace tevra::cards
