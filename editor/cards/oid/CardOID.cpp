// The common-data card: its fields, layout, loading and limits.
#include "editor/cards/oid/CardOID.h"

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/document/Shape.h"

#include <QGridLayout>
#include <QLabel>

namespace tevra::cards {

namespace {

// The engine's fields of the record, which the card shows nowhere but a table must have.
constexpr const char* kEngineFields[] = {
    "K_KAM_TK",   "K_KAM_POS", "K_KAM_PK",   "K_KAM_POT",  "K_KAM_CTP", "K_KAM_ZDV", "K_KAM_NAS",  "K_KAM_KRD",
    "K_KAM_OBP",  "K_UCH_F",   "K_UCH_B",    "K_ZDV_F",    "K_ZDV_B",   "O_ARTSET",  "O_KAM_TK",   "O_KAM_POS",
    "O_KAM_PK",   "O_KAM_POT", "O_KAM_CTP",  "O_KAM_ZDV",  "O_KAM_NAS", "O_KAM_KRD", "O_KAM_OBP",  "O_KOL_U_F",
    "O_KOL_U_B",  "O_KOL_Z_F", "O_KOL_Z_B",  "MODE_NAS",   "MODE_RD",   "MODE_OPR",  "MODE_UNLIM", "MODE_OPOR",
    "MODE_PROCH", "MODE_PODS", "MODE_SCKIP", "MODE_NEDOS",
};

// The edited numbers in the card's order, with their display labels.
struct NumberField {
    const char* name;
    const char* label;
};
// declareFields adds the number fields in this order, and LoadData gives them these labels, which
// the close check shows as captions. PROC_NORM is in the list but gets no numeric edit, because
// dblProc_Norm edits it.
constexpr NumberField kNumberFields[] = {
    {"T_NV", "Текущая температура наружного воздуха"},
    {"R_T_NV", "Расченая для отопления температура наружного воздуха"},
    {"R_S_T_NV", "Расчетная  среднегодовая температура наружного воздуха"},
    {"RAZN_T_W_G", "Текущая  температура  грунта"},
    {"R_S_T_G", "Расчетная  среднегодовая температура  грунта"},
    {"R_T_GVS", "Расчетная  температура  ГВС"},
    {"R_T_HV", "Расчетная  температура  ХВ"},
    {"R_T_W_A_P", "Расч. среднегод. температура в подающем  трубопроводе"},
    {"R_T_W_A_O", "Расч. среднегод. температура в обратном трубопроводе"},
    {"D_MIN_SOP", "Миним. допустимое сопло элеватора"},
    {"D_MIN_DIAF", "Миним. допустимый диаметр шайбы"},
    {"ABS_SHER", "Абсолютная шероховатость новых труб"},
    {"DZ_STYKA", "Коэффициент местного сопротивления стыка"},
    {"GOD_RAC", "Год расчета"},
    {"PROC_NORM", "Макс. допустимый напор в трубопроводах"},
};

// Captions are parented to the content widget. The indent of 16 sets sub-items under a
// caption-only heading row.
QLabel* label(const char* text, QWidget* parent, bool indented = false)
{
    auto* shown = new QLabel(Utf8(text), parent);
    if (indented)
        shown->setIndent(16);
    return shown;
}

} // namespace

// The oid record comes from the scheme's database, while the mode and pressure lists come from the
// product's. oidTable is the main data set that LoadData opens on the scheme's record. The fields
// are declared before the controls that bind to them are built.
TfrmCardOID::TfrmCardOID(CardHost& host, QWidget* owner) : TfrmCard(host, owner)
{
    setWindowTitle(Utf8("Общие данные"));
    BindDataSet(oidTable, CardDatabase::Scheme);
    BindDataSet(rezimTable, CardDatabase::Product);
    BindDataSet(pressureTable, CardDatabase::Product);
    rezimTable.setTableName("rezim");
    pressureTable.setTableName("pressure");
    MainDataSet = &oidTable;
    declareFields();
    buildControls();
}

void TfrmCardOID::declareFields()
{
    // Each declared field must exist in the stored table. A table lacking one, such as REZIM,
    // fails to open with a message naming the field, and no card is shown.
    AddSchemaStringFields(oidTable, kSchemeLevelTableSuffix, {"SHAPEID", "REZIM", "SPOS_RAS", "PODBOR_EL"});
    for (const NumberField& number : kNumberFields)
        oidTable.addField(number.name, FieldKind::Float);
    AddSchemaStringFields(oidTable, kSchemeLevelTableSuffix, {"DOP_INF"});
    for (const char* name : kEngineFields)
        oidTable.addField(name, FieldKind::Float);
    AddSchemaStringFields(rezimTable, "rezim", {"REZIM"});
    // PRESSURE is the key dblProc_Norm offers; the chosen value is stored in PROC_NORM.
    pressureTable.addField("PRESSURE", FieldKind::Float);
}

// Each edit is registered in numberEdits by field name, so the layout and the tests can find it.
// Leaving the edit runs CardFieldExit.
DBEdit* TfrmCardOID::numberEdit(const char* field)
{
    auto* edit = new DBEdit(this);
    edit->setDataSource(&oidSource);
    edit->setDataField(field);
    edit->setFixedWidth(80);
    edit->setAlignment(Qt::AlignRight);
    connect(edit, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
    numberEdits[field] = edit;
    return edit;
}

void TfrmCardOID::buildControls()
{
    // Controls are made (and tracked) in the card's order, which the close check follows.
    dblRezim = Track(new DBLookupList(this));
    // The key and list fields are both REZIM, so the text shown in the list is the text stored in
    // the oid record.
    dblRezim->setKeyField("REZIM");
    dblRezim->setListField("REZIM");
    dblRezim->setListSource(&rezimSource);
    dblRezim->setDataSource(&oidSource);
    dblRezim->setDataField("REZIM");
    dblRezim->setFixedSize(150, 58);

    dbcSpos_Ras = Track(new DBComboBox(this));
    // The chosen item's text is what is stored, so item 0 writes "Да".
    dbcSpos_Ras->setItems({Utf8("Да"), Utf8("Нет")});
    dbcSpos_Ras->setDataSource(&oidSource);
    dbcSpos_Ras->setDataField("SPOS_RAS");

    dbcPodbor_El = Track(new DBComboBox(this));
    dbcPodbor_El->setItems({Utf8("Оптимальный"), Utf8("Распол.перепад")});
    dbcPodbor_El->setDataSource(&oidSource);
    dbcPodbor_El->setDataField("PODBOR_EL");

    // These are all the numbers except PROC_NORM. Tracked here, they are checked after the three
    // choices and before DOP_INF and PROC_NORM.
    for (const char* field : {"T_NV", "R_T_NV", "R_S_T_NV", "RAZN_T_W_G", "R_S_T_G", "R_T_GVS", "R_T_HV", "R_T_W_A_P",
                              "R_T_W_A_O", "D_MIN_SOP", "D_MIN_DIAF", "ABS_SHER", "DZ_STYKA", "GOD_RAC"})
        Track(numberEdit(field));

    dbeDop_Inf = Track(new DBEdit(this));
    dbeDop_Inf->setDataSource(&oidSource);
    dbeDop_Inf->setDataField("DOP_INF");

    dblProc_Norm = Track(new DBLookupList(this));
    // Unlike dblRezim, no list field is set, and the key PRESSURE is written into PROC_NORM.
    dblProc_Norm->setKeyField("PRESSURE");
    dblProc_Norm->setListSource(&pressureSource);
    dblProc_Norm->setDataSource(&oidSource);
    dblProc_Norm->setDataField("PROC_NORM");
    dblProc_Norm->setFixedSize(80, 58);

    // Two columns inside the frame: the modes and general data on the left, temperatures on
    // the right; additional information across the bottom.
    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    int row = 0;
    // The lambdas share one row counter. A null control makes a caption-only heading row.
    auto left = [&](QWidget* caption, QWidget* control) {
        grid->addWidget(caption, row, 0);
        if (control)
            grid->addWidget(control, row, 1, Qt::AlignLeft);
        ++row;
    };
    left(label("Режим", content), dblRezim);
    left(label("Корректировка расходов", content), dbcSpos_Ras);
    left(label("Подбор элеваторов", content), dbcPodbor_El);
    left(label("Минимально допустимые размеры, мм", content), nullptr);
    left(label("сопло элеватора", content, true), numberEdits["D_MIN_SOP"]);
    left(label("диаметр шайбы", content, true), numberEdits["D_MIN_DIAF"]);
    left(label("Абсолютная шероховатость новых труб, мм", content), numberEdits["ABS_SHER"]);
    left(label("Коэффицент местного сопротивления стыка", content), numberEdits["DZ_STYKA"]);
    left(label("Максимально допустимый напор в трубопроводах, м", content), dblProc_Norm);
    left(label("Год расчета", content), numberEdits["GOD_RAC"]);
    // The left column ends at row 10. The right column then reuses the counter from 0.
    int leftRows = row;

    row = 0;
    auto right = [&](QWidget* caption, QWidget* control) {
        // Column 2 stays empty as a gap of at least 16 pixels between the two halves.
        grid->addWidget(caption, row, 3);
        if (control)
            grid->addWidget(control, row, 4, Qt::AlignLeft);
        ++row;
    };
    right(label("Температура наружного воздуха, С", content), nullptr);
    right(label("текущая", content, true), numberEdits["T_NV"]);
    right(label("расчетная для отопления", content, true), numberEdits["R_T_NV"]);
    right(label("расчетная среднегодовая", content, true), numberEdits["R_S_T_NV"]);
    right(label("Температура грунта, С", content), nullptr);
    right(label("текущая", content, true), numberEdits["RAZN_T_W_G"]);
    right(label("расчетная среднегодовая", content, true), numberEdits["R_S_T_G"]);
    right(label("Расчетная температура в ГВС, С", content), numberEdits["R_T_GVS"]);
    right(label("Расчетная температура в ХВ, С", content), numberEdits["R_T_HV"]);
    right(label("Расчетная среднегодовая температура, С", content), nullptr);
    right(label("в подающем трубопроводе", content, true), numberEdits["R_T_W_A_P"]);
    right(label("в обратном трубопроводе", content, true), numberEdits["R_T_W_A_O"]);
    // The right column has 12 rows, so max(12, 10) puts the additional information on row 12,
    // spanning columns 1 to 4.
    row = std::max(row, leftRows);
    grid->setColumnMinimumWidth(2, 16);
    grid->addWidget(label("Дополнительная информация", content), row, 0);
    grid->addWidget(dbeDop_Inf, row, 1, 1, 4);
    // The content must take its size here, because the frame and form sizes below are derived from
    // it.
    content->adjustSize();

    // The card's creation handler: the frame holds the content and the form fits the frame.
    FitFrame = false;
    // For example, content of 600x400 gives a frame of 608x408 at (10,10). The content sits 4
    // pixels inside it, and the fixed form is 10 pixels wider than the frame on each side,
    // 628x428.
    bvlFrame->setGeometry(10, 10, content->width() + 8, content->height() + 8);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), 2 * bvlFrame->y() + bvlFrame->height());
}

