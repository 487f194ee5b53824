// TfrmCardPOS: the heat source card. It edits a source's record in the table pos: whether it is
// a main or an additional source, its elevation and make-up water, its temperature chart, and
// either the simplified description (outlet and inlet excess pressure) or the detailed one (up
// to three pump groups with their characteristic, the nominal flow and its head loss). The card
// shows the panel of the chosen description.
#pragma once

#include "editor/cards/base/CardChoiceParams.h"
#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBComboBox.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"
#include "editor/cards/routines/PumpGroupRows.h"

#include <QWidget>

#include <functional>
#include <string>

namespace tevra::cards {

inline constexpr const char* kNoMainSourceText = "Не указан основной источник";
inline constexpr const char* kBadPressureRatioText = "Недопустимое соотношение входного и выходного напоров";
inline constexpr const char* kNoRunningPumpText = "Один насос в любой из групп должен быть включен";
inline constexpr const char* kBadLossRatioText = "Неверное соотношение потерь и расхода";
inline constexpr const char* kMainSourceItem = "Основ.";
inline constexpr const char* kDetailedItem = "Детал.";

class TfrmCardPOS : public TfrmCard, public PumpGroupRows {
    Q_OBJECT
public:
    TfrmCardPOS(CardHost& host, QWidget* owner = nullptr);

    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;

    // Shows the detailed panel (pump groups) or the simplified one and fits the form to it.
    void SetLayout(bool detailed);
    // The panel follows the description chosen in cmbSP_INF.
    void cmbSP_INFChange();
    // The chart's click: the chart picker, then its nine values into the record.
    void DBEdit3Click();
    // The click on the pump name of group 1 to 3: the pump picker, then the pump's data.
    void DBEdit1Click(int group);
    // Puts the chart or pump the picker chose into the record and releases the picker's copy;
    // the card is the one owner of that copy once the picker has closed.
    void TakeChosenChart(DCardChoiceParams& choice);
    void TakeChosenPump(DCardChoiceParams& choice, int group);

    // The close checks of the source after its record was posted: true when the card may close.
    bool CheckCardRecord() override;

    // How the card opens a picker: the chart and pump pickers unless a test puts its own in place.
    std::function<void(TfrmCardPOS&, DCardChoiceParams&)> OpenChartPicker;
    std::function<void(TfrmCardPOS&, DCardChoiceParams&)> OpenPumpPicker;

    TableDataSet posTable;
    DataSource posSource{&posTable};

    DBComboBox* cmbPrizn_Ist = nullptr;
    DBEdit* dbeGeo_Otm = nullptr;
    DBEdit* DBEdit3 = nullptr; // GRFNAIM
    DBEdit* DBEdit4 = nullptr; // T_WATER
    DBComboBox* cmbSP_INF = nullptr;
    QWidget* pnlLITE = nullptr;
    DBEdit* DBEdit6 = nullptr;      // PRESS_OUT
    DBEdit* DBEdit7 = nullptr;      // PRESS_IN
    QWidget* pnlDetailed = nullptr; // the pump groups' rows among others
    DBEdit* DBEdit15 = nullptr;     // RASH_NOMIN
    DBEdit* DBEdit16 = nullptr;     // POT_NOMIN
    DBEdit* DBEdit2 = nullptr;      // NAIM

    DCardChoiceParams chartChoice;

private:
    void declareFields();
    void buildControls();
    DBEdit* edit(const char* field, QWidget* parent, int width = 80);
    bool mainSourceExists();
};

} // namespace tevra::cards
