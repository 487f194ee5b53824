// The pressure regulator card: its fields, the two side pages, the neighbour lists, the
// regulator picker and the page-by-page close check.
#include "editor/cards/krd/CardKRD.h"

#include "editor/cards/base/CardChoice.h"
#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/pickers/CataloguePickers.h"
#include "editor/cards/routines/NeighbourNames.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/core/Entity.h"

#include <QGridLayout>
#include <QTabBar>
#include <QLabel>

namespace tevra::cards {

namespace {

// The suffix of each side's fields, indexed by side − 1: side 1 is the supply line (F) and side 2
// the return line (B).
constexpr const char* kSides[] = {"F", "B"};

// Declared as float fields so that the record carries them; no control on this card is bound to
// any of them.
constexpr const char* kOutputFields[] = {
    "PRIZN_F",  "PRIZN_B",  "PRESS_F",    "PRESS_B",    "TEMP_F",    "TEMP_B",    "POD_POT_N", "POD_RASH", "OBR_POT_N",
    "OBR_RASH", "PR_NAS_F", "PR_NAS_B",   "F_PROC",     "F_PODSOS",  "F_SCKIP",   "B_PROC",    "B_PODSOS", "B_SCKIP",
    "SOST_R_F", "SOST_R_B", "PRESS_KT_F", "PRESS_KT_B", "SOST_P1_F", "SOST_P1_B", "SOST_P2_F", "SOST_P2_B"};

// Joins a prefix with the side's suffix; side must be 1 or 2. For example, sideField("PRESS_R_",
// 2) gives "PRESS_R_B".
std::string sideField(const char* prefix, int side)
{
    return prefix + std::string(kSides[side - 1]);
}

} // namespace

// The record's fields are declared one by one on krdTable: the two ids, STATUS, string fields
// added through AddSchemaStringFields under the regulator table's suffix, and float fields. The
// controls are then built, and the two side pages go into a page control.
TfrmCardKRD::TfrmCardKRD(CardHost& host, QWidget* owner) : TfrmCard(host, owner)
{
    setWindowTitle(Utf8("Регулятор давления  "));
    BindDataSet(krdTable, CardDatabase::Scheme);
    MainDataSet = &krdTable;

    for (const char* name : {"SHAPEID", "ENTITYID"})
        krdTable.addField(name, FieldKind::String);
    krdTable.addField("STATUS", FieldKind::Float);
    AddSchemaStringFields(krdTable, kRegulatorTableSuffix, {"SCH", "TIP", "NOMER", "NAIM"});
    krdTable.addField("GEO_OTM", FieldKind::Float);
    // Per side: the neighbour's SCH, TIP and NOMER with a digit, its name and the pressure to
    // keep. Side 2 gives SCH2, TIP2, NOMER2, NAIM_B and PRESS_R_B.
    for (int side = 1; side <= 2; ++side) {
        const std::string n = std::to_string(side);
        AddSchemaStringFields(krdTable, kRegulatorTableSuffix,
                              {"SCH" + n, "TIP" + n, "NOMER" + n, sideField("NAIM_", side)});
        krdTable.addField(sideField("PRESS_R_", side), FieldKind::Float);
    }
    // Per side: the state, the regulator's name and the set-point type as strings, then the
    // catalogue numbers that DBEdit6Click copies in from the picked regulator.
    for (int side = 1; side <= 2; ++side) {
        AddSchemaStringFields(krdTable, kRegulatorTableSuffix,
                              {sideField("MODE_R_", side), sideField("NAIM_R_", side), sideField("TIP_R_", side)});
        for (const char* prefix : {"MAX_PR_", "ZONA_", "DIAM_", "PR_MIN_", "PR_MAX_", "PROPUSK_"})
            krdTable.addField(sideField(prefix, side), FieldKind::Float);
    }
    AddSchemaStringFields(krdTable, kRegulatorTableSuffix, {"POD_SOPR", "OBR_SOPR"});
    for (const char* name : kOutputFields)
        krdTable.addField(name, FieldKind::Float);

    // Created with the card as parent and moved into content when the grid is built below.
    DBEdit2 = Track(new DBEdit(this));
    DBEdit2->setDataSource(&krdSource);
    DBEdit2->setDataField("NAIM");
    DBEdit2->setFixedWidth(110);
    ConnectNameEdit(DBEdit2);
    dbeGeo_Otm = Track(new DBEdit(this));
    dbeGeo_Otm->setDataSource(&krdSource);
    dbeGeo_Otm->setDataField("GEO_OTM");
    dbeGeo_Otm->setFixedWidth(80);
    connect(dbeGeo_Otm, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });

