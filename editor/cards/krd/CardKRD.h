// TfrmCardKRD: the pressure regulator card. It edits a regulator point's record in the table krd:
// a regulator on the supply line and one on the return line, each with its state, the
// controlled node, the set-point location, the pressure to keep and the regulator type picked
// from the regulator catalogue, whose data is copied into the record.
#pragma once

#include "editor/cards/base/CardChoiceParams.h"
#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBComboBox.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DBPageControl.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"

#include <array>
#include <functional>
#include <vector>

namespace tevra::cards {

class TfrmCardKRD : public TfrmCard {
    Q_OBJECT
public:
    TfrmCardKRD(CardHost& host, QWidget* owner = nullptr);

    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;
    // Posted, then each page in turn from the first is brought to the front and checked; the
    // first refusal keeps the card open on its page.
    bool FormCloseQuery() override;
    // A side's controls follow its state: only an installed regulator is described.
    void cmbMode_R_FChange(int side);
    // The click on a side's regulator edit (side 1 supply, 2 return): the regulator picker.
    void DBEdit6Click(int side);

    std::function<void(TfrmCardKRD&, DCardChoiceParams&)> OpenRegulatorPicker;

    TableDataSet krdTable;
    DataSource krdSource{&krdTable};
    DBEdit* DBEdit2 = nullptr; // NAIM
    DBEdit* dbeGeo_Otm = nullptr;
    DBPageControl* PageControl1 = nullptr;
    std::array<DBComboBox*, 2> modeLists{};     // cmbMode_R_F, cmbMode_R_B
    std::array<DBEdit*, 2> regulatorEdits{};    // DBEdit6, DBEdit7
    std::array<DBComboBox*, 2> nodeLists{};     // cmbNaim_F, cmbNaim_B
    std::array<DBComboBox*, 2> setPointLists{}; // DBComboBox3, DBComboBox4
    std::array<DBEdit*, 2> pressureEdits{};     // DBEdit4, DBEdit5
    DCardChoiceParams regulatorChoice;

private:
    QWidget* sidePage(int side);
    // The controls and labels of a side, which its state enables.
    std::array<std::vector<QWidget*>, 2> sideWidgets_;
};

} // namespace tevra::cards
