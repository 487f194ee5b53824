// TfrmCardPOT: the consumer card. It edits one record of the scheme's table pot on four pages —
// general data, heating, ventilation and hot water — enabling the page contents by the
// consumer's loads and connection schemes, computing loads by aggregated indicators and the heat
// output of heating devices, and taking catalogue data from its sub-forms (the heating-system
// chart, the flow regulator, the two heater catalogues and the address).
//
// Controls carry a group tag (the widget property "Tag"): 99 the load fields that stay enabled,
// 111 plain fields, 1 to 4 the groups that the connection schemes switch.
#pragma once

#include "editor/cards/base/CardChoiceParams.h"
#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBComboBox.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DBLookupComboBox.h"
#include "editor/cards/dataaware/DBPageControl.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace tevra::cards {

inline constexpr const char* kConsumerCaption = "Абонент";
inline constexpr const char* kHeaterTypeWrongText = "Тип подогревателя не выбран или имеет неправильное значение";
inline constexpr const char* kConsumerSourceUnknownText = "не определен";

// The group tag of a control (0 when it has none).
int ControlTag(const QWidget* control);
void SetControlTag(QWidget* control, int tag);

class TfrmCardPOT : public TfrmCard {
    Q_OBJECT
public:
    enum Page { General = 0, Heating = 1, Ventilation = 2, HotWater = 3 };

    TfrmCardPOT(CardHost& host, QWidget* owner = nullptr);

    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;
    // Posted, then the pages are checked in turn from the first; the first refusal keeps its
    // page in front.
    bool FormCloseQuery() override;

    // The page enabling rules; true when the page is in use.
    bool UpdateHeatingPage();
    bool UpdateHotWaterPage();
    // Heating (coefficient KOEF_INF) and ventilation loads by the building's volume.
    void RecalcVolumeLoads();
    void VentilationRule();
    // The orifice diameter of a count field ("KOL_D_O_F", "KOL_D_V_F", "KOL_D_G_F") is enabled
    // only with orifices.
    void OrificeRule(const std::string& countField);
    void HeatingSchemeRule();
    void HotWaterSchemeRule();
    // The heating devices' output after a change of `changedField` (upper case).
    void DeviceRule(const std::string& changedField);
    void RegulatorRule();
    void BuildingTypeChange();
    void HotWaterLoad();

    // The four buttons "Использ.".
    void UseHeatingLoad();
    void UseDeviceOutput();
    void UseVentilationLoad();
    void UseHotWaterLoad();

    // The sub-forms.
    void DBEdit16Click();              // the heating system's chart (GRFNAIM_A)
    void dbeNaim_RRClick();            // the flow regulator (NAIM_RR)
    void dbeName_Pdg0Click(int stage); // the heater of stage 0, 1 or 2 (NAME_PDG0..2)
    void dbeAddressClick();            // the address (ADRESS)

    // How the catalogue pickers are opened: the chart form, the flow regulator picker and the
    // two heater pickers (tests may put scripted ones in their place). A picker that cannot
    // open leaves `Chosen` false.
    std::function<void(TfrmCardPOT&, DCardChoiceParams&)> OpenChartPicker;
    std::function<void(TfrmCardPOT&, DCardChoiceParams&)> OpenFlowRegulatorPicker;
    std::function<void(TfrmCardPOT&, DCardChoiceParams&)> OpenShellHeaterPicker;
    std::function<void(TfrmCardPOT&, DCardChoiceParams&)> OpenPlateHeaterPicker;

    TableDataSet potTable;
    TableDataSet oidTable;
    TableDataSet typ_potTable;
    TableDataSet typ_builTable;
    TableDataSet shema_otTable;
    TableDataSet typ_vvpTable;
    TableDataSet typ_pr_oTable;
    TableDataSet diam_prTable;
    TableDataSet shema_gvTable;
    TableDataSet vodo_zabTable;
    DataSource potSource{&potTable};
    DataSource typ_potSource{&typ_potTable};
    DataSource typ_builSource{&typ_builTable};
    DataSource shema_otSource{&shema_otTable};
    DataSource typ_vvpSource{&typ_vvpTable};
    DataSource typ_pr_oSource{&typ_pr_oTable};
    DataSource diam_prSource{&diam_prTable};
    DataSource shema_gvSource{&shema_gvTable};
    DataSource vodo_zabSource{&vodo_zabTable};

    DBPageControl* PageControl1 = nullptr;
    std::array<QWidget*, 4> pages{};
    DBEdit* DBEdit2 = nullptr;            // NAIM
    DBEdit* dbeAddress = nullptr;         // ADRESS
    DBEdit* dbeNaim_Abon = nullptr;       // NAIM_ABON as a name
    DBEdit* dbeGrfNaim = nullptr;         // GRFNAIM, shown only
    DBEdit* dbeNaim_RR = nullptr;         // NAIM_RR
    DBEdit* DBEdit16 = nullptr;           // GRFNAIM_A
    std::array<DBEdit*, 3> heaterNames{}; // NAME_PDG0..2
    DBComboBox* cmbPolog_Zadv = nullptr;
    DBComboBox* cmbMode_RR = nullptr;
    // The lookups by field name (NAIM_ABON: the building type).
    std::map<std::string, DBLookupComboBox*> lookups;
    // The other edits by field name.
    std::map<std::string, DBEdit*> edits;
    QLabel* lblIST_T_CO = nullptr;
    QLabel* lblQ_OT_R = nullptr;
    QLabel* lblQ_PRIBOR = nullptr;
    QLabel* lblQ_V_R = nullptr;
    QLabel* lblQ_GVS_R = nullptr;
    QPushButton* btnUseHeating = nullptr;
    QPushButton* btnUseDevices = nullptr;
    QPushButton* btnUseVentilation = nullptr;
    QPushButton* btnUseHotWater = nullptr;
    // The heating page's groups 1 to 4 and the hot-water page's groups 1 to 3 (index = tag - 1).
    std::array<QWidget*, 4> heatingGroups{};
    std::array<QWidget*, 3> hotWaterGroups{};

    DCardChoiceParams FlowRegulatorChoice;
    DCardChoiceParams SystemChartChoice;
    DCardChoiceParams HeaterChoice;

private:
    void declareFields();
    void buildGeneralPage();
    void buildHeatingPage();
    void buildVentilationPage();
    void buildHotWaterPage();
    void connectFieldHandlers();
    void openCatalogues();
    void showComputedTexts();
    void setPageEnabled(QWidget* page, bool enabled);
    void applySchemeRule(QWidget* page, const std::set<int>& disabled);
    // Copies the chosen catalogue record into the card's record (card field <- catalogue
    // field), posts, and refreshes when anything was chosen; the record is freed.
    void takeChoice(DCardChoiceParams& choice, const std::vector<std::pair<std::string, std::string>>& copies);

    DBEdit* numberEdit(QWidget* page, const char* field, int width = 80);
    DBLookupComboBox* lookup(QWidget* page, const char* field, DataSource& list, const char* key,
                             const char* listFields = nullptr);
    QLabel* caption(QWidget* parent, const char* text, int tag = 0);

    // Captions that the rules switch with their controls.
    std::map<std::string, QLabel*> captions_;
    std::vector<QWidget*> ventilationControls_;
};

} // namespace tevra::cards