bool TfrmCardOID::LoadData(model::DShape* shape, model::DEntity*, void*)
{
    // ErrorText is set before any step that can fail, and a null shape replaces it with the
    // seek-failed text.
    ErrorText = kCommonDataMissingText;
    if (!shape) {
        ErrorText = kCardSeekFailedText;
        return false;
    }
    // The record is sought by the shapeID index, with the document's ShapeID in decimal text.
    if (!OpenMainRecord(kSchemeLevelTableSuffix, "shapeID", ShapeKey(shape->GetShapeID())))
        return false;

    auto field = [&](const char* name) -> Field& { return oidTable.fieldByName(name); };
    // Configured limits read "<key>_Min" and "<key>_Max" from the product's configuration, and the
    // order of this list matters. If the configuration lacks Tro_Min, T_NV keeps its range and
    // R_T_NV keeps only its maximum. Every later field, the fixed ones included, then gets no
    // range, and the card still opens after the message. Without a configuration table, no field
    // has a range.
    ReadLimits({
        FieldLimit::Configured(field("T_NV"), "Tt"),
        FieldLimit::Configured(field("R_T_NV"), "Tro"),
        FieldLimit::Configured(field("R_S_T_NV"), "Trv"),
        FieldLimit::Configured(field("RAZN_T_W_G"), "rtvg"),
        FieldLimit::Configured(field("R_S_T_G"), "tpvr"),
        FieldLimit::Configured(field("R_T_GVS"), "rtg"),
        FieldLimit::Configured(field("R_T_HV"), "rth"),
        FieldLimit::Configured(field("R_T_W_A_P"), "rtvvp"),
        FieldLimit::Configured(field("R_T_W_A_O"), "rtvvo"),
        FieldLimit::Fixed(field("D_MIN_SOP"), 3, 20),
        FieldLimit::Fixed(field("D_MIN_DIAF"), 3, 1200),
        FieldLimit::Configured(field("ABS_SHER"), "U_As"),
        FieldLimit::Fixed(field("DZ_STYKA"), 0, 1),
        FieldLimit::Fixed(field("PROC_NORM"), 100, 250),
        FieldLimit::Configured(field("GOD_RAC"), "Godr"),
    });

    // These labels are the captions the close check shows, as with "Режим" for an empty REZIM.
    field("REZIM").setDisplayLabel("Режим");
    field("SPOS_RAS").setDisplayLabel("Корректировка расходов");
    field("PODBOR_EL").setDisplayLabel("Подбор элеваторов");
    for (const NumberField& number : kNumberFields)
        field(number.name).setDisplayLabel(number.label);
    // With this Tag, an empty DOP_INF still lets the card close, while an empty REZIM or SPOS_RAS
    // stops it.
    field("DOP_INF").Tag = -1;

    // The list tables are opened after the main record. The exception's text becomes ErrorText,
    // and the card does not load.
    try {
        rezimTable.open();
        pressureTable.open();
    } catch (const std::exception& error) {
        ErrorText = error.what();
        return false;
    }
    // The lists are reloaded after their tables open, so they show the tables' rows.
    dblRezim->reloadList();
    dblProc_Norm->reloadList();
    return true;
}

void ShowCommonDataCard(CardHost& host, model::DShape& document)
{
    try {
        // The common-data card takes no entity and no parameter, only the document.
        TfrmCard::Create<TfrmCardOID>(host, &document, nullptr, nullptr);
    } catch (const model::SilentAbort&) {
        // reported by the card
    } catch (const std::exception& error) {
        currentUiServices().showError({}, error.what());
    }
}

} // namespace tevra::cards
