// The heat source card: its fields, the two panels, the pump groups, the pickers and the close
// checks.
#include "editor/cards/pos/CardPos.h"

#include "editor/cards/base/CardChoice.h"
#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/graph/GraphPickers.h"
#include "editor/cards/routines/PumpGroups.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/core/Entity.h"
#include "tevra/dbf/record_scan.h"

#include <QGridLayout>

#include <algorithm>

namespace tevra::cards {

namespace {

constexpr const char* kCaption = "Источник теплоты  ";

// The record's fields the card shows nowhere but declares, the engine's outputs among them.
constexpr const char* kOtherFloatFields[] = {
    "STATUS",     "SCH",        "TIP",        "NOMER",      "PRIZN_F",    "PRIZN_B",    "PRESS_F",    "PRESS_B",
    "TEMP_F",     "TEMP_B",     "RASH_WATER", "SUM_RASH_1", "FACT_NAP_1", "SUM_RASH_2", "FACT_NAP_2", "SUM_RASH_3",
    "FACT_NAP_3", "PR_NAS_F",   "PR_NAS_B",   "F_PROC",     "F_PODSOS",   "F_SCKIP",    "B_PROC",     "B_PODSOS",
    "B_SCKIP",    "TEPL_MOCSN", "MODE_1",     "MODE_2",     "MODE_3",     "SUM_RASH",
};

// The chart's nine values: the record's field and the chart catalogue's field.
constexpr std::pair<const char*, const char*> kChartValues[] = {
    {"No_T_N", "T_Nach_Ot"}, {"No_T_Pod", "T_Pod_Nach"}, {"No_T_Obr", "T_Obr_Nach"},
    {"Ig_T_N", "T_Izl_Gr"},  {"Ig_T_Pod", "T_Pod_Izl"},  {"Ig_T_Obr", "T_Obr_Izl"},
    {"Kt_T_N", "T_Ras_Ot"},  {"Kt_T_Pod", "T_Pod_Ras"},  {"Kt_T_Obr", "T_Obr_Ras"},
};

QLabel* label(const char* text, QWidget* parent)
{
    return new QLabel(Utf8(text), parent);
}

// Cuts blanks at both ends; text of blanks only, or empty text, gives the empty string, e.g. "  ab
// " gives "ab".
std::string trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

// Fields are declared before controls are built, so every control can bind to a declared field.
// The two openers are members: a null opener skips the picker, and the click still takes whatever
// the choice holds.
TfrmCardPOS::TfrmCardPOS(CardHost& host, QWidget* owner) : TfrmCard(host, owner), PumpGroupRows(3)
{
    setWindowTitle(Utf8(kCaption));
    BindDataSet(posTable, CardDatabase::Scheme);
    MainDataSet = &posTable;
    declareFields();
    buildControls();
    OpenChartPicker = [](TfrmCardPOS& card, DCardChoiceParams& choice) { OpenPickerCard<TfrmGraphT>(card, choice); };
    OpenPumpPicker = [](TfrmCardPOS& card, DCardChoiceParams& choice) { OpenPickerCard<TfrmGraphN>(card, choice); };
}

void TfrmCardPOS::declareFields()
{
    posTable.addField("SHAPEID", FieldKind::String);
    posTable.addField("ENTITYID", FieldKind::String);
    // NAIM is declared through the scheme helper with the source table's suffix.
    AddSchemaStringFields(posTable, kSourceTableSuffix, {"NAIM"});
    posTable.addField("TIP2", FieldKind::String);
    posTable.addField("NOMER2", FieldKind::String);
    posTable.addField("PRIZN_IST", FieldKind::String);
    posTable.addField("GEO_OTM", FieldKind::Float);
    posTable.addField("GRFNAIM", FieldKind::String);
    posTable.addField("T_WATER", FieldKind::Float);
    posTable.addField("SP_INF", FieldKind::String);
    posTable.addField("PRESS_OUT", FieldKind::Float);
    posTable.addField("PRESS_IN", FieldKind::Float);
    posTable.addField("RASH_NOMIN", FieldKind::Float);
    posTable.addField("POT_NOMIN", FieldKind::Float);
    // The pump groups are numbered 1 to 3, matching the three rows of PumpGroupRows and of the
    // detailed panel.
    for (int group = 1; group <= 3; ++group)
        DeclarePumpGroupFields(posTable, group, nullptr);
    for (const auto& [field, chartField] : kChartValues)
        posTable.addField(field, FieldKind::Float);
    // These fields must exist in the data set even though no control shows them.
    for (const char* name : kOtherFloatFields)
        posTable.addField(name, FieldKind::Float);
}

// Every edit is tracked by the card and bound to the source record; leaving it runs the card's
// field-exit handling.
DBEdit* TfrmCardPOS::edit(const char* field, QWidget* parent, int width)
{
    auto* control = Track(new DBEdit(parent));
    control->setDataSource(&posSource);
    control->setDataField(field);
    control->setFixedWidth(width);
    connect(control, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
    return control;
}

void TfrmCardPOS::buildControls()
{
    // The common part inside the frame.
    auto* common = new QWidget(this);
    auto* grid = new QGridLayout(common);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Appends a caption and its control at the current row and moves down one row; row is captured
    // by reference.
    auto line = [&](const char* caption, QWidget* control) {
        grid->addWidget(label(caption, common), row, 0);
        grid->addWidget(control, row, 1, Qt::AlignLeft);
        ++row;
    };

    cmbPrizn_Ist = Track(new DBComboBox(common));
    // The close check compares the stored PRIZN_IST with kMainSourceItem, so that item's text is
    // what marks the main source.
    cmbPrizn_Ist->setItems({Utf8(kMainSourceItem), Utf8("Допол.")});
    cmbPrizn_Ist->setDataSource(&posSource);
    cmbPrizn_Ist->setDataField("PRIZN_IST");
    dbeGeo_Otm = edit("GEO_OTM", common);
    DBEdit3 = edit("GRFNAIM", common);
    // The chart name is not typed: a click opens the chart picker, which also fills the nine chart
    // values.
    DBEdit3->setReadOnly(true);
    connect(DBEdit3, &DBEdit::clicked, this, [this] { DBEdit3Click(); });
    DBEdit4 = edit("T_WATER", common);
    cmbSP_INF = Track(new DBComboBox(common));
    // Item 1, kDetailedItem, is the text cmbSP_INFChange compares against to show the detailed
    // panel.
    cmbSP_INF->setItems({Utf8("Упрощ."), Utf8(kDetailedItem)});
    cmbSP_INF->setDataSource(&posSource);
    cmbSP_INF->setDataField("SP_INF");
    // Each change of the way the data is given switches between the simplified and the detailed
    // panel.
    connect(cmbSP_INF, &QComboBox::currentTextChanged, this, [this] { cmbSP_INFChange(); });

    // The simplified panel.
    pnlLITE = new QWidget(this);
    auto* lite = new QGridLayout(pnlLITE);
    lite->setContentsMargins(10, 4, 10, 4);
    lite->addWidget(label("УПРОЩЕННЫЙ:", pnlLITE), 0, 0, 1, 2);
    DBEdit6 = edit("PRESS_OUT", pnlLITE);
    DBEdit7 = edit("PRESS_IN", pnlLITE);
    lite->addWidget(label("Избыточное давление на выходе, м", pnlLITE), 1, 0);
    lite->addWidget(DBEdit6, 1, 1, Qt::AlignLeft);
    lite->addWidget(label("Избыточное давление на входе, м", pnlLITE), 2, 0);
    lite->addWidget(DBEdit7, 2, 1, Qt::AlignLeft);

    // The detailed panel: a row per pump group, then the nominal flow and its loss.
    pnlDetailed = new QWidget(this);
    auto* detail = new QGridLayout(pnlDetailed);
    detail->setContentsMargins(10, 4, 10, 4);
    detail->setVerticalSpacing(4);
    detail->addWidget(label("ДЕТАЛЬНЫЙ:", pnlDetailed), 0, 0, 1, 2);
    detail->addWidget(label("НАСОСЫ", pnlDetailed), 1, 0);
    detail->addWidget(label("Количество", pnlDetailed), 1, 2, 1, 2, Qt::AlignHCenter);
    detail->addWidget(label("Марка", pnlDetailed), 2, 1);
    detail->addWidget(label("установленных", pnlDetailed), 2, 2);
    detail->addWidget(label("работающих", pnlDetailed), 2, 3);
    // The names first, then the counts: the order of the close check and of the Tab key.
    const EditMaker groupEdit = [this](const std::string& field, int width, QWidget* parent) {
        return edit(field.c_str(), parent, width);
    };
    for (int index = 0; index < 3; ++index) {
        int group = index + 1;
        addGroupCaption(group, group, pnlDetailed);
        // The pump name edit opens the pump picker with its group number.
        addPumpName(group, pnlDetailed, groupEdit, [this](int picked) { DBEdit1Click(picked); });
        detail->addWidget(groupCaptions[index], 3 + index, 0);
        detail->addWidget(pumpNames[index], 3 + index, 1);
    }
    // The count edits are made only after all three names, because the order of creation sets the
    // Tab order and the order of the close check.
    for (int index = 0; index < 3; ++index) {
        int group = index + 1;
        addInstalledCount(group, pnlDetailed, groupEdit);
        addRunningCount(group, pnlDetailed, groupEdit);
        detail->addWidget(installedEdits[index], 3 + index, 2);
        detail->addWidget(runningEdits[index], 3 + index, 3);
    }
    DBEdit15 = edit("RASH_NOMIN", pnlDetailed);
    DBEdit16 = edit("POT_NOMIN", pnlDetailed);
    detail->addWidget(label("Номинальный расход, т/ч", pnlDetailed), 6, 0, 1, 3);
    detail->addWidget(DBEdit15, 6, 3);
    detail->addWidget(label("Потери при номинальном расходе, м", pnlDetailed), 7, 0, 1, 3);
    detail->addWidget(DBEdit16, 7, 3);

    // The name edit is made last, so it comes last in the close check's order, though it is placed
    // at the top of the form.
    DBEdit2 = edit("NAIM", common, 110);
    ConnectNameEdit(DBEdit2);

    // The name first on the form, though last in the close check's order.
    row = 0;
    grid->addWidget(label(kObjectNameCaption, common), row, 0);
    grid->addWidget(DBEdit2, row++, 1, Qt::AlignLeft);
    line("Признак источника", cmbPrizn_Ist);
    line("Геодезическая отметка, м", dbeGeo_Otm);
    line("Температурный график", DBEdit3);
    line("Температура подпиточной воды, С", DBEdit4);
    line("Способ задания информации", cmbSP_INF);
    common->adjustSize();
    pnlLITE->adjustSize();
    pnlDetailed->adjustSize();

    // The creation handler: the frame holds the common part, the panels lie below it, and the
    // group controls wait for a loaded installed count.
    FitFrame = false;
    int width = std::max({common->width(), pnlLITE->width(), pnlDetailed->width()}) + 8;
    bvlFrame->setGeometry(10, 10, width, common->height() + 8);
    common->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedWidth(2 * bvlFrame->x() + width);
    // Each group's controls follow its installed count, which is only known once a record is
    // loaded.
    for (int group = 1; group <= 3; ++group)
        followInstalledCount(group);
    // Until a record is loaded the simplified panel is shown.
    SetLayout(false);
}

bool TfrmCardPOS::LoadData(model::DShape*, model::DEntity* entity, void*)
{
    if (!entity) {
        // Without an entity there is no key to look up, so the card reports that its record was
        // not found.
        ErrorText = kCardSeekFailedText;
        return false;
    }
    if (!OpenMainRecord(kSourceTableSuffix, "entityID", std::to_string(entity->entityId())))
        return false;
    // Run after the record is opened, so the panel shown matches the loaded SP_INF.
    cmbSP_INFChange();

    auto field = [&](const char* name) -> Field& { return posTable.fieldByName(name); };
    // Each limit is read from the configuration entry named beside its field.
    ReadLimits({
        FieldLimit::Configured(field("GEO_OTM"), "Gotm"),
        FieldLimit::Configured(field("T_WATER"), "TPvt"),
        FieldLimit::Configured(field("RASH_NOMIN"), "R_Nom"),
        FieldLimit::Configured(field("POT_NOMIN"), "P_Nom"),
        FieldLimit::Configured(field("PRESS_OUT"), "PVyh"),
        FieldLimit::Configured(field("PRESS_IN"), "PVyh1"),
    });
    for (int group = 1; group <= 3; ++group)
        PreparePumpGroupFields(posTable, group);

    // The display labels are the field names the card's messages show.
    field("PRIZN_IST").setDisplayLabel("Признак источника");
    field("GEO_OTM").setDisplayLabel("Геодезическая отметка");
    field("GRFNAIM").setDisplayLabel("Температурный график");
    field("T_WATER").setDisplayLabel("Температура подпиточной воды");
    field("SP_INF").setDisplayLabel("Способ задания информации");
    field("PRESS_OUT").setDisplayLabel("Избыточное давление на выходе");
    field("PRESS_IN").setDisplayLabel("Избыточное давление на входе");
    field("RASH_NOMIN").setDisplayLabel("Номинальный расход");
    field("POT_NOMIN").setDisplayLabel("Потери при номинальном расходе");
    return true;
}

// Both panels are placed in the same spot just below the frame and only one is visible. With a
// frame at y 10 and 200 high, the panels start at 218, and the client height is that top plus the
// visible panel's height plus 8.
void TfrmCardPOS::SetLayout(bool detailed)
{
    pnlLITE->setVisible(!detailed);
    pnlDetailed->setVisible(detailed);
    int top = bvlFrame->y() + bvlFrame->height() + 8;
    pnlLITE->move(bvlFrame->x(), top);
    pnlDetailed->move(bvlFrame->x(), top);
    QWidget* visible = detailed ? pnlDetailed : pnlLITE;
    SetClientHeightCentred(detailed ? -1 : 1, top + visible->height() + 8);
}

void TfrmCardPOS::cmbSP_INFChange()
{
    // Blanks are trimmed from the current text before it is compared with item 1, the detailed
    // item.
    SetLayout(cmbSP_INF->currentText().trimmed() == cmbSP_INF->itemText(1));
}

void TfrmCardPOS::DBEdit3Click()
{
    chartChoice.TableAlias = SchemeTableName(kSourceTableSuffix);
    chartChoice.DataField = "GRFNAIM";
    // Chosen is reset so a choice from an earlier click is not taken again.
    chartChoice.Chosen = false;
    if (OpenChartPicker)
        OpenChartPicker(*this, chartChoice);
    TakeChosenChart(chartChoice);
}

void TfrmCardPOS::TakeChosenChart(DCardChoiceParams& choice)
{
    // Each of the nine chart values is copied from the chosen chart record's field into the
    // record's own field of the pair.
    TakeChosenRecord(posTable, choice, [this](const storage::DRecord& chart) {
        for (const auto& [field, chartField] : kChartValues)
            RestoreFieldFromRecord(posTable, chart, {field, chartField});
    });
}

void TfrmCardPOS::DBEdit1Click(int group)
{
    // The pump choice is set up for this group on the source table before the picker opens.
    preparePumpChoice(SchemeTableName(kSourceTableSuffix), group);
    if (OpenPumpPicker)
        OpenPumpPicker(*this, pumpChoice);
    TakeChosenPump(pumpChoice, group);
}

void TfrmCardPOS::TakeChosenPump(DCardChoiceParams& choice, int group)
{
    takeChosenPump(posTable, choice, group);
}

bool TfrmCardPOS::mainSourceExists()
{
    // Only live records count: a deleted main source no longer feeds the network. The card's
    // own record does not count either. The records are read a block at a time, and the table's
    // position, the card's record, stays where it is.
    dbf::Table* table = posTable.table();
    // A table without PRIZN_IST cannot hold a main source.
    const int prizn = table->field_index("PRIZN_IST");
    if (prizn < 0)
        return false;
    // The record the card is on, remembered so the scan can skip it.
    const std::int64_t own = table->record_number();
    // The stored text is in the OEM code page, so the main source item is converted to it before
    // comparing.
    const std::string main = QStringToOem(Utf8(kMainSourceItem));
    for (dbf::RecordScan scan(*table); scan.record(); scan.next()) {
        const dbf::Record& record = *scan.record();
        // Blanks around the stored value are trimmed before it is compared with the main source
        // item.
        if (record.record_number() != own && !record.deleted() && trimmed(std::string(record.field(prizn))) == main)
            return true;
    }
    return false;
}

bool TfrmCardPOS::CheckCardRecord()
{
    // Fields are read as numbers through the card's data set.
    auto value = [&](const std::string& name) { return posTable.fieldByName(name).asFloat(); };
    // A source that is not the main one needs another live main source in the table; without one
    // the card does not close.
    if (trimmed(posTable.fieldByName("PRIZN_IST").asString()) != QStringToOem(Utf8(kMainSourceItem)) &&
        !mainSourceExists()) {
        currentUiServices().showError({}, kNoMainSourceText);
        return false;
    }
    // In the simplified mode only the pressures are checked: the outlet pressure must be strictly
    // above the inlet, so equal pressures fail, and the pump checks are skipped.
    if (trimmed(posTable.fieldByName("SP_INF").asString()) != QStringToOem(Utf8(kDetailedItem))) {
        if (value("Press_Out") > value("Press_In"))
            return true;
        currentUiServices().showError({}, kBadPressureRatioText);
        return false;
    }
    bool complete = true;
    // Every group is checked even after one fails, so each group's messages are shown;
    // CheckPumpGroup returning true marks a failed group.
    for (const char* group : {"1", "2", "3"})
        if (CheckPumpGroup(posTable, group))
            complete = false;
    // All groups with no running pump, or all with no installed pump, both fail, e.g. X1_Kol 2
    // with every running count 0.
    bool noneRunning = value("X1_Kol_R") == 0 && value("X2_Kol_R") == 0 && value("X3_Kol_R") == 0;
    bool noneInstalled = value("X1_Kol") == 0 && value("X2_Kol") == 0 && value("X3_Kol") == 0;
    if (noneRunning || noneInstalled) {
        currentUiServices().showError({}, kNoRunningPumpText);
        complete = false;
    }
    // A loss at nominal flow is refused when the nominal flow is zero.
    if (value("Rash_Nomin") == 0 && value("Pot_Nomin") != 0) {
        currentUiServices().showError({}, kBadLossRatioText);
        complete = false;
    }
    return complete;
}

} // namespace tevra::cards
