// The consumer card: its fields, the four pages, loading, and the close check page by page.
#include "editor/cards/pot/CardPOT.h"

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/graph/GraphPickers.h"
#include "editor/cards/pickers/CataloguePickers.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Shape.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace tevra::cards {

namespace {

// Text fields in record order: true where the card bounds the field to its width in the schema,
// false where it leaves it unbounded.
constexpr std::pair<const char*, bool> kStringFields[] = {
    {"SHAPEID", false},  {"ENTITYID", false},  {"SCH", false},       {"TIP", false},      {"NOMER", false},
    {"NAIM", true},      {"TIP2", false},      {"NOMER2", false},    {"ADRESS", true},    {"TYP_POT", true},
    {"IST_T_CO", true},  {"NAIM_ABON", true},  {"POLOG_ZADV", true}, {"MODE_RR", true},   {"NAIM_RR", true},
    {"GRFNAIM", true},   {"SHEMA_OTOP", true}, {"TYP_PR_OT", true},  {"DIAM_TR", true},   {"GRFNAIM_A", true},
    {"SHEMA_GVS", true}, {"ZABOR", true},      {"SOPR_AB", false},   {"NAME_CTP", false},
};

// The numeric fields of the record outside the heater stages.
constexpr const char* kFloatFields[] = {
    "STATUS",
    "GEO_OTM",
    "T_VN",
    "VYSOTA",
    "VOLUME",
    "PROC_N_PR",
    "KOEF_PR_G",
    "G_RR",
    "G_MIN_RR",
    "G_MAX_RR",
    "ZONA_RR",
    "PROPUSK_RR",
    "DIAM_SUM_F",
    // the network chart, which the complex's controller fills
    "NO_T_N",
    "NO_T_POD",
    "NO_T_OBR",
    "IG_T_N",
    "IG_T_POD",
    "IG_T_OBR",
    "SR_T_N",
    "SR_T_POD",
    "SR_T_OBR",
    "KT_T_N",
    "KT_T_POD",
    "KT_T_OBR",
    // heating
    "KOEF_INF",
    "NAGR_OTOPL",
    "RASH_OTOPL",
    "Q_OT_R",
    "POT_OTOPL",
    "RASH_MSOR",
    "KOEF_SMES",
    "KOL_D_O_F",
    "DIAM_D_O_F",
    "NOM_ELEV_F",
    "DIAM_SOP_F",
    "DLINA_TR",
    "KOL_RYAD",
    "KOL_PRIBOR",
    "Q_PRIBOR",
    // the heating system's own chart
    "NO_T_N_A",
    "NO_T_P_A",
    "NO_T_O_A",
    "IG_T_N_A",
    "IG_T_P_A",
    "IG_T_O_A",
    "KT_T_N_A",
    "KT_T_P_AR",
    "KT_T_O_A",
    // ventilation and hot water
    "Q_V_R",
    "TEPL_N_VEN",
    "RASH_VENT",
    "POT_VENT",
    "KOL_D_V_F",
    "DIAM_D_V_F",
    "N",
    "G_NORM",
    "MAX_N_GVS",
    "RASH_GVS",
    "Q_GVS_R",
    "KOEF_NERAV",
    "POT_GVS",
    "KOL_D_G_F",
    "DIAM_D_G_F",
    "CIRK_RASH",
    // the engine's results
    "PRIZN_F",
    "PRIZN_B",
    "PRESS_F",
    "PRESS_B",
    "PR_NAS_F",
    "PR_NAS_B",
    "TEMP_F",
    "TEMP_B",
    "F_PROC",
    "B_PROC",
    "F_PODSOS",
    "B_PODSOS",
    "F_SCKIP",
    "B_SCKIP",
    "N_OTOPL",
    "R_OTOPL",
    "R_OTOPL_R",
    "R_GVS",
    "N_VENT",
    "R_VENT",
    "SUM_RASH",
    "KOL_D_OT",
    "DIAM_D_OT",
    "KOL_D_GVS",
    "DIAM_D_GVS",
    "KOL_D_VEN",
    "DIAM_D_VEN",
    "DIAM_SOPLO",
    "POT_ELEV",
    "NOM_ELEV",
    "POT_D_OTOP",
    "POT_D_VEN",
    "POT_D_GVS",
    "OPR_CIRK",
    "UNLIM_PROC",
    "OPOR_SYS",
    "NEDOS_NAP",
    "T_OUT_OV",
    "R_OUT_OV",
};

// The heater fields of one stage, stage digit appended.
constexpr const char* kStageStrings[] = {"TR_PROF", "TR_MATER", "OPOR_VVP", "SH_VVP"};
// In declareFields each stem is repeated for stages 0, 1 and 2, so "KOEF_ZAGR" yields KOEF_ZAGR0,
// KOEF_ZAGR1 and KOEF_ZAGR2. Stage 0 is edited on the heating page, and stages 1 and 2 on the
// hot-water page.
constexpr const char* kStageFloats[] = {"KOEF_ZAGR", "NAKIP", "DVN_PDG",  "DN_TR",   "DVN_TR",  "Z_TR",     "FN",
                                        "NGR",       "Z_S",   "PL_DLINA", "PL_SHIR", "PL_TOLS", "PL_VOLUME"};
// The heater results of one stage, stage digit appended.
constexpr const char* kStageResults[] = {"Q_",       "T_SV_IN_",  "T_SV_OUT_", "RASH_SV_", "SKOR_SV_", "POT_SV_",
                                         "T_VV_IN_", "T_VV_OUT_", "RASH_VV_",  "SKOR_VV_", "POT_VV_"};

// Display labels of the fields.
constexpr std::pair<const char*, const char*> kDisplayLabels[] = {
    {"GEO_OTM", "Геодезическая отметка"},
    {"VOLUME", "Объем здания"},
    {"VYSOTA", "Высота здания"},
    {"T_VN", "Температура внутреннего воздуха"},
    {"KOEF_INF", "Поправочный коэффициент к удел. тепл. характеристикам"},
    {"G_NORM", "Норма расхода горячей воды  в сутки"},
    {"N", "Количество людей"},
    {"PROC_N_PR", "Максимальный допустимый напор"},
    {"KOEF_PR_G", "Максимальное допустимое увеличение расхода"},
    {"G_RR", "Поддерживаемый расход"},
    {"DIAM_SUM_F", "Диаметр диафрагмы"},
    {"DIAM_D_O_F", "Диаметр диафрагмы"},
    {"DIAM_D_V_F", "Диаметр диафрагмы"},
    {"DIAM_D_G_F", "Диаметр диафрагмы"},
    {"NAGR_OTOPL", "Тепловая нагрузка - проектная"},
    {"TEPL_N_VEN", "Тепловая нагрузка - проектная"},
    {"RASH_OTOPL", "Расход сетевой воды"},
    {"RASH_VENT", "Расход сетевой воды"},
    {"POT_OTOPL", "Потери в СО"},
    {"RASH_MSOR", "Расход воды в СО"},
    {"KOEF_SMES", "Коэффициент смешения"},
    {"KOL_D_O_F", "Количество диафрагм"},
    {"KOL_D_V_F", "Количество диафрагм"},
    {"KOL_D_G_F", "Количество диафрагм"},
    {"NOM_ELEV_F", "Номер элеватора"},
    {"DIAM_SOP_F", "Диаметр сопла элеватора"},
    {"DLINA_TR", "Длина регистра"},
    {"KOL_RYAD", "Количество рядов в регистре"},
    {"KOL_PRIBOR", "Количество регистров"},
    {"POT_VENT", "Потери в калорифере"},
    {"MAX_N_GVS", "Максимальная тепловая нагрузка - проектная"},
    {"KOEF_NERAV", "Коэффициент пересчета"},
    {"RASH_GVS", "Расход сетевой  воды"},
    {"POT_GVS", "Потери"},
    {"CIRK_RASH", "Циркуляционный расход"},
    {"TYP_POT", "Тип абонента"},
    {"NAIM_ABON", "Тип здания"},
    {"POLOG_ZADV", "Положение задвижки"},
    {"GRFNAIM", "Температурный график"},
    {"MODE_RR", "Регулятор расхода"},
    {"NAIM_RR", "Обозначение регулятора расхода"},
    {"SHEMA_OTOP", "Схема подключения СО"},
    {"GRFNAIM_A", "Температурный график СО"},
    {"TYP_VVP0", "Тип подогревателя СО"},
    {"NAME_PDG0", "Обозначение подогревателя СО"},
    {"TYP_PR_OT", "Тип отопительных приборов"},
    {"DIAM_TR", "Диаметр гладких (ребристых) труб"},
    {"SHEMA_GVS", "Схема подключения ГВС"},
    {"ZABOR", "Водоразбор"},
    {"TYP_VVP1", "Тип подогревателя ГВС"},
    {"TYP_VVP2", "Тип подогревателя ГВС"},
    {"NAME_PDG1", "Обозначение подогревателя ГВС"},
    {"NAME_PDG2", "Обозначение подогревателя ГВС"},
};

// The four heater texts of each stage; stages 1 and 2 append their stage.
constexpr std::pair<const char*, const char*> kHeaterLabels[] = {
    {"NGR", "Количество групп"},
    {"Z_S", "Число секций"},
    {"KOEF_ZAGR", "Коэффициент учета загрязнения"},
    {"NAKIP", "Коэффициент учета накипеобразования"},
};

// Builds a field name from a stem and a stage digit. For example, ("NAME_PDG", 2) gives
// "NAME_PDG2", and ("Q_", 1) gives "Q_1", because the result stems already end in an underscore.
std::string stageName(const char* stem, int stage)
{
    return stem + std::to_string(stage);
}

// A handler run from a click: a refused value or a failed write is shown, never thrown on.
template <class Handler>
auto Guarded(Handler handler)
{
    // The handler is copied into the returned lambda, so it must stay valid for as long as the
    // connection does. Only exceptions derived from std::exception are caught; any others still
    // leave the slot.
    return [handler] {
        try {
            handler();
        } catch (const std::exception& error) {
            // No field is passed, so the report is not tied to any one control of the card.
            ReportFieldError(nullptr, error);
        }
    };
}

// Opens the picker as a card over this card's shape and entity, and hands it the choice record to
// fill in. Exceptions other than SilentAbort pass on to the caller, which is normally a Guarded
// click handler.
template <class Picker>
void OpenPicker(TfrmCardPOT& card, DCardChoiceParams& choice)
{
    try {
        TfrmCard::Create<Picker>(card.host(), card.Shape, card.Entity, &choice);
    } catch (const model::SilentAbort&) {
        // Clearing Chosen makes the caller treat a picker that could not open as a cancelled
        // choice, so no value is written back.
        choice.Chosen = false; // the picker has said why it could not open
    }
}

} // namespace