    PageControl1 = new DBPageControl(this);
    PageControl1->addTab(sidePage(1), Utf8("Подающий трубопровод"));
    PageControl1->addTab(sidePage(2), Utf8("Обратный трубопровод"));
    // Both tabs stay readable: the pages are narrower than their captions.
    PageControl1->setMinimumWidth(PageControl1->tabBar()->sizeHint().width() + 8);
    // Before the page switches, the record is posted and its fields are checked; the handler
    // returns true only when CheckCardFields reports no fault. The same true-means-fault result is
    // negated in FormCloseQuery.
    PageControl1->OnChanging = [this] {
        PostCardTable(krdTable);
        return !CheckCardFields(krdTable.table());
    };

    // The name goes in row 0, the ground level in row 1, and the page control spans both columns
    // in row 2.
    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->addWidget(new QLabel(Utf8(kObjectNameCaption), content), 0, 0);
    DBEdit2->setParent(content);
    grid->addWidget(DBEdit2, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(Utf8("Геодезическая отметка, м"), content), 1, 0);
    dbeGeo_Otm->setParent(content);
    grid->addWidget(dbeGeo_Otm, 1, 1, Qt::AlignLeft);
    PageControl1->setParent(content);
    grid->addWidget(PageControl1, 2, 0, 1, 2);
    content->adjustSize();

    FitFrame = false;
    bvlFrame->setGeometry(10, 10, content->width() + 8, content->height() + 8);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);

    // The default opener. It is a public std::function that can be replaced, and DBEdit6Click
    // calls it only when it is set.
    OpenRegulatorPicker = [](TfrmCardKRD& card, DCardChoiceParams& choice) {
        OpenPickerCard<TfrmChoiceKRD>(card, choice);
    };
}

// Builds one side's page and fills the side's slot (side − 1) in each control array. The captions
// made through caption and the four controls go into sideWidgets_. The state label and the state
// list do not, so the state list stays enabled and can turn its side back on.
QWidget* TfrmCardKRD::sidePage(int side)
{
    const int index = side - 1;
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(4);
    auto caption = [&](const char* text) {
        auto* shown = new QLabel(Utf8(text), page);
        sideWidgets_[index].push_back(shown);
        return shown;
    };
    modeLists[index] = new DBComboBox(page);
    // Item 0 is the installed state: cmbMode_R_FChange compares the current text with itemText(0).
    modeLists[index]->setItems({Utf8("Установ."), Utf8("Не устан.")});
    modeLists[index]->setDataSource(&krdSource);
    modeLists[index]->setDataField(sideField("MODE_R_", side));
    connect(modeLists[index], &QComboBox::currentTextChanged, this, [this, side] { cmbMode_R_FChange(side); });
    regulatorEdits[index] = new DBEdit(page);
    regulatorEdits[index]->setDataSource(&krdSource);
    regulatorEdits[index]->setDataField(sideField("NAIM_R_", side));
    // Read-only, so the regulator is set only through the picker, which a click on this edit
    // opens.
    regulatorEdits[index]->setReadOnly(true);
    regulatorEdits[index]->setFixedWidth(110);
    connect(regulatorEdits[index], &DBEdit::clicked, this, [this, side] { DBEdit6Click(side); });
    // Its items are left empty here; LoadData fills them with the point's neighbour names.
    nodeLists[index] = new DBComboBox(page);
    nodeLists[index]->setDataSource(&krdSource);
    nodeLists[index]->setDataField(sideField("NAIM_", side));
    nodeLists[index]->setMinimumWidth(110);
    setPointLists[index] = new DBComboBox(page);
    setPointLists[index]->setItems({Utf8("До себя"), Utf8("После себя")});
    setPointLists[index]->setDataSource(&krdSource);
    setPointLists[index]->setDataField(sideField("TIP_R_", side));
    pressureEdits[index] = new DBEdit(page);
    pressureEdits[index]->setDataSource(&krdSource);
    pressureEdits[index]->setDataField(sideField("PRESS_R_", side));
    pressureEdits[index]->setFixedWidth(80);
    connect(pressureEdits[index], &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });

    // The close check's order: on the return page the regulator follows the pressure.
    Track(modeLists[index]);
    if (side == 1)
        Track(regulatorEdits[index]);
    Track(nodeLists[index]);
    Track(setPointLists[index]);
    Track(pressureEdits[index]);
    if (side == 2)
        Track(regulatorEdits[index]);

    grid->addWidget(new QLabel(Utf8("Состояние"), page), 0, 0);
    grid->addWidget(modeLists[index], 0, 1, Qt::AlignLeft);
    grid->addWidget(caption("Обозначение регулятора"), 1, 0);
    grid->addWidget(regulatorEdits[index], 1, 1, Qt::AlignLeft);
    grid->addWidget(caption("Наименование объекта"), 2, 0);
    grid->addWidget(nodeLists[index], 2, 1, Qt::AlignLeft);
    grid->addWidget(caption("Точка уставки"), 3, 0);
    grid->addWidget(setPointLists[index], 3, 1, Qt::AlignLeft);
    grid->addWidget(caption("Поддерживаемое давление, м"), 4, 0);
    grid->addWidget(pressureEdits[index], 4, 1, Qt::AlignLeft);
    // Appended after the captions, so sideWidgets_ holds every control a side's state enables or
    // disables.
    for (QWidget* control : std::initializer_list<QWidget*>{regulatorEdits[index], nodeLists[index],
                                                            setPointLists[index], pressureEdits[index]})
        sideWidgets_[index].push_back(control);
    return page;
}

