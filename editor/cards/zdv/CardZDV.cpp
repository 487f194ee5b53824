// The card of a node with a jumper: its fields, layout, loading and the pipe choice.
#include "editor/cards/zdv/CardZDV.h"

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/core/Entity.h"

#include <QGridLayout>
#include <QLabel>

namespace tevra::cards {

namespace {

// Result columns of the record added as Float fields; none of them is bound to an edit on this
// form.
constexpr const char* kOutputFields[] = {"PRIZN_F",    "PRIZN_B", "PRESS_F",  "PRESS_B",  "TEMP_F", "TEMP_B",
                                         "RASH_WATER", "SKOR",    "PR_NAS_F", "PR_NAS_B", "F_PROC", "F_PODSOS",
                                         "F_SCKIP",    "B_PROC",  "B_PODSOS", "B_SCKIP"};

// Converts a UTF-8 caption to a QLabel owned by parent.
QLabel* label(const char* text, QWidget* parent)
{
    return new QLabel(Utf8(text), parent);
}

} // namespace

TfrmCardZDV::TfrmCardZDV(CardHost& host, QWidget* owner) : TfrmCard(host, owner)
{
    setWindowTitle(Utf8("Точка с перемычкой"));
    // The jumper record lives in the scheme database while the pipe catalogue comes from the
    // product database.
    BindDataSet(zdvTable, CardDatabase::Scheme);
    BindDataSet(diametrsTable, CardDatabase::Product);
    diametrsTable.setTableName("diametrs");
    MainDataSet = &zdvTable;

    // Fields are declared one by one in table order; string fields sized from the schema come from
    // the jumper node table via AddSchemaStringFields.
    zdvTable.addField("SHAPEID", FieldKind::String);
    zdvTable.addField("ENTITYID", FieldKind::String);
    zdvTable.addField("STATUS", FieldKind::Float);
    AddSchemaStringFields(zdvTable, kJumperNodeTableSuffix, {"SCH", "TIP", "NOMER", "NAIM"});
    for (const char* name : {"GEO_OTM"})
        zdvTable.addField(name, FieldKind::Float);
    AddSchemaStringFields(zdvTable, kJumperNodeTableSuffix, {"POLOG_ZADV"});
    for (const char* name : {"DLINA", "DIAMETR", "SUMSOPR"})
        zdvTable.addField(name, FieldKind::Float);
    AddSchemaStringFields(zdvTable, kJumperNodeTableSuffix, {"NAIM_D"});
    for (const char* name : {"D_N", "STENKA", "D_ZADV"})
        zdvTable.addField(name, FieldKind::Float);
    AddSchemaStringFields(zdvTable, kJumperNodeTableSuffix, {"MAT_TR", "MAT_OBOL", "ZAVOD"});
    zdvTable.addField("SHER", FieldKind::Float);
    AddSchemaStringFields(zdvTable, kJumperNodeTableSuffix, {"TIP2"});
    zdvTable.addField("NOMER2", FieldKind::String);
    for (const char* name : kOutputFields)
        zdvTable.addField(name, FieldKind::Float);
    // Choosing a catalogue pipe name in NAIM_D triggers copying its dimensions into DIAMETR, D_N
    // and STENKA.
    zdvTable.fieldByName("NAIM_D").OnChange = [this](Field&) { zdvTableNAIM_DChange(); };
    diametrsTable.addField("NAIM", FieldKind::String);
    for (const char* name : {"DIAMETR", "DIAM_N", "STENKA"})
        diametrsTable.addField(name, FieldKind::Float);

    // Every numeric edit is 80 px wide, bound to zdvSource and ends through CardFieldExit.
    auto numberEdit = [this](const char* field) {
        auto* edit = Track(new DBEdit(this));
        edit->setDataSource(&zdvSource);
        edit->setDataField(field);
        edit->setFixedWidth(80);
        connect(edit, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
        return edit;
    };
    DBEdit2 = Track(new DBEdit(this));
    DBEdit2->setDataSource(&zdvSource);
    DBEdit2->setDataField("NAIM");
    DBEdit2->setFixedWidth(110);
    // The name edit gets its handling from ConnectNameEdit rather than the numeric CardFieldExit
    // path.
    ConnectNameEdit(DBEdit2);
    dbeGeo_Otm = numberEdit("GEO_OTM");
    DBComboBox1 = Track(new DBComboBox(this));
    // The valve position is stored as the chosen text, "Открыта" or "Закрыта".
    DBComboBox1->setItems({Utf8("Открыта"), Utf8("Закрыта")});
    DBComboBox1->setDataSource(&zdvSource);
    DBComboBox1->setDataField("POLOG_ZADV");
    DBEdit1 = numberEdit("DLINA");
    DBLookupComboBox1 = Track(new DBLookupList(this));
    // Stores the catalogue's NAIM into NAIM_D while listing name and inner diameter side by side.
    DBLookupComboBox1->setKeyField("NAIM");
    DBLookupComboBox1->setListField("NAIM;DIAMETR");
    DBLookupComboBox1->setListSource(&diametrsSource);
    DBLookupComboBox1->setDataSource(&zdvSource);
    DBLookupComboBox1->setDataField("NAIM_D");
    DBLookupComboBox1->setFixedSize(160, 96);
    DBEdit3 = numberEdit("SUMSOPR");

    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Controls were created on the card itself, so each is reparented into content before entering
    // the two-column grid.
    auto line = [&](QWidget* caption, QWidget* control) {
        grid->addWidget(caption, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        control->setParent(content);
        grid->addWidget(control, row++, 1, Qt::AlignLeft);
    };
    line(label(kObjectNameCaption, content), DBEdit2);
    line(label("Геодезическая отметка, м", content), dbeGeo_Otm);
    line(label("Положение задвижки", content), DBComboBox1);
    line(label("Длина, м", content), DBEdit1);
    line(label("Диаметр, мм", content), DBLookupComboBox1);
    line(label("Сумма коэффициентов\nместных сопротивлений", content), DBEdit3);
    content->adjustSize();

    // Same framing as the other cards: 4 px inset, 10 px margins, window fixed to the frame.
    FitFrame = false;
    bvlFrame->setGeometry(10, 10, content->width() + 8, content->height() + 8);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);
}

// The parameter is unused; only the entity's id selects the record.
bool TfrmCardZDV::LoadData(model::DShape*, model::DEntity* entity, void*)
{
    if (!entity) {
        ErrorText = kCardSeekFailedText;
        return false;
    }
    if (!OpenMainRecord(kJumperNodeTableSuffix, "entityID", std::to_string(entity->entityId())))
        return false;
    auto field = [&](const char* name) -> Field& { return zdvTable.fieldByName(name); };
    // Ground level comes from the configuration key Gotm; length 0.5..10 and coefficient sum 0..50
    // are fixed ranges.
    ReadLimits({
        FieldLimit::Configured(field("GEO_OTM"), "Gotm"),
        FieldLimit::Fixed(field("DLINA"), 0.5, 10),
        FieldLimit::Fixed(field("SUMSOPR"), 0, 50),
    });
    // A missing or unreadable catalogue is reported but does not fail the load; the card still
    // opens.
    try {
        diametrsTable.open();
    } catch (const std::exception& error) {
        currentUiServices().showError({}, error.what());
    }
    // Refreshes the list from the catalogue once it has been opened.
    DBLookupComboBox1->reloadList();
    field("GEO_OTM").setDisplayLabel("Геодезическая отметка");
    field("POLOG_ZADV").setDisplayLabel("Положение задвижки");
    field("DLINA").setDisplayLabel("Длина перемычки");
    field("NAIM_D").setDisplayLabel("Диаметр");
    field("SUMSOPR").setDisplayLabel("Сумма коэффициентов местных сопротивлений");
    return true;
}

void TfrmCardZDV::zdvTableNAIM_DChange()
{
    // The catalogue's record of the chosen pipe; nothing to copy when it is not listed.
    if (!diametrsTable.active() || !diametrsTable.locate("NAIM", zdvTable.fieldByName("NAIM_D").value()))
        return;
    // Catalogue DIAMETR, DIAM_N and STENKA go into DIAMETR, D_N and STENKA; the names differ for
    // the outer diameter.
    zdvTable.fieldByName("DIAMETR").setAsFloat(diametrsTable.fieldByName("DIAMETR").asFloat());
    zdvTable.fieldByName("D_N").setAsFloat(diametrsTable.fieldByName("DIAM_N").asFloat());
    zdvTable.fieldByName("STENKA").setAsFloat(diametrsTable.fieldByName("STENKA").asFloat());
}

} // namespace tevra::cards