// The tag is kept as the dynamic Qt property "Tag". A control that never had a tag set reads as 0,
// because an invalid QVariant converts to 0.
int ControlTag(const QWidget* control)
{
    return control->property("Tag").toInt();
}

// Pairs with ControlTag: any widget can carry a tag this way, including labels, group boxes and
// buttons.
void SetControlTag(QWidget* control, int tag)
{
    control->setProperty("Tag", tag);
}

// The steps run in a fixed order. Data sets are bound, fields are declared, the pages are built
// and their handlers connected, and only then is the window sized from the finished layout.
TfrmCardPOT::TfrmCardPOT(CardHost& host, QWidget* owner) : TfrmCard(host, owner)
{
    setWindowTitle(Utf8(kConsumerCaption));
    // The consumer table and the scheme-level table come from the scheme database. The eight
    // catalogues below come from the product database, each under its own table name.
    BindDataSet(potTable, CardDatabase::Scheme);
    BindDataSet(oidTable, CardDatabase::Scheme);
    const std::pair<TableDataSet*, const char*> catalogues[] = {
        {&typ_potTable, "typ_pot"},   {&typ_builTable, "typ_buil"}, {&shema_otTable, "shema_ot"},
        {&typ_vvpTable, "typ_vvp"},   {&typ_pr_oTable, "typ_pr_o"}, {&diam_prTable, "diam_pr"},
        {&shema_gvTable, "shema_gv"}, {&vodo_zabTable, "vodo_zab"}};
    for (const auto& [dataSet, name] : catalogues) {
        BindDataSet(*dataSet, CardDatabase::Product);
        dataSet->setTableName(name);
    }
    // PostMainDataSet in FormCloseQuery works on this data set, so it must point at the consumer
    // table before the card can close.
    MainDataSet = &potTable;
    // Each choice record keeps its field for the card's lifetime (the heater's stage is set at
    // every use).
    FlowRegulatorChoice.DataField = "NAIM_RR";
    SystemChartChoice.DataField = "GRFNAIM_A";
    HeaterChoice.DataField = "0";
    // Fields must exist before any edit or combo below binds to them by name.
    declareFields();

    DBEdit2 = Track(new DBEdit(this));
    DBEdit2->setDataSource(&potSource);
    DBEdit2->setDataField("NAIM");
    DBEdit2->setFixedWidth(110);
    ConnectNameEdit(DBEdit2);

    PageControl1 = new DBPageControl(this);
    const char* titles[] = {"Общие", "Отопление", "Вентиляция", "ГВС"};
    // The page index doubles as the array index, so the tab order matches the General, Heating,
    // Ventilation and HotWater indices the build methods use.
    for (int page = 0; page < 4; ++page) {
        pages[static_cast<std::size_t>(page)] = new QWidget;
        PageControl1->addTab(pages[static_cast<std::size_t>(page)], Utf8(titles[page]));
    }
    // The order matters. buildHotWaterPage binds all three heater-name edits, and heaterNames[0]
    // is created in buildHeatingPage, so the heating page must be built first.
    buildGeneralPage();
    buildHeatingPage();
    buildVentilationPage();
    buildHotWaterPage();
    // Leaving a page first posts the edited record. The switch is refused whenever CheckCardFields
    // returns true, so the user stays on the page whose values failed.
    PageControl1->OnChanging = [this] {
        PostCardTable(potTable);
        return !CheckCardFields(potTable.table());
    };
    // Enter in an edit commits the edit; it must not press a button of the dialog.
    for (QPushButton* button : {btnUseHeating, btnUseDevices, btnUseVentilation, btnUseHotWater}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connectFieldHandlers();
    // Any field change refreshes the four computed-load labels. The changed field itself is
    // ignored.
    potSource.OnDataChange = [this](Field*) { showComputedTexts(); };

    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->addWidget(new QLabel(Utf8(kObjectNameCaption), content), 0, 0);
    DBEdit2->setParent(content);
    grid->addWidget(DBEdit2, 0, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    PageControl1->setParent(content);
    grid->addWidget(PageControl1, 1, 0, 1, 2);
    content->adjustSize();

    // Frame and window sizes are set by hand here from the content's natural size, not derived
    // afterwards.
    FitFrame = false;
    // The frame is 8 pixels larger than the content and the content sits 4 pixels inside it. For
    // example, a 500x400 content at frame origin (10,10) gives a 508x408 frame, the content at
    // (14,14), and a 528x430 window.
    bvlFrame->setGeometry(10, 10, content->width() + 8, content->height() + 8);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);

    // Each opener binds one picker type to OpenPicker. The click handlers call these members, not
    // the picker classes directly.
    OpenChartPicker = [](TfrmCardPOT& card, DCardChoiceParams& choice) { OpenPicker<TfrmGraphT>(card, choice); };
    OpenFlowRegulatorPicker = [](TfrmCardPOT& card, DCardChoiceParams& choice) {
        OpenPicker<TfrmChoiceRegRV>(card, choice);
    };
    OpenShellHeaterPicker = [](TfrmCardPOT& card, DCardChoiceParams& choice) {
        OpenPicker<TfrmChoicePodog>(card, choice);
    };
    OpenPlateHeaterPicker = [](TfrmCardPOT& card, DCardChoiceParams& choice) {
        OpenPicker<TfrmChoicePodog_Plate>(card, choice);
    };
}

// Text fields marked bounded in kStringFields take their width from the schema. The rest are added
// as plain strings. Per stage, TYP_VVP and NAME_PDG are also schema-bounded, which adds 30 fields
// per stage and 90 over the three stages.
void TfrmCardPOT::declareFields()
{
    for (const auto& [name, bounded] : kStringFields) {
        if (bounded)
            AddSchemaStringFields(potTable, kConsumerTableSuffix, {name});
        else
            potTable.addField(name, FieldKind::String);
    }
    for (const char* name : kFloatFields)
        potTable.addField(name, FieldKind::Float);
    for (int stage = 0; stage <= 2; ++stage) {
        AddSchemaStringFields(potTable, kConsumerTableSuffix,
                              {stageName("TYP_VVP", stage), stageName("NAME_PDG", stage)});
        for (const char* stem : kStageStrings)
            potTable.addField(stageName(stem, stage), FieldKind::String);
        for (const char* stem : kStageFloats)
            potTable.addField(stageName(stem, stage), FieldKind::Float);
        for (const char* stem : kStageResults)
            potTable.addField(stageName(stem, stage), FieldKind::Float);
    }
}

// The tag is stored on the label as well, so a caption can be found and shown or hidden together
// with its control by tag.
QLabel* TfrmCardPOT::caption(QWidget* parent, const char* text, int tag)
{
    auto* label = new QLabel(Utf8(text), parent);
    SetControlTag(label, tag);
    return label;
}

// Each edit is registered in edits under its field name, so a second edit for the same field would
// replace the first entry. Leaving the edit runs CardFieldExit.
DBEdit* TfrmCardPOT::numberEdit(QWidget* page, const char* field, int width)
{
    auto* edit = Track(new DBEdit(page));
    edit->setDataSource(&potSource);
    edit->setDataField(field);
    edit->setFixedWidth(width);
    connect(edit, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
    edits[field] = edit;
    return edit;
}

// The list column defaults to the key when listFields is null. For example, NAIM_ABON shows
// "TYP;NAIM" but stores TYP. Every combo is recorded in lookups, and LoadData reloads each of
// their lists.
DBLookupComboBox* TfrmCardPOT::lookup(QWidget* page, const char* field, DataSource& list, const char* key,
                                      const char* listFields)
{
    auto* combo = Track(new DBLookupComboBox(page));
    combo->setKeyField(key);
    combo->setListField(listFields ? listFields : key);
    combo->setListSource(&list);
    combo->setDataSource(&potSource);
    combo->setDataField(field);
    combo->setMinimumWidth(120);
    lookups[field] = combo;
    return combo;
}

void TfrmCardPOT::buildGeneralPage()
{
    QWidget* page = pages[General];
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(4);
    int row = 0;
    // The lambda puts the caption in column 0 and the control in column 1, then advances row. Rows
    // that must keep their caption place it by hand instead.
    auto place = [&](const char* text, QWidget* control) {
        grid->addWidget(caption(page, text), row, 0);
        grid->addWidget(control, row++, 1, Qt::AlignLeft);
    };
    // The address is read-only as text and is changed only through its click handler.
    dbeAddress = Track(new DBEdit(page));
    dbeAddress->setDataSource(&potSource);
    dbeAddress->setDataField("ADRESS");
    dbeAddress->setReadOnly(true);
    dbeAddress->setFixedWidth(260);
    connect(dbeAddress, &DBEdit::clicked, this, Guarded([this] { dbeAddressClick(); }));
    place("Адрес", dbeAddress);
    place("Тип абонента", lookup(page, "TYP_POT", typ_potSource, "TYP"));
    lblIST_T_CO = new QLabel(page);
    place("Источник теплоты", lblIST_T_CO);
    // NAIM_ABON is bound twice: to this type lookup and to the free-text edit below. A change in
    // either one shows in the other through the shared data source.
    DBLookupComboBox* buildingType = lookup(page, "NAIM_ABON", typ_builSource, "TYP", "TYP;NAIM");
    buildingType->setFixedWidth(260);
    place("Тип здания", buildingType);
    dbeNaim_Abon = Track(new DBEdit(page));
    dbeNaim_Abon->setDataSource(&potSource);
    dbeNaim_Abon->setDataField("NAIM_ABON");
    dbeNaim_Abon->setFixedWidth(260);
    place("Наименование", dbeNaim_Abon);
    place("Температура внутреннего воздуха, °C", numberEdit(page, "T_VN"));
    place("Высота здания, м", numberEdit(page, "VYSOTA"));
    place("Объем здания, тыс. м3", numberEdit(page, "VOLUME"));
    cmbPolog_Zadv = Track(new DBComboBox(page));
    cmbPolog_Zadv->setItems({Utf8("Открыта"), Utf8("Закрыта")});
    cmbPolog_Zadv->setDataSource(&potSource);
    cmbPolog_Zadv->setDataField("POLOG_ZADV");
    place("Положение задвижки", cmbPolog_Zadv);
    // The network chart is the complex's controller's to set: shown only.
    dbeGrfNaim = Track(new DBEdit(page));
    dbeGrfNaim->setDataSource(&potSource);
    dbeGrfNaim->setDataField("GRFNAIM");
    dbeGrfNaim->setReadOnly(true);
    dbeGrfNaim->setEnabled(false);
    dbeGrfNaim->setFixedWidth(80);
    place("Температурный график", dbeGrfNaim);
    place("Макс. допустимый напор, м", numberEdit(page, "PROC_N_PR"));
    place("Макс. допустимое увеличение расхода", numberEdit(page, "KOEF_PR_G"));
    cmbMode_RR = Track(new DBComboBox(page));
    cmbMode_RR->setItems({Utf8("Установ."), Utf8("Не устан.")});
    cmbMode_RR->setDataSource(&potSource);
    cmbMode_RR->setDataField("MODE_RR");
    // Changing the regulator mode reruns RegulatorRule at once. A value the record refuses is
    // reported, not thrown.
    connect(cmbMode_RR, &QComboBox::currentTextChanged, this, Guarded([this] { RegulatorRule(); }));
    place("Регулятор расхода", cmbMode_RR);
    dbeNaim_RR = Track(new DBEdit(page));
    dbeNaim_RR->setDataSource(&potSource);
    dbeNaim_RR->setDataField("NAIM_RR");
    dbeNaim_RR->setReadOnly(true);
    dbeNaim_RR->setFixedWidth(110);
    connect(dbeNaim_RR, &DBEdit::clicked, this, Guarded([this] { dbeNaim_RRClick(); }));
    // The regulator's designation and flow captions are kept by field name so they stay reachable
    // apart from their controls after the page is built.
    captions_["NAIM_RR"] = caption(page, "Обозначение");
    grid->addWidget(captions_["NAIM_RR"], row, 0);
    grid->addWidget(dbeNaim_RR, row++, 1, Qt::AlignLeft);
    captions_["G_RR"] = caption(page, "Поддерживаемый расход, т/ч");
    grid->addWidget(captions_["G_RR"], row, 0);
    grid->addWidget(numberEdit(page, "G_RR"), row++, 1, Qt::AlignLeft);
    place("Диаметр суммарной диафрагмы, мм", numberEdit(page, "DIAM_SUM_F"));
    place("Геодезическая отметка, м", numberEdit(page, "GEO_OTM"));
    // The stretch on the first empty row keeps all the rows packed at the top of the page.
    grid->setRowStretch(row, 1);
}

void TfrmCardPOT::buildHeatingPage()
{
    QWidget* page = pages[Heating];
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(4);
    int row = 0;
    // The control and its caption get the same tag, so they can be handled together as one item.
    auto place = [&](const char* text, QWidget* control, int tag) {
        SetControlTag(control, tag);
        grid->addWidget(caption(page, text, tag), row, 0);
        grid->addWidget(control, row++, 1, Qt::AlignLeft);
    };
    place("Поправочный коэффициент", numberEdit(page, "KOEF_INF"), 111);
    place("Тепловая нагрузка, Гкал/ч", numberEdit(page, "NAGR_OTOPL"), 99);
    place("Расход сетевой воды, т/ч", numberEdit(page, "RASH_OTOPL"), 99);
    lblQ_OT_R = new QLabel(page);
    lblQ_OT_R->setFrameShape(QFrame::Panel);
    lblQ_OT_R->setFixedWidth(80);
    btnUseHeating = new QPushButton(Utf8("Использ."), page);
    SetControlTag(btnUseHeating, 99);
    connect(btnUseHeating, &QPushButton::clicked, this, Guarded([this] { UseHeatingLoad(); }));
    place("По укрупненным показателям, Гкал/ч", lblQ_OT_R, 99);
    // row is already past the label's row, so row - 1 puts the button in column 2 beside the
    // computed heating load.
    grid->addWidget(btnUseHeating, row - 1, 2, Qt::AlignLeft);
    place("Схема подключения", lookup(page, "SHEMA_OTOP", shema_otSource, "SHEMA"), 0);
    place("Потери в СО, м", numberEdit(page, "POT_OTOPL"), 111);
    place("Расход воды в СО, т/ч", numberEdit(page, "RASH_MSOR"), 111);
    place("Коэффициент смешения", numberEdit(page, "KOEF_SMES"), 111);
    DBEdit16 = Track(new DBEdit(page));
    DBEdit16->setDataSource(&potSource);
    DBEdit16->setDataField("GRFNAIM_A");
    DBEdit16->setReadOnly(true);
    DBEdit16->setFixedWidth(80);
    connect(DBEdit16, &DBEdit::clicked, this, Guarded([this] { DBEdit16Click(); }));
    place("Температурный график СО", DBEdit16, 0);

    // Group tags 1 to 4 map to heatingGroups indices 0 to 3. For example, the devices group with
    // tag 4 is stored at index 3.
    auto group = [&](int tag, const char* title) {
        auto* box = new QGroupBox(Utf8(title), page);
        SetControlTag(box, tag);
        heatingGroups[static_cast<std::size_t>(tag - 1)] = box;
        return box;
    };
    // Each call appends one label/control pair under the rows already in the box's grid. The pair
    // is reparented into the box first.
    auto boxRow = [](QGroupBox* box, QGridLayout* boxGrid, QLabel* label, QWidget* control) {
        int line = boxGrid->rowCount();
        label->setParent(box);
        control->setParent(box);
        boxGrid->addWidget(label, line, 0);
        boxGrid->addWidget(control, line, 1, Qt::AlignLeft);
    };

    QGroupBox* orifice = group(1, "Диафрагма");
    auto* orificeGrid = new QGridLayout(orifice);
    boxRow(orifice, orificeGrid, caption(orifice, "количество"), numberEdit(orifice, "KOL_D_O_F", 50));
    captions_["DIAM_D_O_F"] = caption(orifice, "диаметр, мм");
    boxRow(orifice, orificeGrid, captions_["DIAM_D_O_F"], numberEdit(orifice, "DIAM_D_O_F", 50));

    QGroupBox* heater = group(2, "Подогреватель");
    auto* heaterGrid = new QGridLayout(heater);
    boxRow(heater, heaterGrid, caption(heater, "тип"), lookup(heater, "TYP_VVP0", typ_vvpSource, "TYP"));
    // Only created here. The data field, read-only state, width and click handler are set with the
    // other heater names at the end of buildHotWaterPage.
    heaterNames[0] = Track(new DBEdit(heater));
    boxRow(heater, heaterGrid, caption(heater, "обозначение"), heaterNames[0]);
    boxRow(heater, heaterGrid, caption(heater, "коэф. загрязнения"), numberEdit(heater, "KOEF_ZAGR0", 50));
    boxRow(heater, heaterGrid, caption(heater, "коэф. накипеобразования"), numberEdit(heater, "NAKIP0", 50));

    QGroupBox* elevator = group(3, "Элеватор");
    auto* elevatorGrid = new QGridLayout(elevator);
    boxRow(elevator, elevatorGrid, caption(elevator, "номер"), numberEdit(elevator, "NOM_ELEV_F", 50));
    boxRow(elevator, elevatorGrid, caption(elevator, "диаметр сопла, мм"), numberEdit(elevator, "DIAM_SOP_F", 50));

    QGroupBox* devices = group(4, "Отопительные приборы");
    auto* deviceGrid = new QGridLayout(devices);
    boxRow(devices, deviceGrid, caption(devices, "тип"), lookup(devices, "TYP_PR_OT", typ_pr_oSource, "TYP"));
    boxRow(devices, deviceGrid, caption(devices, "длина регистра, м"), numberEdit(devices, "DLINA_TR", 50));
    boxRow(devices, deviceGrid, caption(devices, "рядов в регистре"), numberEdit(devices, "KOL_RYAD", 50));
    captions_["DIAM_TR"] = caption(devices, "диаметр труб, мм");
    boxRow(devices, deviceGrid, captions_["DIAM_TR"], lookup(devices, "DIAM_TR", diam_prSource, "DIAM_N"));
    // The lookup helper sets a 120-pixel minimum, and this narrows it for the short pipe-diameter
    // values.
    lookups["DIAM_TR"]->setMinimumWidth(60);
    captions_["KOL_PRIBOR"] = caption(devices, "количество регистров");
    boxRow(devices, deviceGrid, captions_["KOL_PRIBOR"], numberEdit(devices, "KOL_PRIBOR", 50));
    lblQ_PRIBOR = new QLabel(devices);
    lblQ_PRIBOR->setFrameShape(QFrame::Panel);
    lblQ_PRIBOR->setFixedWidth(80);
    captions_["Q_PRIBOR"] = caption(devices, "теплоотдача, ккал/ч");
    boxRow(devices, deviceGrid, captions_["Q_PRIBOR"], lblQ_PRIBOR);
    btnUseDevices = new QPushButton(Utf8("Использ."), devices);
    SetControlTag(btnUseDevices, 4);
    connect(btnUseDevices, &QPushButton::clicked, this, Guarded([this] { UseDeviceOutput(); }));
    // rowCount() - 1 is the row just filled by the heat-output label, so the button sits to the
    // right of that value.
    deviceGrid->addWidget(btnUseDevices, deviceGrid->rowCount() - 1, 2, Qt::AlignLeft);

    // The orifice group spans grid rows 0 to 2 and the elevator group rows 3 to 5, both in column
    // 3. After the nine place calls row is 9, so the heater group takes row 9 across columns 0 to
    // 1 and the devices group takes row 9 in column 3.
    grid->addWidget(orifice, 0, 3, 3, 1);
    grid->addWidget(elevator, 3, 3, 3, 1);
    grid->addWidget(heater, row, 0, 1, 2);
    grid->addWidget(devices, row, 3, 1, 1);
    // Column 2 holds the "use" button beside the heating load. The minimum width keeps it from
    // collapsing when it is empty.
    grid->setColumnMinimumWidth(2, 60);
    grid->setRowStretch(row + 1, 1);
}

void TfrmCardPOT::buildVentilationPage()
{
    QWidget* page = pages[Ventilation];
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Captions are created by the caller here, so the ventilation page can keep the labels it
    // later groups with their edits.
    auto place = [&](QLabel* label, QWidget* control) {
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1, Qt::AlignLeft);
    };
    lblQ_V_R = new QLabel(page);
    lblQ_V_R->setFrameShape(QFrame::Panel);
    lblQ_V_R->setFixedWidth(80);
    btnUseVentilation = new QPushButton(Utf8("Использ."), page);
    connect(btnUseVentilation, &QPushButton::clicked, this, Guarded([this] { UseVentilationLoad(); }));
    place(caption(page, "По укрупненным показателям, Гкал/ч"), lblQ_V_R);
    grid->addWidget(btnUseVentilation, row - 1, 2, Qt::AlignLeft);
    place(caption(page, "Тепловая нагрузка, Гкал/ч"), numberEdit(page, "TEPL_N_VEN"));
    place(caption(page, "Расход сетевой воды, т/ч"), numberEdit(page, "RASH_VENT"));
    QLabel* losses = caption(page, "Потери в калорифере, м");
    place(losses, numberEdit(page, "POT_VENT"));
    QLabel* orifice = caption(page, "Диафрагма");
    // The orifice heading takes a row of its own with no control beside it.
    grid->addWidget(orifice, row++, 0);
    QLabel* count = caption(page, "количество");
    place(count, numberEdit(page, "KOL_D_V_F", 50));
    captions_["DIAM_D_V_F"] = caption(page, "диаметр, мм");
    place(captions_["DIAM_D_V_F"], numberEdit(page, "DIAM_D_V_F", 50));
    // The loss edit, both orifice edits and their four captions are collected as one set, so all
    // of them can be treated together when the ventilation layout changes.
    ventilationControls_ = {edits["POT_VENT"],      edits["KOL_D_V_F"], edits["DIAM_D_V_F"], losses, orifice, count,
                            captions_["DIAM_D_V_F"]};
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
}

void TfrmCardPOT::buildHotWaterPage()
{
    QWidget* page = pages[HotWater];
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(4);
    int row = 0;
    // The lambda returns the caption it creates, so a caller can keep it. The DIAM_D_G_F caption
    // is stored in captions_ this way.
    auto place = [&](const char* text, QWidget* control, int tag) {
        SetControlTag(control, tag);
        QLabel* label = caption(page, text, tag);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1, Qt::AlignLeft);
        return label;
    };
    place("Количество людей", numberEdit(page, "N"), 111);
    place("Макс. тепловая нагрузка, Гкал/ч", numberEdit(page, "MAX_N_GVS"), 99);
    place("Расход сетевой воды, т/ч", numberEdit(page, "RASH_GVS"), 99);
    lblQ_GVS_R = new QLabel(page);
    lblQ_GVS_R->setFrameShape(QFrame::Panel);
    lblQ_GVS_R->setFixedWidth(80);
    btnUseHotWater = new QPushButton(Utf8("Использ."), page);
    SetControlTag(btnUseHotWater, 99);
    connect(btnUseHotWater, &QPushButton::clicked, this, Guarded([this] { UseHotWaterLoad(); }));
    place("По укрупненным показателям, Гкал/ч", lblQ_GVS_R, 99);
    grid->addWidget(btnUseHotWater, row - 1, 2, Qt::AlignLeft);
    place("Коэффициент пересчета", numberEdit(page, "KOEF_NERAV"), 111);
    place("Потери, м", numberEdit(page, "POT_GVS"), 111);
    place("Диафрагма: количество", numberEdit(page, "KOL_D_G_F", 50), 111);
    captions_["DIAM_D_G_F"] = place("диаметр, мм", numberEdit(page, "DIAM_D_G_F", 50), 111);
    place("Циркуляционный расход, %", numberEdit(page, "CIRK_RASH"), 111);
    place("Схема подключения", lookup(page, "SHEMA_GVS", shema_gvSource, "SHEMA"), 0);

    auto* draw = new QGroupBox(Utf8("Водоразбор"), page);
    // The water-draw group takes tag 3 and hotWaterGroups index 2, after the two stage groups that
    // take indices 0 and 1.
    SetControlTag(draw, 3);
    auto* drawGrid = new QGridLayout(draw);
    drawGrid->addWidget(lookup(draw, "ZABOR", vodo_zabSource, "ZABOR"), 0, 0);
    hotWaterGroups[2] = draw;
    grid->addWidget(draw, row++, 0, 1, 2);

    // The heaters: the heading belongs to stage 1's group.
    QLabel* heading = caption(page, "П О Д О Г Р Е В А Т Е Л И", 1);
    heading->setAlignment(Qt::AlignCenter);
    grid->addWidget(heading, 0, 3, 1, 1);
    for (int stage = 1; stage <= 2; ++stage) {
        auto* box = new QGroupBox(Utf8(stage == 1 ? "1 ступень" : "2 ступень"), page);
        SetControlTag(box, stage);
        hotWaterGroups[static_cast<std::size_t>(stage - 1)] = box;
        auto* boxGrid = new QGridLayout(box);
        boxGrid->addWidget(caption(box, "тип"), 0, 0);
        boxGrid->addWidget(lookup(box, stageName("TYP_VVP", stage).c_str(), typ_vvpSource, "TYP"), 0, 1);
        heaterNames[static_cast<std::size_t>(stage)] = Track(new DBEdit(box));
        boxGrid->addWidget(caption(box, "обозначение"), 1, 0);
        boxGrid->addWidget(heaterNames[static_cast<std::size_t>(stage)], 1, 1, Qt::AlignLeft);
        boxGrid->addWidget(caption(box, "коэф. загрязнения"), 2, 0);
        boxGrid->addWidget(numberEdit(box, stageName("KOEF_ZAGR", stage).c_str(), 50), 2, 1, Qt::AlignLeft);
        boxGrid->addWidget(caption(box, "коэф. накипеобразования"), 3, 0);
        boxGrid->addWidget(numberEdit(box, stageName("NAKIP", stage).c_str(), 50), 3, 1, Qt::AlignLeft);
        // Each stage group spans four rows of column 3: stage 1 takes rows 1 to 4 and stage 2 rows
        // 5 to 8, under the heading in row 0.
        grid->addWidget(box, 1 + (stage - 1) * 4, 3, 4, 1);
    }
    grid->setColumnMinimumWidth(2, 60);
    grid->setRowStretch(row, 1);

    // The loop runs from stage 0, so it also sets up the heating page's heater-name edit. That is
    // why this page must be built after the heating page.
    for (int stage = 0; stage <= 2; ++stage) {
        DBEdit* name = heaterNames[static_cast<std::size_t>(stage)];
        name->setDataSource(&potSource);
        name->setDataField(stageName("NAME_PDG", stage));
        name->setReadOnly(true);
        name->setFixedWidth(110);
        // The stage is captured by value, so each edit's click opens the heater choice for its own
        // stage.
        connect(name, &DBEdit::clicked, this, Guarded([this, stage] { dbeName_Pdg0Click(stage); }));
    }
}