// With a null entity the card reports the seek failure. Otherwise the node lists are filled before
// the record is opened, then the limits are read, both sides' enabled state is applied and the
// display labels are set.
bool TfrmCardKRD::LoadData(model::DShape* shape, model::DEntity* entity, void*)
{
    if (!entity) {
        ErrorText = kCardSeekFailedText;
        return false;
    }
    // The objects at the far ends of the point's sections, by name.
    const QStringList names = NeighbourNames(shape, entity);
    for (DBComboBox* list : nodeLists)
        list->setItems(names);

    if (!OpenMainRecord(kRegulatorTableSuffix, "entityID", std::to_string(entity->entityId())))
        return false;
    auto field = [&](const std::string& name) -> Field& { return krdTable.fieldByName(name); };
    // Both pressures share the configured limit "Prd"; the ground level uses "Gotm".
    ReadLimits({
        FieldLimit::Configured(field("GEO_OTM"), "Gotm"),
        FieldLimit::Configured(field("PRESS_R_F"), "Prd"),
        FieldLimit::Configured(field("PRESS_R_B"), "Prd"),
    });
    // Applied once for each side after loading, so the enabled state matches the record's MODE
    // values.
    cmbMode_R_FChange(1);
    cmbMode_R_FChange(2);

    // These labels are the captions of the check's messages, for example "Наименование объекта -
    // обратный трубопровод" for an empty NAIM_B.
    field("GEO_OTM").setDisplayLabel("Геодезическая отметка");
    field("MODE_R_F").setDisplayLabel("Состояние регулятора - подающий трубопровод");
    field("MODE_R_B").setDisplayLabel("Состояние регулятора - обратный трубопровод");
    field("NAIM_R_F").setDisplayLabel("Тип регулятора  - подающий трубопровод");
    field("NAIM_R_B").setDisplayLabel("Тип регулятора - обратный трубопровод");
    field("NAIM_F").setDisplayLabel("Наименование объекта - подающий трубопровод");
    field("NAIM_B").setDisplayLabel("Наименование объекта - обратный трубопровод");
    field("TIP_R_F").setDisplayLabel("Точка уставки - подающий трубопровод");
    field("TIP_R_B").setDisplayLabel("Точка уставки - обратный трубопровод");
    field("PRESS_R_F").setDisplayLabel("Поддерживаемое давление - подающий трубопровод");
    field("PRESS_R_B").setDisplayLabel("Поддерживаемое давление - обратный трубопровод");
    return true;
}

// A side counts as installed only when its list shows item 0. The second item, or any other or
// empty text, disables every control and caption in the side's sideWidgets_.
void TfrmCardKRD::cmbMode_R_FChange(int side)
{
    DBComboBox* list = modeLists[side - 1];
    const bool installed = list->currentText() == list->itemText(0);
    for (QWidget* control : sideWidgets_[side - 1])
        control->setEnabled(installed);
}

// Aims the shared choice at the regulator table and at NAIM_R_ of the side, and resets Chosen so
// an earlier pick is not taken again. When a record was chosen, TakeChosenRecord lets the callback
// copy the catalogue's numbers into the side's fields. For side 2, Diam_ gives Diam_B, filled from
// the catalogue's Diam.
void TfrmCardKRD::DBEdit6Click(int side)
{
    regulatorChoice.TableAlias = SchemeTableName(kRegulatorTableSuffix);
    regulatorChoice.DataField = sideField("NAIM_R_", side);
    regulatorChoice.Chosen = false;
    if (OpenRegulatorPicker)
        OpenRegulatorPicker(*this, regulatorChoice);
    TakeChosenRecord(krdTable, regulatorChoice, [&](const storage::DRecord& regulator) {
        const std::pair<const char*, const char*> copies[] = {{"Diam_", "Diam"},        {"Max_Pr_", "Max_Pr"},
                                                              {"Pr_Min_", "Press_Min"}, {"Pr_Max_", "Press_Max"},
                                                              {"Zona_", "Zona"},        {"Propusk_", "Propusk"}};
        for (const auto& [prefix, catalogueField] : copies)
            RestoreFieldFromRecord(krdTable, regulator, {sideField(prefix, side), catalogueField});
    });
}

bool TfrmCardKRD::FormCloseQuery()
{
    // A record that was not posted lets the card close only when it was abandoned; KeepEditing
    // keeps it open. A posted record must then pass the page-by-page check.
    const CloseStep step = PostMainDataSet();
    if (step != CloseStep::Posted)
        return step == CloseStep::Abandoned;
    return !CheckCardPages(*PageControl1, krdTable.table());
}

} // namespace tevra::cards
