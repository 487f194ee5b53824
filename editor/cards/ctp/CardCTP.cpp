// The mixing pump station card: its fields, pump groups, pump picker and close check.
#include "editor/cards/ctp/CardCTP.h"

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/graph/GraphPickers.h"
#include "editor/cards/routines/PumpGroups.h"
#include "editor/model/core/Entity.h"

#include <QGridLayout>

namespace tevra::cards {

namespace {

constexpr const char* kOutputFields[] = {"PRIZN_F", "PRIZN_B", "PRESS_F", "PRESS_B", "TEMP_F",   "TEMP_B",
                                         "PR_NAS_F", "PR_NAS_B", "F_PROC", "F_PODSOS", "F_SCKIP", "B_PROC",
                                         "B_PODSOS", "B_SCKIP", "SUM_RASH"};

std::string groupField(const char* prefix, int group, const char* suffix = "")
{
    return prefix + std::to_string(group) + suffix;
}

QLabel* label(const char* text, QWidget* parent) { return new QLabel(Utf8(text), parent); }

} // namespace

TfrmCardCTP::TfrmCardCTP(CardHost& host, QWidget* owner) : TfrmCard(host, owner)
{
    setWindowTitle(Utf8("Смесительные насосы"));
    BindDataSet(ctpTable, CardDatabase::Scheme);
    MainDataSet = &ctpTable;

    for (const char* name : {"SHAPEID", "ENTITYID"}) ctpTable.addField(name, FieldKind::String);
    ctpTable.addField("STATUS", FieldKind::Float);
    for (const char* name : {"SCH", "TIP", "NOMER", "NAIM"}) ctpTable.addField(name, FieldKind::String);
    ctpTable.addField("GEO_OTM", FieldKind::Float);
    for (int group = 1; group <= 3; ++group) {
        ctpTable.addField(groupField("NAS_NAIM", group), FieldKind::String);
        ctpTable.addField(groupField("DK", group), FieldKind::Float);
        for (const char* suffix : {"_KOL", "_KOL_R", "_G1", "_H1", "_G2", "_H2"})
            ctpTable.addField(groupField("X", group, suffix), FieldKind::Float);
        for (const char* prefix : {"KAVIT_", "W_PRESS_", "FACT_NAP_", "MODE_", "SUM_RASH_"})
            ctpTable.addField(groupField(prefix, group), FieldKind::Float);
    }
    for (const char* name : {"RASH_NOMIN", "POT_NOMIN"}) ctpTable.addField(name, FieldKind::Float);
    for (const char* name : kOutputFields) ctpTable.addField(name, FieldKind::Float);
    for (int group = 1; group <= 3; ++group) {
        ctpTable.fieldByName(groupField("X", group, "_KOL")).OnChange = [this](Field& changed) {
            std::vector<Field*> fields;
            for (const auto& field : ctpTable.fields()) fields.push_back(field.get());
            BoundDependentField(fields, changed);
        };
    }

    auto edit = [this](const std::string& field, int width) {
        auto* control = Track(new DBEdit(this));
        control->setDataSource(&ctpSource);
        control->setDataField(field);
        control->setFixedWidth(width);
        connect(control, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
        return control;
    };
    DBEdit1 = edit("GEO_OTM", 80);
    for (int index = 0; index < 3; ++index) {
        int group = index + 1;
        runningEdits[index] = edit(groupField("X", group, "_KOL_R"), 60);
        installedEdits[index] = edit(groupField("X", group, "_KOL"), 60);
        connect(installedEdits[index], &QLineEdit::textChanged, this, [this, group] { installedCountTyped(group); });
        pumpNames[index] = edit(groupField("NAS_NAIM", group), 110);
        pumpNames[index]->setReadOnly(true);
        connect(pumpNames[index], &DBEdit::clicked, this, [this, group] { DBEdit3Click(group); });
        groupCaptions[index] = label(group == 1 ? "1 группа" : group == 2 ? "2 группа" : "3 группа", this);
    }
    DBEdit2 = edit("NAIM", 110);
    ConnectNameEdit(DBEdit2);

    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(4);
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
    content->adjustSize();

    // The creation handler: the form fits its frame and the groups wait for their counts.
    FitFrame = false;
    bvlFrame->setGeometry(10, 10, content->width() + 8, content->height() + 8);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);
    for (int group = 1; group <= 3; ++group) installedCountTyped(group);

    OpenPumpPicker = [](TfrmCardCTP& card, DCardChoiceParams& choice) {
        try {
            TfrmCard::Create<TfrmGraphN>(card.host(), card.Shape, card.Entity, &choice);
        } catch (const model::SilentAbort&) {
            choice.Chosen = false; // the picker has said why it could not open
        }
    };
}

bool TfrmCardCTP::LoadData(model::DShape*, model::DEntity* entity, void*)
{
    if (!entity) {
        ErrorText = kCardSeekFailedText;
        return false;
    }
    if (!OpenMainRecord("ctp", "entityID", std::to_string(entity->entityId()))) return false;
    ReadLimits({FieldLimit::Configured(ctpTable.fieldByName("GEO_OTM"), "Gotm")});
    for (int group = 1; group <= 3; ++group) {
        Field& installed = ctpTable.fieldByName(groupField("X", group, "_KOL"));
        installed.OnChange(installed);
        installed.setDisplayLabel("Количество установленных насосов  " + std::to_string(group) + " группы");
        ctpTable.fieldByName(groupField("X", group, "_KOL_R"))
            .setDisplayLabel("Количество работающих насосов " + std::to_string(group) + " группы");
        ctpTable.fieldByName(groupField("NAS_NAIM", group)).Tag = -1;
    }
    ctpTable.fieldByName("GEO_OTM").setDisplayLabel("Геодезическая отметка");
    return true;
}

void TfrmCardCTP::installedCountTyped(int group)
{
    bool ok = false;
    int count = installedEdits[group - 1]->text().trimmed().toInt(&ok);
    bool enabled = ok && count != 0;
    groupCaptions[group - 1]->setEnabled(enabled);
    pumpNames[group - 1]->setEnabled(enabled);
    runningEdits[group - 1]->setEnabled(enabled);
}

void TfrmCardCTP::DBEdit3Click(int group)
{
    pumpChoice.TableAlias = SchemeTableName("ctp");
    pumpChoice.DataField = groupField("NAS_NAIM", group);
    pumpChoice.Chosen = false;
    if (OpenPumpPicker) OpenPumpPicker(*this, pumpChoice);
    if (pumpChoice.Chosen && pumpChoice.ChosenRecord) {
        ctpTable.edit();
        CopyChosenPump(ctpTable, *pumpChoice.ChosenRecord, group);
        PostCardTable(ctpTable);
    }
    if (pumpChoice.Chosen) ctpTable.refresh();
    pumpChoice.ChosenRecord.reset();
}

bool TfrmCardCTP::CheckCardRecord()
{
    for (const char* group : {"1", "2", "3"})
        if (CheckPumpGroup(ctpTable, group)) return false;
    return true;
}

} // namespace tevra::cards
