// The mixing pump station card: its fields, pump groups, pump picker and close check.
#include "editor/cards/ctp/CardCTP.h"

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/graph/GraphPickers.h"
#include "editor/cards/base/CardChoice.h"
#include "editor/cards/routines/PumpGroups.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/core/Entity.h"

#include <QGridLayout>

namespace tevra::cards {

namespace {

// Result fields of the station record, declared as floats after the input fields; the constructor
// creates no control for any of them.
constexpr const char* kOutputFields[] = {"PRIZN_F", "PRIZN_B",  "PRESS_F",  "PRESS_B", "TEMP_F",
                                         "TEMP_B",  "PR_NAS_F", "PR_NAS_B", "F_PROC",  "F_PODSOS",
                                         "F_SCKIP", "B_PROC",   "B_PODSOS", "B_SCKIP", "SUM_RASH"};

// The captions here are Russian literals, so the text goes through Utf8.
QLabel* label(const char* text, QWidget* parent)
{
    return new QLabel(Utf8(text), parent);
}

} // namespace

// The group rows are set up for three groups, matching every 1..3 loop below.
TfrmCardCTP::TfrmCardCTP(CardHost& host, QWidget* owner) : TfrmCard(host, owner), PumpGroupRows(3)
{
    setWindowTitle(Utf8("Смесительные насосы"));
    BindDataSet(ctpTable, CardDatabase::Scheme);
    MainDataSet = &ctpTable;

    for (const char* name : {"SHAPEID", "ENTITYID"})
        ctpTable.addField(name, FieldKind::String);
    ctpTable.addField("STATUS", FieldKind::Float);
    for (const char* name : {"SCH", "TIP", "NOMER", "NAIM"})
        ctpTable.addField(name, FieldKind::String);
    ctpTable.addField("GEO_OTM", FieldKind::Float);
    for (int group = 1; group <= 3; ++group)
        DeclarePumpGroupFields(ctpTable, group, nullptr, {"FACT_NAP_", "MODE_", "SUM_RASH_"});
    for (const char* name : {"RASH_NOMIN", "POT_NOMIN"})
        ctpTable.addField(name, FieldKind::Float);
    for (const char* name : kOutputFields)
        ctpTable.addField(name, FieldKind::Float);

    // Every edit is bound to ctpSource, registered through Track and calls CardFieldExit once
    // editing finishes; the optional parent lets the group rows place their edits elsewhere.
    auto edit = [this](const std::string& field, int width, QWidget* parent = nullptr) {
        auto* control = Track(new DBEdit(parent ? parent : this));
        control->setDataSource(&ctpSource);
        control->setDataField(field);
        control->setFixedWidth(width);
        connect(control, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
        return control;
    };
    DBEdit1 = edit("GEO_OTM", 80);
    for (int group = 1; group <= 3; ++group)
        addPumpGroupRow(group, group, this, edit, [this](int picked) { DBEdit3Click(picked); });
    DBEdit2 = edit("NAIM", 110);
    ConnectNameEdit(DBEdit2);

    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(4);
    // place moves each widget under content, including those created with the form as parent, so
    // the grid can lay them out; every cell is left-aligned.
    auto place = [&](QWidget* widget, int row, int column, int span = 1) {
        widget->setParent(content);
        grid->addWidget(widget, row, column, 1, span, Qt::AlignLeft);
    };
    place(label(kObjectNameCaption, content), 0, 0, 2);
    place(DBEdit2, 0, 2, 2);
    place(label("Геодезическая отметка, м", content), 1, 0, 2);
    place(DBEdit1, 1, 2, 2);
    place(label("НАСОСЫ", content), 2, 0);
    place(label("Количество", content), 2, 2, 2);
    place(label("Марка", content), 3, 1);
    place(label("установленных", content), 3, 2);
    place(label("работающих", content), 3, 3);
    for (int index = 0; index < 3; ++index) {
        place(groupCaptions[index], 4 + index, 0);
        place(pumpNames[index], 4 + index, 1);
        place(installedEdits[index], 4 + index, 2);
        place(runningEdits[index], 4 + index, 3);
    }
    // The frame and the form size below are computed from this natural size of content.
    content->adjustSize();

    // The creation handler: the form fits its frame and the groups wait for their counts.
    FitFrame = false;
    // The frame is 8 pixels larger than content, which sits 4 pixels inside it; content of 400 by
    // 200 gives a frame of 408 by 208 at (10, 10) and a form of 428 (2 * 10 + 408) by 230 (10 +
    // 208 + 12).
    bvlFrame->setGeometry(10, 10, content->width() + 8, content->height() + 8);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);
    // Each group follows its installed count, so a group with no pumps installed starts with its
    // pump name, running count and caption disabled, as the tests check.
    for (int group = 1; group <= 3; ++group)
        followInstalledCount(group);

    // The default picker; a test can replace it before clicking.
    OpenPumpPicker = [](TfrmCardCTP& card, DCardChoiceParams& choice) { OpenPickerCard<TfrmGraphN>(card, choice); };
}

// Without an entity there is no record to seek, so the card reports the seek failure through
// ErrorText.
bool TfrmCardCTP::LoadData(model::DShape*, model::DEntity* entity, void*)
{
    if (!entity) {
        ErrorText = kCardSeekFailedText;
        return false;
    }
    // The record is found by entityID in the scheme's mixing-station table; on failure LoadData
    // gives false and leaves the report to OpenMainRecord.
    if (!OpenMainRecord(kMixingStationTableSuffix, "entityID", std::to_string(entity->entityId())))
        return false;
    // The elevation's limits come from the configured entry "Gotm"; the test finds -100 to 3000
    // there.
    ReadLimits({FieldLimit::Configured(ctpTable.fieldByName("GEO_OTM"), "Gotm")});
    // The group fields are prepared only after the record is open, since their labels and limits
    // depend on it.
    for (int group = 1; group <= 3; ++group)
        PreparePumpGroupFields(ctpTable, group);
    ctpTable.fieldByName("GEO_OTM").setDisplayLabel("Геодезическая отметка");
    return true;
}

void TfrmCardCTP::DBEdit3Click(int group)
{
    preparePumpChoice(SchemeTableName(kMixingStationTableSuffix), group);
    // With no picker set nothing opens, and takeChosenPump still runs on the prepared choice.
    if (OpenPumpPicker)
        OpenPumpPicker(*this, pumpChoice);
    takeChosenPump(ctpTable, pumpChoice, group);
}

bool TfrmCardCTP::CheckCardRecord()
{
    // CheckPumpGroup gives true for a failing group; the groups are checked in order and the first
    // failure ends the check, so at most one group is reported per close.
    for (const char* group : {"1", "2", "3"})
        if (CheckPumpGroup(ctpTable, group))
            return false;
    return true;
}

} // namespace tevra::cards