// The catalogues open one after another, so if one throws, the rest stay closed. LoadData reports
// the failure and carries on.
void TfrmCardPOT::openCatalogues()
{
    for (TableDataSet* catalogue : {&typ_potTable, &typ_builTable, &shema_otTable, &typ_vvpTable, &typ_pr_oTable,
                                    &diam_prTable, &shema_gvTable, &vodo_zabTable})
        catalogue->open();
}

// The steps are: open the consumer record by entity, find the scheme-level record by shape, set
// the limits, open the catalogues, run the rules, then set the labels. Each of the first two
// failures sets ErrorText and returns false. Later failures are only reported.
bool TfrmCardPOT::LoadData(model::DShape* shape, model::DEntity* entity, void*)
{
    if (!entity) {
        ErrorText = kCardSeekFailedText;
        return false;
    }
    // The consumer record is looked up by the entity's id in the entityID column.
    if (!OpenMainRecord(kConsumerTableSuffix, "entityID", std::to_string(entity->entityId())))
        return false;
    try {
        // The scheme-level table is closed before it is renamed and reopened, so it picks up the
        // current scheme's table name on each load.
        oidTable.close();
        oidTable.setTableName(SchemeTableName(kSchemeLevelTableSuffix));
        oidTable.open();
        oidTable.selectTag("shapeID");
        // A null shape fails the same way as a missing scheme record, with the same text.
        if (!shape || !oidTable.findKey(std::to_string(shape->GetShapeID()))) {
            ErrorText = "Карточка не может быть открыта. Общие данные для схемы отсутствуют или повреждены";
            return false;
        }
    } catch (const std::exception& error) {
        ErrorText = error.what();
        return false;
    }

    // Fields are looked up by name on each call. An unknown name would fail inside fieldByName,
    // outside any handler here.
    auto field = [&](const std::string& name) -> Field& { return potTable.fieldByName(name); };
    // The consumer card reads its limits as the numbers the configuration holds: fractions stay.
    ReadLimits({
        FieldLimit::Configured(field("GEO_OTM"), "Gotm"),   FieldLimit::Configured(field("VYSOTA"), "Vys"),
        FieldLimit::Fixed(field("VYSOTA"), 1, 150),         FieldLimit::Fixed(field("VOLUME"), 0, 999.9),
        FieldLimit::Fixed(field("PROC_N_PR"), 0, 120),      FieldLimit::Fixed(field("KOEF_PR_G"), 0.5, 3),
        FieldLimit::Fixed(field("DIAM_SUM_F"), 0, 100),     FieldLimit::Fixed(field("KOEF_INF"), 0, 5),
        FieldLimit::Configured(field("NAGR_OTOPL"), "Tno"), FieldLimit::Configured(field("RASH_OTOPL"), "Rvo"),
        FieldLimit::Configured(field("RASH_MSOR"), "Rvo"),  FieldLimit::Configured(field("POT_OTOPL"), "Pvo"),
        FieldLimit::Fixed(field("KOEF_SMES"), 0, 10),       FieldLimit::Fixed(field("KOL_D_O_F"), 0, 10),
        FieldLimit::Fixed(field("KOL_D_V_F"), 0, 10),       FieldLimit::Fixed(field("KOL_D_G_F"), 0, 10),
        FieldLimit::Fixed(field("DIAM_D_O_F"), 3, 100),     FieldLimit::Fixed(field("DIAM_D_V_F"), 3, 100),
        FieldLimit::Fixed(field("DIAM_D_G_F"), 3, 100),     FieldLimit::Fixed(field("NOM_ELEV_F"), 1, 7),
        FieldLimit::Fixed(field("DIAM_SOP_F"), 3, 50),      FieldLimit::Configured(field("KOEF_ZAGR0"), "Zagr"),
        FieldLimit::Configured(field("NAKIP0"), "Nakip"),   FieldLimit::Fixed(field("DLINA_TR"), 0.5, 999.9),
        FieldLimit::Fixed(field("KOL_RYAD"), 1, 10),        FieldLimit::Fixed(field("KOL_PRIBOR"), 1, 10),
        FieldLimit::Configured(field("TEPL_N_VEN"), "Tnv"), FieldLimit::Configured(field("RASH_VENT"), "Rvv"),
        FieldLimit::Configured(field("POT_VENT"), "Pvv"),   FieldLimit::Configured(field("POT_GVS"), "Pvg"),
        FieldLimit::Configured(field("CIRK_RASH"), "Cirk"),
    });

    // A catalogue that fails to open is reported to the user, but the card still loads.
    try {
        openCatalogues();
    } catch (const std::exception& error) {
        currentUiServices().showError({}, error.what());
    }
    // Every lookup rereads its list after the catalogues open, so the combos show the current
    // catalogue rows.
    for (auto& [name, combo] : lookups)
        combo->reloadList();

    // The heat source is trimmed of blanks first. A field holding only blanks counts as empty and
    // shows the unknown-source text in red.
    std::string source = storage::TrimBlanks(field("IST_T_CO").asString());
    if (!source.empty()) {
        lblIST_T_CO->setText(OemToQString(source));
        // Clearing the style removes any red left over from a previous load of a record with no
        // source.
        lblIST_T_CO->setStyleSheet({});
    } else {
        lblIST_T_CO->setText(Utf8(kConsumerSourceUnknownText));
        lblIST_T_CO->setStyleSheet("color: red");
    }

    // A computed value the record cannot take is shown; the card opens all the same.
    try {
        // The rules run in a fixed order, and the first one that throws skips the rest. The pages
        // then keep whatever state was already set.
        RegulatorRule();
        VentilationRule();
        HotWaterLoad();
        UpdateHeatingPage();
        UpdateHotWaterPage();
    } catch (const std::exception& error) {
        ReportFieldError(nullptr, error);
    }

    // The labels give the names used in messages about field values.
    for (const auto& [name, text] : kDisplayLabels)
        field(name).setDisplayLabel(text);
    for (int stage = 0; stage <= 2; ++stage) {
        // Stage 0 gets no suffix, and stages 1 and 2 get a stage suffix. For example, NGR2 is
        // labelled with the group-count text followed by " - II ступень".
        const std::string suffix = stage == 0 ? "" : stage == 1 ? " - I ступень" : " - II ступень";
        for (const auto& [stem, text] : kHeaterLabels)
            field(stageName(stem, stage)).setDisplayLabel(text + suffix);
    }
    field("ADRESS").Tag = -1;
    // Called directly because loading a record need not go through OnDataChange.
    showComputedTexts();
    return true;
}

