// The booster pump station card: its fields, the two line pages, the neighbour lists, the pump
// groups and their checks.
#include "editor/cards/nas/CardNAS.h"

#include "editor/cards/base/CardChoice.h"
#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/graph/GraphPickers.h"
#include "editor/cards/routines/NeighbourNames.h"
#include "editor/cards/routines/PumpGroups.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/core/Entity.h"

#include <QGridLayout>

namespace tevra::cards {

namespace {

// Float fields that the constructor adds after the two neighbour-field sets, in this order and all
// as FieldKind::Float.
constexpr const char* kOutputFields[] = {"PRIZN_F",  "PRIZN_B",  "PRESS_F",    "PRESS_B",   "TEMP_F",  "TEMP_B",
                                         "PR_NAS_F", "PR_NAS_B", "F_PROC",     "F_PODSOS",  "F_SCKIP", "B_PROC",
                                         "B_PODSOS", "B_SCKIP",  "SUM_RASH_F", "SUM_RASH_B"};
// Caption of the neighbour row that groupPage puts on both pages.
constexpr const char* kNeighbourCaption = "Объект следующий по ходу движения теплоносителя";

// The label gets a parent, so Qt deletes it along with that parent; the text is converted from the
// UTF-8 literal by Utf8.
QLabel* label(const char* text, QWidget* parent)
{
    return new QLabel(Utf8(text), parent);
}

} // namespace

// PumpGroupRows(6) sizes the group rows for groups 1 to 6. Fields are declared before any control
// is bound to them, and the pages are built before followInstalledCount, which needs each group's
// row controls.
TfrmCardNAS::TfrmCardNAS(CardHost& host, QWidget* owner) : TfrmCard(host, owner), PumpGroupRows(6)
{
    setWindowTitle(Utf8("Подкачивающие насосы  "));
    BindDataSet(nasTable, CardDatabase::Scheme);
    MainDataSet = &nasTable;

    // These two keys are plain string fields, not schema fields.
    for (const char* name : {"SHAPEID", "ENTITYID"})
        nasTable.addField(name, FieldKind::String);
    nasTable.addField("STATUS", FieldKind::Float);
    AddSchemaStringFields(nasTable, kBoosterStationTableSuffix, {"SCH", "TIP", "NOMER", "NAIM"});
    nasTable.addField("GEO_OTM", FieldKind::Float);
    // Declares the per-group fields for each of the six groups; the test reads names such as
    // X6_KOL and X4_KOL_R from them.
    for (int group = 1; group <= 6; ++group)
        DeclarePumpGroupFields(nasTable, group, kBoosterStationTableSuffix, {"FACT_NAP_", "SUM_RASH_", "MODE_"});
    // Side "1" gives SCH1, TIP1, NOMER1 and NAIM_F; side "2" gives SCH2, TIP2, NOMER2 and NAIM_B.
    // The neighbour name field is picked from the side's first character.
    for (const char* side : {"1", "2"}) {
        AddSchemaStringFields(nasTable, kBoosterStationTableSuffix,
                              {std::string("SCH") + side, std::string("TIP") + side, std::string("NOMER") + side,
                               side[0] == '1' ? "NAIM_F" : "NAIM_B"});
    }
    for (const char* name : kOutputFields)
        nasTable.addField(name, FieldKind::Float);
    AddSchemaStringFields(nasTable, kBoosterStationTableSuffix, {"ADRESS", "NAIM_NAS"});

    DBEdit1 = Track(new DBEdit(this));
    DBEdit1->setDataSource(&nasSource);
    DBEdit1->setDataField("GEO_OTM");
    DBEdit1->setFixedWidth(80);
    // Leaving the elevation edit goes through CardFieldExit, like every group edit made in
    // groupPage.
    connect(DBEdit1, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
    DBEdit22 = Track(new DBEdit(this));
    DBEdit22->setDataSource(&nasSource);
    DBEdit22->setDataField("NAIM");
    DBEdit22->setFixedWidth(110);
    ConnectNameEdit(DBEdit22);

    PageControl1 = new DBPageControl(this);
    // The supply page holds groups 1 to 3 with the neighbour list above them. The return page
    // holds groups 4 to 6 with the list below them.
    PageControl1->addTab(groupPage(1, cmbNaim_F, true), Utf8("Подающий трубопровод"));
    PageControl1->addTab(groupPage(4, cmbNaim_B, false), Utf8("Обратный трубопровод"));
    // The record is posted first so that values just typed reach the check. Page p covers groups
    // 3p+1 to 3p+3; for example, page 1 checks 4 to 6. An incomplete group makes this return
    // false, which refuses the page change.
    PageControl1->OnChanging = [this] {
        PostCardTable(nasTable);
        int page = PageControl1->currentIndex();
        return !CheckPumpGroups(3 * page + 1, 3 * page + 3);
    };

    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->addWidget(label(kObjectNameCaption, content), 0, 0);
    DBEdit22->setParent(content);
    grid->addWidget(DBEdit22, 0, 1, Qt::AlignLeft);
    grid->addWidget(label("Геодезическая отметка, м", content), 1, 0);
    DBEdit1->setParent(content);
    grid->addWidget(DBEdit1, 1, 1, Qt::AlignLeft);
    PageControl1->setParent(content);
    grid->addWidget(PageControl1, 2, 0, 1, 2);
    content->adjustSize();

    // Worked example: content of 400x300 gives a frame of 408x308 at (10,10) and a form of
    // 428x330, that is, 10 pixels on either side and 12 below.
    FitFrame = false;
    bvlFrame->setGeometry(10, 10, content->width() + 8, content->height() + 8);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);
    // Runs for each group only after both pages have created all six rows.
    for (int group = 1; group <= 6; ++group)
        followInstalledCount(group);

    // This is kept as a replaceable std::function; DBEdit3Click skips the picker when it is empty
    // but still takes the chosen pump.
    OpenPumpPicker = [](TfrmCardNAS& card, DCardChoiceParams& choice) { OpenPickerCard<TfrmGraphN>(card, choice); };
}

// Builds one page for groups firstGroup to firstGroup+2 and hands the new neighbour combo back
// through `neighbours`. neighboursFirst selects NAIM_F with the row on top, or NAIM_B with the row
// at the bottom.
QWidget* TfrmCardNAS::groupPage(int firstGroup, DBComboBox*& neighbours, bool neighboursFirst)
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(4);
    neighbours = new DBComboBox(page);
    neighbours->setDataSource(&nasSource);
    neighbours->setDataField(neighboursFirst ? "NAIM_F" : "NAIM_B");
    neighbours->setMinimumWidth(110);
    // Track is called where the combo stands in the page, so the tracked order follows the visual
    // order: the combo before the group edits on the supply page, after them on the return page.
    if (neighboursFirst)
        Track(neighbours);
    int row = 0;
    // `row` is captured by reference, so each row added moves the next one down.
    auto neighbourRow = [&] {
        grid->addWidget(label(kNeighbourCaption, page), row, 0, 1, 3);
        grid->addWidget(neighbours, row++, 3);
    };
    if (neighboursFirst)
        neighbourRow();
    grid->addWidget(label("НАСОСЫ", page), row, 0);
    grid->addWidget(label("Количество", page), row++, 2, 1, 2, Qt::AlignHCenter);
    grid->addWidget(label("Марка", page), row, 1);
    grid->addWidget(label("установленных", page), row, 2);
    grid->addWidget(label("работающих", page), row++, 3);
    // Factory that addPumpGroupRow uses for a group's edits; each edit is tracked, bound to
    // nasSource and ends through CardFieldExit.
    auto edit = [this](const std::string& field, int width, QWidget* parent) {
        auto* control = Track(new DBEdit(parent));
        control->setDataSource(&nasSource);
        control->setDataField(field);
        control->setFixedWidth(width);
        connect(control, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
        return control;
    };
    for (int group = firstGroup; group < firstGroup + 3; ++group) {
        // Zero-based slot into the row arrays, while group - firstGroup + 1 is the position 1 to 3
        // on the page. For example, group 5 gives slot 4 and position 2.
        int index = group - 1;
        addPumpGroupRow(group, group - firstGroup + 1, page, edit, [this](int picked) { DBEdit3Click(picked); });
        grid->addWidget(groupCaptions[index], row, 0);
        grid->addWidget(pumpNames[index], row, 1);
        grid->addWidget(installedEdits[index], row, 2);
        grid->addWidget(runningEdits[index], row++, 3);
    }
    if (!neighboursFirst) {
        Track(neighbours);
        neighbourRow();
    }
    return page;
}

bool TfrmCardNAS::LoadData(model::DShape* shape, model::DEntity* entity, void*)
{
    // Without an entity there is no record to look up, so the card reports the seek failure.
    if (!entity) {
        ErrorText = kCardSeekFailedText;
        return false;
    }
    // The objects at the far ends of the station's sections, by name.
    const QStringList names = NeighbourNames(shape, entity);
    // Both lists get the same names and are filled before the record opens; a station without
    // sections ends up with a single empty entry.
    cmbNaim_F->setItems(names);
    cmbNaim_B->setItems(names);

    if (!OpenMainRecord(kBoosterStationTableSuffix, "entityID", std::to_string(entity->entityId())))
        return false;
    // Only the elevation has a configured limit, read under the key "Gotm".
    ReadLimits({FieldLimit::Configured(nasTable.fieldByName("GEO_OTM"), "Gotm")});
    for (int group = 1; group <= 6; ++group)
        PreparePumpGroupFields(nasTable, group);
    nasTable.fieldByName("GEO_OTM").setDisplayLabel("Геодезическая отметка");
    nasTable.fieldByName("NAIM_F").Tag = -1;
    nasTable.fieldByName("NAIM_B").Tag = -1;
    return true;
}

void TfrmCardNAS::DBEdit3Click(int group)
{
    // The choice is prepared for this group against the scheme's nas table. After the picker
    // closes, takeChosenPump copies the chosen pump's name and catalogue numbers into that group's
    // fields.
    preparePumpChoice(SchemeTableName(kBoosterStationTableSuffix), group);
    if (OpenPumpPicker)
        OpenPumpPicker(*this, pumpChoice);
    takeChosenPump(nasTable, pumpChoice, group);
}

bool TfrmCardNAS::CheckPumpGroups(int first, int last)
{
    // Stops at the first group that CheckPumpGroup flags. Its page is (group - 1) / 3; for
    // example, group 6 gives 5 / 3 = 1, the return page.
    for (int group = first; group <= last; ++group) {
        if (CheckPumpGroup(nasTable, std::to_string(group))) {
            PageControl1->setCurrentIndex((group - 1) / 3);
            return true;
        }
    }
    return false;
}

bool TfrmCardNAS::CheckCardRecord()
{
    // Checks all six groups in order, so a flagged supply group is reported before any return
    // group. The card record passes only when none is flagged.
    return !CheckPumpGroups(1, 6);
}

} // namespace tevra::cards
