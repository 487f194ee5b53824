// The booster pump station card: its fields, the two line pages, the neighbour lists, the pump
// groups and their checks.
#include "editor/cards/nas/CardNAS.h"

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/graph/GraphPickers.h"
#include "editor/cards/routines/PumpGroups.h"
#include "editor/model/core/Entity.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"

#include <QGridLayout>

namespace tevra::cards {

namespace {

constexpr const char* kOutputFields[] = {"PRIZN_F",  "PRIZN_B",  "PRESS_F", "PRESS_B",  "TEMP_F",  "TEMP_B",
                                         "PR_NAS_F", "PR_NAS_B", "F_PROC",  "F_PODSOS", "F_SCKIP", "B_PROC",
                                         "B_PODSOS", "B_SCKIP",  "SUM_RASH_F", "SUM_RASH_B"};
constexpr const char* kNeighbourCaption = "Объект следующий по ходу движения теплоносителя";

std::string groupField(const char* prefix, int group, const char* suffix = "")
{
    return prefix + std::to_string(group) + suffix;
}

QLabel* label(const char* text, QWidget* parent) { return new QLabel(Utf8(text), parent); }

} // namespace

TfrmCardNAS::TfrmCardNAS(CardHost& host, QWidget* owner) : TfrmCard(host, owner)
{
    setWindowTitle(Utf8("Подкачивающие насосы  "));
    BindDataSet(nasTable, CardDatabase::Scheme);
    MainDataSet = &nasTable;

    for (const char* name : {"SHAPEID", "ENTITYID"}) nasTable.addField(name, FieldKind::String);
    nasTable.addField("STATUS", FieldKind::Float);
    nasTable.addField("SCH", FieldKind::String, 3);
    nasTable.addField("TIP", FieldKind::String, 2);
    nasTable.addField("NOMER", FieldKind::String, 5);
    nasTable.addField("NAIM", FieldKind::String, 10);
    nasTable.addField("GEO_OTM", FieldKind::Float);
    for (int group = 1; group <= 6; ++group) {
        nasTable.addField(groupField("NAS_NAIM", group), FieldKind::String, 10);
        nasTable.addField(groupField("DK", group), FieldKind::Float);
        for (const char* suffix : {"_KOL", "_KOL_R", "_G1", "_H1", "_G2", "_H2"})
            nasTable.addField(groupField("X", group, suffix), FieldKind::Float);
        for (const char* prefix : {"KAVIT_", "W_PRESS_", "FACT_NAP_", "SUM_RASH_", "MODE_"})
            nasTable.addField(groupField(prefix, group), FieldKind::Float);
    }
    for (const char* side : {"1", "2"}) {
        nasTable.addField(std::string("SCH") + side, FieldKind::String, 3);
        nasTable.addField(std::string("TIP") + side, FieldKind::String, 2);
        nasTable.addField(std::string("NOMER") + side, FieldKind::String, 5);
        nasTable.addField(side[0] == '1' ? "NAIM_F" : "NAIM_B", FieldKind::String, 10);
    }
    for (const char* name : kOutputFields) nasTable.addField(name, FieldKind::Float);
    nasTable.addField("ADRESS", FieldKind::String, 30);
    nasTable.addField("NAIM_NAS", FieldKind::String, 25);
    for (int group = 1; group <= 6; ++group) {
        nasTable.fieldByName(groupField("X", group, "_KOL")).OnChange = [this](Field& changed) {
            std::vector<Field*> fields;
            for (const auto& field : nasTable.fields()) fields.push_back(field.get());
            BoundDependentField(fields, changed);
        };
    }

    DBEdit1 = Track(new DBEdit(this));
    DBEdit1->setDataSource(&nasSource);
    DBEdit1->setDataField("GEO_OTM");
    DBEdit1->setFixedWidth(80);
    connect(DBEdit1, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
    DBEdit22 = Track(new DBEdit(this));
    DBEdit22->setDataSource(&nasSource);
    DBEdit22->setDataField("NAIM");
    DBEdit22->setFixedWidth(110);
    ConnectNameEdit(DBEdit22);

    PageControl1 = new DBPageControl(this);
    PageControl1->addTab(groupPage(1, cmbNaim_F, true), Utf8("Подающий трубопровод"));
    PageControl1->addTab(groupPage(4, cmbNaim_B, false), Utf8("Обратный трубопровод"));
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

    FitFrame = false;
    bvlFrame->setGeometry(10, 10, content->width() + 8, content->height() + 8);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);
    for (int group = 1; group <= 6; ++group) installedCountTyped(group);

    OpenPumpPicker = [](TfrmCardNAS& card, DCardChoiceParams& choice) {
        try {
            TfrmCard::Create<TfrmGraphN>(card.host(), card.Shape, card.Entity, &choice);
        } catch (const model::SilentAbort&) {
            choice.Chosen = false; // the picker has said why it could not open
        }
    };
}

QWidget* TfrmCardNAS::groupPage(int firstGroup, DBComboBox*& neighbours, bool neighboursFirst)
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(4);
    neighbours = new DBComboBox(page);
    neighbours->setDataSource(&nasSource);
    neighbours->setDataField(neighboursFirst ? "NAIM_F" : "NAIM_B");
    neighbours->setMinimumWidth(110);
    if (neighboursFirst) Track(neighbours);
    int row = 0;
    auto neighbourRow = [&] {
        grid->addWidget(label(kNeighbourCaption, page), row, 0, 1, 3);
        grid->addWidget(neighbours, row++, 3);
    };
    if (neighboursFirst) neighbourRow();
    grid->addWidget(label("НАСОСЫ", page), row, 0);
    grid->addWidget(label("Количество", page), row++, 2, 1, 2, Qt::AlignHCenter);
    grid->addWidget(label("Марка", page), row, 1);
    grid->addWidget(label("установленных", page), row, 2);
    grid->addWidget(label("работающих", page), row++, 3);
    for (int group = firstGroup; group < firstGroup + 3; ++group) {
        int index = group - 1;
        auto edit = [&](const std::string& field, int width) {
            auto* control = Track(new DBEdit(page));
            control->setDataSource(&nasSource);
            control->setDataField(field);
            control->setFixedWidth(width);
            connect(control, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
            return control;
        };
        runningEdits[index] = edit(groupField("X", group, "_KOL_R"), 60);
        installedEdits[index] = edit(groupField("X", group, "_KOL"), 60);
        connect(installedEdits[index], &QLineEdit::textChanged, this, [this, group] { installedCountTyped(group); });
        pumpNames[index] = edit(groupField("NAS_NAIM", group), 110);
        pumpNames[index]->setReadOnly(true);
        connect(pumpNames[index], &DBEdit::clicked, this, [this, group] { DBEdit3Click(group); });
        const int shown = group - firstGroup + 1;
        groupCaptions[index] = label(shown == 1 ? "1 группа" : shown == 2 ? "2 группа" : "3 группа", page);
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
    if (!entity) {
        ErrorText = kCardSeekFailedText;
        return false;
    }
    // The objects at the far ends of the station's sections, by name.
    QStringList names{QString()};
    if (auto* object = dynamic_cast<model::DObject*>(entity)) {
        for (model::DObject* neighbour : model::GetNeighbours(*object)) {
            std::string* name = shape ? neighbour->GetName(*shape) : nullptr;
            if (!name) continue;
            QString text = OemToQString(*name).trimmed();
            if (!text.isEmpty()) names << text;
        }
    }
    cmbNaim_F->setItems(names);
    cmbNaim_B->setItems(names);

    if (!OpenMainRecord("nas", "entityID", std::to_string(entity->entityId()))) return false;
    ReadLimits({FieldLimit::Configured(nasTable.fieldByName("GEO_OTM"), "Gotm")});
    for (int group = 1; group <= 6; ++group) {
        Field& installed = nasTable.fieldByName(groupField("X", group, "_KOL"));
        installed.OnChange(installed);
        installed.setDisplayLabel("Количество установленных насосов  " + std::to_string(group) + " группы");
        nasTable.fieldByName(groupField("X", group, "_KOL_R"))
            .setDisplayLabel("Количество работающих насосов " + std::to_string(group) + " группы");
        nasTable.fieldByName(groupField("NAS_NAIM", group)).Tag = -1;
    }
    nasTable.fieldByName("GEO_OTM").setDisplayLabel("Геодезическая отметка");
    nasTable.fieldByName("NAIM_F").Tag = -1;
    nasTable.fieldByName("NAIM_B").Tag = -1;
    return true;
}

void TfrmCardNAS::installedCountTyped(int group)
{
    bool ok = false;
    int count = installedEdits[group - 1]->text().trimmed().toInt(&ok);
    bool enabled = ok && count != 0;
    groupCaptions[group - 1]->setEnabled(enabled);
    pumpNames[group - 1]->setEnabled(enabled);
    runningEdits[group - 1]->setEnabled(enabled);
}

void TfrmCardNAS::DBEdit3Click(int group)
{
    pumpChoice.TableAlias = SchemeTableName("nas");
    pumpChoice.DataField = groupField("NAS_NAIM", group);
    pumpChoice.Chosen = false;
    if (OpenPumpPicker) OpenPumpPicker(*this, pumpChoice);
    if (pumpChoice.Chosen && pumpChoice.ChosenRecord) {
        nasTable.edit();
        CopyChosenPump(nasTable, *pumpChoice.ChosenRecord, group);
        PostCardTable(nasTable);
    }
    if (pumpChoice.Chosen) nasTable.refresh();
    pumpChoice.ChosenRecord.reset();
}

bool TfrmCardNAS::CheckPumpGroups(int first, int last)
{
    for (int group = first; group <= last; ++group) {
        if (CheckPumpGroup(nasTable, std::to_string(group))) {
            PageControl1->setCurrentIndex((group - 1) / 3);
            return true;
        }
    }
    return false;
}

bool TfrmCardNAS::CheckCardRecord() { return !CheckPumpGroups(1, 6); }

} // namespace tevra::cards