void TfrmCardPOT::showComputedTexts()
{
    // No record is open before LoadData succeeds, and a data-change notice may arrive in that
    // state.
    if (!potTable.active())
        return;
    const std::pair<QLabel*, const char*> texts[] = {
        {lblQ_OT_R, "Q_OT_R"}, {lblQ_PRIBOR, "Q_PRIBOR"}, {lblQ_V_R, "Q_V_R"}, {lblQ_GVS_R, "Q_GVS_R"}};
    for (const auto& [label, name] : texts) {
        // The labels are only created by the page builders, and this guard skips any label not yet
        // created.
        if (!label)
            continue;
        Field& field = potTable.fieldByName(name);
        // A null field clears the label rather than showing a formatted empty value.
        label->setText(field.isNull() ? QString() : OemToQString(field.asString()));
    }
}

// Returns true when the card may close.
bool TfrmCardPOT::FormCloseQuery()
{
    const CloseStep step = PostMainDataSet();
    // Posted moves on to the page check. Abandoned lets the card close without it. Any other step
    // keeps the card open.
    if (step != CloseStep::Posted)
        return step == CloseStep::Abandoned;
    // Every page is checked once more against the posted record. Closing is allowed only when
    // CheckCardPages returns false.
    return !CheckCardPages(*PageControl1, potTable.table());
}

} // namespace tevra::cards
