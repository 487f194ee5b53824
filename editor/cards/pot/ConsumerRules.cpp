// The consumer card's rules: which page contents are enabled by the loads, the connection
// schemes, the orifice counts, the heating devices and the flow regulator's mode; the loads
// computed by aggregated indicators; the four "Использ." buttons.
#include "editor/cards/pot/CardPOT.h"

#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/routines/LoadFormulas.h"
#include "editor/data/tables/RecordOperations.h"
#include "platform/codepage/CodePage.h"

namespace tevra::cards {

namespace {

// Field texts arrive in OEM 866, so the UTF-8 literal is converted to those bytes before the
// search; the raw literal would never match. The match is case-sensitive and may fall anywhere, so
// "гладкие трубы" contains both "трубы" and "гладкие".
bool contains(const std::string& oemText, const char* utf8)
{
    return oemText.find(fromUtf8(CodePage::Oem866, utf8)) != std::string::npos;
}

} // namespace

// Each OnChange is assigned, not added, so a field named twice here would keep only its last
// handler. Every handler ignores the Field argument and reruns a whole rule from the record's
// current values. The name captured for OrificeRule and DeviceRule is a string literal's pointer,
// which lives for the whole run.
void TfrmCardPOT::connectFieldHandlers()
{
    auto on = [this](const char* name, std::function<void()> handler) {
        potTable.fieldByName(name).OnChange = [handler = std::move(handler)](Field&) { handler(); };
    };
    // VOLUME and KOEF_INF also go through BuildingTypeChange, because it recomputes both volume
    // loads and the hot-water load.
    for (const char* name : {"NAIM_ABON", "VOLUME", "KOEF_INF"})
        on(name, [this] { BuildingTypeChange(); });
    for (const char* name : {"NAGR_OTOPL", "RASH_OTOPL"})
        on(name, [this] { UpdateHeatingPage(); });
    for (const char* name : {"MAX_N_GVS", "RASH_GVS"})
        on(name, [this] { UpdateHotWaterPage(); });
    for (const char* name : {"TEPL_N_VEN", "RASH_VENT"})
        on(name, [this] { VentilationRule(); });
    on("SHEMA_OTOP", [this] { HeatingSchemeRule(); });
    on("SHEMA_GVS", [this] { HotWaterSchemeRule(); });
    for (const char* name : {"KOL_D_O_F", "KOL_D_V_F", "KOL_D_G_F"})
        on(name, [this, name] { OrificeRule(name); });
    for (const char* name : {"TYP_PR_OT", "T_VN", "DLINA_TR", "KOL_RYAD", "DIAM_TR", "KOL_PRIBOR"})
        on(name, [this, name] { DeviceRule(name); });
    on("N", [this] { HotWaterLoad(); });
}

// Only direct children are touched. Tag 99 (the load fields, the computed load and its button) is
// skipped, so a load can still be typed that brings a disabled page back into use.
void TfrmCardPOT::setPageEnabled(QWidget* page, bool enabled)
{
    for (QWidget* control : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (ControlTag(control) != 99)
            control->setEnabled(enabled);
}

// Unlike setPageEnabled, this enables every direct child whose tag is not listed, tags 0, 99 and
// 111 included, so it must only run on a page in use. For {3, 4}, groups 1 and 2 and every
// untagged control come on, and groups 3 and 4 go off.
void TfrmCardPOT::applySchemeRule(QWidget* page, const std::set<int>& disabled)
{
    for (QWidget* control : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        control->setEnabled(!disabled.contains(ControlTag(control)));
}

// Any nonzero value counts, negative ones too: NAGR_OTOPL -0.2 puts the page in use. The blanket
// switch runs first and the finer rules after it, because each later rule narrows what the earlier
// one enabled.
bool TfrmCardPOT::UpdateHeatingPage()
{
    const bool inUse =
        potTable.fieldByName("NAGR_OTOPL").asFloat() != 0 || potTable.fieldByName("RASH_OTOPL").asFloat() != 0;
    setPageEnabled(pages[Heating], inUse);
    if (inUse) {
        DeviceRule("TYP_PR_OT");
        HeatingSchemeRule();
        OrificeRule("KOL_D_O_F");
    }
    return inUse;
}

bool TfrmCardPOT::UpdateHotWaterPage()
{
    const bool inUse =
        potTable.fieldByName("MAX_N_GVS").asFloat() != 0 || potTable.fieldByName("RASH_GVS").asFloat() != 0;
    setPageEnabled(pages[HotWater], inUse);
    if (inUse) {
        HotWaterSchemeRule();
        OrificeRule("KOL_D_G_F");
    }
    return inUse;
}

// Switches its own list rather than a page's children, so no tag is spared; a load of -0.1 leaves
// ventilation off.
void TfrmCardPOT::VentilationRule()
{
    // Strictly above 0, unlike the heating and hot-water pages.
    const bool inUse =
        potTable.fieldByName("TEPL_N_VEN").asFloat() > 0 || potTable.fieldByName("RASH_VENT").asFloat() > 0;
    for (QWidget* control : ventilationControls_)
        control->setEnabled(inUse);
    if (inUse)
        OrificeRule("KOL_D_V_F");
}

void TfrmCardPOT::OrificeRule(const std::string& countField)
{
    // Drops the leading "KOL" from the count field's name. Both edits and captions_ must hold the
    // resulting name, or at() throws std::out_of_range.
    std::string diameter = "DIAM" + countField.substr(3); // KOL_D_O_F -> DIAM_D_O_F
    const bool orifices = potTable.fieldByName(countField).asFloat() > 0;
    edits.at(diameter)->setEnabled(orifices);
    captions_.at(diameter)->setEnabled(orifices);
}

void TfrmCardPOT::HeatingSchemeRule()
{
    const std::string scheme = potTable.fieldByName("SHEMA_OTOP").asString();
    std::set<int> disabled;
    // Exact comparison with the OEM 866 form of each scheme name. Any other text, such as "Фикс.",
    // leaves the set empty and enables all four groups.
    if (scheme == fromUtf8(CodePage::Oem866, "Независ."))
        disabled = {3, 4};
    else if (scheme == fromUtf8(CodePage::Oem866, "Непосред."))
        disabled = {2, 3};
    else if (scheme == fromUtf8(CodePage::Oem866, "Элеватор."))
        disabled = {2};
    applySchemeRule(pages[Heating], disabled);
    // Rerun after the switch, since applySchemeRule may have enabled controls that these rules
    // keep off.
    OrificeRule("KOL_D_O_F");
    DeviceRule("TYP_PR_OT");
}

void TfrmCardPOT::HotWaterSchemeRule()
{
    const std::string scheme = potTable.fieldByName("SHEMA_GVS").asString();
    std::set<int> disabled;
    // Groups 1 to 3 follow the same pattern as the heating schemes. An unnamed text such as "Нет"
    // leaves the set empty and enables all three.
    if (scheme == fromUtf8(CodePage::Oem866, "Парал."))
        disabled = {1, 3};
    else if (scheme == fromUtf8(CodePage::Oem866, "Предвк."))
        disabled = {2, 3};
    else if (scheme == fromUtf8(CodePage::Oem866, "Послед.") || scheme == fromUtf8(CodePage::Oem866, "Смешан."))
        disabled = {3};
    else if (scheme == fromUtf8(CodePage::Oem866, "Открыт."))
        disabled = {1, 2};
    applySchemeRule(pages[HotWater], disabled);
    OrificeRule("KOL_D_G_F");
}

void TfrmCardPOT::DeviceRule(const std::string& changedField)
{
    if (changedField == "T_VN")
        RecalcVolumeLoads();
    // Q_PRIBOR is recomputed for every changed field. The controls below switch only when the
    // field is TYP_PR_OT, which is also what UpdateHeatingPage, HeatingSchemeRule and the chart
    // click pass.
    CalcPipeDeviceOutput(potTable, {.deviceType = "TYP_PR_OT",
                                    .pipeLength = "DLINA_TR",
                                    .rows = "KOL_RYAD",
                                    .diameter = "DIAM_TR",
                                    .indoor = "T_VN",
                                    .supply = "KT_T_P_AR",
                                    .returned = "KT_T_O_A",
                                    .count = "KOL_PRIBOR",
                                    .result = "Q_PRIBOR"});
    if (changedField != "TYP_PR_OT")
        return;
    const std::string type = potTable.fieldByName("TYP_PR_OT").asString();
    // Traced: "гладкие трубы" enables everything; "ребрист. трубы" enables all but the diameter;
    // "радиаторы" disables length, rows, diameter, count, the button and the output.
    const bool pipes = contains(type, "трубы");
    const bool smooth = pipes && contains(type, "гладкие");
    edits.at("DLINA_TR")->setEnabled(pipes);
    edits.at("KOL_RYAD")->setEnabled(pipes);
    lookups.at("DIAM_TR")->setEnabled(smooth);
    captions_.at("DIAM_TR")->setEnabled(smooth);
    for (QWidget* control : std::initializer_list<QWidget*>{edits.at("KOL_PRIBOR"), btnUseDevices, lblQ_PRIBOR,
                                                            captions_.at("KOL_PRIBOR"), captions_.at("Q_PRIBOR")})
        control->setEnabled(pipes);
}

void TfrmCardPOT::RegulatorRule()
{
    // Only the mode list's first item counts as installed; an empty text or any other item
    // disables the regulator's name, flow and their captions.
    const bool installed = cmbMode_RR->currentText() == cmbMode_RR->itemText(0);
    for (QWidget* control :
         std::initializer_list<QWidget*>{dbeNaim_RR, edits.at("G_RR"), captions_.at("NAIM_RR"), captions_.at("G_RR")})
        control->setEnabled(installed);
}

void TfrmCardPOT::BuildingTypeChange()
{
    if (potTable.state() != DataSetState::Edit)
        potTable.edit();
    // The type's indoor temperature and hot-water norm, when the name is a type of the catalogue
    // (a name of the user's own, or a device description, keeps what the record holds).
    const std::string type = storage::TrimBlanks(potTable.fieldByName("NAIM_ABON").asString());
    // Only a non-blank name that the catalogue locates applies. Writing T_VN fires its OnChange,
    // which runs DeviceRule and, through it, RecalcVolumeLoads.
    if (typ_builTable.active() && !type.empty() && typ_builTable.locate("TYP", storage::FieldVariant(type))) {
        const double indoor = typ_builTable.fieldByName("T_B").asFloat();
        potTable.fieldByName("G_NORM").setAsFloat(typ_builTable.fieldByName("G_Norm").asFloat());
        potTable.fieldByName("T_VN").setAsFloat(indoor); // runs the device rule
    }
    // Runs in every case, so a changed VOLUME or KOEF_INF, or a name that is not a type, still
    // refreshes the loads. For a found type the volume loads are computed twice.
    RecalcVolumeLoads();
    HotWaterLoad();
    // A dwelling's ventilation load is 0, so its button stays off.
    btnUseVentilation->setEnabled(potTable.fieldByName("Q_V_R").asFloat() > 0);
}

void TfrmCardPOT::RecalcVolumeLoads()
{
    if (!typ_builTable.active())
        return;
    const VolumeLoadFields fields{
        .volume = "VOLUME", .buildingType = "NAIM_ABON", .outdoorDesign = "KT_T_N", .indoor = "T_VN"};
    // Only the heating load takes the coefficient; ventilation takes 1. With KOEF_INF 2, 0.128760
    // becomes 0.257520 while Q_V_R stays 0.029580.
    CalcLoadByVolume(potTable, typ_builTable, fields, potTable.fieldByName("KOEF_INF").asFloat(), "Q_OT_R", "o");
    CalcLoadByVolume(potTable, typ_builTable, fields, 1, "Q_V_R", "v");
}

void TfrmCardPOT::HotWaterLoad()
{
    // Without the oid catalogue open, Q_GVS_R keeps its old value.
    if (!oidTable.active())
        return;
    CalcHotWaterLoad(potTable, oidTable, "N", "G_NORM", "Q_GVS_R");
}

void TfrmCardPOT::UseHeatingLoad()
{
    // Each button puts the record into edit before writing; nothing is posted here.
    potTable.edit();
    potTable.fieldByName("NAGR_OTOPL").setAsFloat(potTable.fieldByName("Q_OT_R").asFloat());
}

void TfrmCardPOT::UseDeviceOutput()
{
    potTable.edit();
    // kcal/h to Gcal/h.
    potTable.fieldByName("NAGR_OTOPL").setAsFloat(potTable.fieldByName("Q_PRIBOR").asFloat() / 1000000);
}

void TfrmCardPOT::UseVentilationLoad()
{
    potTable.edit();
    potTable.fieldByName("TEPL_N_VEN").setAsFloat(potTable.fieldByName("Q_V_R").asFloat());
}

void TfrmCardPOT::UseHotWaterLoad()
{
    potTable.edit();
    potTable.fieldByName("MAX_N_GVS").setAsFloat(potTable.fieldByName("Q_GVS_R").asFloat());
}

} // namespace tevra::cards
