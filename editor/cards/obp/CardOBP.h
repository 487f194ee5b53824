// TfrmCardOBP: the generalised consumer card. It edits the record of a group of consumers
// described as one in the table obp: its heating, ventilation and hot-water loads and flows, the
// building height and head limit, the hot-water connection and draw-off. The hot-water controls
// are enabled only while the consumer has a hot-water load or flow.
#pragma once

#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBComboBox.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DBLookupList.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"

#include <QLabel>

#include <map>
#include <string>

namespace tevra::cards {

inline constexpr const char* kSourceUnknownText = "не определен";

class TfrmCardOBP : public TfrmCard {
    Q_OBJECT
public:
    TfrmCardOBP(CardHost& host, QWidget* owner = nullptr);

    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;

    // Circulation and draw-off belong to an open hot-water system only.
    void cmbSHEMA_GVSChange();
    // The hot-water controls follow the presence of a hot-water load or flow.
    void obpTableMAX_N_GVSChange();

    TableDataSet obpTable;
    TableDataSet vodo_zabTable;
    DataSource obpSource{&obpTable};
    DataSource vodo_zabSource{&vodo_zabTable};

    DBEdit* DBEdit2 = nullptr; // NAIM
    DBEdit* DBEdit3 = nullptr; // GRFNAIM, shown only
    DBComboBox* DBComboBox1 = nullptr;
    DBEdit* DBEdit15 = nullptr; // NAIM_ABON
    DBComboBox* cmbSHEMA_GVS = nullptr;
    DBLookupList* cmbZabor = nullptr;
    // The numeric edits by field name (dbeGeo_Otm, DBEdit1, DBEdit4 ... dbeCirk_Rash).
    std::map<std::string, DBEdit*> numberEdits;
    QLabel* lblIST_T_CO = nullptr;
    QLabel* lblShema_GvsCaption = nullptr;
    QLabel* lblKoef_NeravCaption = nullptr;
    QLabel* lblRash_GVSCaption = nullptr;
    QLabel* lblCirk_RashCaption = nullptr;
    QLabel* lblZaborCaption = nullptr;

private:
    // A hot-water load or flow is in the record.
    bool hotWaterLoaded();
    // Set once the load handler has run: before it (the form being built) the scheme alone
    // decides.
    bool hotWaterKnown_ = false;

    void declareFields();
    void buildControls();
    DBEdit* numberEdit(const char* field);
};

} // namespace tevra::cards
