// The generalised consumer card: its fields, layout, loading and the hot-water controls.
#include "editor/cards/obp/CardOBP.h"

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/core/Entity.h"

#include <QGridLayout>

namespace tevra::cards {

namespace {

// Every numeric field of obp, declared as FieldKind::Float in this order.
constexpr const char* kFloatFields[] = {
    "STATUS",    "GEO_OTM",    "PROC_N_PR",  "NAGR_OTOPL", "RASH_OTOPL", "NO_T_N",    "NO_T_POD",
    "NO_T_OBR",  "IG_T_N",     "IG_T_POD",   "IG_T_OBR",   "KT_T_N",     "KT_T_POD",  "KT_T_OBR",
    "MAX_N_GVS", "KOEF_NERAV", "RASH_GVS",   "TEPL_N_VEN", "RASH_VENT",  "VYSOTA",    "POT_OTOPL",
    "CIRK_RASH", "PRIZN_F",    "PRIZN_B",    "PRESS_F",    "PRESS_B",    "PR_NAS_F",  "PR_NAS_B",
    "TEMP_F",    "TEMP_B",     "F_PROC",     "F_PODSOS",   "F_SCKIP",    "B_PROC",    "B_PODSOS",
    "B_SCKIP",   "OPR_CIRK",   "UNLIM_PROC", "OPOR_SYS",   "NEDOS_NAP",  "N_OTOPL",   "R_OTOPL",
    "R_GVS",     "N_VENT",     "R_VENT",     "SUM_RASH",   "KOL_D_OT",   "DIAM_D_OT", "POT_D_OTOP",
};

// The numeric edits in the card's order with their display labels.
constexpr const char* kNumberEdits[][2] = {
    {"GEO_OTM", "Геодезическая отметка"},
    {"PROC_N_PR", "Максимальный допустимый напор"},
    {"POT_OTOPL", "Потери"},
    {"NAGR_OTOPL", "Тепловая нагрузка - Отопление"},
    {"RASH_OTOPL", "Расход сетевой воды - Отопление"},
    {"VYSOTA", "Максимальная высота здания"},
    {"TEPL_N_VEN", "Тепловая нагрузка - Вентиляция"},
    {"RASH_VENT", "Расход сетевой воды - Вентиляция"},
    {"MAX_N_GVS", "Максимальная тепловая нагрузка - ГВС"},
    {"KOEF_NERAV", "Коэффициент пересчета - ГВС"},
    {"RASH_GVS", "Расход сетевой воды - ГВС"},
    {"CIRK_RASH", "Циркуляционный расход - ГВС"},
};

// The label gets a parent, so Qt deletes it along with that parent.
QLabel* label(const char* text, QWidget* parent)
{
    return new QLabel(Utf8(text), parent);
}

} // namespace

// Two tables are used: obp in the scheme database and vodo_zab in the product database. vodo_zab
// only supplies the draw-off list. Fields are declared before any control is built on them.
TfrmCardOBP::TfrmCardOBP(CardHost& host, QWidget* owner) : TfrmCard(host, owner)
{
    setWindowTitle(Utf8("Обобщенный потребитель"));
    BindDataSet(obpTable, CardDatabase::Scheme);
    BindDataSet(vodo_zabTable, CardDatabase::Product);
    vodo_zabTable.setTableName("vodo_zab");
    MainDataSet = &obpTable;
    declareFields();
    buildControls();
}

void TfrmCardOBP::declareFields()
{
    // Both keys are plain string fields, not schema fields.
    obpTable.addField("SHAPEID", FieldKind::String);
    obpTable.addField("ENTITYID", FieldKind::String);
    AddSchemaStringFields(obpTable, kGeneralisedConsumerTableSuffix,
                          {"SCH", "TIP", "NOMER", "NAIM", "SCH1", "TIP1", "NOMER1", "NAIM_ABON", "POLOG_ZADV",
                           "GRFNAIM", "ZABOR", "SHEMA_GVS", "IST_T_CO", "NAME_CTP", "IST_T_GVS"});
    for (const char* name : kFloatFields)
        obpTable.addField(name, FieldKind::Float);
    // The only field read from vodo_zab; it serves as both the key and the shown text of the
    // draw-off list.
    vodo_zabTable.addField("ZABOR", FieldKind::String);

    // A hot-water load or flow typed or written enables the hot-water controls.
    for (const char* name : {"MAX_N_GVS", "RASH_GVS"})
        obpTable.fieldByName(name).OnChange = [this](Field&) { obpTableMAX_N_GVSChange(); };
}

// Every numeric edit is registered in numberEdits under its field name, which is how the layout
// and the enabling code find it. Making a second edit for the same field would replace the map
// entry.
DBEdit* TfrmCardOBP::numberEdit(const char* field)
{
    auto* edit = Track(new DBEdit(this));
    edit->setDataSource(&obpSource);
    edit->setDataField(field);
    edit->setFixedWidth(80);
    connect(edit, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
    numberEdits[field] = edit;
    return edit;
}

void TfrmCardOBP::buildControls()
{
    // Controls are made in the card's order, which the close check follows.
    DBEdit2 = Track(new DBEdit(this));
    DBEdit2->setDataSource(&obpSource);
    DBEdit2->setDataField("NAIM");
    DBEdit2->setFixedWidth(110);
    ConnectNameEdit(DBEdit2);
    numberEdit("GEO_OTM");
    DBEdit3 = Track(new DBEdit(this));
    DBEdit3->setDataSource(&obpSource);
    DBEdit3->setDataField("GRFNAIM");
    // GRFNAIM is only shown: the edit is read-only and disabled.
    DBEdit3->setReadOnly(true);
    DBEdit3->setEnabled(false);
    DBEdit3->setFixedWidth(80);
    DBComboBox1 = Track(new DBComboBox(this));
    // Item order is taken as it stands; the combo writes the chosen text to POLOG_ZADV.
    DBComboBox1->setItems({Utf8("Открыта"), Utf8("Закрыта")});
    DBComboBox1->setDataSource(&obpSource);
    DBComboBox1->setDataField("POLOG_ZADV");
    // The rest of kNumberEdits is made in table order. GEO_OTM is skipped because a second
    // numberEdit call would overwrite its map entry.
    for (const auto& [name, caption] : kNumberEdits)
        if (std::string(name) != "GEO_OTM")
            numberEdit(name); // made above, in its place of the order
    DBEdit15 = Track(new DBEdit(this));
    DBEdit15->setDataSource(&obpSource);
    DBEdit15->setDataField("NAIM_ABON");
    DBEdit15->setFixedWidth(240);
    cmbSHEMA_GVS = Track(new DBComboBox(this));
    // cmbSHEMA_GVSChange compares against item 0 as the open scheme and item 1 as the closed one,
    // so reordering these items reverses the enabling.
    cmbSHEMA_GVS->setItems({Utf8("Открытая"), Utf8("Закрытая")});
    cmbSHEMA_GVS->setDataSource(&obpSource);
    cmbSHEMA_GVS->setDataField("SHEMA_GVS");
    connect(cmbSHEMA_GVS, &QComboBox::currentTextChanged, this, [this] { cmbSHEMA_GVSChange(); });
    // The list shows vodo_zab's ZABOR values and writes the chosen one into obp's ZABOR. The list
    // is filled only in LoadData, after vodo_zab opens.
    cmbZabor = Track(new DBLookupList(this));
    cmbZabor->setKeyField("ZABOR");
    cmbZabor->setListField("ZABOR");
    cmbZabor->setListSource(&vodo_zabSource);
    cmbZabor->setDataSource(&obpSource);
    cmbZabor->setDataField("ZABOR");
    cmbZabor->setFixedSize(80, 58);

    // Its text and colour are set in LoadData from IST_T_CO.
    lblIST_T_CO = new QLabel(this);
    // These captions are members so the enabling code can switch each one together with its
    // control.
    lblShema_GvsCaption = label("Схема подключения", this);
    lblKoef_NeravCaption = label("Коэффициент пересчета", this);
    lblRash_GVSCaption = label("Расход воды, т/ч", this);
    lblCirk_RashCaption = label("Циркуляционный расход, %", this);
    lblZaborCaption = label("Водоразбор", this);

    // Left: the object, its source and chart, the heating; right: ventilation and hot water.
    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(4);
    grid->setHorizontalSpacing(8);
    // Reparents the widget to the content before adding it to the grid; the default alignment is
    // left.
    auto place = [&](QWidget* widget, int row, int column, Qt::Alignment align = Qt::AlignLeft) {
        widget->setParent(content);
        grid->addWidget(widget, row, column, align);
    };
    int row = 0;
    place(label(kObjectNameCaption, content), row, 0);
    place(DBEdit2, row++, 1);
    place(label("Обобщенный потребитель", content), row, 0);
    place(DBEdit15, row++, 1);
    grid->setColumnMinimumWidth(1, 240);
    place(label("Источник теплоты", content), row, 0);
    place(lblIST_T_CO, row++, 1);
    place(label("Температурный график", content), row, 0);
    place(DBEdit3, row++, 1);
    place(label("Геодезическая отметка, м", content), row, 0);
    place(numberEdits["GEO_OTM"], row++, 1);
    place(label("Положение задвижки", content), row, 0);
    place(DBComboBox1, row++, 1);
    place(label("Макс. допустимый напор, м", content), row, 0);
    place(numberEdits["PROC_N_PR"], row++, 1);
    place(label("О Т О П Л Е Н И Е :", content), row++, 0);
    place(label("Тепловая нагрузка, Гкал/ч", content), row, 0);
    place(numberEdits["NAGR_OTOPL"], row++, 1);
    place(label("Расход, т/ч", content), row, 0);
    place(numberEdits["RASH_OTOPL"], row++, 1);
    place(label("Потери, м", content), row, 0);
    place(numberEdits["POT_OTOPL"], row++, 1);
    place(label("Макс. высота здания, м", content), row, 0);
    place(numberEdits["VYSOTA"], row++, 1);

    // The right block starts again at row 0 in columns 3 and 4, with column 2 as a spacer at least
    // 16 pixels wide.
    row = 0;
    place(label("В Е Н Т И Л Я Ц И Я :", content), row++, 3);
    place(label("Тепловая нагрузка, Гкал/ч", content), row, 3);
    place(numberEdits["TEPL_N_VEN"], row++, 4);
    place(label("Расход воды, т/ч", content), row, 3);
    place(numberEdits["RASH_VENT"], row++, 4);
    place(label("Г В С :", content), row++, 3);
    place(lblShema_GvsCaption, row, 3);
    place(cmbSHEMA_GVS, row++, 4);
    place(label("Максимальная тепловая\nнагрузка, Гкал/ч", content), row, 3);
    place(numberEdits["MAX_N_GVS"], row++, 4);
    place(lblKoef_NeravCaption, row, 3);
    place(numberEdits["KOEF_NERAV"], row++, 4);
    place(lblRash_GVSCaption, row, 3);
    place(numberEdits["RASH_GVS"], row++, 4);
    place(lblCirk_RashCaption, row, 3);
    place(numberEdits["CIRK_RASH"], row++, 4);
    // Top alignment keeps the caption level with the top of the 58-pixel-tall list.
    place(lblZaborCaption, row, 3, Qt::AlignLeft | Qt::AlignTop);
    place(cmbZabor, row++, 4);
    grid->setColumnMinimumWidth(2, 16);
    content->adjustSize();

    // The form fits its frame: 12 pixels below it, the frame's margin on either side.
    FitFrame = false;
    // Worked example: content of 600x400 gives a frame of 608x408 at (10,10) and a form of
    // 628x430.
    bvlFrame->setGeometry(10, 10, content->width() + 8, content->height() + 8);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);
}

bool TfrmCardOBP::LoadData(model::DShape*, model::DEntity* entity, void*)
{
    // Without an entity there is no record to look up, so the card reports the seek failure.
    if (!entity) {
        ErrorText = kCardSeekFailedText;
        return false;
    }
    if (!OpenMainRecord(kGeneralisedConsumerTableSuffix, "entityID", std::to_string(entity->entityId())))
        return false;

    auto field = [&](const char* name) -> Field& { return obpTable.fieldByName(name); };
    // All limits come from configuration keys except the maximum head, which is fixed at 0 to 120.
    ReadLimits({
        FieldLimit::Configured(field("GEO_OTM"), "Gotm"),
        FieldLimit::Fixed(field("PROC_N_PR"), 0, 120),
        FieldLimit::Configured(field("POT_OTOPL"), "Pvo"),
        FieldLimit::Configured(field("NAGR_OTOPL"), "Tno"),
        FieldLimit::Configured(field("RASH_OTOPL"), "Rvo"),
        FieldLimit::Configured(field("VYSOTA"), "Vys"),
        FieldLimit::Configured(field("TEPL_N_VEN"), "Tnv"),
        FieldLimit::Configured(field("RASH_VENT"), "Rvv"),
        FieldLimit::Configured(field("KOEF_NERAV"), "K_Ner"),
        FieldLimit::Configured(field("RASH_GVS"), "Rvg"),
        FieldLimit::Configured(field("CIRK_RASH"), "Cirk"),
        FieldLimit::Configured(field("MAX_N_GVS"), "Tnmg"),
    });
    // The scheme handler runs first, and the load handler then calls it again with hotWaterKnown_
    // set, so the second call decides. Example: a closed scheme with MAX_N_GVS 5 enables the
    // scheme combo and the factor, while circulation and draw-off stay off.
    cmbSHEMA_GVSChange();
    obpTableMAX_N_GVSChange();

    std::string source = field("IST_T_CO").asString();
    // Only leading spaces are removed. An all-space value gives npos, and erase then clears the
    // string, so it shows as unknown in red.
    source.erase(0, source.find_first_not_of(' '));
    if (!source.empty()) {
        lblIST_T_CO->setText(OemToQString(source));
        lblIST_T_CO->setStyleSheet({});
    } else {
        lblIST_T_CO->setText(Utf8(kSourceUnknownText));
        lblIST_T_CO->setStyleSheet("color: red");
    }

    // A failed open is reported but does not stop the load; the list is reloaded either way.
    try {
        vodo_zabTable.open();
    } catch (const std::exception& error) {
        currentUiServices().showError({}, error.what());
    }
    cmbZabor->reloadList();

    // Display labels are set after the record opens, from the same table that orders the edits.
    for (const auto& [name, caption] : kNumberEdits)
        field(name).setDisplayLabel(caption);
    field("GRFNAIM").setDisplayLabel("Температурный график");
    field("POLOG_ZADV").setDisplayLabel("Положение задвижки");
    field("SHEMA_GVS").setDisplayLabel("Схема подключения ГВС");
    field("ZABOR").setDisplayLabel("Водоразбор");
    field("NAIM_ABON").Tag = -1;
    return true;
}

void TfrmCardOBP::cmbSHEMA_GVSChange()
{
    // Circulation and draw-off belong to an open system; each caption goes with its control.
    // Once the load is known they need it too, and only a closed system (not one still to be
    // chosen) takes them away.
    const QString scheme = cmbSHEMA_GVS->currentText().trimmed();
    // Before any load is known, only an exact match with the open item enables these controls.
    // After that, a positive load with any scheme but the closed item enables them; for example,
    // an empty scheme with RASH_GVS 3 gives enabled.
    bool enabled = scheme == cmbSHEMA_GVS->itemText(0).trimmed();
    if (hotWaterKnown_)
        enabled = hotWaterLoaded() && scheme != cmbSHEMA_GVS->itemText(1).trimmed();
    for (QWidget* control :
         std::initializer_list<QWidget*>{numberEdits["CIRK_RASH"], cmbZabor, lblCirk_RashCaption, lblZaborCaption})
        control->setEnabled(enabled);
}

bool TfrmCardOBP::hotWaterLoaded()
{
    // Zero or negative values do not count, and either field alone is enough.
    return obpTable.fieldByName("MAX_N_GVS").asFloat() > 0 || obpTable.fieldByName("RASH_GVS").asFloat() > 0;
}

void TfrmCardOBP::obpTableMAX_N_GVSChange()
{
    // The flag is never cleared, so from here on cmbSHEMA_GVSChange also needs the load.
    hotWaterKnown_ = true;
    bool on = hotWaterLoaded();
    for (QWidget* control : std::initializer_list<QWidget*>{cmbSHEMA_GVS, numberEdits["KOEF_NERAV"],
                                                            lblShema_GvsCaption, lblKoef_NeravCaption})
        control->setEnabled(on);
    // Circulation and draw-off need the load and an open system: a closed one keeps them off
    // also when the load switches the hot-water controls on.
    cmbSHEMA_GVSChange();
}

} // namespace tevra::cards
