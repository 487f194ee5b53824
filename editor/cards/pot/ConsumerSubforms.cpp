// The consumer card's sub-forms: the heating system's temperature chart, the flow regulator,
// the heaters of stages 0, 1 and 2 and the address, each opened from a click on its read-only
// edit, and what the card copies back into its record.
#include "editor/cards/pot/CardPOT.h"

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/pickers/AddressPicker.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/data/tables/RecordOperations.h"
#include "platform/codepage/CodePage.h"

namespace tevra::cards {

namespace {

using CopyList = std::vector<std::pair<std::string, std::string>>;

// Card field <- catalogue field.
const CopyList kChartCopies = {
    {"No_T_N_A", "T_Nach_Ot"}, {"No_T_P_A", "T_Pod_Nach"}, {"No_T_O_A", "T_Obr_Nach"},
    {"Ig_T_N_A", "T_Izl_Gr"},  {"Ig_T_P_A", "T_Pod_Izl"},  {"Ig_T_O_A", "T_Obr_Izl"},
    {"Kt_T_N_A", "T_Ras_Ot"},  {"Kt_T_P_AR", "T_Pod_Ras"}, {"Kt_T_O_A", "T_Obr_Ras"},
};

const CopyList kRegulatorCopies = {
    {"G_Min_RR", "G_Min_RR"}, {"G_Max_RR", "G_Max_RR"}, {"Zona_RR", "Zona_RR"}, {"Propusk_RR", "Propusk_RR"}};

CopyList shellHeaterCopies(const std::string& k)
{
    return {
        {"Dvn_Pdg" + k, "Dvn_Pdg"}, {"Tr_Prof" + k, "Tr_Prof"}, {"Tr_Mater" + k, "Material"}, {"Dn_Tr" + k, "Dn_Tr"},
        {"Dvn_Tr" + k, "Dvn_Tr"},   {"Z_Tr" + k, "Z_Tr"},       {"Opor_Vvp" + k, "Opor_Vvp"}, {"Fn" + k, "Fn"}};
}

CopyList plateHeaterCopies(const std::string& k)
{
    return {
        {"Dvn_Pdg" + k, "D_Patr"},  {"Tr_Mater" + k, "Material"}, {"Pl_Dlina" + k, "Dlina"}, {"Pl_Shir" + k, "Shirina"},
        {"Pl_Tols" + k, "Tolsina"}, {"Pl_Volume" + k, "Volume"},  {"Fn" + k, "Fn"}};
}

} // namespace

void TfrmCardPOT::takeChoice(DCardChoiceParams& choice, const CopyList& copies)
{
    if (choice.Chosen) {
        if (choice.ChosenRecord) {
            potTable.edit();
            for (const auto& names : copies)
                RestoreFieldFromRecord(potTable, *choice.ChosenRecord, names);
            PostCardTable(potTable);
        }
        // The picker wrote its key through its own data set on the same record.
        potTable.refresh();
    }
    choice.ChosenRecord.reset();
}

void TfrmCardPOT::DBEdit16Click()
{
    SystemChartChoice.TableAlias = SchemeTableName(kConsumerTableSuffix);
    SystemChartChoice.DataField = "GRFNAIM_A";
    SystemChartChoice.Chosen = false;
    if (OpenChartPicker)
        OpenChartPicker(*this, SystemChartChoice);
    const bool chosen = SystemChartChoice.Chosen;
    takeChoice(SystemChartChoice, kChartCopies);
    // The heating devices use the chart's design temperatures.
    if (chosen)
        DeviceRule("TYP_PR_OT");
}

void TfrmCardPOT::dbeNaim_RRClick()
{
    FlowRegulatorChoice.TableAlias = SchemeTableName(kConsumerTableSuffix);
    FlowRegulatorChoice.DataField = "NAIM_RR";
    FlowRegulatorChoice.Chosen = false;
    if (OpenFlowRegulatorPicker)
        OpenFlowRegulatorPicker(*this, FlowRegulatorChoice);
    takeChoice(FlowRegulatorChoice, kRegulatorCopies);
}

void TfrmCardPOT::dbeName_Pdg0Click(int stage)
{
    const std::string k = std::to_string(stage);
    HeaterChoice.TableAlias = SchemeTableName(kConsumerTableSuffix);
    HeaterChoice.DataField = k;
    HeaterChoice.ChosenRecord.reset();
    HeaterChoice.Chosen = false;
    const std::string type = potTable.fieldByName("Typ_VVP" + k).asString();
    if (type.find(fromUtf8(CodePage::Oem866, "кожухотруб")) != std::string::npos) {
        if (OpenShellHeaterPicker)
            OpenShellHeaterPicker(*this, HeaterChoice);
        takeChoice(HeaterChoice, shellHeaterCopies(k));
    } else if (type.find(fromUtf8(CodePage::Oem866, "пластинчат")) != std::string::npos) {
        if (OpenPlateHeaterPicker)
            OpenPlateHeaterPicker(*this, HeaterChoice);
        takeChoice(HeaterChoice, plateHeaterCopies(k));
    } else {
        currentUiServices().showError({}, kHeaterTypeWrongText);
    }
}

void TfrmCardPOT::dbeAddressClick()
{
    // The picker below the edit; a changed address is written, posted and remembered as the
    // window's last address.
    OpenAddressPicker(*this, *dbeAddress, potTable);
}

} // namespace tevra::cards
